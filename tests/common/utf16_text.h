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

// Code page 1252 as Windows decodes it, written out: Latin-1 but for 0x80 to 0x9F.
inline std::u16string Cp1252(std::string_view bytes) {
    static constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                           0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::u16string text;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text += b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : static_cast<char16_t>(b);
    }
    return text;
}

}  // namespace testenv
