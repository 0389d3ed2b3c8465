#include "apply.h"

#include <algorithm>
#include <array>
#include <new>
#include <utility>

#include "errors.h"
#include "library/check.h"
#include "profile_edit.h"
#include "text_util.h"

namespace zorvanta {
namespace {

// The phase behind each stored choice but the last (LOD85), in apply order.
constexpr std::array<std::pair<PhaseId, std::size_t>, 3> kPhases{{
    {PhaseId::Season, kSeasonChoice},
    {PhaseId::Static, kStaticChoice},
    {PhaseId::Lights, kLightsChoice},
}};

constexpr const char* kRadiusText[] = {"8.500000", "4.500000"};  // for the first, second button

// Another program (the simulator on exit, a backup tool) may rewrite FSX.cfg between our
// read and our replace; its bytes win and ours are applied on top, a few times at most.
constexpr int kConfigWriteTries = 3;

// Writes the text of the checked button; a group with neither checked writes nothing.
void StoreChoice(Registry& reg, const StoredChoice& choice, const OptionChoices& choices) {
    if (choices[choice.first]) reg.WriteString(std::string(choice.valueName), std::string(choice.firstText));
    if (choices[choice.second]) reg.WriteString(std::string(choice.valueName), std::string(choice.secondText));
}

void AddCause(ApplyResult& result, Cause cause) {
    if (std::find(result.causes.begin(), result.causes.end(), cause) == result.causes.end())
        result.causes.push_back(cause);
    std::sort(result.causes.begin(), result.causes.end());
}

std::optional<Cause> ConfigCause(FileStatus status) {
    switch (status) {
        case FileStatus::NotFound: return Cause::ConfigFolderMissing;
        case FileStatus::DriveMissing: return Cause::ConfigDriveMissing;
        case FileStatus::InvalidName: return Cause::ConfigInvalidName;
        case FileStatus::ReadOnly: return Cause::ConfigReadOnly;
        case FileStatus::AccessDenied: return Cause::ConfigDenied;
        case FileStatus::InUse:
        case FileStatus::Changed: return Cause::ConfigInUse;
        case FileStatus::NotText: return Cause::ConfigNotText;
        case FileStatus::Damaged: return Cause::ConfigDamaged;
        case FileStatus::TooLarge: return Cause::ConfigTooLarge;
        case FileStatus::Ok: return std::nullopt;
        default: return Cause::ConfigFailed;
    }
}

// How the FSX.cfg step of an apply went: its outcome, what the pilot can do about a failure
// and the framework's text of the failed write.
struct TerrainStep {
    TerrainOutcome outcome = TerrainOutcome::NotChosen;
    std::vector<Cause> causes;
    std::optional<std::string> error;
    std::vector<std::string> kept;
};

// Writes the radius of the checked LOD button (of each, should both be checked); the first
// failed write ends the step.
TerrainStep WriteChosenRadius(FileSystem& files, const std::string& configPath, const OptionChoices& choices) {
    const StoredChoice& lod = kStoredChoices[kLodChoice];
    const Radio sides[] = {lod.first, lod.second};
    TerrainStep step;
    for (std::size_t b = 0; b < 2; ++b) {
        if (!choices[sides[b]]) continue;
        const FileResult written = WriteTerrainRadius(files, configPath, kRadiusText[b]);
        step.kept = written.kept;
        if (!written) {
            step.outcome = TerrainOutcome::Failed;
            if (configPath.empty())
                step.causes.push_back(Cause::AppDataMissing);
            else if (const auto cause = ConfigCause(written.status))
                step.causes.push_back(*cause);
            step.error = texts::CannotWriteFile(configPath);
            return step;
        }
        step.outcome = TerrainOutcome::Written;
    }
    return step;
}

}  // namespace

FileResult WriteTerrainRadius(FileSystem& files, const std::string& path, const std::string& value) {
    FileResult result{FileStatus::Changed};
    if (path.empty()) return {FileStatus::NotFound};
    try {
        for (int attempt = 0; attempt < kConfigWriteTries; ++attempt) {
            const LoadedFile file = files.Load(path);
            if (file.status == LoadStatus::Failed) {
                result.status = file.cause == FileStatus::Ok ? FileStatus::Other : file.cause;
                return result;
            }
            const bool exists = file.status == LoadStatus::Loaded;
            const std::string old = exists ? file.bytes : std::string();
            const ProfileEdit edit = EditProfileFile(old, "TERRAIN", "LOD_RADIUS", value);
            // With what an earlier try's Store kept.
            const auto ending = [&](FileStatus status) {
                result.status = status;
                return result;
            };
            if (edit.status == ProfileEditStatus::Utf16WithoutMark) return ending(FileStatus::NotText);
            if (edit.status == ProfileEditStatus::Damaged) return ending(FileStatus::Damaged);
            if (exists && edit.bytes == old) return ending(FileStatus::Ok);
            const FileResult stored =
                files.Store(path, edit.bytes, exists ? std::optional<std::string>(old) : std::nullopt);
            // The last Store's list: an earlier one's copy may be back in place since.
            result.kept = stored.kept;
            result.status = stored.status;
            if (stored.status != FileStatus::Changed) return result;
        }
    } catch (const std::bad_alloc&) {
        // Its bare text would mean nothing to a pilot.
        return {FileStatus::TooLarge};
    }
    return result;
}

SceneryCheck CheckScenery(FileSystem& files, const std::string& sceneryFolder, const OptionChoices& choices) {
    SceneryCheck check;
    const FolderListing listing = files.ListFiles(sceneryFolder);
    if (listing.status != ListStatus::Listed) {
        check.listing = listing.status;
        check.systemError = listing.systemError;
        check.systemText = listing.systemText;
        return check;
    }
    for (const SceneryFile& file : SceneryFiles()) {
        bool active = false, inactive = false;
        for (const std::string& name : listing.names) {
            const auto dot = name.rfind('.');
            if (dot == std::string::npos || !EqualsNoCase(std::string_view(name).substr(0, dot), file.baseName))
                continue;
            const std::string_view ext = std::string_view(name).substr(dot);
            active = active || EqualsNoCase(ext, ".bgl");
            inactive = inactive || EqualsNoCase(ext, ".off");
        }
        std::optional<FileState> state;
        const auto expected = ExpectedActive(file.activeWhen, choices);
        if (!active && !inactive)
            state = FileState::Missing;
        else if (active && inactive)
            state = FileState::Both;
        else if (expected && *expected && !active)
            state = FileState::StillInactive;
        else if (expected && !*expected && active)
            state = FileState::StillActive;
        if (state) check.problems.push_back({std::string(file.baseName), *state});
    }
    return check;
}

namespace {

// Whether a simulator program may belong to the edition; an unrecognised one may be any.
bool MayBeTheEditions(const SimulatorProgram& program, const InstallContext& ctx) {
    const SimulatorProgram* own = EditionOf(ctx.simEdition).program;
    return !own || own == &program;
}

}  // namespace

std::optional<std::string> RunningSimulatorQuestion(const InstallContext& ctx,
                                                    const std::vector<std::string>& running) {
    for (const SimulatorProgram& program : kSimulatorPrograms) {
        if (!MayBeTheEditions(program, ctx)) continue;
        for (const std::string& name : running) {
            if (!EqualsNoCase(name, program.fileName)) continue;
            // Only where this tool writes FSX.cfg does the simulator's rewrite undo our change.
            // Named as the process list spells it, which is what Task Manager shows.
            return std::string(program.name) + " is running (" + name +
                   "). Close it before applying the settings: it holds scenery files open" +
                   (ctx.terrainRadiusWritten ? " and rewrites FSX.cfg when it exits" : "") + ".\n\nNo " + program.name +
                   " window to be seen? A simulator that hangs on exit stays in the process list: " + "end " + name +
                   " in Task Manager (Ctrl+Shift+Esc, Details tab; Processes on Windows 7)." +
                   "\n\nChoose Retry once it has closed, or Cancel to change nothing.";
        }
    }
    return std::nullopt;
}

std::string ProcessListQuestion(const InstallContext& ctx, const ProcessList& list) {
    std::string simulators, programs;
    for (const SimulatorProgram& program : kSimulatorPrograms) {
        if (!MayBeTheEditions(program, ctx)) continue;
        simulators += (simulators.empty() ? "" : " or ") + std::string(program.name);
        programs += (programs.empty() ? "" : " or ") + std::string(program.fileName);
    }
    return "Windows did not give this tool the list of running programs (" +
           SystemReasonText(list.systemError, list.systemText) + "), so it cannot tell whether " + simulators +
           " is running. A running simulator holds scenery files open" +
           (ctx.terrainRadiusWritten ? " and rewrites FSX.cfg when it exits" : "") + ".\n\nClose " + simulators +
           " if it runs (in Task Manager, Ctrl+Shift+Esc, end " + programs +
           "), then choose Continue. Try Again asks Windows for the list once more; Cancel changes nothing.";
}

ApplyResult RunApply(const OptionChoices& choices, const InstallContext& ctx, ApplyServices& services) {
    ApplyResult result;
    // Before anything is touched: a running simulator holds files open and would undo the
    // FSX.cfg change when it exits.
    for (;;) {
        const ProcessList list = services.system.RunningPrograms();
        if (!list.read) {
            const Answer answer = services.messages.AskCancelTryContinue(ProcessListQuestion(ctx, list));
            if (answer == Answer::TryAgain) continue;
            if (answer == Answer::Continue) break;
            result.cancelled = true;
            return result;
        }
        const auto question = RunningSimulatorQuestion(ctx, list.names);
        if (!question) break;
        if (!services.messages.AskRetry(*question)) {
            result.cancelled = true;
            return result;
        }
    }

    auto reg = services.registries.Create(KeyAccess::ReadWrite);
    reg->SetRoot(RootKey::LocalMachine);
    // Without the key the first write would fail after the season renames, leaving the
    // scenery matching neither the old choices nor the new ones: stop before any rename.
    const KeyOpen opened = reg->OpenKey(ProductKeyPathOf(ctx.productKeyName));
    if (!opened) {
        result.error = texts::CannotSetData(std::string(kStoredChoices[kSeasonChoice].valueName));
        if (opened.status == KeyOpenStatus::Missing) AddCause(result, Cause::SettingsKeyMissing);
        if (opened.status == KeyOpenStatus::Denied) AddCause(result, Cause::SettingsKeyDenied);
        if (opened.status == KeyOpenStatus::Failed) AddCause(result, Cause::SettingsKeyFailed);
        return result;
    }

    const std::string folder = SceneryFolderOf(ctx.installFolder);
    RenameFailures failures;
    bool renamed = false;
    try {
        for (const auto& [phase, choice] : kPhases) {
            PerformPhase(services.files, folder, phase, choices, &failures);
            StoreChoice(*reg, kStoredChoices[choice], choices);
        }
        renamed = true;
        const StoredChoice& lod = kStoredChoices[kLodChoice];
        // The group stays offered for an edition nobody knows, but what to write is not known.
        if (ctx.simEdition == SimEdition::Unrecognised && (choices[lod.first] || choices[lod.second]))
            result.terrain = TerrainOutcome::UnknownEdition;
        if (ctx.terrainRadiusWritten) {
            const TerrainStep step = WriteChosenRadius(services.files, ctx.simConfigPath, choices);
            result.terrain = step.outcome;
            if (step.outcome != TerrainOutcome::NotChosen) result.configPath = ctx.simConfigPath;
            for (Cause cause : step.causes) AddCause(result, cause);
            result.keptConfigCopies = step.kept;
            // A failed write stops the apply here, like a failed registry write.
            if (step.error)
                result.error = step.error;
            else
                StoreChoice(*reg, lod, choices);
        }
    } catch (const AppError& e) {
        // Only the value writes raise it, and the key did open.
        result.error = e.what();
        AddCause(result, Cause::SettingsWriteFailed);
    }
    reg.reset();
    // Another account than the one signed in has its own FSX.cfg and library files: the report
    // names whose FSX.cfg was written, and the library check keeps to the machine's files.
    const bool terrainTouched = result.terrain == TerrainOutcome::Written || result.terrain == TerrainOutcome::Failed;
    const bool libraryLooked = services.library && !result.error;
    const std::optional<std::string> otherUser =
        terrainTouched || libraryLooked ? services.system.OtherUserName() : std::nullopt;
    if (terrainTouched) result.otherUser = otherUser;
    // That account's FSX has never run: starting FSX once would not make the folder for the pilot.
    const auto missing = std::find(result.causes.begin(), result.causes.end(), Cause::ConfigFolderMissing);
    if (result.otherUser && missing != result.causes.end()) {
        result.causes.erase(missing);
        AddCause(result, Cause::ConfigOtherAccount);
    }
    if (result.error && !renamed) return result;

    result.sceneryChecked = true;
    result.scenery = CheckScenery(services.files, folder, choices);
    for (const SceneryProblem& problem : result.scenery.problems) {
        const auto failed = failures.For(problem.baseName);
        if (failed == FileStatus::AccessDenied) AddCause(result, Cause::SceneryDenied);
        if (failed == FileStatus::InUse) AddCause(result, Cause::SceneryInUse);
    }
    if (libraryLooked)
        result.library = CheckLibrary(ctx, *services.library, services.registries,
                                      otherUser ? RunAs::OtherAccount : RunAs::SignedInUser);
    return result;
}

ApplyResult ApplyAndReport(const OptionChoices& choices, const InstallContext& ctx, ApplyServices& services) {
    ApplyResult result = RunApply(choices, ctx, services);
    if (!result.cancelled) {
        const Report report = ReportFor(result, ctx);
        services.messages.Show(report.text, report.kind);
    }
    return result;
}

}  // namespace zorvanta
