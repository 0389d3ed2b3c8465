#pragma once
// ASCII text as UTF-16 code units, for FSX.cfg fixtures written out by hand: low byte first
// (little-endian) or high byte first (big-endian). Letters beyond ASCII go in as bytes.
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

}  // namespace testenv
