#include "support/installation.h"

#include "core/text_util.h"

namespace testenv {

using namespace zorvanta;

Installation::Installation(const std::string& editionText, bool withProductKey) : root_("install") {
    WriteBytes(folder() + "config.ini", ConfigIni(editionText));
    CreateDirectoryA(scenery().c_str(), nullptr);
    if (withProductKey)
        key_ = std::make_unique<TestKey>(HKEY_LOCAL_MACHINE, ProductKey(editionText));
    else
        DeleteKeyTree(HKEY_LOCAL_MACHINE, ProductKey(editionText));
}

std::string ConfigIni(const std::string& editionText) { return "[General]\r\nVersion=" + editionText + "\r\n"; }

std::string ContentOf(std::string_view baseName) { return "scenery " + std::string(baseName); }

void Installation::PutScenery(const std::map<std::string, std::string>& nameByBase) {
    for (const auto& [base, name] : nameByBase) WriteBytes(scenery() + name, ContentOf(base));
}

void Installation::PutRandomScenery(std::mt19937& random) {
    static const char* const kExts[] = {".bgl", ".BGL", ".Bgl", ".off", ".OFF", ".oFF"};
    std::map<std::string, std::string> names;
    for (const SceneryFile& f : SceneryFiles())
        names[std::string(f.baseName)] = std::string(f.baseName) + kExts[random() % 6];
    PutScenery(names);
}

void Installation::PutHealthyScenery(const OptionChoices& choices) {
    std::map<std::string, std::string> names;
    for (const SceneryFile& f : SceneryFiles())
        names[std::string(f.baseName)] =
            std::string(f.baseName) + (ExpectedActive(f.activeWhen, choices).value_or(false) ? ".bgl" : ".off");
    PutScenery(names);
}

std::map<std::string, std::string> Installation::SceneryState() const {
    std::map<std::string, std::string> state;
    for (const std::string& name : FileNames(scenery())) state[name] = ReadBytes(scenery() + name);
    return state;
}

OptionChoices Choose(bool early, bool statics, bool lights, bool lod85) {
    OptionChoices c;
    c.Check(early ? Radio::SeasonEarly : Radio::SeasonLate);
    c.Check(statics ? Radio::StaticActivated : Radio::StaticDeactivated);
    c.Check(lights ? Radio::LightsOn : Radio::LightsOff);
    c.Check(lod85 ? Radio::Lod85 : Radio::Lod45);
    return c;
}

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
        if (active + inactive != 1) out += std::string(f.baseName) + ": present " + std::to_string(active + inactive) + " times\n";
        else if (expected && *expected != (active == 1)) out += std::string(f.baseName) + (active ? ": active\n" : ": inactive\n");
    }
    return out;
}

}  // namespace testenv
