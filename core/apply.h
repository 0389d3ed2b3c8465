#pragma once
// What "Apply current settings" does: renames, stored values, FSX terrain radius, report
// (its text: report.h).
#include <optional>
#include <string>
#include <vector>

#include "choices.h"
#include "install_context.h"
#include "plan.h"
#include "platform.h"
#include "report.h"

namespace zorvanta {

// Sets LOD_RADIUS in the TERRAIN sections of the simulator's file, every byte but those lines
// kept, in the file's own encoding (8-bit, or UTF-16 with a mark). A file that another program
// changes meanwhile is read and edited again, a few times at most. Ok also when the file
// already held the value (then it is left untouched). NotText for UTF-16 without a mark,
// Damaged for NUL bytes or broken UTF-16, TooLarge when the file or the memory it needs is
// too much. `kept` names the copies of the file's earlier content that a replace kept beside it.
FileResult WriteTerrainRadius(FileSystem& files, const std::string& path, const std::string& value);

// Reads the folder once and compares each scenery file with what the choices require.
SceneryCheck CheckScenery(FileSystem& files, const std::string& sceneryFolder, const OptionChoices& choices);

// The question asked while the simulator runs; nothing when none of `running` is one.
std::optional<std::string> RunningSimulatorQuestion(const InstallContext& ctx, const std::vector<std::string>& running);

// The question asked when the process list could not be read: Cancel, Try Again or Continue.
std::string ProcessListQuestion(const InstallContext& ctx, const ProcessList& list);

struct ApplyServices {
    RegistryFactory& registries;
    FileSystem& files;
    Messages& messages;  // only for the question about a running simulator
    SystemState& system;
    LibraryFiles* library = nullptr;  // the simulator's scenery library; none: not looked at
};

// Runs the whole sequence without showing its report. A failed write stops it there and
// what was done before stays done; the result says which write and why.
ApplyResult RunApply(const OptionChoices& choices, const InstallContext& ctx, ApplyServices& services);

// Runs the sequence and shows its report (nothing after a cancel); the result is returned
// for those who look further.
ApplyResult ApplyAndReport(const OptionChoices& choices, const InstallContext& ctx, ApplyServices& services);

}  // namespace zorvanta
