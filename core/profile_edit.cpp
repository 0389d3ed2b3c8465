#include "profile_edit.h"

#include <vector>

#include "text_util.h"

namespace zorvanta {
namespace {

struct Line {
    std::size_t begin;    // first byte of the text
    std::size_t textEnd;  // end of the text, start of the line ending
    std::size_t end;      // after the line ending
};

std::vector<Line> SplitLines(std::string_view s, std::size_t from) {
    std::vector<Line> lines;
    std::size_t pos = from;
    while (pos < s.size()) {
        std::size_t nl = s.find('\n', pos);
        std::size_t textEnd = nl == std::string_view::npos ? s.size() : nl;
        if (textEnd > pos && s[textEnd - 1] == '\r') --textEnd;
        const std::size_t end = nl == std::string_view::npos ? s.size() : nl + 1;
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
    const std::size_t bom = content.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    const std::vector<Line> lines = SplitLines(content, bom);

    std::string newline = "\r\n";
    for (const Line& l : lines)
        if (l.end > l.textEnd) {
            newline = std::string(content.substr(l.textEnd, l.end - l.textEnd));
            break;
        }

    std::string out(content);
    std::size_t i = 0;
    while (i < lines.size()) {
        const auto name = SectionName(content.substr(lines[i].begin, lines[i].textEnd - lines[i].begin));
        if (name && EqualsNoCase(*name, section)) break;
        ++i;
    }

    if (i == lines.size()) {
        if (!out.empty() && out.size() > bom && out.back() != '\n') out += newline;
        out += "[" + std::string(section) + "]" + newline;
        out += std::string(key) + "=" + std::string(value) + newline;
        return out;
    }

    std::size_t lastNonBlank = i;
    for (std::size_t j = i + 1; j < lines.size(); ++j) {
        const std::string_view text = content.substr(lines[j].begin, lines[j].textEnd - lines[j].begin);
        if (SectionName(text)) break;
        if (TrimBlanks(text).empty()) continue;
        lastNonBlank = j;
        const std::string_view stored = KeyName(text);
        if (EqualsNoCase(stored, key)) {
            const std::string replacement = std::string(stored) + "=" + std::string(value);
            out.replace(lines[j].begin, lines[j].textEnd - lines[j].begin, replacement);
            return out;
        }
    }

    const Line& after = lines[lastNonBlank];
    const std::string entry = std::string(key) + "=" + std::string(value);
    if (after.end == after.textEnd)  // the last line of a file without a final line ending
        out.insert(after.end, newline + entry);
    else
        out.insert(after.end, entry + newline);
    return out;
}

}  // namespace zorvanta
