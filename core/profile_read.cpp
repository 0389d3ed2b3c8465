#include "profile_read.h"

#include "ini_sections.h"
#include "text_util.h"
#include "utf.h"

namespace zorvanta {

std::u16string ProfileText(std::string_view bytes, const AnsiDecoder& ansi) {
    const MarkedBytes marked = ByMark(bytes);
    switch (marked.encoding) {
        case Encoding::Utf16: return Utf16Units(marked.text, marked.order);
        case Encoding::Utf8: return Utf16FromUtf8(marked.text);
        case Encoding::CodePage: break;
    }
    return ansi(marked.text);
}

std::optional<std::u16string> ProfileValue(std::u16string_view text, std::u16string_view section,
                                           std::u16string_view key) {
    section = ini::Trim(section);
    key = ini::Trim(key);
    std::optional<std::u16string> value;
    bool sectionSeen = false;
    ini::WalkSections(
        text,
        [&](std::u16string_view name) {
            // Only the first section of a name counts.
            if (sectionSeen) return ini::SectionStep::Stop;
            sectionSeen = EqualsNoCase(name, section);
            return sectionSeen ? ini::SectionStep::Enter : ini::SectionStep::Skip;
        },
        [&](const ini::Parsed<char16_t>& line) {
            if (!EqualsNoCase(line.name, key)) return true;
            // The first line of the key decides, one without '=' too.
            if (line.value) value = std::u16string(ini::Unquoted(*line.value).substr(0, kMaxProfileValue));
            return false;
        });
    return value;
}

}  // namespace zorvanta
