#pragma once
// The line grammar of INI files as the system's profile read applies it, one rule for our read
// of config.ini (UTF-16 text) and the edit of FSX.cfg (8-bit bytes, of which only ASCII ever
// counts, so UTF-8 and code-page letters pass through untouched).
//
// - A line ends in CRLF, LF or a lone CR.
// - Blanks around a line, a name or a value: ASCII white space and Ctrl-Z (an old DOS end of
//   file). A no-break space is text.
// - A section header starts with '[' and runs to the line's last ']'; without a ']' the line is
//   an ordinary one. The name is trimmed; anything after the ']' is ignored.
// - Any other non-blank line is a key: its name runs to the first '=', its value follows it.
//   A line without '=' is a key without a value: it is the key a read finds first, and it
//   gives the read's default.
// - A comment (';' first) is such a line too, with a name that no one asks for.
// - Only the value's read takes off one pair of matching quotes, ' or ".
#include <optional>
#include <string_view>

namespace zorvanta::ini {

template <class Char>
constexpr bool IsBlank(Char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == 0x1A;
}

template <class Char>
constexpr std::basic_string_view<Char> Trim(std::basic_string_view<Char> s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

template <class Char>
struct Line {
    std::basic_string_view<Char> text, ending;
};

// The first line of `rest`, which moves past it.
template <class Char>
constexpr Line<Char> NextLine(std::basic_string_view<Char>& rest) {
    std::size_t end = 0;
    while (end < rest.size() && rest[end] != '\r' && rest[end] != '\n') ++end;
    std::size_t after = end;
    if (after < rest.size())
        after += (rest[after] == '\r' && after + 1 < rest.size() && rest[after + 1] == '\n') ? 2 : 1;
    const Line<Char> line{rest.substr(0, end), rest.substr(end, after - end)};
    rest.remove_prefix(after);
    return line;
}

enum class LineKind { Blank, Section, Key };

template <class Char>
struct Parsed {
    LineKind kind = LineKind::Blank;
    std::basic_string_view<Char> name;                  // the section's or the key's
    std::optional<std::basic_string_view<Char>> value;  // a key's, when it has '='
};

template <class Char>
constexpr Parsed<Char> Parse(std::basic_string_view<Char> text) {
    text = Trim(text);
    if (text.empty()) return {};
    if (text.front() == '[') {
        const std::size_t close = text.rfind(']');
        if (close != std::basic_string_view<Char>::npos)
            return {LineKind::Section, Trim(text.substr(1, close - 1)), std::nullopt};
    }
    const std::size_t equals = text.find('=');
    if (equals == std::basic_string_view<Char>::npos) return {LineKind::Key, text, std::nullopt};
    return {LineKind::Key, Trim(text.substr(0, equals)), Trim(text.substr(equals + 1))};
}

// A value without one pair of matching quotes around it.
template <class Char>
constexpr std::basic_string_view<Char> Unquoted(std::basic_string_view<Char> value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

}  // namespace zorvanta::ini
