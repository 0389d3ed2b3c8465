#pragma once
// Facts of the installation, worked out once when the window is first shown (show_step.h).
#include <string>

#include "edition.h"
#include "product.h"

namespace zorvanta {

// The edition text when config.ini, its section or its Version entry is missing: the default of
// the read, and so also the last part of the product key's name then.
inline constexpr char kNoEditionText[] = "false";

// What writes APPDATA afresh under Wine or Proton, where nobody signs in: the prefix's start.
inline constexpr char kWinePrefixRestartText[] =
    "Under Wine or Proton, close every program of the simulator's prefix (wineserver -k does it) and start this "
    "tool again: Wine writes APPDATA afresh when the prefix starts.";

struct InstallContext {
    std::string installFolder;                       // always ends in a backslash once derived
    std::string programFileName = kProgramFileName;  // as started, for advice that names it
    std::string editionText;
    SimEdition simEdition = SimEdition::Unrecognised;
    std::string productKeyName;
    std::string simConfigPath;  // FSX only; empty otherwise
    bool terrainRadiusOffered = true;
    bool terrainRadiusWritten = false;
};

// The folder of a program file, ending in exactly one backslash (a drive root keeps its own).
std::string InstallFolderOf(const std::string& programPath);

// The file name of a program path (after its last backslash or drive colon); the shipped name
// when the path ends in a separator.
std::string ProgramFileNameOf(const std::string& programPath);

std::string ProductKeyPathOf(const std::string& productKeyName);

}  // namespace zorvanta
