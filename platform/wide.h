#pragma once
// The adapter's edge: core's UTF-8 text to the wide calls' UTF-16 and back, and the one form
// in which every file call takes a path.
#include <string>
#include <string_view>

namespace zorvanta::win32 {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

// 8-bit text of the code page for non-Unicode programs, as UTF-16.
std::u16string AnsiToUtf16(std::string_view ansi);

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
