#pragma once
// Names of the files the program writes beside others.
#include <cstddef>
#include <optional>
#include <string>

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
