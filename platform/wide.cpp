#include "platform/wide.h"

#include <windows.h>

#include "core/utf.h"

namespace zorvanta::win32 {

// wchar_t holds UTF-16 units on Windows.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::wstring Wide(std::string_view utf8) {
    const std::u16string text = Utf16FromUtf8(utf8);
    return std::wstring(text.begin(), text.end());
}

std::string Utf8(std::wstring_view wide) { return Utf8FromUtf16(std::u16string(wide.begin(), wide.end())); }

std::u16string AnsiToUtf16(std::string_view ansi) {
    if (ansi.empty()) return {};
    const int size = static_cast<int>(ansi.size());
    const int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, nullptr, 0);
    if (n <= 0) return {};
    std::wstring text(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, text.data(), n);
    return std::u16string(text.begin(), text.end());
}

}  // namespace zorvanta::win32
