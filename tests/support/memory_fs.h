#pragma once
// An in-memory folder with Windows' renaming rules (names matched without regard to
// letter case, no overwriting), for logic tests that must not depend on a disk, and
// fault injection where Wine cannot produce the fault.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/platform.h"
#include "core/text_util.h"

namespace testenv {

class MemoryFileSystem final : public zorvanta::FileSystem {
public:
    // file name (as stored) -> content, all in one folder
    std::map<std::string, std::string> files;
    std::string folder;  // the only folder that exists; empty: none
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

}  // namespace testenv
