#include "report.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "errors.h"
#include "plan.h"

namespace zorvanta {
namespace {

// Named as the pilot started it, so that the advice points at the file the pilot sees.
std::string RunAsAdministrator(const InstallContext& ctx) {
    return "start " + ctx.programFileName + " with \"Run as administrator\" and apply again.";
}

// FileSystem::Load's limit as the pilot reads it ("1 GiB").
constexpr std::size_t kGiB = std::size_t{1} << 30;
static_assert(kMaxLoadBytes >= kGiB && kMaxLoadBytes % kGiB == 0, "the text names the read limit in whole GiB");

std::string ReadLimitText() { return std::to_string(kMaxLoadBytes / kGiB) + " GiB"; }

std::string CauseText(Cause cause, const InstallContext& ctx) {
    switch (cause) {
        case Cause::SettingsKeyMissing:
            return "The add-on's settings key for this edition (\"" + ctx.productKeyName +
                   "\") is missing: reinstall the add-on.";
        case Cause::SettingsKeyDenied:
            return std::string("Windows refused write access to the add-on's settings: ") + RunAsAdministrator(ctx);
        case Cause::SettingsKeyFailed:
            return "Windows could not open the add-on's settings key, for a reason this tool does not know: restart "
                   "Windows and apply again; if it fails again, reinstall the add-on.";
        case Cause::SettingsWriteFailed:
            return "Windows opened the add-on's settings key but did not store this value in it; another program "
                   "(the add-on's installer or uninstaller, a security program) may be changing the key. Close such "
                   "programs and apply again; if it fails again, reinstall the add-on.";
        case Cause::SceneryDenied:
            return std::string("Windows refused to rename scenery files: ") + RunAsAdministrator(ctx);
        case Cause::SceneryInUse:
            return "Scenery files are held open by another program, most likely the simulator: close it and "
                   "apply again.";
        case Cause::ConfigReadOnly:
            return "FSX.cfg is read-only: clear its read-only attribute (its Properties in Explorer) and apply "
                   "again. Running as administrator does not help here.";
        case Cause::ConfigDenied:
            return std::string("Windows refused write access to FSX.cfg: ") + RunAsAdministrator(ctx);
        case Cause::ConfigInUse:
            return "FSX.cfg is held open or being changed by another program, most likely the simulator: close "
                   "it and apply again.";
        case Cause::ConfigNotText:
            return "FSX.cfg is saved as UTF-16 text without a byte-order mark, which this tool cannot edit safely; "
                   "nothing in it was changed. Save it with the encoding Unicode or ANSI (Notepad: Save As) and apply "
                   "again.";
        case Cause::ConfigDamaged:
            return "FSX.cfg is damaged: it holds NUL bytes or broken UTF-16 text, as a crash while it was being "
                   "saved can leave; nothing in it was changed. Restore a backup of FSX.cfg, or rename it so that the "
                   "simulator writes a new one with default settings when it next starts, and apply again.";
        case Cause::ConfigTooLarge:
            return "FSX.cfg could not be read into memory (it is over " + ReadLimitText() +
                   ", or memory ran out); nothing in it was changed. Close other programs and apply again; a "
                   "FSX.cfg that large is damaged: restore a backup.";
        case Cause::ConfigFolderMissing:
            return "The folder that holds FSX.cfg does not exist: FSX creates it the first time it runs for this "
                   "Windows user. Start FSX once, close it, then apply again.";
        case Cause::ConfigOtherAccount:
            return "The folder that holds FSX.cfg does not exist for the account this program runs as, and starting "
                   "FSX as yourself would not make it: start " +
                   ctx.programFileName + " as your own account (not with another account's password) and apply again.";
        case Cause::ConfigDriveMissing:
            return "FSX.cfg, or the file a link in its place names, is on a drive that is not connected or not ready: "
                   "connect the drive that holds the file (a network drive, a USB disk), check that Explorer opens "
                   "FSX.cfg, then apply again.";
        case Cause::ConfigInvalidName:
            return "Windows calls the path of FSX.cfg invalid: the application-data folder (APPDATA) or a link in "
                   "the place of FSX.cfg names a path that no file can have. Check that Explorer opens the folder "
                   "that holds FSX.cfg, mend or remove such a link, then apply again.";
        case Cause::ConfigFailed:
            return "Windows could not write FSX.cfg, for a reason this tool does not know (a full disk is one): make "
                   "room on its drive, check that Notepad can open and save FSX.cfg, then apply again.";
        case Cause::AppDataMissing:
            return "Windows did not say where this user's application-data folder (APPDATA) is, so FSX.cfg could "
                   "not be found: sign out of Windows, sign in again and apply again. " +
                   std::string(kWinePrefixRestartText);
    }
    return {};
}

// Why the terrain radius was not written although a LOD button was checked.
std::string UnknownEditionText(const InstallContext& ctx) {
    const std::string lead = "The terrain detail radius was not changed: ";
    if (ctx.editionText == kNoEditionText)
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

// What the pilot can do about files that no rename can put right; said last, once per state.
struct SceneryAdvice {
    FileState state;
    const char* text;
};
constexpr SceneryAdvice kSceneryAdvice[] = {
    {FileState::Missing,
     "Missing files mean the add-on's installation is damaged: reinstall the add-on and apply again."},
    {FileState::Both, "Delete the .off copy of each file present as both .bgl and .off, then apply again."},
};

std::vector<std::string> SceneryAdviceLines(const SceneryCheck& check) {
    std::vector<std::string> lines;
    for (const SceneryAdvice& advice : kSceneryAdvice) {
        const bool listed = std::any_of(check.problems.begin(), check.problems.end(),
                                        [&](const SceneryProblem& p) { return p.state == advice.state; });
        if (listed) lines.push_back(advice.text);
    }
    return lines;
}

bool AllMissing(const SceneryCheck& check) {
    return check.problems.size() == SceneryFiles().size() &&
           std::all_of(check.problems.begin(), check.problems.end(),
                       [](const SceneryProblem& p) { return p.state == FileState::Missing; });
}

// At most this many names of one list, so that the longest report fits the screen; the
// scenery lines share them out among their groups.
constexpr std::size_t kNamesShown = 8;

// The names up to the bound, then how many more: "A, B, C and 37 more".
std::string NameList(const std::vector<std::string>& names, std::size_t bound = kNamesShown) {
    const std::size_t shown = std::min(names.size(), bound);
    std::string text;
    for (std::size_t i = 0; i < shown; ++i) text += (i ? ", " : "") + names[i];
    if (names.size() > shown) text += " and " + std::to_string(names.size() - shown) + " more";
    return text;
}

// The copies a list names; more are counted.
constexpr std::size_t kKeptNamesShown = 1;

// Copies of FSX.cfg's earlier content that a replace kept, all beside FSX.cfg: the pilot's own
// settings, which only the pilot may put back over a FSX.cfg that FSX has made afresh. One short
// line, the names bounded, so that the longest report still fits the screen.
std::string KeptCopiesText(const std::vector<std::string>& copies) {
    std::vector<std::string> names;
    for (const std::string& copy : copies) names.push_back(copy.substr(copy.find_last_of("\\/") + 1));
    const bool one = copies.size() == 1;
    return std::string("FSX.cfg's earlier ") + (one ? "content is" : "contents are") + " kept beside it as " +
           NameList(names, kKeptNamesShown) + ": close FSX, rename " + (one ? "that file" : "the one you want") +
           " to FSX.cfg (first delete FSX.cfg, if there is one), then apply again.";
}

// The system's own words for a failed listing, and its number for anyone who looks it up.
std::string SystemReason(const SceneryCheck& check) { return SystemReasonText(check.systemError, check.systemText); }

// The scenery part of a report, the files grouped by state so that the box fits the screen;
// nothing when every file is as chosen.
std::vector<std::string> SceneryLines(const SceneryCheck& check, const std::string& folder, const InstallContext& ctx) {
    switch (check.listing) {
        case ListStatus::Listed: break;
        case ListStatus::FolderMissing: return {"Scenery folder not found: " + folder};
        case ListStatus::Denied:
            return {"Windows refused to list the Scenery folder " + folder + " (" + SystemReason(check) +
                    "): " + RunAsAdministrator(ctx)};
        case ListStatus::Failed:
            return {"Windows could not list the Scenery folder " + folder + " (" + SystemReason(check) +
                    "): check that Explorer opens this folder (a network drive must be connected) and apply again."};
    }
    if (check.problems.empty()) return {};
    std::vector<std::string> lines{"Some scenery files could not be switched:"};
    if (AllMissing(check)) {
        lines.push_back("None of the add-on's " + std::to_string(SceneryFiles().size()) + " scenery files is in " +
                        folder + ": reinstall the add-on.");
        return lines;
    }
    std::vector<std::pair<FileState, std::vector<std::string>>> groups;
    for (FileState state : {FileState::Missing, FileState::Both, FileState::StillActive, FileState::StillInactive}) {
        std::vector<std::string> names;
        for (const SceneryProblem& p : check.problems)
            if (p.state == state) names.push_back(p.baseName);
        if (!names.empty()) groups.emplace_back(state, std::move(names));
    }
    for (const auto& [state, names] : groups)
        lines.push_back(std::to_string(names.size()) + (names.size() == 1 ? " file " : " files ") + StateText(state) +
                        ": " + NameList(names, kNamesShown / groups.size()));
    return lines;
}

// The library files by name, each name once, the packages' add-on.xml files counted.
std::string LookedIn(const LibraryFinding& finding) {
    std::vector<std::string> names;
    for (const std::string& path : finding.looked) {
        const std::string name = path.substr(path.find_last_of('\\') + 1);
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    std::string text = NameList(names);
    if (finding.packagesRead)
        text += " and " + std::to_string(finding.packagesRead) +
                (finding.packagesRead == 1 ? " add-on.xml file" : " add-on.xml files");
    return text;
}

// Advice about the simulator's scenery library: only what is certain, and never a failure.
// `applied`: every scenery file is as chosen, so the simulator is all that is left to do.
std::vector<std::string> LibraryLines(const LibraryFinding& finding, const InstallContext& ctx, bool applied) {
    const std::string the = applied ? "Your choices are applied, but the" : "The";
    const std::string scenery = "in the simulator, open Scenery Library in the World menu";
    switch (finding.verdict) {
        case LibraryVerdict::SwitchedOff:
            if (finding.package)
                return {the + " simulator's add-on package \"" + finding.title +
                        "\", which holds this add-on's scenery, is switched off, so the simulator will not show "
                        "it: switch it on in Prepar3D's list of add-ons."};
            return {the + " simulator's Scenery Library lists this add-on as \"" + finding.title +
                    "\" switched off, so the simulator will not show it: " + scenery + " and switch it on."};
        case LibraryVerdict::Missing:
            return {the + " simulator's Scenery Library does not name this add-on's folder (looked in " +
                    LookedIn(finding) + "), so the simulator will not show its scenery: " + scenery +
                    ", add the folder " + ctx.installFolder + " and switch it on."};
        case LibraryVerdict::Silent:
        case LibraryVerdict::Active: break;
    }
    return {};
}

}  // namespace

Report ReportFor(const ApplyResult& result, const InstallContext& ctx) {
    std::vector<std::string> lines;
    MessageKind kind = MessageKind::Plain;
    const std::vector<std::string> scenery = SceneryLines(result.scenery, SceneryFolderOf(ctx.installFolder), ctx);
    if (result.error) {
        lines.push_back(ErrorReportText(*result.error));
        kind = MessageKind::Error;
        for (Cause cause : result.causes) lines.push_back(CauseText(cause, ctx));
        if (!result.keptConfigCopies.empty()) lines.push_back(KeptCopiesText(result.keptConfigCopies));
        // The renames were all done before the error: say how they went, after the error's own advice.
        if (result.sceneryChecked && scenery.empty()) lines.push_back("All scenery files are as chosen.");
        if (result.sceneryChecked) lines.insert(lines.end(), scenery.begin(), scenery.end());
    } else {
        if (scenery.empty())
            lines.push_back(kSuccessText);
        else
            kind = MessageKind::Warning;
        lines.insert(lines.end(), scenery.begin(), scenery.end());
        for (Cause cause : result.causes) lines.push_back(CauseText(cause, ctx));
        if (!result.keptConfigCopies.empty()) lines.push_back(KeptCopiesText(result.keptConfigCopies));
        if (!result.keptConfigCopies.empty()) kind = MessageKind::Warning;
    }
    if (result.terrain == TerrainOutcome::UnknownEdition) {
        lines.push_back(UnknownEditionText(ctx));
        if (kind == MessageKind::Plain) kind = MessageKind::Information;
    }
    if (result.otherUser && !result.configPath.empty() &&
        (result.terrain == TerrainOutcome::Written || result.terrain == TerrainOutcome::Failed)) {
        lines.push_back("This program runs as the user \"" + *result.otherUser +
                        "\", not as the user signed in to Windows, so the FSX.cfg " +
                        (result.terrain == TerrainOutcome::Written ? "changed" : "meant") +
                        " is that user's: " + result.configPath);
        if (kind == MessageKind::Plain) kind = MessageKind::Information;
    }
    // Where the scenery lines say the files are not there, adding the folder would cure nothing.
    const bool filesThere = result.scenery.listing == ListStatus::Listed && !AllMissing(result.scenery);
    const std::vector<std::string> library =
        filesThere ? LibraryLines(result.library, ctx, !result.error && scenery.empty()) : std::vector<std::string>{};
    lines.insert(lines.end(), library.begin(), library.end());
    if (!library.empty() && kind == MessageKind::Plain) kind = MessageKind::Information;
    // Last, so that the box ends with what to do; the empty folder's line already says it.
    if ((!result.error || result.sceneryChecked) && !AllMissing(result.scenery)) {
        const std::vector<std::string> advice = SceneryAdviceLines(result.scenery);
        lines.insert(lines.end(), advice.begin(), advice.end());
    }
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return {text, kind};
}

}  // namespace zorvanta
