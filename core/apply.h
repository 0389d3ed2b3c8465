#pragma once
// What "Apply current settings" does: renames, stored values, FSX terrain radius, report.
#include <string>
#include <vector>

#include "choices.h"
#include "install_context.h"
#include "platform.h"

namespace zorvanta {

inline const char kSuccessText[] = "Change settings successful!";

// Sets LOD_RADIUS in section TERRAIN of the simulator's file, every other byte kept.
// Throws AppError "nach <path> kann nicht geschrieben werden" and leaves the file untouched
// when it cannot be written.
void WriteTerrainRadius(FileSystem& files, const std::string& path, const std::string& value);

struct SceneryProblem {
    std::string baseName;
    std::string reason;
};

struct SceneryCheck {
    bool folderMissing = false;
    std::vector<SceneryProblem> problems;  // in the order of the plan's file list
};

// Reads the folder once and compares each scenery file with what the choices require.
SceneryCheck CheckScenery(FileSystem& files, const std::string& sceneryFolder, const OptionChoices& choices);

struct Report {
    std::string text;
    MessageKind kind;
};

Report ReportFor(const SceneryCheck& check, const std::string& sceneryFolder);

// Runs the whole sequence and shows its report. A failed write throws AppError: the sequence
// stops there and what was done before stays done.
void RunApply(const OptionChoices& choices, const InstallContext& ctx, RegistryFactory& registries,
              FileSystem& files, Messages& messages);

}  // namespace zorvanta
