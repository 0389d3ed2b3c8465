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

// The process id in the name of such a file beside `targetName`; nothing for any other name.
std::optional<unsigned long> TempOwnerOf(const std::string& fileName, const std::string& targetName);

}  // namespace zorvanta
