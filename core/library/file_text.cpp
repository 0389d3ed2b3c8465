#include "core/library/file_text.h"

#include <utility>

#include "core/utf.h"

namespace zorvanta {

std::optional<LibraryText> LibraryTextOf(std::string_view bytes) {
    const MarkedBytes marked = ByMark(bytes);
    if (marked.encoding == Encoding::Utf16) {
        std::optional<std::string> utf8 = Utf8FromUtf16Bytes(marked.text, marked.order);
        if (!utf8 || utf8->find('\0') != std::string::npos) return std::nullopt;
        return LibraryText{std::move(*utf8), false};
    }
    if (marked.text.find('\0') != std::string_view::npos) return std::nullopt;
    return LibraryText{std::string(marked.text), marked.encoding == Encoding::CodePage};
}

}  // namespace zorvanta
