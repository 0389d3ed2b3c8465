#pragma once
// Sets one key of an INI-style file while keeping every byte but that key's lines in that
// section as it was: the system's profile functions rewrite the whole file (line endings,
// blanks, blank lines).
#include <optional>
#include <string>
#include <string_view>

namespace zorvanta {

// Lines, sections and keys as the profile read sees them (ini.h); section and key are matched
// without regard to letter case. Every line of the key in every matching section gets the
// value, keeping its stored spelling; when the first matching section (the one profile readers
// use) lacks the key, it goes after that section's last non-blank line; a missing section goes
// at the end together with the key. CRLF, LF and a
// lone CR all end a line and are kept; new lines take the file's first line ending (CRLF
// for a file that has none). Nothing for UTF-16 (with or without a byte-order mark) or any
// content holding NUL bytes, which this byte-wise edit would corrupt.
std::optional<std::string> SetProfileValue(std::string_view content, std::string_view section, std::string_view key,
                                           std::string_view value);

enum class ProfileEditStatus {
    Edited,
    Utf16WithoutMark,  // NULs every other byte: UTF-16 by its look only, never edited
    Damaged,           // other NUL bytes (a tail zeroed by a crash), or broken UTF-16
};

struct ProfileEdit {
    ProfileEditStatus status = ProfileEditStatus::Damaged;
    std::string bytes;  // the whole new file when edited
};

// SetProfileValue for a whole file as stored: 8-bit text as it is, and UTF-16 with a
// byte-order mark (either order) in its own encoding, with the same line rules, the mark and
// every other byte kept. UTF-16 with an odd length or an unpaired surrogate is Damaged.
ProfileEdit EditProfileFile(std::string_view content, std::string_view section, std::string_view key,
                            std::string_view value);

}  // namespace zorvanta
