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

}  // namespace testenv
