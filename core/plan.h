#pragma once
// The scenery activation plan: fixed, ordered renames between ".bgl" (active) and ".off".
#include <array>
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

// Performs one step; the outcome is of no use to the plan.
void PerformStep(FileSystem& files, const std::string& sceneryFolder, const RenameStep& step);

// Performs, in order, the steps of each checked branch whose conditions hold.
void PerformPhase(FileSystem& files, const std::string& sceneryFolder, PhaseId phase,
                  const OptionChoices& choices);

}  // namespace zorvanta
