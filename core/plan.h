#pragma once
// The scenery activation plan: fixed, ordered renames between ".bgl" (active) and ".off".
#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "choices.h"
#include "platform.h"

namespace zorvanta {

// Bare file names; their letter case is the name a file receives.
struct RenameStep {
    std::string_view source;
    std::string_view target;
};

enum class Condition { Always, StaticActivated, LightsOn, EarlySeason, LateSeason };

struct PlanStep {
    Condition when;
    RenameStep rename;
};

struct Branch {
    Radio radio;  // the branch runs while this button is checked
    std::span<const PlanStep> steps;
};

struct Phase {
    std::array<Branch, 2> branches;
};

enum class PhaseId { Season, Static, Lights };

const Phase& PlanPhase(PhaseId id);

bool ConditionHolds(Condition c, const OptionChoices& choices);

// A scenery file's state after a complete apply, by the choices.
enum class NetRule {
    LateSeason,
    EarlySeason,
    StaticActivated,
    StaticActivatedEarly,
    StaticActivatedLate,
    LightsOnEarly,
    LightsOnLate,
};

struct SceneryFile {
    std::string_view baseName;
    NetRule activeWhen;
};

inline constexpr std::size_t kSceneryFileCount = 47;

// In the order in which the plan first names them.
const std::array<SceneryFile, kSceneryFileCount>& SceneryFiles();

// Whether the file should be active; nothing when a group it depends on has no checked button.
std::optional<bool> ExpectedActive(NetRule rule, const OptionChoices& choices);

std::string SceneryFolderOf(const std::string& installFolder);

// Why renames failed, kept beside the plan for the report. Only failures the pilot can act
// on are kept (rights, a file held open): a missing source or a taken target is how the
// plan works on every apply.
struct RenameFailures {
    std::map<std::string, FileStatus> byBase;  // lower-case base name -> last such failure

    void Note(std::string_view fileName, FileStatus status);
    std::optional<FileStatus> For(std::string_view baseName) const;
};

// Performs one step; the plan has no use for the outcome.
void PerformStep(FileSystem& files, const std::string& sceneryFolder, const RenameStep& step,
                 RenameFailures* failures = nullptr);

// Performs, in order, the steps of each checked branch whose conditions hold.
void PerformPhase(FileSystem& files, const std::string& sceneryFolder, PhaseId phase, const OptionChoices& choices,
                  RenameFailures* failures = nullptr);

}  // namespace zorvanta
