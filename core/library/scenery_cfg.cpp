/*
 * Turns the "Area." sections of a text into areas whose views still point into that text, not into
 * the Sections that dies here.
 */
#include "core/library/scenery_cfg.h"

#include "core/library/sections.h"

namespace zorvanta {

std::optional<std::vector<SceneryArea>> SceneryAreasOf(std::string_view text) {
    const Sections sections = SectionsOf(text, "Area.");
    if (sections.list.empty()) return std::nullopt;
    std::vector<SceneryArea> areas;
    areas.reserve(sections.list.size());
    // An area without Local is left out, so the list can be empty though the text has areas.
    for (const Section& s : sections.list)
        if (const auto local = s.Get("Local"))
            areas.push_back({s.name, *local, s.Get("Title"), s.Get("Active"), s.doubtful});
    return areas;
}

}  // namespace zorvanta
