#pragma once
// Reading one value of an INI file with the rules of Windows' profile read, by our own code:
// the wide profile read gives only the default for a path of 260 characters or more.
#include <optional>
#include <string>
#include <string_view>

#include "utf.h"

namespace zorvanta {

// The text of a profile file: a UTF-16 mark (either byte order) or a UTF-8 mark says how it is
// encoded and is dropped; other bytes are 8-bit text of the code page for non-Unicode
// programs, which `ansi` decodes.
std::u16string ProfileText(std::string_view bytes, const AnsiDecoder& ansi);

// The value of `key` in `section` by the line grammar of ini.h: names matched without regard
// to letter case, the first section of that name and the first line of the key in it, blanks
// around the value dropped, and one pair of matching quotes around it. Nothing when the
// section or the key is missing, or the key's line has no '='.
std::optional<std::u16string> ProfileValue(std::u16string_view text, std::u16string_view section,
                                           std::u16string_view key);

// The most a read returns, as from a buffer of 2048 characters.
inline constexpr std::size_t kMaxProfileValue = 2047;

}  // namespace zorvanta
