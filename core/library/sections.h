#pragma once
// The sections of the library's INI-shaped files (scenery.cfg, add-ons.cfg) that a reader asks
// for, by the line grammar of core/ini.h.
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text_util.h"

namespace zorvanta {

// Each key's first value; a key given twice with different values, or a section given twice (in
// any letter case), makes the section doubtful. Names and values point into the text, which a
// library of a thousand areas makes worth it.
using KeyValue = std::pair<std::string_view, std::string_view>;
struct Section {
    std::string_view name;
    std::span<const KeyValue> keys;
    bool doubtful = false;

    std::optional<std::string_view> Get(std::string_view key) const {
        for (const auto& [k, v] : keys)
            if (EqualsNoCase(k, key)) return v;
        return std::nullopt;
    }
};
struct Sections {
    std::vector<Section> list;
    std::vector<KeyValue> keys;  // of all sections, in order
};

// The sections whose names start with `prefix` (and go on after it), in order.
Sections SectionsOf(std::string_view text, std::string_view prefix);

}  // namespace zorvanta
