#include "utf.h"

namespace zorvanta {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// One code point from the front of `s`; a byte that starts no valid sequence counts as U+FFFD.
char32_t NextCodePoint(std::string_view& s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t cp = 0;
    if (lead < 0x80)
        length = 1, cp = lead;
    else if (lead >= 0xC2 && lead < 0xE0)
        length = 2, cp = lead & 0x1F;
    else if (lead >= 0xE0 && lead < 0xF0)
        length = 3, cp = lead & 0x0F;
    else if (lead >= 0xF0 && lead < 0xF5)
        length = 4, cp = lead & 0x07;
    if (length == 0 || s.size() < length) {
        s.remove_prefix(1);
        return kReplacement;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            s.remove_prefix(1);
            return kReplacement;
        }
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms and code points beyond Unicode are not text.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[length] || cp > 0x10FFFF) {
        s.remove_prefix(1);
        return kReplacement;
    }
    s.remove_prefix(length);
    return cp;
}

void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::u16string Utf16FromUtf8(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const char32_t cp = NextCodePoint(utf8);
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            out += static_cast<char16_t>(kFirstHighSurrogate + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(kFirstLowSurrogate + ((cp - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string Utf8FromUtf16(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t c = utf16[i];
        if (IsHighSurrogate(c) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
            Append(out, 0x10000 + ((c - kFirstHighSurrogate) << 10) + (utf16[i + 1] - kFirstLowSurrogate));
            ++i;
        } else {
            Append(out, c);
        }
    }
    return out;
}

bool IsUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t before = bytes.size();
        const std::string_view next = bytes;
        const char32_t cp = NextCodePoint(bytes);
        // U+FFFD written as such is text; any other replacement stands for a bad byte.
        if (cp == kReplacement && next.substr(0, before - bytes.size()) != "\xEF\xBF\xBD") return false;
        if (cp >= kFirstHighSurrogate && cp < kPastSurrogates) return false;
    }
    return true;
}

bool SurrogatesPaired(std::u16string_view utf16) {
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        if (IsLowSurrogate(utf16[i])) return false;
        if (!IsHighSurrogate(utf16[i])) continue;
        if (i + 1 == utf16.size() || !IsLowSurrogate(utf16[i + 1])) return false;
        ++i;
    }
    return true;
}

std::u16string Utf16Units(std::string_view bytes, ByteOrder order) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        const auto first = static_cast<unsigned char>(bytes[at]), second = static_cast<unsigned char>(bytes[at + 1]);
        units += static_cast<char16_t>(order == ByteOrder::Big ? (first << 8) | second : (second << 8) | first);
    }
    return units;
}

std::string Utf16Bytes(std::u16string_view units, ByteOrder order) {
    std::string out;
    out.reserve(units.size() * 2);
    for (const char16_t unit : units) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        out += order == ByteOrder::Little ? low : high;
        out += order == ByteOrder::Little ? high : low;
    }
    return out;
}

std::optional<std::string> Utf8FromUtf16Bytes(std::string_view bytes, ByteOrder order) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    const std::u16string units = Utf16Units(bytes, order);
    if (!SurrogatesPaired(units)) return std::nullopt;
    return Utf8FromUtf16(units);
}

}  // namespace zorvanta
