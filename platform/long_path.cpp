#include "platform/long_path.h"

#include <windows.h>

#include <vector>

#include "platform/wide.h"

namespace zorvanta::win32 {
namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view kDevicePrefix = L"\\\\.\\";

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

}  // namespace

std::wstring LongPathForm(std::wstring_view fullPath) {
    if (fullPath.starts_with(kLongPrefix) || fullPath.starts_with(kDevicePrefix)) return std::wstring(fullPath);
    if (fullPath.starts_with(L"\\\\")) return std::wstring(kLongUncPrefix) + std::wstring(fullPath.substr(2));
    if (fullPath.size() >= 3 && IsDriveLetter(fullPath[0]) && fullPath[1] == L':' && fullPath[2] == L'\\')
        return std::wstring(kLongPrefix) + std::wstring(fullPath);
    return std::wstring(fullPath);
}

std::wstring ShownPathForm(std::wstring_view path) {
    if (path.starts_with(kLongUncPrefix)) return L"\\\\" + std::wstring(path.substr(kLongUncPrefix.size()));
    if (path.starts_with(kLongPrefix)) return std::wstring(path.substr(kLongPrefix.size()));
    return std::wstring(path);
}

std::wstring FilePath(std::string_view path) {
    const std::wstring wide = Wide(path);
    // A prefixed path is taken as it is, by the system too.
    if (wide.empty() || wide.starts_with(kLongPrefix)) return wide;
    std::vector<wchar_t> full(MAX_PATH);
    for (;;) {
        const DWORD n = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n == 0) return wide;  // the call that gets it fails the same way
        if (n < full.size()) return LongPathForm(std::wstring_view(full.data(), n));
        full.resize(n);
    }
}

}  // namespace zorvanta::win32
