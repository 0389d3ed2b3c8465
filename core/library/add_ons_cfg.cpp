/*
 * Picks package entries out of INI text as views, so that text must outlive the result.
 */
#include "core/library/add_ons_cfg.h"

#include "core/library/sections.h"

namespace zorvanta {

AddOnsCfg AddOnsCfgOf(std::string_view text) {
    AddOnsCfg cfg;
    // Presence alone counts; the paths themselves are not read.
    cfg.discoveryPaths = !SectionsOf(text, "DiscoveryPath.").list.empty();
    for (const Section& s : SectionsOf(text, "Package.").list)
        if (const auto path = s.Get("PATH"))
            cfg.packages.push_back({s.name, *path, s.Get("ACTIVE"), s.Get("TITLE"), s.doubtful});
    return cfg;
}

}  // namespace zorvanta
