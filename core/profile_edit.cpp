#include "profile_edit.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "text_util.h"
#include "utf.h"

namespace zorvanta {
namespace {

struct Line {
    std::size_t begin;    // first byte of the text
    std::size_t textEnd;  // end of the text, start of the line ending
    std::size_t end;      // after the line ending
};

// A line ends in CRLF, LF or a lone CR (files saved by old Mac editors).
std::vector<Line> SplitLines(std::string_view s, std::size_t from) {
    std::vector<Line> lines;
    std::size_t pos = from;
    while (pos < s.size()) {
        const std::size_t textEnd = std::min(s.find_first_of("\r\n", pos), s.size());
        std::size_t end = textEnd;
        if (end < s.size()) end += (s[end] == '\r' && end + 1 < s.size() && s[end + 1] == '\n') ? 2 : 1;
        lines.push_back({pos, textEnd, end});
        pos = end;
    }
    return lines;
}

// The name of a section header line, or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view text) {
    text = TrimBlanks(text);
    if (text.empty() || text.front() != '[') return std::nullopt;
    text.remove_prefix(1);
    const auto close = text.find(']');
    if (close != std::string_view::npos) text = text.substr(0, close);
    return TrimBlanks(text);
}

std::string_view KeyName(std::string_view text) {
    const auto eq = text.find('=');
    return TrimBlanks(eq == std::string_view::npos ? text : text.substr(0, eq));
}

enum class ByteOrder { Little, Big };

struct Utf16Mark {
    std::string_view bytes;
    ByteOrder order;
};
constexpr Utf16Mark kUtf16Marks[] = {{"\xFF\xFE", ByteOrder::Little}, {"\xFE\xFF", ByteOrder::Big}};

std::string BytesOf(std::u16string_view units, ByteOrder order) {
    std::string out;
    out.reserve(units.size() * 2);
    for (const char16_t unit : units) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        out += order == ByteOrder::Little ? low : high;
        out += order == ByteOrder::Little ? high : low;
    }
    return out;
}

// UTF-16 text as UTF-8; nothing for an unpaired surrogate, which no editor writes.
std::optional<std::string> TextOfUtf16(std::string_view bytes, ByteOrder order) {
    const std::u16string units = Utf16Units(bytes, order == ByteOrder::Big);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const bool high = units[i] >= 0xD800 && units[i] < 0xDC00, low = units[i] >= 0xDC00 && units[i] < 0xE000;
        if (low) return std::nullopt;
        if (!high) continue;
        if (i + 1 == units.size() || units[i + 1] < 0xDC00 || units[i + 1] >= 0xE000) return std::nullopt;
        ++i;
    }
    return Utf8FromUtf16(units);
}

// UTF-16 without a mark: its mostly ASCII text leaves a NUL in at least every other code unit,
// always on the same side. NULs anywhere else are damage.
bool LooksLikeUtf16WithoutMark(std::string_view content) {
    if (content.size() % 2 != 0) return false;
    std::size_t nuls[2] = {0, 0};
    for (std::size_t at = 0; at < content.size(); ++at)
        if (content[at] == '\0') ++nuls[at % 2];
    if (nuls[0] != 0 && nuls[1] != 0) return false;
    return (nuls[0] + nuls[1]) * 2 >= content.size() / 2;
}

}  // namespace

std::optional<std::string> SetProfileValue(std::string_view content, std::string_view section,
                                           std::string_view key, std::string_view value) {
    if (content.starts_with("\xFF\xFE") || content.starts_with("\xFE\xFF")) return std::nullopt;
    // NUL bytes: UTF-16 without a byte-order mark (or no text at all).
    if (content.find('\0') != std::string_view::npos) return std::nullopt;
    const std::size_t bom = content.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    const std::vector<Line> lines = SplitLines(content, bom);
    const auto textOf = [&](const Line& l) { return content.substr(l.begin, l.textEnd - l.begin); };

    std::string newline = "\r\n";
    for (const Line& l : lines)
        if (l.end > l.textEnd) {
            newline = std::string(content.substr(l.textEnd, l.end - l.textEnd));
            break;
        }
    const std::string entry = std::string(key) + "=" + std::string(value);

    // Profile readers look in the first matching section only: that one must hold the key.
    std::optional<std::size_t> first;
    bool firstHasKey = false;
    std::size_t lastNonBlank = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view text = textOf(lines[i]);
        if (const auto name = SectionName(text)) {
            if (first) break;
            if (EqualsNoCase(*name, section)) first = lastNonBlank = i;
            continue;
        }
        if (!first || TrimBlanks(text).empty()) continue;
        lastNonBlank = i;
        firstHasKey = firstHasKey || EqualsNoCase(KeyName(text), key);
    }

    std::string out(content.substr(0, bom));
    if (!first) {
        out = content;
        if (!out.empty() && out.size() > bom && out.back() != '\n' && out.back() != '\r') out += newline;
        out += "[" + std::string(section) + "]" + newline + entry + newline;
        return out;
    }

    // Every occurrence in every matching section, so no reader finds a stale value.
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        const std::string_view text = textOf(l);
        const std::string_view ending = content.substr(l.textEnd, l.end - l.textEnd);
        const auto name = SectionName(text);
        if (name) inSection = EqualsNoCase(*name, section);
        if (!name && inSection && !TrimBlanks(text).empty() && EqualsNoCase(KeyName(text), key))
            out += std::string(KeyName(text)) + "=" + std::string(value);
        else
            out += text;
        out += ending;
        if (i == lastNonBlank && !firstHasKey) out += ending.empty() ? newline + entry : entry + newline;
    }
    return out;
}

ProfileEdit EditProfileFile(std::string_view content, std::string_view section, std::string_view key,
                            std::string_view value) {
    for (const Utf16Mark& mark : kUtf16Marks) {
        if (!content.starts_with(mark.bytes)) continue;
        const std::string_view units = content.substr(mark.bytes.size());
        if (units.size() % 2 != 0) return {ProfileEditStatus::Damaged, {}};
        const auto text = TextOfUtf16(units, mark.order);
        if (!text) return {ProfileEditStatus::Damaged, {}};
        // A NUL character in UTF-16 is damage as much as in 8-bit text.
        const auto edited = SetProfileValue(*text, section, key, value);
        if (!edited) return {ProfileEditStatus::Damaged, {}};
        return {ProfileEditStatus::Edited, std::string(mark.bytes) + BytesOf(Utf16FromUtf8(*edited), mark.order)};
    }
    if (content.find('\0') != std::string_view::npos)
        return {LooksLikeUtf16WithoutMark(content) ? ProfileEditStatus::Utf16WithoutMark : ProfileEditStatus::Damaged,
                {}};
    auto edited = SetProfileValue(content, section, key, value);
    if (!edited) return {ProfileEditStatus::Damaged, {}};
    return {ProfileEditStatus::Edited, std::move(*edited)};
}

}  // namespace zorvanta
