#pragma once
// Names of the files the program writes beside others.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zorvanta {

// The longest full path the wide file calls take, in UTF-16 units, its "\\?\" included.
inline constexpr std::size_t kMaxLongPath = 32767;

// The temporary file beside a file being replaced; its name says whose it is, so that a
// leftover of a crash can be told from anybody else's file.
inline constexpr char kTempMarker[] = ".ZorvantaConfig-";
inline constexpr char kTempExtension[] = ".tmp";
std::string TempPathFor(const std::string& path, unsigned long processId);

// The name under which a replace keeps the file's old content until the new content is in its
// place. A failed replace that cannot put it back leaves it there: it is the pilot's own
// content then, never deleted while the file does not hold the same bytes.
inline constexpr char kBackupExtension[] = ".bak";
std::string BackupPathFor(const std::string& path, unsigned long processId);

// The process id in the name of such a file beside `targetName` (a temporary file, or with
// kBackupExtension a backup); nothing for any other name.
std::optional<unsigned long> TempOwnerOf(const std::string& fileName, const std::string& targetName,
                                         std::string_view extension = kTempExtension);

}  // namespace zorvanta

namespace zorvanta {

// Whether two paths name the same folder as the file system sees them: letter case ignored,
// '\' and '/' alike, repeated and trailing separators, "." and ".." resolved, the "\\?\" form of
// long paths. The letters outside ASCII are compared by the file system's own table, which core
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
