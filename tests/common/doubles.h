#pragma once
// Doubles of core's interfaces that need no Windows, for the core tests (natively and under
// Wine) and for the Wine-level tests that record what the window and message boxes were told.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/scenery.h"
#include "core/errors.h"
#include "core/install_context.h"
#include "core/platform.h"
#include "core/text_util.h"

namespace testenv {

// An in-memory folder with Windows' renaming rules (names matched without regard to
// letter case, no overwriting), for logic tests that must not depend on a disk, and
// fault injection where Wine cannot produce the fault.
class MemoryFileSystem final : public zorvanta::FileSystem {
public:
    // file name (as stored) -> content, all in one folder
    std::map<std::string, std::string> files;
    std::string folder;            // the only folder that exists; empty: none
    std::set<std::string> locked;  // lower-case names that cannot be renamed (held open elsewhere)
    int renameCalls = 0;
    bool storeFails = false;
    std::map<std::string, zorvanta::LoadedFile> documents;  // full path -> content, for Load/Store
    std::vector<std::string> ownLog;
    std::vector<std::string>* log = &ownLog;  // may be shared with other doubles

    std::optional<std::string> Find(const std::string& name) const {
        for (const auto& [stored, content] : files)
            if (zorvanta::EqualsNoCase(stored, name)) return stored;
        return std::nullopt;
    }

    bool Rename(const std::string& from, const std::string& to) override {
        ++renameCalls;
        log->push_back("rename " + Bare(from) + " " + Bare(to));
        if (folder.empty() || from.rfind(folder, 0) != 0 || to.rfind(folder, 0) != 0) return false;
        const auto source = Find(Bare(from));
        if (!source || Find(Bare(to))) return false;
        std::string lower;
        for (char c : *source) lower += zorvanta::AsciiLower(c);
        if (locked.count(lower)) return false;
        const std::string content = files[*source];
        files.erase(*source);
        files[Bare(to)] = content;
        return true;
    }

    std::optional<std::vector<std::string>> ListFiles(const std::string& f) override {
        if (folder.empty() || !zorvanta::EqualsNoCase(f, folder)) return std::nullopt;
        std::vector<std::string> names;
        for (const auto& entry : files) names.push_back(entry.first);
        return names;
    }

    zorvanta::LoadedFile Load(const std::string& path) override {
        log->push_back("load " + path);
        const auto it = documents.find(path);
        if (it == documents.end()) return {zorvanta::LoadStatus::Missing, {}};
        return it->second;
    }

    bool Store(const std::string& path, const std::string& bytes) override {
        log->push_back("store " + path);
        if (storeFails) return false;
        documents[path] = {zorvanta::LoadStatus::Loaded, bytes};
        return true;
    }

private:
    std::string Bare(const std::string& path) const {
        return path.rfind(folder, 0) == 0 ? path.substr(folder.size()) : path;
    }
};

// Logs every registry call into the same log as the file-system double, so that the order
// of renames, writes and file access can be checked as one sequence.
class FakeRegistry final : public zorvanta::Registry {
public:
    FakeRegistry(std::vector<std::string>& log, std::set<std::string> keys, std::map<std::string, std::string> values,
                 std::set<std::string> failing)
        : log_(log), keys_(std::move(keys)), values_(std::move(values)), failing_(std::move(failing)) {}
    ~FakeRegistry() override { log_.push_back("free"); }
    void SetRoot(zorvanta::RootKey root) override {
        root_ = root == zorvanta::RootKey::LocalMachine ? "HKLM" : "HKCU";
        open_.clear();
        log_.push_back("root " + root_);
    }
    bool OpenKey(const std::string& path) override {
        const std::string full = root_ + (path.front() == '\\' ? "" : "\\") + path;
        const bool ok = keys_.count(full) > 0;
        log_.push_back("open " + full + (ok ? "" : " failed"));
        if (ok) open_ = full;
        return ok;
    }
    bool HasValue(const std::string& name) override { return values_.count(open_ + ":" + name) > 0; }
    std::string ReadString(const std::string& name) override {
        log_.push_back("read " + name);
        if (failing_.count(name)) throw zorvanta::AppError(zorvanta::texts::InvalidDataType(name));
        const auto it = values_.find(open_ + ":" + name);
        return it == values_.end() ? std::string() : it->second;
    }
    void WriteString(const std::string& name, const std::string& text) override {
        if (open_.empty() || failing_.count(name)) {
            log_.push_back("write " + name + " failed");
            throw zorvanta::AppError(zorvanta::texts::CannotSetData(name));
        }
        log_.push_back("write " + name + "=" + text);
    }

private:
    std::vector<std::string>& log_;
    std::set<std::string> keys_;
    std::map<std::string, std::string> values_;
    std::set<std::string> failing_;
    std::string root_ = "HKCU";
    std::string open_;
};

// Each registry it creates sees the keys and values as they are at that moment.
class FakeRegistries final : public zorvanta::RegistryFactory {
public:
    explicit FakeRegistries(std::vector<std::string>& log) : log_(log) {}
    std::unique_ptr<zorvanta::Registry> Create() override {
        log_.push_back("create");
        return std::make_unique<FakeRegistry>(log_, keys, values, failing);
    }
    // keys as "<root>\<path>"; values as "<key>:<name>" -> data; names whose read or write throws
    std::set<std::string> keys{"HKLM\\SOFTWARE\\trevalix\\Zorvanta - FSX\\", "HKCU\\Volatile Environment"};
    std::map<std::string, std::string> values;
    std::set<std::string> failing;

private:
    std::vector<std::string>& log_;
};

// config.ini with the given Version text; empty: every read gives the default.
class FakeProfile final : public zorvanta::ProfileReader {
public:
    explicit FakeProfile(std::vector<std::string>& log, std::string version)
        : log_(log), version_(std::move(version)) {}
    std::string ReadString(const std::string& path, const std::string& section, const std::string& key,
                           const std::string& def) override {
        log_.push_back("profile " + path + " [" + section + "] " + key);
        return version_.empty() ? def : version_;
    }

private:
    std::vector<std::string>& log_;
    std::string version_;
};

struct ShownMessage {
    std::string text;
    zorvanta::MessageKind kind;
};

class RecordingMessages final : public zorvanta::Messages {
public:
    void Show(const std::string& text, zorvanta::MessageKind kind) override { shown.push_back({text, kind}); }
    std::vector<ShownMessage> shown;
};

// Holds the radio buttons' states as the window would, and logs what the show step did.
class RecordingWindow final : public zorvanta::ShowStepWindow {
public:
    RecordingWindow();  // the design state: late season, static aircraft deactivated
    void ShowInstallFolder(const std::string& folder) override;
    void CheckRadio(zorvanta::Radio radio) override;
    void ClearExplanation() override;
    void HidePanel(zorvanta::PreviewPanel panel) override;
    void HideTerrainRadiusGroup() override;

    zorvanta::OptionChoices choices;
    std::string folderText;
    bool lodGroupHidden = false;
    std::vector<std::string> log;
    std::vector<std::string>* sink = &log;  // may be shared with other doubles
};

std::string KindName(zorvanta::MessageKind kind);

}  // namespace testenv
