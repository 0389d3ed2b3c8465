#pragma once
// Sets one key of an INI-style file while keeping every other byte as it was: the
// system's profile functions rewrite the whole file (line endings, blanks, blank lines).
#include <optional>
#include <string>
#include <string_view>

namespace zorvanta {

// Section and key are matched without regard to letter case; the first matching section
// is used. An existing key keeps its stored spelling; a missing key goes after the last
// non-blank line of its section; a missing section goes at the end together with the key.
// New lines take the file's own line ending (CRLF for a file that has none).
// Nothing for a UTF-16 file, which this byte-wise edit would corrupt.
std::optional<std::string> SetProfileValue(std::string_view content, std::string_view section,
                                           std::string_view key, std::string_view value);

}  // namespace zorvanta
