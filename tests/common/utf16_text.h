#pragma once
// ASCII text as UTF-16 code units, for FSX.cfg fixtures written out by hand: low byte first
// (little-endian) or high byte first (big-endian). Letters beyond ASCII go in as bytes. And
// 8-bit fixtures read as text.
#include <string>
#include <string_view>

namespace testenv {

inline std::string Utf16Le(std::string_view ascii) {
    std::string out;
    for (char c : ascii) out += {c, '\0'};
    return out;
}

inline std::string Utf16Be(std::string_view ascii) {
    std::string out;
    for (char c : ascii) out += {'\0', c};
    return out;
}

// Code page 1252's bytes read as Latin-1, as the 8-bit decoder of a profile read: enough for
// the fixtures here.
inline std::u16string Latin1(std::string_view bytes) {
    std::u16string text;
    for (char c : bytes) text += static_cast<char16_t>(static_cast<unsigned char>(c));
    return text;
}

}  // namespace testenv
