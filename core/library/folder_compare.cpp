#include "core/library/folder_compare.h"

#include <string>
#include <utility>
#include <vector>

#include "core/text_util.h"
#include "core/utf.h"

namespace zorvanta {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The names point into the texts split; a library file holds a thousand paths, so nothing is copied.
struct SplitPath {
    std::string root;  // "c:" or "\\server\share", in ASCII lower case; empty for a relative path
    std::vector<std::string_view> names;
    std::size_t climbs = 0;  // ".." left over at the start of a relative path
};

template <typename Fn>
void ForEachName(std::string_view path, Fn&& fn) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !IsSeparator(path[i])) continue;
        if (i > start) fn(path.substr(start, i - start));
        start = i + 1;
    }
}

void Append(SplitPath& split, std::string_view rest) {
    ForEachName(rest, [&](std::string_view name) {
        if (name == ".") return;
        if (name == "..") {
            if (!split.names.empty())
                split.names.pop_back();
            else if (split.root.empty())
                ++split.climbs;  // an absolute path stays at its root
            return;
        }
        split.names.push_back(name);
    });
}

bool StartsWithSeparated(std::string_view path, std::string_view lead) {
    if (path.size() < lead.size()) return false;
    for (std::size_t i = 0; i < lead.size(); ++i)
        if (IsSeparator(lead[i]) ? !IsSeparator(path[i]) : path[i] != lead[i]) return false;
    return true;
}

bool IsDriveAbsolute(std::string_view p) {
    return p.size() >= 3 && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')) && p[1] == ':' &&
           IsSeparator(p[2]);
}

std::optional<SplitPath> SplitAbsolute(std::string_view p) {
    // The "\\?\" or "\\?\UNC\" of a long path, and the device form "\\.\" (also with "UNC\"):
    // the plain form it stands for.
    bool unc = false;
    if (StartsWithSeparated(p, "\\\\?\\UNC\\") || StartsWithSeparated(p, "\\\\.\\UNC\\")) {
        p.remove_prefix(8);
        unc = true;
    } else if (StartsWithSeparated(p, "\\\\?\\") || StartsWithSeparated(p, "\\\\.\\")) {
        p.remove_prefix(4);
    }
    SplitPath split;
    if (!unc && IsDriveAbsolute(p)) {
        split.root = AsciiLowerCopy(p.substr(0, 2));
        Append(split, p.substr(2));
        return split;
    }
    if (!unc) {
        if (!StartsWithSeparated(p, "\\\\")) return std::nullopt;
        p.remove_prefix(2);
    }
    if (p.empty() || IsSeparator(p.front())) return std::nullopt;
    std::vector<std::string_view> names;
    ForEachName(p, [&](std::string_view name) { names.push_back(name); });
    // A server or share named "." or "..": where Windows takes that path is not this reading's.
    if (names.size() < 2 || names[0] == "." || names[0] == ".." || names[0] == "?" || names[1] == "." ||
        names[1] == "..")
        return std::nullopt;
    split.root = "\\\\" + AsciiLowerCopy(names[0]) + "\\" + AsciiLowerCopy(names[1]);
    for (std::size_t i = 2; i < names.size(); ++i) Append(split, names[i]);
    return split;
}

// One name against another: Same or Different by ASCII letters; where the only differences are
// letters outside ASCII in both, only the file system's table could tell.
PathMatch MatchName(std::string_view a, std::string_view b) {
    if (IsAscii(a) && IsAscii(b)) return EqualsNoCase(a, b) ? PathMatch::Same : PathMatch::Different;
    // Bytes that are no UTF-8 would all read as one replacement letter; no ASCII name is such a name.
    if (!IsUtf8(a) || !IsUtf8(b)) return IsAscii(a) || IsAscii(b) ? PathMatch::Different : PathMatch::Unsure;
    const std::u16string ua = Utf16FromUtf8(a), ub = Utf16FromUtf8(b);
    if (ua.size() != ub.size()) return PathMatch::Different;
    bool unsure = false;
    for (std::size_t i = 0; i < ua.size(); ++i) {
        if (AsciiLower(ua[i]) == AsciiLower(ub[i])) continue;
        if (ua[i] < 0x80 || ub[i] < 0x80) return PathMatch::Different;
        unsure = true;
    }
    return unsure ? PathMatch::Unsure : PathMatch::Same;
}

// The names of `tail` against the last names of `whole`.
PathMatch MatchTail(const std::vector<std::string_view>& whole, const std::vector<std::string_view>& tail) {
    if (tail.size() > whole.size()) return PathMatch::Different;
    PathMatch result = PathMatch::Same;
    const std::size_t offset = whole.size() - tail.size();
    // From the last name: that is where two folders of a library differ.
    for (std::size_t i = tail.size(); i-- > 0;) {
        const PathMatch m = MatchName(whole[offset + i], tail[i]);
        if (m == PathMatch::Different) return m;
        if (m == PathMatch::Unsure) result = m;
    }
    return result;
}

PathMatch MatchSplit(const SplitPath& a, const SplitPath& b) {
    if (a.root != b.root || a.names.size() != b.names.size()) {
        // Roots are compared in ASCII lower case; a server or share name outside ASCII may still match.
        if (a.names.size() != b.names.size() || (IsAscii(a.root) && IsAscii(b.root))) return PathMatch::Different;
        if (MatchName(a.root, b.root) == PathMatch::Different) return PathMatch::Different;
        return MatchTail(a.names, b.names) == PathMatch::Different ? PathMatch::Different : PathMatch::Unsure;
    }
    return MatchTail(a.names, b.names);
}

// Rooted on the current drive ("\name"), drive-relative ("C:name"), or nothing at all.
bool NamesNoFolderOfItsOwn(std::string_view entry) {
    return entry.empty() || IsSeparator(entry.front()) || (entry.size() >= 2 && entry[1] == ':');
}

}  // namespace

bool IsAbsolutePath(std::string_view path) { return SplitAbsolute(path).has_value(); }

std::optional<std::string> FolderNamed(std::string_view entry, std::optional<std::string_view> base) {
    if (IsAbsolutePath(entry)) return std::string(entry);
    if (NamesNoFolderOfItsOwn(entry) || !base || !IsAbsolutePath(*base)) return std::nullopt;
    return std::string(*base) + (IsSeparator(base->back()) ? "" : "\\") + std::string(entry);
}

bool FolderIdentity::OnLocalDrive(const std::string& named) {
    const std::optional<SplitPath> split = SplitAbsolute(named);
    if (!split) return false;
    const auto known = localDrives_.find(split->root);
    if (known != localDrives_.end()) return known->second;
    return localDrives_[split->root] = files_.OnLocalDrive(named);
}

PathMatch FolderIdentity::Match(const std::string& named, std::string& why) {
    // A network drive that is gone costs seconds, an empty optical drive spins up.
    if (!OnLocalDrive(named)) {
        why = "on a drive that is not local";
        return PathMatch::Unsure;
    }
    const auto unsure = [&](const FileId& id, const char* zero) {
        if (id.status == FileIdStatus::Found) {
            why = zero;
        } else {
            why = id.status == FileIdStatus::NotReady ? "on a drive that is not ready" : "cannot be asked what it is";
        }
        return PathMatch::Unsure;
    };
    const FileId id = files_.IdentityOf(named, false);
    if (id.status == FileIdStatus::Missing) return PathMatch::Different;
    // Some file systems give no index (zero): two such folders would look alike.
    if (id.status != FileIdStatus::Found || id.file == 0) return unsure(id, "no identity the file system tells");
    if (!own_) own_ = files_.IdentityOf(folder_, true);
    if (own_->status != FileIdStatus::Found || own_->volume == 0 || own_->file == 0) {
        why = "the add-on's folder has no identity the file system tells";
        return PathMatch::Unsure;
    }
    if (id.file != own_->file) return PathMatch::Different;
    // The same index: only the volume can tell, and a volume is asked only here.
    const FileId full = files_.IdentityOf(named, true);
    if (full.status != FileIdStatus::Found || full.volume == 0)
        return unsure(full, "no identity the file system tells");
    return full.volume == own_->volume && full.file == own_->file ? PathMatch::Same : PathMatch::Different;
}

PathMatch MatchFolder(std::string_view folder, std::string_view entry, std::optional<std::string_view> base) {
    const std::optional<SplitPath> target = SplitAbsolute(folder);
    if (!target) return PathMatch::Unsure;
    if (const std::optional<SplitPath> absolute = SplitAbsolute(entry)) return MatchSplit(*target, *absolute);
    if (NamesNoFolderOfItsOwn(entry)) return PathMatch::Unsure;
    if (base) {
        std::optional<SplitPath> resolved = SplitAbsolute(*base);
        if (!resolved) return PathMatch::Unsure;
        Append(*resolved, entry);
        return MatchSplit(*target, *resolved);
    }
    SplitPath relative;
    Append(relative, entry);
    if (relative.climbs > 0 || relative.names.empty()) return PathMatch::Unsure;
    return MatchTail(target->names, relative.names);
}

}  // namespace zorvanta
