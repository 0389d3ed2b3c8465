// The order of the apply sequence: renames, registry writes and the FSX.cfg edit as one log.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/box_texts.h"
#include "common/doubles.h"
#include "core/apply.h"
#include "core/errors.h"
#include "core/install_context.h"
#include "core/plan.h"

using namespace zorvanta;
using testenv::Choose;
using testenv::FakeRegistries;

namespace {

// Runs of renames collapsed to one line, so that sequences read like the algorithm.
std::vector<std::string> Collapse(const std::vector<std::string>& log) {
    std::vector<std::string> out;
    int renames = 0;
    for (const std::string& line : log) {
        if (line.rfind("rename ", 0) == 0) {
            ++renames;
            continue;
        }
        if (renames) out.push_back(std::to_string(renames) + " renames");
        renames = 0;
        out.push_back(line);
    }
    if (renames) out.push_back(std::to_string(renames) + " renames");
    return out;
}

// Registry and file-system doubles logging into one sequence.
struct ApplyRig {
    std::vector<std::string> log;
    FakeRegistries registries{log};
    testenv::MemoryFileSystem fs;
    testenv::RecordingMessages messages;
    testenv::FakeSystem system;
    ApplyServices services{registries, fs, messages, system};
    InstallContext ctx;
    ApplyResult result;

    explicit ApplyRig(const std::string& edition = "FSX") {
        fs.log = &log;
        ctx = testenv::ContextFor("C:\\Z\\", edition, "C:\\AppData\\FSX.cfg");
        fs.folder = "C:\\Z\\Scenery\\";
        for (std::string_view base : testenv::TableBaseNames()) fs.files[std::string(base) + ".bgl"] = "x";
        registries.keys.insert("HKLM\\SOFTWARE\\trevalix\\" + ctx.productKeyName + "\\");
    }
    // The collapsed sequence, ending with the error that stopped it if any; the report is shown.
    std::vector<std::string> Run(const OptionChoices& choices) {
        log.clear();
        result = ApplyAndReport(choices, ctx, services);
        if (result.error) log.push_back("error " + *result.error);
        return Collapse(log);
    }
};

const char kOpenFsx[] = "open HKLM\\SOFTWARE\\trevalix\\Zorvanta - FSX\\";

// Which LOD button is checked: the report's terrain lines depend on it.
enum class Lod { Radius85, Radius45, Neither };

const char* LodName(Lod lod) { return lod == Lod::Radius85 ? "8.5" : lod == Lod::Radius45 ? "4.5" : "neither"; }

OptionChoices WithLod(OptionChoices choices, Lod lod) {
    choices.checked[static_cast<std::size_t>(Radio::Lod85)] = lod == Lod::Radius85;
    choices.checked[static_cast<std::size_t>(Radio::Lod45)] = lod == Lod::Radius45;
    return choices;
}

}  // namespace

TEST(ApplySequence, WritesEachChoiceRightAfterItsPhase) {
    ApplyRig rig;
    EXPECT_EQ(rig.Run(Choose(true, true, false, true)),
              (std::vector<std::string>{"create read-write", "root HKLM", kOpenFsx, "36 renames", "write Season=early",
                                        "12 renames", "write Static=true", "3 renames", "write Lights=false",
                                        "load C:\\AppData\\FSX.cfg", "store C:\\AppData\\FSX.cfg", "write LOD85=true",
                                        "free"}));
    EXPECT_EQ(rig.fs.documents["C:\\AppData\\FSX.cfg"].bytes, "[TERRAIN]\r\nLOD_RADIUS=8.500000\r\n");
    ASSERT_EQ(rig.messages.shown.size(), 1u);
    EXPECT_EQ(rig.messages.shown[0].text, "Change settings successful!");
    EXPECT_EQ(rig.messages.shown[0].kind, MessageKind::Plain);
}

TEST(ApplySequence, OnlyFsxWritesTheTerrainRadius) {
    for (const char* edition : {"FSX STEAM Edition", "PREPAR3D V2.x", "false", "fsx"}) {
        ApplyRig rig(edition);
        const auto seq = rig.Run(Choose(false, false, true, true));
        EXPECT_EQ(seq.at(seq.size() - 2), "write Lights=true") << edition;
        EXPECT_EQ(seq.back(), "free") << edition;
    }
}

TEST(ApplySequence, AGroupWithNeitherButtonWritesNothing) {
    ApplyRig rig;
    OptionChoices choices = Choose(false, true, false);
    choices.checked[static_cast<std::size_t>(Radio::LightsOff)] = false;
    choices.checked[static_cast<std::size_t>(Radio::Lod45)] = false;
    EXPECT_EQ(rig.Run(choices),
              (std::vector<std::string>{"create read-write", "root HKLM", kOpenFsx, "35 renames", "write Season=late",
                                        "12 renames", "write Static=true", "free"}));
}

// The window always checks a season button, but should none be: the season's renames and value
// are left out, and the later groups' steps that depend on the season take the late one, as the
// design's "early, else late" does.
TEST(ApplySequence, NoSeasonButtonLeavesTheSeasonAndTakesTheLateSteps) {
    ApplyRig rig;
    OptionChoices choices = Choose(false, true, true, true);
    choices.checked[static_cast<std::size_t>(Radio::SeasonLate)] = false;
    EXPECT_EQ(rig.Run(choices),
              (std::vector<std::string>{"create read-write", "root HKLM", kOpenFsx, "12 renames", "write Static=true",
                                        "2 renames", "write Lights=true", "load C:\\AppData\\FSX.cfg",
                                        "store C:\\AppData\\FSX.cfg", "write LOD85=true", "free"}));
}

TEST(ApplySequence, AFailedWriteStopsThereAndKeepsWhatWasDone) {
    struct Case {
        const char* failing;
        std::vector<std::string> tail;  // after the open
    };
    const Case cases[] = {
        {"Static",
         {"36 renames", "write Season=early", "12 renames", "write Static failed", "free",
          "error Konnte Daten f\xC3\xBCr 'Static' nicht setzen"}},
        {"LOD85",
         {"36 renames", "write Season=early", "12 renames", "write Static=true", "3 renames", "write Lights=false",
          "load C:\\AppData\\FSX.cfg", "store C:\\AppData\\FSX.cfg", "write LOD85 failed", "free",
          "error Konnte Daten f\xC3\xBCr 'LOD85' nicht setzen"}},
    };
    for (const Case& c : cases) {
        ApplyRig rig;
        rig.registries.failing = {c.failing};
        std::vector<std::string> expected{"create read-write", "root HKLM", kOpenFsx};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(rig.Run(Choose(true, true, false, true)), expected) << c.failing;
        ASSERT_EQ(rig.messages.shown.size(), 1u);
        EXPECT_EQ(rig.messages.shown[0].kind, MessageKind::Error);
    }
}

TEST(ApplySequence, MissingProductKeyStopsBeforeAnyRename) {
    ApplyRig rig;
    rig.registries.keys.clear();
    EXPECT_EQ(rig.Run(Choose(true, true, true)),
              (std::vector<std::string>{"create read-write", "root HKLM", std::string(kOpenFsx) + " failed", "free",
                                        "error Konnte Daten f\xC3\xBCr 'Season' nicht setzen"}));
    EXPECT_EQ(rig.fs.renameCalls, 0);
}

TEST(ApplySequence, TerrainWriteFailureNamesThePathAndSkipsLod85) {
    ApplyRig rig;
    rig.fs.storeFails = true;
    const auto seq = rig.Run(Choose(true, true, true, false));
    EXPECT_EQ(std::vector<std::string>(seq.end() - 4, seq.end()),
              (std::vector<std::string>{"load C:\\AppData\\FSX.cfg", "store C:\\AppData\\FSX.cfg", "free",
                                        "error nach C:\\AppData\\FSX.cfg kann nicht geschrieben werden"}));

    ApplyRig noPath;
    noPath.ctx.simConfigPath.clear();
    const auto seq2 = noPath.Run(Choose(true, true, true, false));
    EXPECT_EQ(seq2.back(), "error nach  kann nicht geschrieben werden");
    EXPECT_EQ(seq2.at(seq2.size() - 3), "write Lights=true");
}

// Refusals say what to do; the start-up that only reads gets through where an apply cannot.
TEST(ApplyRefusals, SettingsKeyMissingOrReadOnlyStopsBeforeAnyRenameWithAdvice) {
    struct Case {
        const char* name;
        bool keyExists;
        Cause cause;
        std::string advice;
        bool opens = true;  // false: the open fails for a reason neither missing nor refused
    };
    const Case cases[] = {
        {"missing", false, Cause::SettingsKeyMissing,
         "The add-on's settings key for this edition (\"Zorvanta - FSX\") is missing: reinstall the add-on."},
        {"read-only", true, Cause::SettingsKeyDenied,
         "Windows refused write access to the add-on's settings: start ZorvantaConfig.exe with \"Run as "
         "administrator\" and apply again."},
        {"failed", true, Cause::SettingsKeyFailed, testenv::box::kKeyFailed, false},
    };
    for (const Case& c : cases) {
        ApplyRig rig;
        if (!c.keyExists) rig.registries.keys.clear();
        rig.registries.readOnly = {"HKLM\\SOFTWARE\\trevalix\\Zorvanta - FSX\\"};
        if (!c.opens) rig.registries.unopenable = rig.registries.readOnly;
        rig.Run(Choose(true, true, true, true));
        EXPECT_EQ(rig.fs.renameCalls, 0) << c.name;
        EXPECT_TRUE(rig.fs.documents.empty()) << c.name;
        EXPECT_EQ(rig.result.causes, std::vector<Cause>{c.cause}) << c.name;
        ASSERT_EQ(rig.messages.shown.size(), 1u) << c.name;
        EXPECT_EQ(rig.messages.shown[0].kind, MessageKind::Error) << c.name;
        EXPECT_EQ(rig.messages.shown[0].text, "Konnte Daten f\xC3\xBCr 'Season' nicht setzen.\n" + c.advice) << c.name;
    }
}

TEST(ApplyRefusals, CausesOnlyForFilesTheCheckFlags) {
    struct Case {
        const char* name;
        std::set<std::string> denied, locked;  // lower-case file names as stored
        std::vector<Cause> causes;
    };
    // Early season, static on, lights off; every file starts active (".bgl").
    const Case cases[] = {
        // Refused on a file that must change: flagged, with its cause.
        {"denied", {"af2_nzwd.bgl"}, {}, {Cause::SceneryDenied}},
        {"held open", {}, {"af2_nzwd.bgl"}, {Cause::SceneryInUse}},
        {"both", {"af2_nzwd.bgl"}, {"af2_nzpg.bgl"}, {Cause::SceneryDenied, Cause::SceneryInUse}},
        // Refused on a file that is already as chosen: not flagged, so no cause.
        {"denied but healthy", {"d10_stat.bgl"}, {}, {}},
    };
    for (const Case& c : cases) {
        ApplyRig rig;
        rig.fs.denied = c.denied;
        rig.fs.locked = c.locked;
        rig.Run(Choose(true, true, false, true));
        EXPECT_FALSE(rig.result.error) << c.name;
        EXPECT_EQ(rig.result.causes, c.causes) << c.name;
        EXPECT_EQ(rig.result.scenery.problems.empty(), c.causes.empty()) << c.name;
    }

    ApplyRig rig;
    rig.fs.denied = {"af2_nzwd.bgl"};
    rig.fs.locked = {"af2_nzpg.bgl"};
    rig.Run(Choose(true, true, false, true));
    EXPECT_EQ(rig.messages.shown.at(0).text,
              "Some scenery files could not be switched:\n"
              "2 files still active: AF2_NZWD, AF2_NZPG\n"
              "Windows refused to rename scenery files: start ZorvantaConfig.exe with \"Run as administrator\" and "
              "apply again.\n"
              "Scenery files are held open by another program, most likely the simulator: close it and apply again.");
    EXPECT_EQ(rig.messages.shown.at(0).kind, MessageKind::Warning);
}

// A read of FSX.cfg that fails after its open (a size or read call) comes without a named cause:
// it is a failure for a reason not known, never a success, and nothing is stored.
TEST(ApplyRefusals, FsxCfgLoadFailureWithoutACause) {
    struct Case {
        FileStatus cause;
        std::vector<Cause> causes;
        std::string advice;
    };
    const Case cases[] = {
        {FileStatus::Ok, {Cause::ConfigFailed}, testenv::box::kConfigFailed},
        {FileStatus::AccessDenied,
         {Cause::ConfigDenied},
         "Windows refused write access to FSX.cfg: start ZorvantaConfig.exe with \"Run as administrator\" and apply "
         "again."},
    };
    for (const Case& c : cases) {
        ApplyRig rig;
        rig.fs.documents["C:\\AppData\\FSX.cfg"] = {LoadStatus::Failed, "", c.cause};
        const auto seq = rig.Run(Choose(true, true, false, true));
        EXPECT_EQ(std::vector<std::string>(seq.end() - 3, seq.end()),
                  (std::vector<std::string>{"load C:\\AppData\\FSX.cfg", "free",
                                            "error nach C:\\AppData\\FSX.cfg kann nicht geschrieben werden"}))
            << static_cast<int>(c.cause);
        EXPECT_EQ(rig.result.terrain, TerrainOutcome::Failed);
        EXPECT_EQ(rig.result.causes, c.causes);
        EXPECT_EQ(rig.messages.shown.at(0).text, "nach C:\\AppData\\FSX.cfg kann nicht geschrieben werden.\n" +
                                                     c.advice + "\nAll scenery files are as chosen.");
    }
}

TEST(ApplyRefusals, FsxCfgWriteFailureNamesItsCause) {
    struct Case {
        FileStatus failure;
        std::vector<Cause> causes;
        std::string text;  // the whole report
    };
    const std::string error = "nach C:\\AppData\\FSX.cfg kann nicht geschrieben werden.\n";
    const std::string scenery = "All scenery files are as chosen.";
    const Case cases[] = {
        {FileStatus::ReadOnly,
         {Cause::ConfigReadOnly},
         error +
             "FSX.cfg is read-only: clear its read-only attribute (its Properties in Explorer) and apply again. "
             "Running as administrator does not help here.\n" +
             scenery},
        {FileStatus::AccessDenied,
         {Cause::ConfigDenied},
         error +
             "Windows refused write access to FSX.cfg: start ZorvantaConfig.exe with \"Run as administrator\" and "
             "apply again.\n" +
             scenery},
        {FileStatus::InUse,
         {Cause::ConfigInUse},
         error +
             "FSX.cfg is held open or being changed by another program, most likely the simulator: close it and "
             "apply again.\n" +
             scenery},
        {FileStatus::NotFound,
         {Cause::ConfigFolderMissing},
         error + testenv::box::kConfigFolderMissing + "\n" + scenery},
        // Not found for a cause that starting FSX would not mend.
        {FileStatus::DriveMissing,
         {Cause::ConfigDriveMissing},
         error +
             "FSX.cfg, or the file a link in its place names, is on a drive that is not connected or not ready: "
             "connect the drive that holds the file (a network drive, a USB disk), check that Explorer opens FSX.cfg, "
             "then apply again.\n" +
             scenery},
        {FileStatus::InvalidName,
         {Cause::ConfigInvalidName},
         error +
             "Windows calls the path of FSX.cfg invalid: the application-data folder (APPDATA) or a link in the place "
             "of FSX.cfg names a path that no file can have. Check that Explorer opens the folder that holds FSX.cfg, "
             "mend or remove such a link, then apply again.\n" +
             scenery},
        {FileStatus::Other, {Cause::ConfigFailed}, error + testenv::box::kConfigFailed + "\n" + scenery},
    };
    for (const Case& c : cases) {
        ApplyRig rig;
        rig.fs.storeFails = true;
        rig.fs.storeFailure = c.failure;
        rig.Run(Choose(true, true, false, true));
        EXPECT_EQ(rig.result.error, "nach C:\\AppData\\FSX.cfg kann nicht geschrieben werden");
        EXPECT_EQ(rig.result.terrain, TerrainOutcome::Failed);
        EXPECT_EQ(rig.result.causes, c.causes) << static_cast<int>(c.failure);
        EXPECT_EQ(rig.messages.shown.at(0).text, c.text) << static_cast<int>(c.failure);
        EXPECT_EQ(rig.messages.shown.at(0).kind, MessageKind::Error) << static_cast<int>(c.failure);
    }
}

// Elevated with another account's password: the report names whose FSX.cfg was written or
// meant, whatever else it says, and only where FSX.cfg was written or tried.
TEST(ApplyRefusals, ElevatedAsAnotherUserSaysWhoseFsxCfg) {
    struct Case {
        const char* name;
        const char* edition;
        Lod lod;
        std::function<void(ApplyRig&)> fault;
        std::string text;
        MessageKind kind;
    };
    const auto none = [](ApplyRig&) {};
    const auto storeFails = [](FileStatus failure) {
        return [failure](ApplyRig& r) {
            r.fs.storeFails = true;
            r.fs.storeFailure = failure;
        };
    };
    const std::string changed =
        "This program runs as the user \"admin\", not as the user signed in to Windows, so the FSX.cfg changed is "
        "that user's: C:\\AppData\\FSX.cfg";
    const std::string meant =
        "This program runs as the user \"admin\", not as the user signed in to Windows, so the FSX.cfg meant is "
        "that user's: C:\\AppData\\FSX.cfg";
    const std::string refused =
        "Windows refused to rename scenery files: start ZorvantaConfig.exe with \"Run as administrator\" and apply "
        "again.\n";
    const Case cases[] = {
        {"8.5 written", "FSX", Lod::Radius85, none, "Change settings successful!\n" + changed,
         MessageKind::Information},
        {"4.5 written", "FSX", Lod::Radius45, none, "Change settings successful!\n" + changed,
         MessageKind::Information},
        {"written, a file refused", "FSX", Lod::Radius85, [](ApplyRig& r) { r.fs.denied = {"af2_nzwd.bgl"}; },
         "Some scenery files could not be switched:\n1 file still active: AF2_NZWD\n" + refused + changed,
         MessageKind::Warning},
        {"write failed", "FSX", Lod::Radius85, storeFails(FileStatus::AccessDenied),
         "nach C:\\AppData\\FSX.cfg kann nicht geschrieben werden.\n"
         "Windows refused write access to FSX.cfg: start ZorvantaConfig.exe with \"Run as administrator\" and apply "
         "again.\nAll scenery files are as chosen.\n" +
             meant,
         MessageKind::Error},
        // That account's FSX has never run: starting FSX as the pilot would not make its folder.
        {"folder missing", "FSX", Lod::Radius85, storeFails(FileStatus::NotFound),
         "nach C:\\AppData\\FSX.cfg kann nicht geschrieben werden.\n"
         "The folder that holds FSX.cfg does not exist for the account this program runs as, and starting FSX as "
         "yourself would not make it: start ZorvantaConfig.exe as your own account (not with another account's "
         "password) and apply again.\nAll scenery files are as chosen.\n" +
             meant,
         MessageKind::Error},
        // Nothing to say where no FSX.cfg was written or meant.
        {"no LOD button checked", "FSX", Lod::Neither, none, "Change settings successful!", MessageKind::Plain},
        {"no APPDATA", "FSX", Lod::Radius85, [](ApplyRig& r) { r.ctx.simConfigPath.clear(); },
         "nach  kann nicht geschrieben werden.\n" + testenv::box::kNoAppData + "\nAll scenery files are as chosen.",
         MessageKind::Error},
        {"another edition", "PREPAR3D V4.x", Lod::Radius85, none, "Change settings successful!", MessageKind::Plain},
        {"no edition", "false", Lod::Radius85, none,
         "Change settings successful!\nThe terrain detail radius was not changed: config.ini or its Version entry is "
         "missing in the add-on's folder. Reinstall the add-on.",
         MessageKind::Information},
    };
    for (const Case& c : cases) {
        ApplyRig rig(c.edition);
        rig.system.otherUser = "admin";
        c.fault(rig);
        rig.Run(WithLod(Choose(true, true, false), c.lod));
        ASSERT_EQ(rig.messages.shown.size(), 1u) << c.name;
        EXPECT_EQ(rig.messages.shown[0].text, c.text) << c.name;
        EXPECT_EQ(rig.messages.shown[0].kind, c.kind) << c.name;
    }
}

TEST(RunningSimulator, WhichProgramsCountForWhichEdition) {
    struct Case {
        const char* edition;
        const char* running;
        bool asks;
    };
    const Case cases[] = {
        {"FSX", "fsx.exe", true},
        {"FSX", "FSX.EXE", true},  // the process list's letter case is not ours to rely on
        {"FSX STEAM Edition", "fsx.exe", true},
        {"FSX", "Prepar3D.exe", false},
        {"PREPAR3D V4.x", "Prepar3D.exe", true},
        {"PREPAR3D V2.x", "prepar3d.exe", true},
        {"PREPAR3D V3.x", "fsx.exe", false},
        {"false", "fsx.exe", true},
        {"false", "Prepar3D.exe", true},
        {"FSX", "fsxconfig.exe", false},
    };
    for (const Case& c : cases) {
        ApplyRig rig(c.edition);
        rig.system.running = {"explorer.exe", c.running};
        EXPECT_EQ(RunningSimulatorQuestion(rig.ctx, rig.system.running).has_value(), c.asks)
            << c.edition << " " << c.running;
    }
}

// Only the edition whose FSX.cfg this tool writes hears that the simulator rewrites it. The
// process is named as the process list spells it, and a simulator with no window (hanging on
// exit) is ended in Task Manager.
TEST(RunningSimulator, QuestionNamesFsxCfgOnlyWhereTheToolWritesIt) {
    struct Case {
        const char* edition;
        const char* running;
        std::string question;
    };
    const auto hang = [](const std::string& sim, const std::string& process) {
        return "\n\nNo " + sim + " window to be seen? A simulator that hangs on exit stays in the process list: end " +
               process + " in Task Manager (Ctrl+Shift+Esc, Details tab; Processes on Windows 7).";
    };
    const std::string retry = "\n\nChoose Retry once it has closed, or Cancel to change nothing.";
    const Case cases[] = {
        {"FSX", "fsx.exe",
         "FSX is running (fsx.exe). Close it before applying the settings: it holds scenery files open and rewrites "
         "FSX.cfg when it exits." +
             hang("FSX", "fsx.exe") + retry},
        {"FSX STEAM Edition", "FSX.EXE",
         "FSX is running (FSX.EXE). Close it before applying the settings: it holds scenery files open." +
             hang("FSX", "FSX.EXE") + retry},
        {"PREPAR3D V2.x", "Prepar3D.exe",
         "Prepar3D is running (Prepar3D.exe). Close it before applying the settings: it holds scenery files open." +
             hang("Prepar3D", "Prepar3D.exe") + retry},
        {"PREPAR3D V4.x", "prepar3d.exe",
         "Prepar3D is running (prepar3d.exe). Close it before applying the settings: it holds scenery files open." +
             hang("Prepar3D", "prepar3d.exe") + retry},
        {"false", "fsx.exe",
         "FSX is running (fsx.exe). Close it before applying the settings: it holds scenery files open." +
             hang("FSX", "fsx.exe") + retry},
        {"false", "Prepar3D.exe",
         "Prepar3D is running (Prepar3D.exe). Close it before applying the settings: it holds scenery files open." +
             hang("Prepar3D", "Prepar3D.exe") + retry},
    };
    for (const Case& c : cases) {
        ApplyRig rig(c.edition);
        rig.system.running = {c.running};
        EXPECT_EQ(RunningSimulatorQuestion(rig.ctx, rig.system.running).value_or("<none>"), c.question) << c.edition;
    }
}

// The advice names the program as the pilot started it: a renamed copy, a second download.
TEST(ApplyRefusals, RunAsAdministratorNamesTheProgramAsStarted) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Z\\ZorvantaConfig.exe", "ZorvantaConfig.exe"},
        {"C:\\Z\\ZorvantaConfig (1).exe", "ZorvantaConfig (1).exe"},
        {"C:\\Z\\zorvantaconfig.EXE", "zorvantaconfig.EXE"},
        {"D:\\Flug\\Konfiguration f\xC3\xBCr Zorvanta.exe", "Konfiguration f\xC3\xBCr Zorvanta.exe"},
    };
    for (const auto& [program, name] : cases) {
        ApplyRig rig;
        rig.ctx.programFileName = ProgramFileNameOf(program);
        rig.registries.readOnly = {"HKLM\\SOFTWARE\\trevalix\\Zorvanta - FSX\\"};
        rig.Run(Choose(true, true, false, true));
        EXPECT_EQ(rig.messages.shown.at(0).text, std::string("Konnte Daten f\xC3\xBCr 'Season' nicht setzen.\n") +
                                                     "Windows refused write access to the add-on's settings: start " +
                                                     name + " with \"Run as administrator\" and apply again.")
            << program;
    }
}

TEST(RunningSimulator, CancelChangesNothingAndRetryAppliesOnceItHasClosed) {
    ApplyRig rig;
    rig.system.running = {"fsx.exe"};
    rig.messages.answers = {true};  // Retry while it still runs: asked again, then Cancel
    EXPECT_EQ(rig.Run(Choose(true, true, false, true)), std::vector<std::string>{});
    EXPECT_TRUE(rig.result.cancelled);
    EXPECT_EQ(rig.messages.asked.size(), 2u);
    EXPECT_EQ(rig.fs.renameCalls, 0);
    EXPECT_TRUE(rig.fs.documents.empty());
    EXPECT_TRUE(rig.messages.shown.empty());
    EXPECT_EQ(rig.messages.asked[0],
              "FSX is running (fsx.exe). Close it before applying the settings: it holds scenery files open and "
              "rewrites FSX.cfg when it exits.\n\nNo FSX window to be seen? A simulator that hangs on exit stays in "
              "the process list: end fsx.exe in Task Manager (Ctrl+Shift+Esc, Details tab; Processes on Windows 7)."
              "\n\nChoose Retry once it has closed, or Cancel to change nothing.");

    ApplyRig closed;
    closed.system.running = {"fsx.exe"};
    closed.messages.answers = {true};
    closed.messages.onAsk = [&] { closed.system.running.clear(); };  // the pilot closes it, then Retry
    closed.Run(Choose(true, true, false, true));
    EXPECT_FALSE(closed.result.cancelled);
    EXPECT_EQ(closed.messages.asked.size(), 1u);
    EXPECT_EQ(closed.messages.shown.at(0).text, "Change settings successful!");
    EXPECT_EQ(closed.fs.documents["C:\\AppData\\FSX.cfg"].bytes, "[TERRAIN]\r\nLOD_RADIUS=8.500000\r\n");
}

// The copies of FSX.cfg's earlier content that the replace kept are named whatever else the
// report says: after a failed write (the copy could not go back) and after a good one (FSX made a
// new FSX.cfg since); in one line, at most one of them by name.
TEST(FsxCfgKept, TheReportNamesEveryCopyKept) {
    const std::string one =
        "FSX.cfg's earlier content is kept beside it as FSX.cfg.ZorvantaConfig-12.bak: close FSX, rename that file "
        "to FSX.cfg (first delete FSX.cfg, if there is one), then apply again.";
    const std::vector<std::string> keptOne{"C:\\AppData\\FSX.cfg.ZorvantaConfig-12.bak"};
    const std::vector<std::string> keptThree{"C:\\AppData\\FSX.cfg.ZorvantaConfig-12.bak",
                                             "C:\\AppData\\FSX.cfg.ZorvantaConfig-7.bak",
                                             "C:\\AppData\\FSX.cfg.ZorvantaConfig-3.bak"};
    struct Case {
        const char* name;
        bool fails;
        std::vector<std::string> kept;
        std::string text;
        MessageKind kind;
    };
    const Case cases[] = {
        {"write failed", true, keptOne,
         "nach C:\\AppData\\FSX.cfg kann nicht geschrieben werden.\n" + testenv::box::kConfigFailed + "\n" + one +
             "\nAll scenery files are as chosen.",
         MessageKind::Error},
        {"written", false, keptOne, "Change settings successful!\n" + one, MessageKind::Warning},
        {"three kept", false, keptThree,
         "Change settings successful!\nFSX.cfg's earlier contents are kept beside it as "
         "FSX.cfg.ZorvantaConfig-12.bak and 2 more: close FSX, rename the one you want to FSX.cfg (first delete "
         "FSX.cfg, if there is one), then apply again.",
         MessageKind::Warning},
    };
    for (const Case& c : cases) {
        ApplyRig rig;
        rig.fs.storeFails = c.fails;
        rig.fs.storeKeeps = c.kept;
        rig.Run(Choose(true, true, false, true));
        EXPECT_EQ(rig.result.keptConfigCopies, rig.fs.storeKeeps) << c.name;
        ASSERT_EQ(rig.messages.shown.size(), 1u) << c.name;
        EXPECT_EQ(rig.messages.shown[0].text, c.text) << c.name;
        EXPECT_EQ(rig.messages.shown[0].kind, c.kind) << c.name;
    }
}

// A process list that cannot be read is no empty one: the pilot hears why and chooses.
TEST(RunningSimulator, AnUnreadableProcessListIsSaidAndAsked) {
    ProcessList denied;
    denied.systemError = 5;
    denied.systemText = "Access denied";
    ProcessList unnamed;
    unnamed.systemError = 24;
    const std::string close = " if it runs (in Task Manager, Ctrl+Shift+Esc, end ";
    const std::string choose =
        "), then choose Continue. Try Again asks Windows for the list once more; Cancel "
        "changes nothing.";
    const std::pair<const char*, std::string> cases[] = {
        {"FSX",
         "Windows did not give this tool the list of running programs (Access denied, error 5), so it cannot tell "
         "whether FSX is running. A running simulator holds scenery files open and rewrites FSX.cfg when it exits."
         "\n\nClose FSX" +
             close + "fsx.exe" + choose},
        {"FSX STEAM Edition",
         "Windows did not give this tool the list of running programs (Access denied, error 5), so it cannot tell "
         "whether FSX is running. A running simulator holds scenery files open.\n\nClose FSX" +
             close + "fsx.exe" + choose},
        {"PREPAR3D V3.x",
         "Windows did not give this tool the list of running programs (Access denied, error 5), so it cannot tell "
         "whether Prepar3D is running. A running simulator holds scenery files open.\n\nClose Prepar3D" +
             close + "Prepar3D.exe" + choose},
        {"false",
         "Windows did not give this tool the list of running programs (Access denied, error 5), so it cannot tell "
         "whether FSX or Prepar3D is running. A running simulator holds scenery files open.\n\nClose FSX or "
         "Prepar3D" +
             close + "fsx.exe or Prepar3D.exe" + choose},
    };
    for (const auto& [edition, question] : cases) {
        ApplyRig rig(edition);
        EXPECT_EQ(ProcessListQuestion(rig.ctx, denied), question) << edition;
    }
    // The system's number alone where it has no words for it.
    ApplyRig rig;
    EXPECT_EQ(ProcessListQuestion(rig.ctx, unnamed),
              "Windows did not give this tool the list of running programs (error 24), so it cannot tell whether FSX "
              "is running. A running simulator holds scenery files open and rewrites FSX.cfg when it exits.\n\nClose "
              "FSX" +
                  close + "fsx.exe" + choose);
}

// Cancel changes nothing; Try Again reads the list again and goes on as it says; Continue
// applies without it, so a list that never reads strands nobody.
TEST(RunningSimulator, AnUnreadableListLetsThePilotCancelTryAgainOrContinue) {
    ProcessList failed;
    failed.systemError = 5;
    failed.systemText = "Access denied";
    struct Case {
        const char* name;
        int failures;
        std::vector<Answer> choices;
        std::vector<std::string> running;  // once the list reads
        std::vector<bool> retries;         // the answers to the running simulator's question
        bool applied;
        std::size_t asked;
    };
    const Case cases[] = {
        {"cancel", 1, {Answer::Cancel}, {}, {}, false, 1},
        {"try again, read, none running", 1, {Answer::TryAgain}, {}, {}, true, 1},
        {"try again twice", 2, {Answer::TryAgain, Answer::TryAgain}, {}, {}, true, 2},
        {"try again, read, FSX running, cancel", 1, {Answer::TryAgain}, {"fsx.exe"}, {}, false, 2},
        {"never read, continue", 100, {Answer::TryAgain, Answer::Continue}, {}, {}, true, 2},
    };
    for (const Case& c : cases) {
        ApplyRig rig;
        rig.system.listFailures.assign(static_cast<std::size_t>(c.failures), failed);
        rig.system.running = c.running;
        rig.messages.choices = c.choices;
        rig.messages.answers = c.retries;
        rig.Run(Choose(true, true, false, true));
        EXPECT_EQ(rig.result.cancelled, !c.applied) << c.name;
        EXPECT_EQ(rig.messages.asked.size(), c.asked) << c.name;
        EXPECT_EQ(rig.fs.renameCalls > 0, c.applied) << c.name;
        EXPECT_EQ(rig.messages.shown.size(), c.applied ? 1u : 0u) << c.name;
    }
}

TEST(FsxCfgRace, AnotherProgramsWriteSurvivesAndOursGoesOnTop) {
    ApplyRig rig;
    rig.fs.documents["C:\\AppData\\FSX.cfg"] = {LoadStatus::Loaded, "[TERRAIN]\r\nLOD_RADIUS=4.500000\r\n"};
    int changes = 0;
    rig.fs.beforeStore = [&](testenv::MemoryFileSystem& fs) {
        if (changes++ == 0)
            fs.documents["C:\\AppData\\FSX.cfg"].bytes = "[TERRAIN]\r\nLOD_RADIUS=4.500000\r\nTEXTURE=1\r\n";
    };
    rig.Run(Choose(true, true, false, true));
    EXPECT_FALSE(rig.result.error);
    EXPECT_EQ(rig.fs.documents["C:\\AppData\\FSX.cfg"].bytes, "[TERRAIN]\r\nLOD_RADIUS=8.500000\r\nTEXTURE=1\r\n");

    // A file that keeps changing under us is given up on, never overwritten.
    ApplyRig busy;
    busy.fs.documents["C:\\AppData\\FSX.cfg"] = {LoadStatus::Loaded, "[TERRAIN]\r\nLOD_RADIUS=4.500000\r\n"};
    int n = 0;
    busy.fs.beforeStore = [&](testenv::MemoryFileSystem& fs) {
        fs.documents["C:\\AppData\\FSX.cfg"].bytes = "[X]\r\nN=" + std::to_string(++n) + "\r\n";
    };
    busy.Run(Choose(true, true, false, true));
    EXPECT_EQ(busy.result.error, "nach C:\\AppData\\FSX.cfg kann nicht geschrieben werden");
    EXPECT_EQ(busy.result.causes, std::vector<Cause>{Cause::ConfigInUse});
    EXPECT_EQ(busy.fs.documents["C:\\AppData\\FSX.cfg"].bytes, "[X]\r\nN=3\r\n");
}

// The renames are all done when the terrain step fails: the error box also says how they went.
TEST(ApplyErrors, TerrainStepErrorStillReportsTheSceneryCheck) {
    struct Case {
        const char* name;
        std::function<void(ApplyRig&)> fault;
        bool checked;
        std::string text;
    };
    const std::string cfgError = "nach C:\\AppData\\FSX.cfg kann nicht geschrieben werden.\n";
    const std::string& writeFailed = testenv::box::kWriteFailed;
    const std::string readOnly =
        "FSX.cfg is read-only: clear its read-only attribute (its Properties in Explorer) and apply again. Running as "
        "administrator does not help here.\n";
    const Case cases[] = {
        {"FSX.cfg fails, scenery fine",
         [](ApplyRig& r) {
             r.fs.storeFails = true;
             r.fs.storeFailure = FileStatus::ReadOnly;
         },
         true, cfgError + readOnly + "All scenery files are as chosen."},
        {"FSX.cfg fails, a file refused",
         [](ApplyRig& r) {
             r.fs.storeFails = true;
             r.fs.storeFailure = FileStatus::ReadOnly;
             r.fs.denied = {"af2_nzwd.bgl"};
         },
         true,
         cfgError +
             "Windows refused to rename scenery files: start ZorvantaConfig.exe with \"Run as administrator\" and "
             "apply again.\n" +
             readOnly + "Some scenery files could not be switched:\n1 file still active: AF2_NZWD"},
        {"LOD85 fails, scenery folder gone",
         [](ApplyRig& r) {
             r.registries.failing = {"LOD85"};
             r.fs.beforeStore = [](testenv::MemoryFileSystem& fs) { fs.folder.clear(); };
         },
         true,
         "Konnte Daten f\xC3\xBCr 'LOD85' nicht setzen.\n" + writeFailed +
             "\nScenery folder not found: C:\\Z\\Scenery\\"},
        // Before the renames are done nothing is known about them.
        {"Season fails with the key open", [](ApplyRig& r) { r.registries.failing = {"Season"}; }, false,
         "Konnte Daten f\xC3\xBCr 'Season' nicht setzen.\n" + writeFailed},
        {"Static fails", [](ApplyRig& r) { r.registries.failing = {"Static"}; }, false,
         "Konnte Daten f\xC3\xBCr 'Static' nicht setzen.\n" + writeFailed},
    };
    for (const Case& c : cases) {
        ApplyRig rig;
        c.fault(rig);
        rig.Run(Choose(true, true, false, true));
        EXPECT_TRUE(rig.result.error) << c.name;
        EXPECT_EQ(rig.result.sceneryChecked, c.checked) << c.name;
        ASSERT_EQ(rig.messages.shown.size(), 1u) << c.name;
        EXPECT_EQ(rig.messages.shown[0].kind, MessageKind::Error) << c.name;
        EXPECT_EQ(rig.messages.shown[0].text, c.text) << c.name;
    }
}

// The LOD group stays offered for an edition nobody knows; the report says the radius stayed,
// whichever button is checked (4.5 is the default).
TEST(ApplyErrors, UnknownEditionSaysTheTerrainRadiusWasNotChanged) {
    struct Case {
        const char* edition;
        Lod lod;
        const char* line;  // nothing: no such line
    };
    const char* const missing =
        "The terrain detail radius was not changed: config.ini or its Version entry is missing in the add-on's "
        "folder. Reinstall the add-on.";
    const Case cases[] = {
        {"false", Lod::Radius85, missing},
        {"false", Lod::Radius45, missing},
        {"FSX Stem Edition", Lod::Radius85,
         "The terrain detail radius was not changed: config.ini names no edition this tool knows (Version=\"FSX "
         "Stem Edition\"). Check config.ini in the add-on's folder."},
        {"fsx", Lod::Radius45,
         "The terrain detail radius was not changed: config.ini names no edition this tool knows (Version=\"fsx\"). "
         "Check config.ini in the add-on's folder."},
        {"", Lod::Radius85,
         "The terrain detail radius was not changed: config.ini names no edition this tool knows (Version=\"\"). "
         "Check config.ini in the add-on's folder."},
        {"false", Lod::Neither, nullptr},
        {"PREPAR3D V4.x", Lod::Radius85, nullptr},  // the group is hidden there: nothing was chosen
        {"PREPAR3D V4.x", Lod::Radius45, nullptr},
        {"FSX", Lod::Radius85, nullptr},
        {"FSX", Lod::Radius45, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edition) + ", " + LodName(c.lod));
        ApplyRig rig(c.edition);
        rig.Run(WithLod(Choose(true, true, false), c.lod));
        EXPECT_EQ(rig.result.terrain == TerrainOutcome::UnknownEdition, c.line != nullptr);
        const testenv::ShownMessage& shown = rig.messages.shown.at(0);
        EXPECT_EQ(shown.text, std::string(kSuccessText) + (c.line ? std::string("\n") + c.line : ""));
        EXPECT_EQ(shown.kind, c.line ? MessageKind::Information : MessageKind::Plain);
    }

    // With a scenery problem the warning stays, the line follows its groups.
    ApplyRig rig("false");
    rig.fs.denied = {"af2_nzwd.bgl"};
    rig.Run(Choose(true, true, false, false));
    EXPECT_EQ(rig.messages.shown.at(0).kind, MessageKind::Warning);
    EXPECT_EQ(rig.messages.shown.at(0).text,
              "Some scenery files could not be switched:\n1 file still active: AF2_NZWD\n"
              "Windows refused to rename scenery files: start ZorvantaConfig.exe with \"Run as administrator\" and "
              "apply again.\n" +
                  std::string(missing));
}

// FSX.cfg shapes the edit refuses, and a path that cannot be known: the write error with a
// plain reason, and the file as it was.
TEST(ApplyErrors, FsxCfgThatCannotBeEditedSafelyGivesThePlainReason) {
    struct Case {
        const char* name;
        std::function<void(ApplyRig&)> setup;
        Cause cause;
        std::string line;  // the cause's
    };
    const std::string utf16("[\0T\0E\0R\0R\0A\0I\0N\0]\0", 18);
    const std::string damaged =
        "FSX.cfg is damaged: it holds NUL bytes or broken UTF-16 text, as a crash while it was being saved can "
        "leave; nothing in it was changed. Restore a backup of FSX.cfg, or rename it so that the simulator writes a "
        "new one with default settings when it next starts, and apply again.";
    const std::string tooLarge =
        "FSX.cfg could not be read into memory (it is over 1 GiB, or memory ran out); nothing in it was changed. "
        "Close other programs and apply again; a FSX.cfg that large is damaged: restore a backup.";
    const Case cases[] = {
        {"UTF-16 without a byte-order mark",
         [&](ApplyRig& r) {
             r.fs.documents["C:\\AppData\\FSX.cfg"] = {LoadStatus::Loaded, utf16};
         },
         Cause::ConfigNotText,
         "FSX.cfg is saved as UTF-16 text without a byte-order mark, which this tool cannot edit safely; nothing in "
         "it was changed. Save it with the encoding Unicode or ANSI (Notepad: Save As) and apply again."},
        {"UTF-16 with one, ending in half a surrogate pair",
         [&](ApplyRig& r) {
             r.fs.documents["C:\\AppData\\FSX.cfg"] = {LoadStatus::Loaded, "\xFF\xFE" + utf16 + "\x3D\xD8"};
         },
         Cause::ConfigDamaged, damaged},
        {"8-bit text, then zeros",
         [](ApplyRig& r) {
             r.fs.documents["C:\\AppData\\FSX.cfg"] = {LoadStatus::Loaded, std::string("[TERRAIN]\r\n\0\0\0\0", 15)};
         },
         Cause::ConfigDamaged, damaged},
        {"over the read limit",
         [](ApplyRig& r) {
             r.fs.documents["C:\\AppData\\FSX.cfg"] = {LoadStatus::Failed, "", FileStatus::TooLarge};
         },
         Cause::ConfigTooLarge, tooLarge},
        {"memory runs out",
         [](ApplyRig& r) {
             r.fs.documents["C:\\AppData\\FSX.cfg"] = {LoadStatus::Loaded, "[TERRAIN]\r\n"};
             r.fs.beforeStore = [](testenv::MemoryFileSystem&) { throw std::bad_alloc(); };
         },
         Cause::ConfigTooLarge, tooLarge},
        {"no APPDATA", [](ApplyRig& r) { r.ctx.simConfigPath.clear(); }, Cause::AppDataMissing,
         testenv::box::kNoAppData},
    };
    for (const Case& c : cases) {
        ApplyRig rig;
        c.setup(rig);
        const auto before = rig.fs.documents;
        rig.Run(Choose(true, true, false, true));
        EXPECT_EQ(rig.result.error, "nach " + rig.ctx.simConfigPath + " kann nicht geschrieben werden") << c.name;
        EXPECT_EQ(rig.result.causes, std::vector<Cause>{c.cause}) << c.name;
        EXPECT_EQ(rig.fs.documents.size(), before.size()) << c.name;
        for (const auto& [path, doc] : before) EXPECT_EQ(rig.fs.documents[path].bytes, doc.bytes) << c.name;
        // Whole: a wrong number inside a sentence shows too.
        EXPECT_EQ(rig.messages.shown.at(0).text, "nach " + rig.ctx.simConfigPath + " kann nicht geschrieben werden.\n" +
                                                     c.line + "\nAll scenery files are as chosen.")
            << c.name;
    }
}
