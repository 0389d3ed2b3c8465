#include "profile_edit.h"

#include <algorithm>
#include <vector>

#include "text_util.h"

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

}  // namespace zorvanta
