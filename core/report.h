#pragma once
// What an apply did, and the one text the pilot reads of it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "install_context.h"
#include "library/check.h"
#include "platform.h"

namespace zorvanta {

inline const char kSuccessText[] = "Change settings successful!";

// How a scenery file stands after an apply, when it is not as chosen.
enum class FileState { Missing, Both, StillActive, StillInactive };

struct SceneryProblem {
    std::string baseName;
    FileState state;
    bool operator==(const SceneryProblem&) const = default;
};

struct SceneryCheck {
    ListStatus listing = ListStatus::Listed;  // otherwise nothing is known of the files
    std::uint32_t systemError = 0;            // why the listing failed (Denied, Failed)
    std::string systemText;
    std::vector<SceneryProblem> problems;  // in the order of the plan's file list
};

// What the pilot can do about a failure; the report says each once, in this order.
enum class Cause {
    SettingsKeyMissing,   // the add-on's key for this edition does not exist
    SettingsKeyDenied,    // no write access to the add-on's key
    SettingsKeyFailed,    // the key would not open, for a reason the system gave no name to here
    SettingsWriteFailed,  // the key opened, but a value write failed
    SceneryDenied,        // renames refused by the file system's rights
    SceneryInUse,         // scenery files held open by another program
    ConfigReadOnly,       // FSX.cfg has its read-only attribute
    ConfigDenied,         // no write access to FSX.cfg or its folder
    ConfigInUse,          // FSX.cfg held open or changed by another program
    ConfigNotText,        // FSX.cfg stored as UTF-16 without a byte-order mark
    ConfigDamaged,        // FSX.cfg holds NUL bytes (a crash while saving) or broken UTF-16
    ConfigTooLarge,       // FSX.cfg too large to read, or memory ran out
    ConfigFolderMissing,  // FSX.cfg's folder does not exist: FSX has not run for this user yet
    ConfigOtherAccount,   // the same, for the other account this program runs as
    ConfigDriveMissing,   // FSX.cfg, or what a link in its place names, on a drive not connected
    ConfigInvalidName,    // the path of FSX.cfg is one no file can have
    ConfigFailed,         // FSX.cfg not written, for a reason none of the above names (a full disk)
    AppDataMissing,       // no application-data folder, so no FSX.cfg path
};

enum class TerrainOutcome {
    NotForThisEdition,  // nothing is written for editions other than FSX
    NotChosen,          // neither LOD button checked
    Written,            // written, or already held the value
    Failed,
    UnknownEdition,  // a LOD button checked, but config.ini names no edition that has it
};

// Everything an apply did that the pilot needs to hear about.
struct ApplyResult {
    bool cancelled = false;            // the pilot chose not to close the running simulator
    std::optional<std::string> error;  // the framework's text of the write that stopped the apply
    bool sceneryChecked = false;       // also after an error once every rename was done
    SceneryCheck scenery;
    std::vector<Cause> causes;  // each once, sorted
    TerrainOutcome terrain = TerrainOutcome::NotForThisEdition;
    std::string configPath;                     // FSX.cfg, when the apply wrote or tried to write it
    std::vector<std::string> keptConfigCopies;  // FSX.cfg's earlier content, kept where it is not back
    std::optional<std::string> otherUser;       // running as another user than the one signed in
    LibraryFinding library;                     // the simulator's scenery library, after a completed apply
};

struct Report {
    std::string text;
    MessageKind kind;
};

// The one place that turns a result into the text the pilot reads.
Report ReportFor(const ApplyResult& result, const InstallContext& ctx);

}  // namespace zorvanta
