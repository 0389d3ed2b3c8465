#pragma once
// How a library file's path is compared with the add-on's folder.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/platform.h"

namespace zorvanta {

// Whether two paths name the same folder as the file system sees them: letter case ignored,
// '\' and '/' alike, repeated and trailing separators, "." and ".." resolved, the "\\?\" form of
// long paths and the "\\.\" device form. The letters outside ASCII are compared by the file
// system's own table, which core does not have: two names that differ only there are Unsure,
// never taken for the same; nor are two names of bytes that are no UTF-8.
enum class PathMatch { Same, Different, Unsure };

// `entry` as a library file names a folder: absolute, or relative to `base` (when known; a
// relative path that climbs above `base` stays there, as Windows resolves it), or else compared
// by its last names with the end of `folder`. `folder` is absolute. Anything that is neither
// (a path rooted on the current drive, "C:name", an empty text, a relative path starting with
// ".." when no base is known) is Unsure.
PathMatch MatchFolder(std::string_view folder, std::string_view entry, std::optional<std::string_view> base = {});

// True for an absolute path: a drive letter with its backslash, a UNC or a "\\?\" path.
bool IsAbsolutePath(std::string_view path);

// The full path of the folder `entry` names, as MatchFolder reads it: `entry` itself when
// absolute, joined to `base` when relative and a base is known; nothing where MatchFolder
// compares last names or is Unsure of the form.
std::optional<std::string> FolderNamed(std::string_view entry, std::optional<std::string_view> base = {});

// Whether a folder that a text names differently is the add-on's folder all the same (a link, a
// junction, another drive letter, a short name): the file system's own identity of both, the
// add-on's asked once. Only folders on this machine's own drives are asked, which answer at
// once; a folder that does not exist is never the add-on's.
class FolderIdentity {
public:
    FolderIdentity(LibraryFiles& files, std::string folder) : files_(files), folder_(std::move(folder)) {}
    // Same or Different; Unsure, with the reason in `why`, where the file system cannot tell at
    // once and for sure (a drive that is not local or not ready, an identity of zero).
    PathMatch Match(const std::string& named, std::string& why);

private:
    bool OnLocalDrive(const std::string& named);

    LibraryFiles& files_;
    std::string folder_;
    std::optional<FileId> own_;
    std::map<std::string, bool> localDrives_;  // by drive: asked once, it costs as much as a folder
};

}  // namespace zorvanta
