#pragma once
// The areas of a scenery.cfg.
#include <optional>
#include <string_view>
#include <vector>

namespace zorvanta {

// Texts point into the file's text.
struct SceneryArea {
    std::string_view section;  // "Area.003"
    std::string_view local;    // the folder, as written
    std::optional<std::string_view> title, active;
    bool doubtful = false;  // its section or one of its keys given twice, differently
};

// The areas that name a folder, in the file's order; nothing when the text has no area at all
// (not a library).
std::optional<std::vector<SceneryArea>> SceneryAreasOf(std::string_view text);

}  // namespace zorvanta
