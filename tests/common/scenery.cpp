#include "common/scenery.h"

#include <ostream>

#include "core/plan.h"
#include "core/text_util.h"

namespace testenv {

using namespace zorvanta;

InstallContext ContextFor(const std::string& installFolder, const std::string& editionText,
                          const std::string& simConfigPath) {
    InstallContext ctx;
    ctx.installFolder = installFolder;
    ctx.editionText = editionText;
    ctx.productKeyName = "Zorvanta - " + editionText;
    const EditionInfo e = EditionFromText(editionText);
    ctx.simEdition = e.edition;
    ctx.terrainRadiusOffered = e.terrainRadiusOffered;
    ctx.terrainRadiusWritten = e.terrainRadiusWritten;
    if (e.terrainRadiusWritten) ctx.simConfigPath = simConfigPath;
    return ctx;
}

OptionChoices Choose(bool early, bool statics, bool lights, bool lod85) {
    OptionChoices c;
    c.Check(early ? Radio::SeasonEarly : Radio::SeasonLate);
    c.Check(statics ? Radio::StaticActivated : Radio::StaticDeactivated);
    c.Check(lights ? Radio::LightsOn : Radio::LightsOff);
    c.Check(lod85 ? Radio::Lod85 : Radio::Lod45);
    return c;
}

std::string ContentOf(std::string_view baseName) { return "scenery " + std::string(baseName); }

std::string NetEffectMismatches(const std::map<std::string, std::string>& state, const OptionChoices& choices) {
    std::string out;
    for (const SceneryFile& f : SceneryFiles()) {
        int active = 0, inactive = 0;
        for (const auto& [name, content] : state) {
            const auto dot = name.rfind('.');
            if (!EqualsNoCase(std::string_view(name).substr(0, dot), f.baseName)) continue;
            if (content != ContentOf(f.baseName)) out += name + ": wrong content\n";
            (EqualsNoCase(std::string_view(name).substr(dot), ".bgl") ? active : inactive)++;
        }
        const auto expected = ExpectedActive(f.activeWhen, choices);
        if (active + inactive != 1)
            out += std::string(f.baseName) + ": present " + std::to_string(active + inactive) + " times\n";
        else if (expected && *expected != (active == 1))
            out += std::string(f.baseName) + (active ? ": active\n" : ": inactive\n");
    }
    return out;
}

}  // namespace testenv

namespace zorvanta {

void PrintTo(const OptionChoices& choices, std::ostream* os) {
    // By Radio, two buttons a group.
    static constexpr const char* kNames[kRadioCount] = {"early", "late", "activated", "deactivated",
                                                        "on",    "off",  "8.5",       "4.5"};
    *os << '{';
    for (std::size_t first = 0; first < kRadioCount; first += 2) {
        const bool a = choices.checked[first], b = choices.checked[first + 1];
        if (first) *os << ", ";
        if (!a && !b) *os << '-';
        if (a) *os << kNames[first];
        if (a && b) *os << '+';  // never set by Check; shown should a test build it by hand
        if (b) *os << kNames[first + 1];
    }
    *os << '}';
}

}  // namespace zorvanta
