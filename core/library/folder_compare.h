#pragma once
// How a library file's path is compared with the add-on's folder.
#include <optional>
#include <string_view>

namespace zorvanta {

// Whether two paths name the same folder as the file system sees them: letter case ignored,
// '\' and '/' alike, repeated and trailing separators, "." and ".." resolved, the "\\?\" form of
// long paths and the "\\.\" device form. The letters outside ASCII are compared by the file system's own table, which core
// does not have: two names that differ only there are Unsure, never taken for the same.
enum class PathMatch { Same, Different, Unsure };

// `entry` as a library file names a folder: absolute, or relative to `base` (when known; a
// relative path that climbs above `base` stays there, as Windows resolves it), or else compared
// by its last names with the end of `folder`. `folder` is absolute. Anything that is neither
// (a path rooted on the current drive, "C:name", an empty text, a relative path starting with
// ".." when no base is known) is Unsure.
PathMatch MatchFolder(std::string_view folder, std::string_view entry, std::optional<std::string_view> base = {});

// True for an absolute path: a drive letter with its backslash, a UNC or a "\\?\" path.
bool IsAbsolutePath(std::string_view path);

}  // namespace zorvanta
