#include "profile_read.h"

#include "ini.h"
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
    bool inSection = false, sectionSeen = false;
    while (!text.empty()) {
        const ini::Parsed line = ini::Parse(ini::NextLine(text).text);
        if (line.kind == ini::LineKind::Section) {
            // Only the first section of a name counts.
            if (inSection) return std::nullopt;
            inSection = !sectionSeen && EqualsNoCase(line.name, section);
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        if (!inSection || line.kind != ini::LineKind::Key || !EqualsNoCase(line.name, key)) continue;
        // The first line of the key decides, one without '=' too.
        if (!line.value) return std::nullopt;
        return std::u16string(ini::Unquoted(*line.value).substr(0, kMaxProfileValue));
    }
    return std::nullopt;
}

}  // namespace zorvanta
