#include "apply.h"

#include <algorithm>
#include <array>
#include <new>
#include <utility>

#include "errors.h"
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

// Simulator programs by edition; an unrecognised edition may belong to either.
struct SimulatorProgram {
    const char* fileName;
    const char* name;
    bool fsx;  // FSX and FSX Steam Edition; otherwise the Prepar3D editions
};
constexpr SimulatorProgram kSimulatorPrograms[] = {
    {"fsx.exe", "FSX", true},
    {"Prepar3D.exe", "Prepar3D", false},
};

constexpr const char* kRunAsAdministrator =
    "start ZorvantaConfig.exe with \"Run as administrator\" and apply again.";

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
        case FileStatus::ReadOnly: return Cause::ConfigReadOnly;
        case FileStatus::AccessDenied: return Cause::ConfigDenied;
        case FileStatus::InUse:
        case FileStatus::Changed: return Cause::ConfigInUse;
        case FileStatus::NotText: return Cause::ConfigNotText;
        case FileStatus::TooLarge: return Cause::ConfigTooLarge;
        default: return std::nullopt;
    }
}

std::string CauseText(Cause cause, const InstallContext& ctx) {
    switch (cause) {
        case Cause::SettingsKeyMissing:
            return "The add-on's settings key for this edition (\"" + ctx.productKeyName +
                   "\") is missing: reinstall the add-on.";
        case Cause::SettingsKeyDenied:
            return std::string("Windows refused write access to the add-on's settings: ") + kRunAsAdministrator;
        case Cause::SceneryDenied:
            return std::string("Windows refused to rename scenery files: ") + kRunAsAdministrator;
        case Cause::SceneryInUse:
            return "Scenery files are held open by another program, most likely the simulator: close it and "
                   "apply again.";
        case Cause::ConfigReadOnly:
            return "FSX.cfg is read-only: clear its read-only attribute (its Properties in Explorer) and apply "
                   "again. Running as administrator does not help here.";
        case Cause::ConfigDenied:
            return std::string("Windows refused write access to FSX.cfg: ") + kRunAsAdministrator;
        case Cause::ConfigInUse:
            return "FSX.cfg is held open or being changed by another program, most likely the simulator: close "
                   "it and apply again.";
        case Cause::ConfigNotText:
            return "FSX.cfg is saved as UTF-16 text, which this tool cannot edit safely; nothing in it was changed. "
                   "Save it with the encoding ANSI (Notepad: Save As) and apply again.";
        case Cause::ConfigTooLarge:
            return "FSX.cfg could not be read into memory (it is over 1 GiB, or memory ran out); nothing in it was "
                   "changed. Close other programs and apply again; a FSX.cfg that large is damaged: restore a backup.";
        case Cause::AppDataMissing:
            return "Windows did not say where this user's application-data folder (APPDATA) is, so FSX.cfg could "
                   "not be found: sign out of Windows, sign in again and apply again.";
    }
    return {};
}

// Why the terrain radius was not written although a LOD button was checked.
std::string UnknownEditionText(const InstallContext& ctx) {
    const std::string lead = "The terrain detail radius was not changed: ";
    // "false" is the default of the read, given when the file, the section or the entry is missing.
    if (ctx.editionText == "false")
        return lead + "config.ini or its Version entry is missing in the add-on's folder. Reinstall the add-on.";
    return lead + "config.ini names no edition this tool knows (Version=\"" + ctx.editionText +
           "\"). Check config.ini in the add-on's folder.";
}

const char* StateText(FileState state) {
    switch (state) {
        case FileState::Missing: return "missing";
        case FileState::Both: return "present as both .bgl and .off";
        case FileState::StillActive: return "still active";
        case FileState::StillInactive: return "still inactive";
    }
    return "";
}

// The scenery part of a report, the files grouped by state so that the box fits the screen;
// nothing when every file is as chosen.
std::vector<std::string> SceneryLines(const SceneryCheck& check, const std::string& folder) {
    if (check.folderMissing) return {"Scenery folder not found: " + folder};
    if (check.problems.empty()) return {};
    std::vector<std::string> lines{"Some scenery files could not be switched:"};
    const bool noneThere =
        check.problems.size() == SceneryFiles().size() &&
        std::all_of(check.problems.begin(), check.problems.end(),
                    [](const SceneryProblem& p) { return p.state == FileState::Missing; });
    if (noneThere) {
        lines.push_back("None of the add-on's " + std::to_string(SceneryFiles().size()) + " scenery files is in " +
                        folder + ": reinstall the add-on.");
        return lines;
    }
    for (FileState state : {FileState::Missing, FileState::Both, FileState::StillActive, FileState::StillInactive}) {
        std::string names;
        std::size_t count = 0;
        for (const SceneryProblem& p : check.problems) {
            if (p.state != state) continue;
            names += (count++ ? ", " : "") + p.baseName;
        }
        if (count)
            lines.push_back(std::to_string(count) + (count == 1 ? " file " : " files ") + StateText(state) + ": " +
                            names);
    }
    return lines;
}

}  // namespace

FileStatus WriteTerrainRadius(FileSystem& files, const std::string& path, const std::string& value) {
    if (path.empty()) return FileStatus::NotFound;
    FileStatus last = FileStatus::Changed;
    try {
        for (int attempt = 0; attempt < kConfigWriteTries; ++attempt) {
            const LoadedFile file = files.Load(path);
            if (file.status == LoadStatus::Failed)
                return file.cause == FileStatus::Ok ? FileStatus::Other : file.cause;
            const bool exists = file.status == LoadStatus::Loaded;
            const std::string old = exists ? file.bytes : std::string();
            const auto updated = SetProfileValue(old, "TERRAIN", "LOD_RADIUS", value);
            if (!updated) return FileStatus::NotText;
            if (exists && *updated == old) return FileStatus::Ok;
            const FileResult stored =
                files.Store(path, *updated, exists ? std::optional<std::string>(old) : std::nullopt);
            if (stored.status != FileStatus::Changed) return stored.status;
            last = stored.status;
        }
    } catch (const std::bad_alloc&) {
        // Its bare text would mean nothing to a pilot.
        return FileStatus::TooLarge;
    }
    return last;
}

SceneryCheck CheckScenery(FileSystem& files, const std::string& sceneryFolder, const OptionChoices& choices) {
    SceneryCheck check;
    const auto names = files.ListFiles(sceneryFolder);
    if (!names) {
        check.folderMissing = true;
        return check;
    }
    for (const SceneryFile& file : SceneryFiles()) {
        bool active = false, inactive = false;
        for (const std::string& name : *names) {
            const auto dot = name.rfind('.');
            if (dot == std::string::npos || !EqualsNoCase(std::string_view(name).substr(0, dot), file.baseName))
                continue;
            const std::string_view ext = std::string_view(name).substr(dot);
            active = active || EqualsNoCase(ext, ".bgl");
            inactive = inactive || EqualsNoCase(ext, ".off");
        }
        std::optional<FileState> state;
        const auto expected = ExpectedActive(file.activeWhen, choices);
        if (!active && !inactive) state = FileState::Missing;
        else if (active && inactive) state = FileState::Both;
        else if (expected && *expected && !active) state = FileState::StillInactive;
        else if (expected && !*expected && active) state = FileState::StillActive;
        if (state) check.problems.push_back({std::string(file.baseName), *state});
    }
    return check;
}

Report ReportFor(const ApplyResult& result, const InstallContext& ctx) {
    std::vector<std::string> lines;
    MessageKind kind = MessageKind::Plain;
    const std::vector<std::string> scenery = SceneryLines(result.scenery, SceneryFolderOf(ctx.installFolder));
    if (result.error) {
        lines.push_back(ErrorReportText(*result.error));
        kind = MessageKind::Error;
        for (Cause cause : result.causes) lines.push_back(CauseText(cause, ctx));
        // The renames were all done before the error: say how they went, after the error's own advice.
        if (result.sceneryChecked && scenery.empty()) lines.push_back("All scenery files are as chosen.");
        if (result.sceneryChecked) lines.insert(lines.end(), scenery.begin(), scenery.end());
    } else {
        if (scenery.empty()) lines.push_back(kSuccessText);
        else kind = MessageKind::Warning;
        lines.insert(lines.end(), scenery.begin(), scenery.end());
        for (Cause cause : result.causes) lines.push_back(CauseText(cause, ctx));
    }
    if (result.terrain == TerrainOutcome::UnknownEdition) {
        lines.push_back(UnknownEditionText(ctx));
        if (kind == MessageKind::Plain) kind = MessageKind::Information;
    }
    if (result.otherUser && !result.configPath.empty() &&
        (result.terrain == TerrainOutcome::Written || result.terrain == TerrainOutcome::Failed)) {
        lines.push_back("This program runs as the user \"" + *result.otherUser +
                        "\", not as the user signed in to Windows, so the FSX.cfg " +
                        (result.terrain == TerrainOutcome::Written ? "changed" : "meant") + " is that user's: " +
                        result.configPath);
        if (kind == MessageKind::Plain) kind = MessageKind::Information;
    }
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return {text, kind};
}

std::optional<std::string> RunningSimulatorQuestion(const InstallContext& ctx, SystemState& system) {
    const bool fsx = ctx.simEdition == SimEdition::Fsx || ctx.simEdition == SimEdition::FsxSteam;
    const bool prepar3d = ctx.simEdition == SimEdition::Prepar3dV2 || ctx.simEdition == SimEdition::Prepar3dV3 ||
                          ctx.simEdition == SimEdition::Prepar3dV4;
    const std::vector<std::string> running = system.RunningProgramNames();
    for (const SimulatorProgram& program : kSimulatorPrograms) {
        if ((fsx && !program.fsx) || (prepar3d && program.fsx)) continue;
        for (const std::string& name : running) {
            if (!EqualsNoCase(name, program.fileName)) continue;
            return std::string(program.name) + " is running (" + program.fileName +
                   "). Close it before applying the settings: it holds scenery files open and rewrites FSX.cfg "
                   "when it exits.\n\nChoose Retry once it has closed, or Cancel to change nothing.";
        }
    }
    return std::nullopt;
}

ApplyResult RunApply(const OptionChoices& choices, const InstallContext& ctx, ApplyServices& services) {
    ApplyResult result;
    // Before anything is touched: a running simulator holds files open and would undo the
    // FSX.cfg change when it exits.
    while (const auto question = RunningSimulatorQuestion(ctx, services.system)) {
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
            const Radio sides[] = {lod.first, lod.second};
            result.terrain = TerrainOutcome::NotChosen;
            for (std::size_t b = 0; b < 2; ++b) {
                if (!choices[sides[b]]) continue;
                result.configPath = ctx.simConfigPath;
                const FileStatus written = WriteTerrainRadius(services.files, ctx.simConfigPath, kRadiusText[b]);
                if (written != FileStatus::Ok) {
                    result.terrain = TerrainOutcome::Failed;
                    if (const auto cause = ConfigCause(written)) AddCause(result, *cause);
                    if (ctx.simConfigPath.empty()) AddCause(result, Cause::AppDataMissing);
                    throw AppError(texts::CannotWriteFile(ctx.simConfigPath));
                }
                result.terrain = TerrainOutcome::Written;
            }
            StoreChoice(*reg, lod, choices);
        }
    } catch (const AppError& e) {
        result.error = e.what();
    }
    reg.reset();
    if (result.terrain == TerrainOutcome::Written || result.terrain == TerrainOutcome::Failed)
        result.otherUser = services.system.OtherUserName();
    if (result.error && !renamed) return result;

    result.sceneryChecked = true;
    result.scenery = CheckScenery(services.files, folder, choices);
    for (const SceneryProblem& problem : result.scenery.problems) {
        const auto failed = failures.For(problem.baseName);
        if (failed == FileStatus::AccessDenied) AddCause(result, Cause::SceneryDenied);
        if (failed == FileStatus::InUse) AddCause(result, Cause::SceneryInUse);
    }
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
