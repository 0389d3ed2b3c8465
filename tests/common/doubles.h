#pragma once
// Doubles of core's interfaces that need no Windows, for the core tests (natively and under
// Wine) and for the Wine-level tests that record what the window and message boxes were told.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/scenery.h"
#include "core/errors.h"
#include "core/platform.h"
#include "core/show_step.h"
#include "core/text_util.h"

namespace testenv {

// An in-memory folder with Windows' renaming rules (names matched without regard to
// letter case, no overwriting), for logic tests that must not depend on a disk, and
// fault injection where Wine cannot produce the fault.
class MemoryFileSystem final : public zorvanta::FileSystem {
public:
    // file name (as stored) -> content, all in one folder
    std::map<std::string, std::string> files;
    std::string folder;             // the only folder that exists; empty: none
    std::set<std::string> locked;   // lower-case names that cannot be renamed (held open elsewhere)
    std::set<std::string> denied;   // lower-case names whose renames the user's rights refuse
    std::set<std::string> folders;  // lower-case names of sub-folders: never listed, never renamed onto
    std::optional<zorvanta::FolderListing> listFailure;  // what every listing gives instead, when set
    int renameCalls = 0;
    bool storeFails = false;
    zorvanta::FileStatus storeFailure = zorvanta::FileStatus::Other;  // why, when storeFails
    std::vector<std::string> storeKeeps;                              // the copies every Store says it kept
    // Runs right before a Store compares and replaces: another program's write, say.
    std::function<void(MemoryFileSystem&)> beforeStore;
    std::map<std::string, zorvanta::LoadedFile> documents;  // full path -> content, for Load/Store
    std::vector<std::string> ownLog;
    std::vector<std::string>* log = &ownLog;  // may be shared with other doubles

    std::optional<std::string> Find(const std::string& name) const {
        for (const auto& [stored, content] : files)
            if (zorvanta::EqualsNoCase(stored, name)) return stored;
        return std::nullopt;
    }

    zorvanta::FileResult Rename(const std::string& from, const std::string& to) override {
        using zorvanta::FileStatus;
        ++renameCalls;
        log->push_back("rename " + Bare(from) + " " + Bare(to));
        if (folder.empty() || from.rfind(folder, 0) != 0 || to.rfind(folder, 0) != 0) return {FileStatus::NotFound};
        const auto source = Find(Bare(from));
        if (!source) return {FileStatus::NotFound};
        std::string lower;
        for (char c : *source) lower += zorvanta::AsciiLower(c);
        if (denied.count(lower)) return {FileStatus::AccessDenied};
        std::string target;
        for (char c : Bare(to)) target += zorvanta::AsciiLower(c);
        if (Find(Bare(to)) || folders.count(target)) return {FileStatus::Exists};
        if (locked.count(lower)) return {FileStatus::InUse};
        const std::string content = files[*source];
        files.erase(*source);
        files[Bare(to)] = content;
        return {FileStatus::Ok};
    }

    zorvanta::FolderListing ListFiles(const std::string& f) override {
        if (listFailure) return *listFailure;
        zorvanta::FolderListing listing;
        listing.status = zorvanta::ListStatus::FolderMissing;
        if (folder.empty() || !zorvanta::EqualsNoCase(f, folder)) return listing;
        listing.status = zorvanta::ListStatus::Listed;
        for (const auto& entry : files) listing.names.push_back(entry.first);
        return listing;
    }

    zorvanta::LoadedFile Load(const std::string& path) override {
        log->push_back("load " + path);
        const auto it = documents.find(path);
        if (it == documents.end()) return {zorvanta::LoadStatus::Missing, {}};
        return it->second;
    }

    zorvanta::FileResult Store(const std::string& path, const std::string& bytes,
                               const std::optional<std::string>& expected) override {
        log->push_back("store " + path);
        zorvanta::FileResult result(zorvanta::FileStatus::Ok);
        result.kept = storeKeeps;
        result.status = storeFailure;
        if (storeFails) return result;
        if (beforeStore) beforeStore(*this);
        const auto it = documents.find(path);
        const bool same = expected ? it != documents.end() && it->second.bytes == *expected : it == documents.end();
        result.status = same ? zorvanta::FileStatus::Ok : zorvanta::FileStatus::Changed;
        if (same) documents[path] = {zorvanta::LoadStatus::Loaded, bytes};
        return result;
    }

private:
    std::string Bare(const std::string& path) const {
        return path.rfind(folder, 0) == 0 ? path.substr(folder.size()) : path;
    }
};

// Another program's writes around ours, on any file system (in memory or on disk): right after
// one of our reads has returned, or when our replace is asked for, before it looks at the file.
// The first is what the replace's check against the bytes we read is for.
class RacingFileSystem final : public zorvanta::FileSystem {
public:
    explicit RacingFileSystem(zorvanta::FileSystem& inner) : inner_(inner) {}
    std::function<void(const std::string& path)> afterLoad;
    std::function<void(const std::string& path)> atStore;

    zorvanta::FileResult Rename(const std::string& from, const std::string& to) override {
        return inner_.Rename(from, to);
    }
    zorvanta::FolderListing ListFiles(const std::string& folder) override { return inner_.ListFiles(folder); }
    zorvanta::LoadedFile Load(const std::string& path) override {
        zorvanta::LoadedFile file = inner_.Load(path);
        if (afterLoad) afterLoad(path);
        return file;
    }
    zorvanta::FileResult Store(const std::string& path, const std::string& bytes,
                               const std::optional<std::string>& expected) override {
        if (atStore) atStore(path);
        return inner_.Store(path, bytes, expected);
    }

private:
    zorvanta::FileSystem& inner_;
};

// Logs every registry call into the same log as the file-system double, so that the order
// of renames, writes and file access can be checked as one sequence.
class FakeRegistry final : public zorvanta::Registry {
public:
    FakeRegistry(std::vector<std::string>& log, std::set<std::string> keys, std::map<std::string, std::string> values,
                 std::set<std::string> failing, std::set<std::string> readOnly, std::set<std::string> unopenable,
                 zorvanta::KeyAccess access)
        : log_(log),
          keys_(std::move(keys)),
          values_(std::move(values)),
          failing_(std::move(failing)),
          readOnly_(std::move(readOnly)),
          unopenable_(std::move(unopenable)),
          access_(access) {}
    ~FakeRegistry() override { log_.push_back("free"); }
    // HKLM of the 64-bit view is "HKLM64"; HKCU is one key in both views, as on Windows.
    void SetRoot(zorvanta::RootKey root) override {
        machine_ = root == zorvanta::RootKey::LocalMachine;
        open_.clear();
        log_.push_back("root " + RootName());
    }
    void SetView(zorvanta::RegistryView view) override {
        bits64_ = view == zorvanta::RegistryView::Bits64;
        open_.clear();
        log_.push_back(bits64_ ? "view 64" : "view 32");
    }
    zorvanta::KeyOpen OpenKey(const std::string& path) override {
        using zorvanta::KeyOpenStatus;
        const std::string full = RootName() + (path.front() == '\\' ? "" : "\\") + path;
        if (!keys_.count(full)) {
            log_.push_back("open " + full + " failed");
            return {KeyOpenStatus::Missing};
        }
        if (unopenable_.count(full)) {
            log_.push_back("open " + full + " failed");
            return {KeyOpenStatus::Failed};
        }
        if (access_ == zorvanta::KeyAccess::ReadWrite && readOnly_.count(full)) {
            log_.push_back("open " + full + " denied");
            return {KeyOpenStatus::Denied};
        }
        log_.push_back("open " + full);
        open_ = full;
        return {KeyOpenStatus::Opened};
    }
    bool HasValue(const std::string& name) override { return values_.count(open_ + ":" + name) > 0; }
    std::string ReadString(const std::string& name) override {
        log_.push_back("read " + name);
        if (failing_.count(name)) throw zorvanta::AppError(zorvanta::texts::InvalidDataType(name));
        const auto it = values_.find(open_ + ":" + name);
        return it == values_.end() ? std::string() : it->second;
    }
    // A key opened for reading refuses writes, as Windows refuses them through such a handle.
    void WriteString(const std::string& name, const std::string& text) override {
        if (open_.empty() || failing_.count(name) || access_ == zorvanta::KeyAccess::Read) {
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
    std::set<std::string> readOnly_;
    std::set<std::string> unopenable_;
    std::string RootName() const { return !machine_ ? "HKCU" : bits64_ ? "HKLM64" : "HKLM"; }

    zorvanta::KeyAccess access_;
    bool machine_ = false, bits64_ = false;
    std::string open_;
};

// Each registry it creates sees the keys and values as they are at that moment.
class FakeRegistries final : public zorvanta::RegistryFactory {
public:
    explicit FakeRegistries(std::vector<std::string>& log) : log_(log) {}
    std::unique_ptr<zorvanta::Registry> Create(zorvanta::KeyAccess access) override {
        log_.push_back(access == zorvanta::KeyAccess::Read ? "create read" : "create read-write");
        return std::make_unique<FakeRegistry>(log_, keys, values, failing, readOnly, unopenable, access);
    }
    // keys as "<root>\<path>" (HKLM64: HKLM in the 64-bit view); values as "<key>:<name>" -> data;
    // names whose read or write throws
    std::set<std::string> keys{"HKLM\\SOFTWARE\\trevalix\\Zorvanta - FSX\\", "HKCU\\Volatile Environment"};
    std::map<std::string, std::string> values;
    std::set<std::string> failing;
    std::set<std::string> readOnly;    // keys that refuse an open for writing, as HKLM to a standard user
    std::set<std::string> unopenable;  // keys whose open fails for another reason

private:
    std::vector<std::string>& log_;
};

// config.ini with the given Version text; nothing: no such entry, so every read gives the default.
class FakeProfile final : public zorvanta::ProfileReader {
public:
    explicit FakeProfile(std::vector<std::string>& log, std::optional<std::string> version)
        : log_(log), version_(std::move(version)) {}
    std::string ReadString(const std::string& path, const std::string& section, const std::string& key,
                           const std::string& def) override {
        log_.push_back("profile " + path + " [" + section + "] " + key);
        return version_.value_or(def);
    }

private:
    std::vector<std::string>& log_;
    std::optional<std::string> version_;
};

struct ShownMessage {
    std::string text;
    zorvanta::MessageKind kind;
};

class RecordingMessages final : public zorvanta::Messages {
public:
    void Show(const std::string& text, zorvanta::MessageKind kind) override { shown.push_back({text, kind}); }
    // Answers in turn (true: Retry); Cancel once they run out.
    bool AskRetry(const std::string& text) override {
        asked.push_back(text);
        if (onAsk) onAsk();
        if (answers.empty()) return false;
        const bool retry = answers.front();
        answers.erase(answers.begin());
        return retry;
    }
    // Answers in turn; Cancel once they run out. Asked into the same list as AskRetry.
    zorvanta::Answer AskCancelTryContinue(const std::string& text) override {
        asked.push_back(text);
        if (onAsk) onAsk();
        if (choices.empty()) return zorvanta::Answer::Cancel;
        const zorvanta::Answer answer = choices.front();
        choices.erase(choices.begin());
        return answer;
    }
    std::vector<ShownMessage> shown;
    std::vector<std::string> asked;
    std::vector<bool> answers;
    std::vector<zorvanta::Answer> choices;
    std::function<void()> onAsk;  // the pilot's doing while the question is shown
};

// The process list and the session's user as a test sets them.
class FakeSystem final : public zorvanta::SystemState {
public:
    // Each snapshot's list: the next of `listFailures` while there are any, then `running`.
    zorvanta::ProcessList RunningPrograms() override {
        ++snapshots;
        if (!listFailures.empty()) {
            zorvanta::ProcessList failed = listFailures.front();
            listFailures.erase(listFailures.begin());
            return failed;
        }
        zorvanta::ProcessList list;
        list.read = true;
        list.names = running;
        return list;
    }
    std::optional<std::string> OtherUserName() override { return otherUser; }
    std::vector<zorvanta::ProcessList> listFailures;
    std::vector<std::string> running;
    std::optional<std::string> otherUser;
    int snapshots = 0;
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

// What a registry write gives: "written", or the error's text after "throws ".
std::string WriteOutcome(zorvanta::Registry& reg, const std::string& name, const std::string& text);

}  // namespace testenv
