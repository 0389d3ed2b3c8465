#include "common/longest_reports.h"

#include "common/scenery.h"
#include "core/errors.h"

namespace testenv {

using namespace zorvanta;

namespace {

// Every file a problem but six short ones, each group naming its eight longest (those the
// choices early season, static aircraft on, lights off allow) before the ones it counts.
SceneryCheck LongestScenery() {
    using S = FileState;
    SceneryCheck check;
    check.problems = {
        {"McMurdo_IcebreakerLine", S::Missing},
        {"aMcMurdoPegasus_Aerial", S::Missing},
        {"McMurdoPegasusRunway", S::Missing},
        {"McMurdoPegasusRunway_Highways", S::StillActive},
        {"McMurdoPegasusRunway_Sounds", S::StillActive},
        {"aMcMurdoWilliamsField_Aerial", S::StillActive},
        {"McMurdoWilliamsRunway", S::Missing},
        {"McMurdoWilliamsRunway_Highways", S::StillActive},
        {"McMurdoWilliamsRunway_Sounds", S::StillActive},
        {"Glacier_S72d5E157d5_001Season02", S::StillActive},
        {"Glacier_S77d5E165_001Season02", S::StillActive},
        {"BrowningPass", S::Both},
        {"BrowningPass_Aerial", S::Missing},
        {"EnigmaLake", S::Both},
        {"EnigmaLake_Aerial", S::Missing},
        {"McMurdoIceRunway", S::Missing},
        {"aMcMurdoIceRunway_Aerial", S::StillInactive},
        {"McMurdoIceRunway_Highways", S::StillInactive},
        {"McMurdoIceRunway_Sounds", S::StillInactive},
        {"Glacier_S72d5E157d5_001Season01", S::StillInactive},
        {"Glacier_S77d5E165_001Season01", S::StillInactive},
        {"aMarioZuchelli_Aerial", S::StillInactive},
        {"MarioZuchelli", S::Both},
        {"Ship_Traffic_Healy", S::Missing},
        {"McMurdoIceRunway_Stat", S::StillInactive},
        {"MarioZuchelli_stat", S::Both},
        {"McMurdoPegasusRunway_Stat", S::Both},
        {"McMurdoWilliamsRunway_Stat", S::StillActive},
        {"McMurdoPegasusRunwayLights", S::StillActive},
        {"McMurdoWilliamsRunwayLights", S::StillActive},
        {"McMurdoIceRunwayLights", S::Both},
        {"D10_stat", S::Missing},
        {"Progress_stat", S::Both},
        {"Rothera_stat", S::Both},
        {"Troll_stat", S::Both},
        {"Rumdoodle_stat", S::Both},
        {"Novolarevskaya_stat", S::StillInactive},
        {"PatriotHills_stat", S::StillInactive},
        {"FossilBluff_stat", S::StillInactive},
        {"Halley_stat", S::StillInactive},
        {"Marambio_stat", S::StillInactive},
    };
    return check;
}

// Renames refused and held open at once: both causes a scenery check can add.
ApplyResult Scenery() {
    ApplyResult result;
    result.sceneryChecked = true;
    result.scenery = LongestScenery();
    result.causes = {Cause::SceneryDenied, Cause::SceneryInUse};
    return result;
}

const char kUserData[] = "C:\\Users\\Christopher Johnson\\AppData\\Roaming\\";

InstallContext Context(const std::string& folder, const std::string& edition) {
    return ContextFor(folder, edition, "C:\\Users\\Administrator\\AppData\\Roaming\\Microsoft\\FSX\\FSX.cfg");
}

LibraryFinding Missing(std::vector<std::string> looked, std::size_t packages = 0) {
    LibraryFinding finding;
    finding.verdict = LibraryVerdict::Missing;
    finding.looked = std::move(looked);
    finding.packagesRead = packages;
    return finding;
}

// The boxed FSX's FSX.cfg not written after every rename, run as another account.
LongestReport FsxCfgNotWritten(const char* name, Cause cause, const std::string& folder) {
    LongestReport report{name, Scenery(), Context(folder, "FSX")};
    report.result.error = texts::CannotWriteFile(report.ctx.simConfigPath);
    report.result.causes.push_back(cause);
    report.result.terrain = TerrainOutcome::Failed;
    report.result.configPath = report.ctx.simConfigPath;
    report.result.otherUser = "Administrator";
    return report;
}

}  // namespace

std::vector<LongestReport> LongestReports() {
    const std::string fsxFolder =
        "C:\\Program Files (x86)\\Microsoft Games\\Microsoft Flight Simulator X\\Addon Scenery\\Zorvanta\\";
    std::vector<LongestReport> reports;

    // FSX as another account: the FSX.cfg changed is named, and the library line follows.
    LongestReport fsx{"FSX, the library", Scenery(), Context(fsxFolder, "FSX")};
    fsx.result.terrain = TerrainOutcome::Written;
    fsx.result.configPath = fsx.ctx.simConfigPath;
    fsx.result.otherUser = "Administrator";
    fsx.result.library = Missing({"C:\\ProgramData\\Microsoft\\FSX\\scenery.cfg"});
    reports.push_back(fsx);

    // FSX.cfg not written after every rename: the error, its longest cause, no library line.
    reports.push_back(FsxCfgNotWritten("FSX, FSX.cfg not written", Cause::ConfigDamaged, fsxFolder));

    // The replace failed and FSX.cfg's earlier content could not be put back: the copy is named,
    // and with it a copy an earlier apply kept beside a FSX.cfg that FSX has made afresh.
    LongestReport kept = FsxCfgNotWritten("FSX, FSX.cfg's copies kept", Cause::ConfigFailed, fsxFolder);
    for (const char* pid : {"4294967295", "4294967294"})
        kept.result.keptConfigCopies.push_back(kept.ctx.simConfigPath + ".ZorvantaConfig-" + pid + ".bak");
    reports.push_back(kept);

    LongestReport steam{"FSX Steam Edition", Scenery(),
                        Context("C:\\Program Files (x86)\\Steam\\steamapps\\common\\FSX\\Addon Scenery\\Zorvanta\\",
                                "FSX STEAM Edition")};
    steam.result.library = Missing({"C:\\ProgramData\\Microsoft\\FSX-SE\\scenery.cfg"});
    reports.push_back(steam);

    LongestReport v2{
        "Prepar3D v2", Scenery(),
        Context("C:\\Program Files (x86)\\Lockheed Martin\\Prepar3D v2\\Addon Scenery\\Zorvanta\\", "PREPAR3D V2.x")};
    v2.result.library = Missing({"C:\\ProgramData\\Lockheed Martin\\Prepar3D v2\\scenery.cfg"});
    reports.push_back(v2);

    for (const char* version : {"v3", "v4"}) {
        const std::string sim = std::string("Lockheed Martin\\Prepar3D ") + version;
        LongestReport p3d{version[1] == '3' ? "Prepar3D v3, 25 packages" : "Prepar3D v4, 25 packages", Scenery(),
                          Context("C:\\Program Files\\" + sim + "\\Addon Scenery\\Zorvanta\\",
                                  version[1] == '3' ? "PREPAR3D V3.x" : "PREPAR3D V4.x")};
        p3d.result.library = Missing({"C:\\ProgramData\\" + sim + "\\scenery.cfg",
                                      "C:\\ProgramData\\" + sim + "\\add-ons.cfg", kUserData + sim + "\\add-ons.cfg"},
                                     25);
        reports.push_back(p3d);
    }

    // An edition nobody knows: the terrain line instead of the library's.
    LongestReport unknown{
        "an unknown edition", Scenery(),
        Context("C:\\Program Files\\Lockheed Martin\\Prepar3D v5\\Addon Scenery\\Zorvanta\\", "PREPAR3D V5.x")};
    unknown.result.terrain = TerrainOutcome::UnknownEdition;
    reports.push_back(unknown);
    return reports;
}

}  // namespace testenv
