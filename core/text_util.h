#pragma once
// Letter-case-insensitive comparison as Windows applies it to ASCII names, for 8-bit and for
// UTF-16 text alike.
#include <string>
#include <string_view>

namespace zorvanta {

template <class Char>
constexpr Char AsciiLower(Char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<Char>(c - 'A' + 'a') : c;
}

template <class Char>
constexpr bool EqualsNoCaseOf(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

constexpr bool EqualsNoCase(std::string_view a, std::string_view b) { return EqualsNoCaseOf(a, b); }
constexpr bool EqualsNoCase(std::u16string_view a, std::u16string_view b) { return EqualsNoCaseOf(a, b); }

inline std::string AsciiLowerCopy(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = AsciiLower(c);
    return lower;
}

// Only there is letter case known to core; beyond it only the file system's table can tell.
constexpr bool IsAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace zorvanta
