#include "core/library/file_text.h"

#include "core/ini.h"
#include "core/profile_read.h"
#include "core/text_util.h"

namespace zorvanta {
namespace {

std::optional<LibraryText> TextOf(std::string_view bytes, const AnsiDecoder& unmarked, bool unsureLetters) {
    const MarkedBytes marked = ByMark(bytes);
    // An odd length or a lone surrogate: no editor writes that.
    if (marked.encoding == Encoding::Utf16 &&
        (marked.text.size() % 2 != 0 || !SurrogatesPaired(Utf16Units(marked.text, marked.order))))
        return std::nullopt;
    // Every code page for non-Unicode programs has ASCII as it is: nothing to decode, in the
    // common case, for the thousand areas of a large library.
    if (marked.encoding == Encoding::CodePage && IsAscii(marked.text)) {
        if (marked.text.find('\0') != std::string_view::npos) return std::nullopt;
        return LibraryText{std::string(marked.text), unsureLetters};
    }
    const std::u16string text = ProfileText(bytes, unmarked);
    if (text.find(u'\0') != std::u16string::npos) return std::nullopt;
    return LibraryText{Utf8FromUtf16(text), unsureLetters};
}

// The encoding an XML declaration names; empty when it names none.
std::string_view DeclaredEncoding(std::string_view xml) {
    if (!xml.starts_with("<?xml")) return {};
    xml = xml.substr(0, xml.find("?>"));
    const std::size_t at = xml.find("encoding");
    if (at == std::string_view::npos) return {};
    std::string_view rest = ini::Trim(xml.substr(at + 8));
    if (!rest.starts_with('=')) return {};
    rest = ini::Trim(rest.substr(1));
    if (rest.empty() || (rest.front() != '"' && rest.front() != '\'')) return {};
    const std::size_t close = rest.find(rest.front(), 1);
    return close == std::string_view::npos ? std::string_view() : rest.substr(1, close - 1);
}

}  // namespace

std::optional<LibraryText> IniTextOf(std::string_view bytes, const AnsiDecoder& codePage) {
    return TextOf(bytes, codePage, false);
}

std::optional<LibraryText> XmlTextOf(std::string_view bytes) {
    bool unsure = false;
    if (ByMark(bytes).encoding == Encoding::CodePage) {
        const std::string_view declared = DeclaredEncoding(bytes);
        unsure = !IsUtf8(bytes) || !(declared.empty() || EqualsNoCase(declared, std::string_view("UTF-8")));
    }
    return TextOf(
        bytes, [](std::string_view utf8) { return Utf16FromUtf8(utf8); }, unsure);
}

}  // namespace zorvanta
