#pragma once
// Core holds text as UTF-8; Windows' wide calls take UTF-16. Any UTF-16 text, file names with
// an unpaired surrogate included, comes back unchanged from a trip through UTF-8 (a lone
// surrogate gets the three bytes its code would have).
#include <string>
#include <string_view>

namespace zorvanta {

std::u16string Utf16FromUtf8(std::string_view utf8);
std::string Utf8FromUtf16(std::u16string_view utf16);

// The code units of UTF-16 bytes in either byte order; an odd last byte is left out.
std::u16string Utf16Units(std::string_view bytes, bool bigEndian);

}  // namespace zorvanta
