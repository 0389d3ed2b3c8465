#pragma once
// The adapter's edge: core's UTF-8 text to the wide calls' UTF-16 and back.
#include <string>
#include <string_view>

namespace zorvanta::win32 {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

// 8-bit text of the code page for non-Unicode programs, as UTF-16.
std::u16string AnsiToUtf16(std::string_view ansi);

}  // namespace zorvanta::win32
