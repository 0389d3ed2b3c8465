#pragma once
// Core holds text as UTF-8; Windows' wide calls take UTF-16. Any UTF-16 text, file names with
// an unpaired surrogate included, comes back unchanged from a trip through UTF-8 (a lone
// surrogate gets the three bytes its code would have). Files say their encoding by a
// byte-order mark.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zorvanta {

std::u16string Utf16FromUtf8(std::string_view utf8);
std::string Utf8FromUtf16(std::u16string_view utf16);

// A code point beyond U+FFFF is a high surrogate (its upper ten bits) and a low one.
inline constexpr char32_t kFirstHighSurrogate = 0xD800, kFirstLowSurrogate = 0xDC00, kPastSurrogates = 0xE000;
constexpr bool IsHighSurrogate(char32_t c) { return c >= kFirstHighSurrogate && c < kFirstLowSurrogate; }
constexpr bool IsLowSurrogate(char32_t c) { return c >= kFirstLowSurrogate && c < kPastSurrogates; }

// True when every surrogate in `utf16` is half of a pair: text an editor writes.
bool SurrogatesPaired(std::u16string_view utf16);

enum class ByteOrder { Little, Big };

inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

struct Utf16Mark {
    std::string_view bytes;
    ByteOrder order;
};
inline constexpr Utf16Mark kUtf16Marks[] = {{"\xFF\xFE", ByteOrder::Little}, {"\xFE\xFF", ByteOrder::Big}};

// A file's encoding by its mark: a UTF-16 mark (either byte order), a UTF-8 mark, or none, which
// leaves 8-bit text of the code page for non-Unicode programs.
enum class Encoding { CodePage, Utf8, Utf16 };

struct MarkedBytes {
    Encoding encoding = Encoding::CodePage;
    ByteOrder order = ByteOrder::Little;  // Utf16 only
    std::string_view mark;                // the mark's bytes, empty for CodePage
    std::string_view text;                // the bytes after it
};

constexpr MarkedBytes ByMark(std::string_view bytes) {
    for (const Utf16Mark& mark : kUtf16Marks)
        if (bytes.starts_with(mark.bytes))
            return {Encoding::Utf16, mark.order, mark.bytes, bytes.substr(mark.bytes.size())};
    if (bytes.starts_with(kUtf8Mark))
        return {Encoding::Utf8, ByteOrder::Little, kUtf8Mark, bytes.substr(kUtf8Mark.size())};
    return {Encoding::CodePage, ByteOrder::Little, {}, bytes};
}

// 8-bit text of the system's code page for non-Unicode programs, as UTF-16: the platform's
// decoding, which only the system knows.
using AnsiDecoder = std::function<std::u16string(std::string_view)>;

// True when `bytes` are UTF-8 through and through: no stray, overlong or surrogate sequence.
bool IsUtf8(std::string_view bytes);

// The code units of UTF-16 bytes in the given order; an odd last byte is left out.
std::u16string Utf16Units(std::string_view bytes, ByteOrder order);
// And back: two bytes a unit.
std::string Utf16Bytes(std::u16string_view units, ByteOrder order);

// UTF-16 bytes, their mark taken off, as UTF-8 text; nothing for an odd number of bytes or an
// unpaired surrogate, which no editor writes.
std::optional<std::string> Utf8FromUtf16Bytes(std::string_view bytes, ByteOrder order);

}  // namespace zorvanta
