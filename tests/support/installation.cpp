#include "support/installation.h"

#include <stdexcept>

#include "core/text_util.h"

namespace testenv {

using namespace zorvanta;

namespace {

void MakeFolders(const std::string& path) {  // every folder of a path ending in a backslash
    for (std::size_t i = 3; i < path.size(); ++i)
        if (path[i] == '\\') CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
}

}  // namespace

SceneryNames HealthySceneryNames(const OptionChoices& choices) {
    SceneryNames names;
    for (std::string_view base : TableBaseNames())
        names[std::string(base)] = TableNameAfter(Start::AllOff, base, choices);
    return names;
}

SceneryNames RandomSceneryNames(std::mt19937& random) {
    static const char* const kExts[] = {".bgl", ".BGL", ".Bgl", ".off", ".OFF", ".oFF"};
    SceneryNames names;
    for (std::string_view base : TableBaseNames()) names[std::string(base)] = std::string(base) + kExts[random() % 6];
    return names;
}

std::vector<RegValue> StoredValues(const OptionChoices& choices) {
    // The first button's word when it is checked, else the second's.
    return {
        {"Season", REG_SZ, choices[Radio::SeasonEarly] ? "early" : "late"},
        {"Static", REG_SZ, choices[Radio::StaticActivated] ? "true" : "false"},
        {"Lights", REG_SZ, choices[Radio::LightsOn] ? "true" : "false"},
        {"LOD85", REG_SZ, choices[Radio::Lod85] ? "true" : "false"},
    };
}

InstalledKey::InstalledKey(const std::string& editionText, const std::vector<RegValue>& values)
    : TestKey(HKEY_LOCAL_MACHINE, ProductKey(editionText)) {
    for (const RegValue& v : values) {
        if (v.type == REG_SZ || v.type == REG_EXPAND_SZ)
            SetString(v.name, v.data, v.type);
        else
            SetRaw(v.name, v.type, v.data);
    }
}

std::string AppDataFolder() {
    char buf[MAX_PATH] = {};
    DWORD size = sizeof buf;
    if (RegGetValueA(HKEY_CURRENT_USER, "Volatile Environment", "APPDATA", RRF_RT_REG_SZ, nullptr, buf, &size) !=
        ERROR_SUCCESS)
        return {};
    return buf;
}

std::string FsxCfgPath() { return AppDataFolder() + "\\Microsoft\\FSX\\FSX.cfg"; }

FsxCfg::FsxCfg(const std::string& content) : saved_(TryReadBytes(FsxCfgPath())) {
    if (AppDataFolder().empty()) throw std::runtime_error("no APPDATA in HKCU\\Volatile Environment");
    MakeFolders(FsxCfgPath());
    WriteBytes(FsxCfgPath(), content);
}

FsxCfg::~FsxCfg() {
    if (keep_) return;
    if (saved_)
        TryWriteBytes(FsxCfgPath(), *saved_);
    else
        DeleteFileA(FsxCfgPath().c_str());
}

Installation::Installation(const InstallationSetup& setup) : editionText_(setup.edition.value_or("false")) {
    if (setup.folder.empty()) {
        temp_ = std::make_unique<TempFolder>(setup.tag);
        folder_ = temp_->path();
    } else {
        folder_ = setup.folder.back() == '\\' ? setup.folder : setup.folder + '\\';
        RemoveTree(folder_);
        MakeFolders(folder_);
    }
    CreateDirectoryA(scenery().c_str(), nullptr);
    if (setup.edition) WriteBytes(folder_ + "config.ini", ConfigIni(*setup.edition));
    PutScenery(setup.scenery);
    if (!setup.program.empty()) {
        program_ = folder_ + setup.program.substr(setup.program.find_last_of("\\/") + 1);
        if (!CopyFileA(setup.program.c_str(), program_.c_str(), FALSE))
            throw std::runtime_error("copy " + setup.program + " failed, error " + std::to_string(GetLastError()));
    }
    if (setup.productKey)
        key_ = std::make_unique<InstalledKey>(editionText_, *setup.productKey);
    else
        DeleteKeyTree(HKEY_LOCAL_MACHINE, ProductKey(editionText_));
    if (setup.fsxCfg) cfg_ = std::make_unique<FsxCfg>(*setup.fsxCfg);
}

namespace {

InstallationSetup EditionOnly(const std::string& editionText, bool withProductKey) {
    InstallationSetup setup;
    setup.edition = editionText;
    if (!withProductKey) setup.productKey.reset();
    return setup;
}

}  // namespace

Installation::Installation(const std::string& editionText, bool withProductKey)
    : Installation(EditionOnly(editionText, withProductKey)) {}

Installation::~Installation() {
    if (temp_) return;  // the members undo the rest
    if (key_) key_->Keep();
    if (cfg_) cfg_->Keep();
}

std::string ConfigIni(const std::string& editionText) { return "[General]\r\nVersion=" + editionText + "\r\n"; }

void Installation::PutScenery(const SceneryNames& nameByBase) {
    for (const auto& [base, name] : nameByBase) WriteBytes(scenery() + name, ContentOf(base));
}

void Installation::PutRandomScenery(std::mt19937& random) { PutScenery(RandomSceneryNames(random)); }

void Installation::PutHealthyScenery(const OptionChoices& choices) { PutScenery(HealthySceneryNames(choices)); }

std::map<std::string, std::string> Installation::SceneryState() const {
    std::map<std::string, std::string> state;
    for (const std::string& name : FileNames(scenery())) state[name] = ReadBytes(scenery() + name);
    return state;
}

SimulatorFile::SimulatorFile(std::string path, const std::string& bytes) : path_(std::move(path)) {
    saved_ = TryReadBytes(path_);
    for (std::size_t at = path_.find('\\', 3); at != std::string::npos; at = path_.find('\\', at + 1))
        CreateDirectoryA(path_.substr(0, at).c_str(), nullptr);
    WriteBytes(path_, bytes);
}

SimulatorFile::~SimulatorFile() {
    if (saved_)
        WriteBytes(path_, *saved_);
    else
        DeleteFileA(path_.c_str());
}

}  // namespace testenv
