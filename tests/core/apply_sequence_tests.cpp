// The order of the apply sequence: renames, registry writes and the FSX.cfg edit as one log.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <vector>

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

}  // namespace

TEST(ApplySequence, WritesEachChoiceRightAfterItsPhase) {
    ApplyRig rig;
    EXPECT_EQ(
        rig.Run(Choose(true, true, false, true)),
        (std::vector<std::string>{"create read-write", "root HKLM", kOpenFsx, "36 renames", "write Season=early", "12 renames",
                                  "write Static=true", "3 renames", "write Lights=false", "load C:\\AppData\\FSX.cfg",
                                  "store C:\\AppData\\FSX.cfg", "write LOD85=true", "free"}));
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
        const char* advice;
    };
    const Case cases[] = {
        {"missing", false, Cause::SettingsKeyMissing,
         "The add-on's settings key for this edition (\"Zorvanta - FSX\") is missing: reinstall the add-on."},
        {"read-only", true, Cause::SettingsKeyDenied,
         "Windows refused write access to the add-on's settings: start ZorvantaConfig.exe with \"Run as "
         "administrator\" and apply again."},
    };
    for (const Case& c : cases) {
        ApplyRig rig;
        if (!c.keyExists) rig.registries.keys.clear();
        rig.registries.readOnly = {"HKLM\\SOFTWARE\\trevalix\\Zorvanta - FSX\\"};
        rig.Run(Choose(true, true, true, true));
        EXPECT_EQ(rig.fs.renameCalls, 0) << c.name;
        EXPECT_TRUE(rig.fs.documents.empty()) << c.name;
        EXPECT_EQ(rig.result.causes, std::vector<Cause>{c.cause}) << c.name;
        ASSERT_EQ(rig.messages.shown.size(), 1u) << c.name;
        EXPECT_EQ(rig.messages.shown[0].kind, MessageKind::Error) << c.name;
        EXPECT_EQ(rig.messages.shown[0].text, std::string("Konnte Daten f\xC3\xBCr 'Season' nicht setzen.\n") + c.advice)
            << c.name;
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

TEST(ApplyRefusals, FsxCfgWriteFailureNamesItsCause) {
    struct Case {
        FileStatus failure;
        std::vector<Cause> causes;
    };
    const Case cases[] = {
        {FileStatus::ReadOnly, {Cause::ConfigReadOnly}},
        {FileStatus::AccessDenied, {Cause::ConfigDenied}},
        {FileStatus::InUse, {Cause::ConfigInUse}},
        {FileStatus::Other, {}},
    };
    for (const Case& c : cases) {
        ApplyRig rig;
        rig.fs.storeFails = true;
        rig.fs.storeFailure = c.failure;
        rig.Run(Choose(true, true, false, true));
        EXPECT_EQ(rig.result.error, "nach C:\\AppData\\FSX.cfg kann nicht geschrieben werden");
        EXPECT_EQ(rig.result.terrain, TerrainOutcome::Failed);
        EXPECT_EQ(rig.result.causes, c.causes) << static_cast<int>(c.failure);
    }
    ApplyRig rig;
    rig.fs.storeFails = true;
    rig.fs.storeFailure = FileStatus::ReadOnly;
    rig.Run(Choose(true, true, false, true));
    EXPECT_EQ(rig.messages.shown.at(0).text,
              "nach C:\\AppData\\FSX.cfg kann nicht geschrieben werden.\n"
              "FSX.cfg is read-only: clear its read-only attribute (its Properties in Explorer) and apply again. "
              "Running as administrator does not help here.\n"
              "All scenery files are as chosen.");
}

TEST(ApplyRefusals, ElevatedAsAnotherUserSaysWhoseFsxCfgChanged) {
    ApplyRig rig;
    rig.system.otherUser = "admin";
    rig.Run(Choose(true, true, false, true));
    EXPECT_EQ(rig.messages.shown.at(0).text,
              "Change settings successful!\n"
              "This program runs as the user \"admin\", not as the user signed in to Windows, so the FSX.cfg changed "
              "is that user's: C:\\AppData\\FSX.cfg");
    EXPECT_EQ(rig.messages.shown.at(0).kind, MessageKind::Information);

    // Nothing to say where FSX.cfg is not written.
    ApplyRig p3d("PREPAR3D V4.x");
    p3d.system.otherUser = "admin";
    p3d.Run(Choose(true, true, false, true));
    EXPECT_EQ(p3d.messages.shown.at(0).text, "Change settings successful!");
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
        EXPECT_EQ(RunningSimulatorQuestion(rig.ctx, rig.system).has_value(), c.asks) << c.edition << " " << c.running;
    }
}

// Only the edition whose FSX.cfg this tool writes hears that the simulator rewrites it.
TEST(RunningSimulator, QuestionNamesFsxCfgOnlyWhereTheToolWritesIt) {
    struct Case {
        const char* edition;
        const char* running;
        std::string question;
    };
    const std::string retry = "\n\nChoose Retry once it has closed, or Cancel to change nothing.";
    const Case cases[] = {
        {"FSX", "fsx.exe",
         "FSX is running (fsx.exe). Close it before applying the settings: it holds scenery files open and rewrites "
         "FSX.cfg when it exits." + retry},
        {"FSX STEAM Edition", "fsx.exe",
         "FSX is running (fsx.exe). Close it before applying the settings: it holds scenery files open." + retry},
        {"PREPAR3D V2.x", "Prepar3D.exe",
         "Prepar3D is running (Prepar3D.exe). Close it before applying the settings: it holds scenery files open." +
             retry},
        {"PREPAR3D V4.x", "prepar3d.exe",
         "Prepar3D is running (Prepar3D.exe). Close it before applying the settings: it holds scenery files open." +
             retry},
        {"false", "fsx.exe",
         "FSX is running (fsx.exe). Close it before applying the settings: it holds scenery files open." + retry},
        {"false", "Prepar3D.exe",
         "Prepar3D is running (Prepar3D.exe). Close it before applying the settings: it holds scenery files open." +
             retry},
    };
    for (const Case& c : cases) {
        ApplyRig rig(c.edition);
        rig.system.running = {c.running};
        EXPECT_EQ(RunningSimulatorQuestion(rig.ctx, rig.system).value_or("<none>"), c.question) << c.edition;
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
        EXPECT_EQ(rig.messages.shown.at(0).text,
                  std::string("Konnte Daten f\xC3\xBCr 'Season' nicht setzen.\n") +
                      "Windows refused write access to the add-on's settings: start " + name +
                      " with \"Run as administrator\" and apply again.")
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
              "rewrites FSX.cfg when it exits.\n\nChoose Retry once it has closed, or Cancel to change nothing.");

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
         true, "Konnte Daten f\xC3\xBCr 'LOD85' nicht setzen.\nScenery folder not found: C:\\Z\\Scenery\\"},
        // Before the renames are done nothing is known about them.
        {"Static fails", [](ApplyRig& r) { r.registries.failing = {"Static"}; }, false,
         "Konnte Daten f\xC3\xBCr 'Static' nicht setzen."},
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

// The LOD group stays offered for an edition nobody knows; the report says the radius stayed.
TEST(ApplyErrors, UnknownEditionSaysTheTerrainRadiusWasNotChanged) {
    struct Case {
        const char* edition;
        bool lodChecked;
        const char* line;  // nothing: no such line
    };
    const Case cases[] = {
        {"false", true,
         "The terrain detail radius was not changed: config.ini or its Version entry is missing in the add-on's "
         "folder. Reinstall the add-on."},
        {"FSX Stem Edition", true,
         "The terrain detail radius was not changed: config.ini names no edition this tool knows (Version=\"FSX "
         "Stem Edition\"). Check config.ini in the add-on's folder."},
        {"", true,
         "The terrain detail radius was not changed: config.ini names no edition this tool knows (Version=\"\"). "
         "Check config.ini in the add-on's folder."},
        {"false", false, nullptr},
        {"PREPAR3D V4.x", true, nullptr},  // the group is hidden there: nothing was chosen
        {"FSX", true, nullptr},
    };
    for (const Case& c : cases) {
        ApplyRig rig(c.edition);
        OptionChoices choices = Choose(true, true, false, true);
        if (!c.lodChecked) choices.checked[static_cast<std::size_t>(Radio::Lod85)] = false;
        rig.Run(choices);
        EXPECT_EQ(rig.result.terrain == TerrainOutcome::UnknownEdition, c.line != nullptr) << c.edition;
        const testenv::ShownMessage& shown = rig.messages.shown.at(0);
        EXPECT_EQ(shown.text, std::string(kSuccessText) + (c.line ? std::string("\n") + c.line : "")) << c.edition;
        EXPECT_EQ(shown.kind, c.line ? MessageKind::Information : MessageKind::Plain) << c.edition;
    }

    // With a scenery problem the warning stays, the line follows its groups.
    ApplyRig rig("false");
    rig.fs.denied = {"af2_nzwd.bgl"};
    rig.Run(Choose(true, true, false, true));
    EXPECT_EQ(rig.messages.shown.at(0).kind, MessageKind::Warning);
    EXPECT_EQ(rig.messages.shown.at(0).text,
              "Some scenery files could not be switched:\n1 file still active: AF2_NZWD\n"
              "Windows refused to rename scenery files: start ZorvantaConfig.exe with \"Run as administrator\" and "
              "apply again.\n"
              "The terrain detail radius was not changed: config.ini or its Version entry is missing in the add-on's "
              "folder. Reinstall the add-on.");
}

// FSX.cfg shapes the edit refuses, and a path that cannot be known: the write error with a
// plain reason, and the file as it was.
TEST(ApplyErrors, FsxCfgThatCannotBeEditedSafelyGivesThePlainReason) {
    struct Case {
        const char* name;
        std::function<void(ApplyRig&)> setup;
        Cause cause;
        const char* start;  // of the cause's line
    };
    const std::string utf16("[\0T\0E\0R\0R\0A\0I\0N\0]\0", 18);
    const Case cases[] = {
        {"UTF-16 without a byte-order mark",
         [&](ApplyRig& r) { r.fs.documents["C:\\AppData\\FSX.cfg"] = {LoadStatus::Loaded, utf16}; },
         Cause::ConfigNotText,
         "FSX.cfg is saved as UTF-16 text without a byte-order mark, which this tool cannot edit safely; nothing in "
         "it was changed. Save it with the encoding Unicode or ANSI (Notepad: Save As) and apply again."},
        {"UTF-16 with one, ending in half a surrogate pair",
         [&](ApplyRig& r) {
             r.fs.documents["C:\\AppData\\FSX.cfg"] = {LoadStatus::Loaded, "\xFF\xFE" + utf16 + "\x3D\xD8"};
         },
         Cause::ConfigDamaged,
         "FSX.cfg is damaged: it holds NUL bytes or broken UTF-16 text, as a crash while it was being saved can "
         "leave; nothing in it was changed. Restore a backup of FSX.cfg, or rename it so that the simulator writes a "
         "new one with default settings when it next starts, and apply again."},
        {"8-bit text, then zeros", [](ApplyRig& r) {
             r.fs.documents["C:\\AppData\\FSX.cfg"] = {LoadStatus::Loaded, std::string("[TERRAIN]\r\n\0\0\0\0", 15)};
         },
         Cause::ConfigDamaged, "FSX.cfg is damaged: it holds NUL bytes"},
        {"over the read limit",
         [](ApplyRig& r) {
             r.fs.documents["C:\\AppData\\FSX.cfg"] = {LoadStatus::Failed, "", FileStatus::TooLarge};
         },
         Cause::ConfigTooLarge, "FSX.cfg could not be read into memory"},
        {"memory runs out",
         [](ApplyRig& r) {
             r.fs.documents["C:\\AppData\\FSX.cfg"] = {LoadStatus::Loaded, "[TERRAIN]\r\n"};
             r.fs.beforeStore = [](testenv::MemoryFileSystem&) { throw std::bad_alloc(); };
         },
         Cause::ConfigTooLarge, "FSX.cfg could not be read into memory"},
        {"no APPDATA", [](ApplyRig& r) { r.ctx.simConfigPath.clear(); }, Cause::AppDataMissing,
         "Windows did not say where this user's application-data folder (APPDATA) is"},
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
        const std::string& text = rig.messages.shown.at(0).text;
        const std::string second = text.substr(text.find('\n') + 1);
        EXPECT_EQ(second.rfind(c.start, 0), 0u) << c.name << "\n" << text;
        EXPECT_EQ(text.find("bad_alloc"), std::string::npos) << c.name;
    }
}
