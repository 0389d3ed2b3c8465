#pragma once
// The text of a library file, by its mark (core/utf.h).
#include <optional>
#include <string>
#include <string_view>

namespace zorvanta {

struct LibraryText {
    std::string utf8;
    bool eightBit = false;  // no mark: the code page's, so letters outside ASCII cannot be told
};

// Nothing for bytes no text file holds: NUL bytes (UTF-16 without a mark, a zeroed tail) and
// broken UTF-16.
std::optional<LibraryText> LibraryTextOf(std::string_view bytes);

}  // namespace zorvanta
