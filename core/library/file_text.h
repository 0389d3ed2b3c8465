#pragma once
// The text of a library file, by its mark (core/utf.h).
#include <optional>
#include <string>
#include <string_view>

#include "core/utf.h"

namespace zorvanta {

struct LibraryText {
    std::string utf8;
    bool unsureLetters = false;  // letters outside ASCII cannot be told for sure
};

// scenery.cfg and add-ons.cfg: a UTF-16 or UTF-8 mark says the encoding, and without one the
// bytes are 8-bit text of the system's code page, which `codePage` decodes (the rule of the
// config.ini read). Nothing for bytes no text file holds: NUL characters (UTF-16 without a mark,
// a zeroed tail) and broken UTF-16.
std::optional<LibraryText> IniTextOf(std::string_view bytes, const AnsiDecoder& codePage);

// add-on.xml: by its mark, and without one UTF-8, as XML has it, unless its declaration names
// another encoding; in that one, and in bytes that are not UTF-8, letters outside ASCII are unsure.
std::optional<LibraryText> XmlTextOf(std::string_view bytes);

}  // namespace zorvanta
