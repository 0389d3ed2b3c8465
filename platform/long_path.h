#pragma once
// The one form in which every file call takes a path: the full path with the prefix that lifts
// the limit of 260 characters. Never shown to a pilot.
#include <string>
#include <string_view>

namespace zorvanta::win32 {

// The "\\?\" form of a full path, which lifts the limit of 260 characters: "C:\a" becomes
// "\\?\C:\a", "\\server\share\a" becomes "\\?\UNC\server\share\a", and a path that already
// has the prefix (or names a device, "\\.\") stays as it is. Anything else (a relative path,
// an empty one) is returned unchanged: only a full path may take the prefix.
std::wstring LongPathForm(std::wstring_view fullPath);

// The form a pilot sees: the prefix of LongPathForm taken off again.
std::wstring ShownPathForm(std::wstring_view path);

// What a file call is given for a path of core: normalised by the system (separators, "."
// and "..", relative to the current folder) while it has no prefix yet, then LongPathForm.
std::wstring FilePath(std::string_view path);

}  // namespace zorvanta::win32
