#include "profile_edit.h"

#include <utility>
#include <vector>

#include "ini.h"
#include "text_util.h"
#include "utf.h"

namespace zorvanta {
namespace {

struct Line {
    std::size_t begin;    // first byte of the text
    std::size_t textEnd;  // end of the text, start of the line ending
    std::size_t end;      // after the line ending
    ini::Parsed<char> parsed;
};

std::vector<Line> SplitLines(std::string_view s, std::size_t from) {
    std::vector<Line> lines;
    std::string_view rest = s.substr(from);
    while (!rest.empty()) {
        const std::size_t begin = s.size() - rest.size();
        const ini::Line line = ini::NextLine(rest);
        lines.push_back({begin, begin + line.text.size(), s.size() - rest.size(), ini::Parse(line.text)});
    }
    return lines;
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

std::optional<std::string> SetProfileValue(std::string_view content, std::string_view section, std::string_view key,
                                           std::string_view value) {
    const MarkedBytes marked = ByMark(content);
    if (marked.encoding == Encoding::Utf16) return std::nullopt;
    // NUL bytes: UTF-16 without a byte-order mark (or no text at all).
    if (content.find('\0') != std::string_view::npos) return std::nullopt;
    const std::size_t bom = marked.mark.size();
    const std::vector<Line> lines = SplitLines(content, bom);
    const auto textOf = [&](const Line& l) { return content.substr(l.begin, l.textEnd - l.begin); };

    std::string newline = "\r\n";
    for (const Line& l : lines)
        if (l.end > l.textEnd) {
            newline = std::string(content.substr(l.textEnd, l.end - l.textEnd));
            break;
        }
    const std::string entry = std::string(key) + "=" + std::string(value);

    const auto isKey = [&](const Line& l) {
        return l.parsed.kind == ini::LineKind::Key && EqualsNoCase(l.parsed.name, key);
    };
    const auto isSection = [&](const Line& l) {
        return l.parsed.kind == ini::LineKind::Section && EqualsNoCase(l.parsed.name, section);
    };

    // Profile readers look in the first matching section only: that one must hold the key.
    std::optional<std::size_t> first;
    bool firstHasKey = false;
    std::size_t lastNonBlank = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (l.parsed.kind == ini::LineKind::Section) {
            if (first) break;
            if (isSection(l)) first = lastNonBlank = i;
            continue;
        }
        if (!first || l.parsed.kind == ini::LineKind::Blank) continue;
        lastNonBlank = i;
        firstHasKey = firstHasKey || isKey(l);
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
        const std::string_view ending = content.substr(l.textEnd, l.end - l.textEnd);
        if (l.parsed.kind == ini::LineKind::Section) inSection = isSection(l);
        if (inSection && isKey(l))
            out += std::string(l.parsed.name) + "=" + std::string(value);
        else
            out += textOf(l);
        out += ending;
        if (i == lastNonBlank && !firstHasKey) out += ending.empty() ? newline + entry : entry + newline;
    }
    return out;
}

ProfileEdit EditProfileFile(std::string_view content, std::string_view section, std::string_view key,
                            std::string_view value) {
    if (const MarkedBytes marked = ByMark(content); marked.encoding == Encoding::Utf16) {
        const auto text = Utf8FromUtf16Bytes(marked.text, marked.order);
        if (!text) return {ProfileEditStatus::Damaged, {}};
        // A NUL character in UTF-16 is damage as much as in 8-bit text.
        const auto edited = SetProfileValue(*text, section, key, value);
        if (!edited) return {ProfileEditStatus::Damaged, {}};
        return {ProfileEditStatus::Edited, std::string(marked.mark) + Utf16Bytes(Utf16FromUtf8(*edited), marked.order)};
    }
    if (content.find('\0') != std::string_view::npos)
        return {LooksLikeUtf16WithoutMark(content) ? ProfileEditStatus::Utf16WithoutMark : ProfileEditStatus::Damaged,
                {}};
    auto edited = SetProfileValue(content, section, key, value);
    if (!edited) return {ProfileEditStatus::Damaged, {}};
    return {ProfileEditStatus::Edited, std::move(*edited)};
}

}  // namespace zorvanta
