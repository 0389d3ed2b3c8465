// Logic of core/ with in-memory doubles: tables, the plan's data against its net effect,
// the INI line edit, and the order of the start-up and apply sequences.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "core/apply.h"
#include "core/errors.h"
#include "core/install_context.h"
#include "core/plan.h"
#include "core/profile_edit.h"
#include "core/text_util.h"
#include "common/doubles.h"

using namespace zorvanta;
using testenv::Choose;
using testenv::FakeProfile;
using testenv::FakeRegistries;

namespace {

// Exercises the core logic against in-memory registries, files, profile, window and message
// doubles, so that no real system state is touched. The plan tests compare the rename steps with
// the separate table of expected results, first as data and then by running the phases from random
// starting states. The profile edit is checked byte for byte. The start-up and apply tests let
// several doubles append to one log, and comparing that log with a list of strings proves the
// order of steps across them. Collapse shortens runs of renames in it, and ApplyRig builds a ready
// installation for the apply tests.
std::string BaseOf(std::string_view name) { return std::string(name.substr(0, name.rfind('.'))); }
// The comparison ignores case, so .BGL counts as active too. The name must contain a dot: without
// one, rfind gives npos and substr throws.
bool IsActiveName(std::string_view name) { return EqualsNoCase(name.substr(name.rfind('.')), ".bgl"); }

// Runs of renames collapsed to one line, so that sequences read like the algorithm.
std::vector<std::string> Collapse(const std::vector<std::string>& log) {
    std::vector<std::string> out;
    int renames = 0;
    for (const std::string& line : log) {
        if (line.rfind("rename ", 0) == 0) {
            ++renames;
            continue;
        }
        // The pending count goes out before the line that ended the run, which keeps it in its
        // place: 36 renames and then a write become "36 renames", "write ...".
        if (renames) out.push_back(std::to_string(renames) + " renames");
        renames = 0;
        out.push_back(line);
    }
    // A run that reaches the end of the log has no following line to flush it.
    if (renames) out.push_back(std::to_string(renames) + " renames");
    return out;
}

}  // namespace

TEST(ErrorReport, FullStopOnlyAfterACharacterAboveIt) {
    // The last byte is compared with "." (0x2E): "!" is 0x21 and the quote 0x27, so both stay
    // bare. The byte 0xFC has to count as above it, which needs an unsigned comparison, since as a
    // signed char it is negative.
    const std::pair<std::string, std::string> cases[] = {
        {"Konnte Daten", "Konnte Daten."}, {"Ende.", "Ende."}, {"Fertig!", "Fertig!"},
        {"a/", "a/."},  // "/" lies just above "."
        {"f\xFCr 'Season'", "f\xFCr 'Season'"},  // the quote lies below it: no full stop
        {"f\xFC", "f\xFC."}, {"", ""},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(ErrorReportText(text), shown) << text;
}

TEST(ErrorReport, FrameworkTextsAreCodePageBytes) {
    // The umlaut is the single byte FC here, where UTF-8 would have C3 BC.
    EXPECT_EQ(texts::InvalidDataType("Season"), "Ung\xFCltiger Datentyp f\xFCr 'Season'");
    EXPECT_EQ(texts::CannotGetData("LOD85"), "Konnte Daten f\xFCr 'LOD85' nicht holen");
    EXPECT_EQ(texts::CannotSetData("Lights"), "Konnte Daten f\xFCr 'Lights' nicht setzen");
    EXPECT_EQ(texts::CannotWriteFile("C:\\x\\FSX.cfg"), "nach C:\\x\\FSX.cfg kann nicht geschrieben werden");
}

TEST(ErrorReport, GuardShowsTheErrorAndReturns) {
    testenv::RecordingMessages messages;
    // The second call runs only if the guard has swallowed the first call's exception; having
    // nothing to report, it must add no message. The text gains its full stop because it ends in a
    // letter.
    RunReportingErrors(messages, [] { throw AppError(texts::CannotSetData("Season")); });
    RunReportingErrors(messages, [] {});
    // An ASSERT, because the next lines index the first message.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Konnte Daten f\xFCr 'Season' nicht setzen.");
    EXPECT_EQ(messages.shown[0].kind, MessageKind::Error);
}

TEST(InstallContext, FolderOfTheProgramEndsInOneBackslash) {
    // The cut falls just after the last backslash, so a program in a drive's root gives "C:\" with
    // its backslash, and a bare file name gives an empty folder.
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\Games\\Zorvanta\\ZorvantaConfig.exe", "C:\\Games\\Zorvanta\\"},
        {"C:\\ZorvantaConfig.exe", "C:\\"},
        {"D:\\a\\ZorvantaConfig.exe", "D:\\a\\"},
        {"\\\\server\\share\\Zorvanta\\ZorvantaConfig.exe", "\\\\server\\share\\Zorvanta\\"},
        {"ZorvantaConfig.exe", ""},
    };
    for (const auto& [program, folder] : cases) EXPECT_EQ(InstallFolderOf(program), folder) << program;
}

TEST(InstallContext, EditionsAreRecognisedByTheirExactText) {
    struct Case {
        std::string text;
        SimEdition edition;
        bool offered, written;
    };
    // Case, a trailing blank or a missing ".x" makes a text unrecognised. Offered and written are
    // separate: unrecognised editions still offer the terrain radius but do not write it, FSX does
    // both, and the four other known editions do neither.
    const Case cases[] = {
        {"FSX", SimEdition::Fsx, true, true},
        {"FSX STEAM Edition", SimEdition::FsxSteam, false, false},
        {"PREPAR3D V2.x", SimEdition::Prepar3dV2, false, false},
        {"PREPAR3D V3.x", SimEdition::Prepar3dV3, false, false},
        {"PREPAR3D V4.x", SimEdition::Prepar3dV4, false, false},
        {"fsx", SimEdition::Unrecognised, true, false},
        {"FSX ", SimEdition::Unrecognised, true, false},
        {"FSX Steam Edition", SimEdition::Unrecognised, true, false},
        {"PREPAR3D V4", SimEdition::Unrecognised, true, false},
        {"false", SimEdition::Unrecognised, true, false},
        {"", SimEdition::Unrecognised, true, false},
    };
    for (const Case& c : cases) {
        const EditionInfo e = EditionFromText(c.text);
        EXPECT_EQ(e.edition, c.edition) << c.text;
        EXPECT_EQ(e.terrainRadiusOffered, c.offered) << c.text;
        EXPECT_EQ(e.terrainRadiusWritten, c.written) << c.text;
    }
}

TEST(PlanData, EveryStepSwitchesOneListedFileBetweenItsTwoNames) {
    std::set<std::string> listed;
    for (const SceneryFile& f : SceneryFiles()) listed.insert(std::string(f.baseName));
    // Duplicates collapse in the set, so equal sizes prove that no base name is listed twice.
    EXPECT_EQ(listed.size(), kSceneryFileCount);
    // Starts uninitialised and is filled by the loops below, with the phase's enum value as the
    // row. The checks on sizes therefore rely on Season, Static and Lights being 0, 1 and 2.
    std::size_t sizes[3][2];
    for (PhaseId id : {PhaseId::Season, PhaseId::Static, PhaseId::Lights})
        for (std::size_t b = 0; b < 2; ++b) {
            const Branch& branch = PlanPhase(id).branches[b];
            sizes[static_cast<int>(id)][b] = branch.steps.size();
            for (const PlanStep& step : branch.steps) {
                const RenameStep& r = step.rename;
                // Base names must agree to the letter, while the next check ignores the case of
                // the extension. Together they allow a step to switch a file on or off, but not to
                // turn it into another file or merely change its spelling.
                EXPECT_EQ(BaseOf(r.source), BaseOf(r.target)) << r.source;
                EXPECT_NE(IsActiveName(r.source), IsActiveName(r.target)) << r.source;
                for (std::string_view n : {r.source, r.target}) {
                    const std::string_view ext = n.substr(n.rfind('.'));
                    EXPECT_TRUE(ext == ".bgl" || ext == ".BGL" || ext == ".off" || ext == ".OFF") << n;
                }
                EXPECT_TRUE(listed.count(BaseOf(r.source))) << r.source;
            }
        }
    EXPECT_EQ(sizes[0][0], 37u);
    EXPECT_EQ(sizes[0][1], 37u);
    EXPECT_EQ(sizes[1][0], 14u);
    EXPECT_EQ(sizes[1][1], 14u);
    EXPECT_EQ(sizes[2][0], 3u);
    EXPECT_EQ(sizes[2][1], 3u);
    // Each branch belongs to the button of its place in the stored-choice table.
    EXPECT_EQ(PlanPhase(PhaseId::Season).branches[0].radio, kStoredChoices[kSeasonChoice].first);
    // The second branch is paired with the second button here, so swapped branches would show up
    // even though the other two checks look at first buttons.
    EXPECT_EQ(PlanPhase(PhaseId::Static).branches[1].radio, kStoredChoices[kStaticChoice].second);
    EXPECT_EQ(PlanPhase(PhaseId::Lights).branches[0].radio, kStoredChoices[kLightsChoice].first);
}

TEST(PlanData, FileListFollowsTheOrderInWhichThePlanFirstNamesThem) {
    std::vector<std::string> order;
    for (PhaseId id : {PhaseId::Season, PhaseId::Static, PhaseId::Lights})
        for (const PlanStep& step : PlanPhase(id).branches[0].steps) {
            const std::string base = BaseOf(step.rename.source);
            // A linear search keeps the order of first appearance, which a set would lose by
            // sorting. The first branches alone must name all the listed files, or the size check
            // below fails.
            if (std::find(order.begin(), order.end(), base) == order.end()) order.push_back(base);
        }
    ASSERT_EQ(order.size(), kSceneryFileCount);
    for (std::size_t i = 0; i < kSceneryFileCount; ++i) EXPECT_EQ(order[i], SceneryFiles()[i].baseName);
}

// The plan's steps and the net-effect table must say the same thing: from any state in which
// each file is present under one of its names, one apply leaves the table's state.
TEST(PlanData, NetEffectFromAnyStartForEveryChoice) {
    // The fixed seed makes the starting states the same in each run, so a failure reported by
    // combo and round can be repeated.
    std::mt19937 random(20261215);
    const char* exts[] = {".bgl", ".BGL", ".off", ".OFF", ".Bgl", ".oFf"};
    for (int combo = 0; combo < 8; ++combo) {
        // The bits of combo are early season, static aircraft and lights, from the lowest up.
        // Combo 5 (binary 101) is early season, static off, lights on.
        const OptionChoices choices = Choose(combo & 1, combo & 2, combo & 4);
        for (int round = 0; round < 40; ++round) {
            // A new file system for each round also starts renameCalls again, which the count at
            // the end depends on.
            testenv::MemoryFileSystem fs;
            fs.folder = "C:\\Z\\Scenery\\";
            for (const SceneryFile& f : SceneryFiles())
                fs.files[std::string(f.baseName) + exts[random() % 6]] = std::string(f.baseName);
            for (PhaseId id : {PhaseId::Season, PhaseId::Static, PhaseId::Lights})
                PerformPhase(fs, fs.folder, id, choices);
            // A rename that overwrote another file, or left a copy behind, would change the number
            // of files.
            ASSERT_EQ(fs.files.size(), kSceneryFileCount);
            for (const SceneryFile& f : SceneryFiles()) {
                // The plan may leave the extension, and the search lets the base name, in any
                // letter case. The content check that follows shows that the file found is the one
                // that began under this base name, since each was filled with its own.
                std::string found;
                for (const auto& [name, content] : fs.files)
                    if (EqualsNoCase(BaseOf(name), f.baseName)) found = name;
                ASSERT_FALSE(found.empty()) << f.baseName;
                EXPECT_EQ(fs.files[found], f.baseName);
                // The dereference is valid because Choose sets one button in each group, so the
                // rule always has an answer here.
                EXPECT_EQ(IsActiveName(found), *ExpectedActive(f.activeWhen, choices))
                    << found << " combo " << combo << " round " << round;
            }
            // The count depends on season and lights but not on static or on the starting names.
            // Early season with lights off (combo 1) makes 51 calls; late season with lights off
            // (combo 0) makes 50.
            EXPECT_EQ(fs.renameCalls, ((combo & 1) == ((combo >> 2) & 1)) ? 50 : 51)
                << "combo " << combo;
        }
    }
}

TEST(PlanData, AGroupWithNeitherButtonRunsNoBranch) {
    OptionChoices choices = Choose(true, true, true);
    // Lights were chosen on, so clearing this button leaves the group with none checked.
    choices.checked[static_cast<std::size_t>(Radio::LightsOn)] = false;
    testenv::MemoryFileSystem fs;
    fs.folder = "C:\\Z\\Scenery\\";
    PerformPhase(fs, fs.folder, PhaseId::Lights, choices);
    EXPECT_EQ(fs.renameCalls, 0);
    // This rule has no answer without a lights button in the early season. The next one has: the
    // season alone decides it, so it is false and not empty.
    EXPECT_FALSE(ExpectedActive(NetRule::LightsOnEarly, choices).has_value());
    EXPECT_FALSE(ExpectedActive(NetRule::LightsOnLate, choices).value());  // the early season switches them off
    EXPECT_TRUE(ExpectedActive(NetRule::EarlySeason, choices).value());
}

// Both texts are whole files, so a case also pins line breaks, blank lines and the byte-order
// mark.
struct ProfileCase {
    const char* name;
    std::string before;
    std::string after;
};

TEST(ProfileEdit, SetsOneLineAndKeepsEveryOtherByte) {
    // An added line takes the line break the file already uses, and CRLF if it has none. With
    // mixed breaks the file's first one wins: "[MAIN]\n" before "[TERRAIN]\r\n" gives an added
    // line ending in \n. A key added to an unterminated last line leaves the file unterminated,
    // whereas an appended section ends with a line break.
    const ProfileCase cases[] = {
        {"value replaced in place (CRLF)",
         "[GRAPHICS]\r\nX=1\r\n[TERRAIN]\r\nLOD_RADIUS=4.500000\r\nMESH=1\r\n",
         "[GRAPHICS]\r\nX=1\r\n[TERRAIN]\r\nLOD_RADIUS=8.500000\r\nMESH=1\r\n"},
        {"stored spelling kept, blanks around = only dropped on that line",
         "[terrain]\nlod_radius = 4.5\nMESH = 1\n", "[terrain]\nlod_radius=8.500000\nMESH = 1\n"},
        {"indented key and header", "; c\n\n  [TERRAIN]\n\tLOD_RADIUS\t=\t4.5\n", "; c\n\n  [TERRAIN]\nLOD_RADIUS=8.500000\n"},
        {"missing key after the section's last non-blank line",
         "[TERRAIN]\nMESH=1\n\n[SOUND]\nA=1\n", "[TERRAIN]\nMESH=1\nLOD_RADIUS=8.500000\n\n[SOUND]\nA=1\n"},
        {"missing key in an empty last section", "[A]\nx=1\n[TERRAIN]\n", "[A]\nx=1\n[TERRAIN]\nLOD_RADIUS=8.500000\n"},
        {"missing section appended (LF)", "[A]\nx=1\n", "[A]\nx=1\n[TERRAIN]\nLOD_RADIUS=8.500000\n"},
        {"missing section, no final newline", "[A]\r\nx=1", "[A]\r\nx=1\r\n[TERRAIN]\r\nLOD_RADIUS=8.500000\r\n"},
        {"missing key, no final newline", "[TERRAIN]\nMESH=1", "[TERRAIN]\nMESH=1\nLOD_RADIUS=8.500000"},
        {"header as the only line", "[TERRAIN]", "[TERRAIN]\r\nLOD_RADIUS=8.500000"},
        {"new file", "", "[TERRAIN]\r\nLOD_RADIUS=8.500000\r\n"},
        {"byte-order mark kept", "\xEF\xBB\xBF[TERRAIN]\r\nLOD_RADIUS=4.5\r\n", "\xEF\xBB\xBF[TERRAIN]\r\nLOD_RADIUS=8.500000\r\n"},
        {"byte-order mark only", "\xEF\xBB\xBF", "\xEF\xBB\xBF[TERRAIN]\r\nLOD_RADIUS=8.500000\r\n"},
        {"first of two sections", "[TERRAIN]\nA=1\n[TERRAIN]\nLOD_RADIUS=4.5\n",
         "[TERRAIN]\nA=1\nLOD_RADIUS=8.500000\n[TERRAIN]\nLOD_RADIUS=4.5\n"},
        {"same key in another section untouched", "[MAIN]\nLOD_RADIUS=1\n[TERRAIN]\r\n",
         "[MAIN]\nLOD_RADIUS=1\n[TERRAIN]\r\nLOD_RADIUS=8.500000\n"},
        {"a key that only starts alike is another key", "[TERRAIN]\nLOD_RADIUS_X=1\n",
         "[TERRAIN]\nLOD_RADIUS_X=1\nLOD_RADIUS=8.500000\n"},
        {"unchanged value gives the same bytes", "[TERRAIN]\nLOD_RADIUS=8.500000\n", "[TERRAIN]\nLOD_RADIUS=8.500000\n"},
    };
    for (const ProfileCase& c : cases) {
        const auto result = SetProfileValue(c.before, "TERRAIN", "LOD_RADIUS", "8.500000");
        // Refusal is an empty optional, which must be ruled out before the dereference below.
        ASSERT_TRUE(result.has_value()) << c.name;
        EXPECT_EQ(*result, c.after) << c.name;
    }
}

TEST(ProfileEdit, RefusesUtf16Files) {
    // The length keeps the zero bytes that a plain literal would be cut at. Inserting single-byte
    // text among two-byte units would garble such a file, so the edit gives no result.
    EXPECT_FALSE(SetProfileValue(std::string("\xFF\xFE[\0T\0", 6), "TERRAIN", "LOD_RADIUS", "8.500000"));
}

// The start-up steps in their order, through the window, registry and profile doubles.
TEST(ShowStep, RunsItsStepsInOrder) {
    // Registry, profile and window write to this one log, which is what makes their relative order
    // visible. It is declared first so that it outlives them.
    std::vector<std::string> log;
    FakeRegistries registries(log);
    // Keys of this map are the registry path, a colon and the value's name. Static, Lights and
    // LOD85 are left out, so start-up has to fall back to their defaults.
    registries.values = {{"HKLM\\SOFTWARE\\trevalix\\Zorvanta - FSX\\:Season", "late"},
                         {"HKCU\\Volatile Environment:APPDATA", "C:\\users\\p\\AppData\\Roaming"}};
    FakeProfile profile(log, "FSX");
    testenv::RecordingMessages messages;
    testenv::RecordingWindow window;
    window.sink = &log;
    const InstallContext ctx = RunShowStep("C:\\Z\\ZorvantaConfig.exe", profile, registries, messages, window);

    // Values that are not stored cause one check, the default: 2, 5 and 7. No "hide lod" appears,
    // because FSX offers the terrain radius. "free" comes last, after the second root has been
    // read.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "path C:\\Z\\", "profile C:\\Z\\config.ini [General] Version", "create", "root HKLM",
                       "open HKLM\\SOFTWARE\\trevalix\\Zorvanta - FSX\\",
                       "read Season", "check 0", "check 1",   // default, then the stored "late"
                       "read Static", "check 2", "read Lights", "check 5", "read LOD85", "check 7",
                       "clear", "hide panel 0", "hide panel 1", "hide panel 2", "hide panel 3", "hide panel 4",
                       "root HKCU", "open HKCU\\Volatile Environment", "read APPDATA", "free"}));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(ctx.simConfigPath, "C:\\users\\p\\AppData\\Roaming\\Microsoft\\FSX\\FSX.cfg");
    EXPECT_EQ(ctx.productKeyName, "Zorvanta - FSX");
}

TEST(ShowStep, AFailingReadIsReportedAndStartUpGoesOn) {
    std::vector<std::string> log;
    FakeRegistries registries(log);
    registries.keys.insert("HKLM\\SOFTWARE\\trevalix\\Zorvanta - PREPAR3D V4.x\\");
    registries.values = {{"HKLM\\SOFTWARE\\trevalix\\Zorvanta - PREPAR3D V4.x\\:Lights", "true"},
                         {"HKCU\\Volatile Environment:APPDATA", "C:\\users\\p"}};
    // Both values fail when read, one in the product key and one in the user's environment, so the
    // test covers an error in each part of start-up.
    registries.failing = {"Static", "APPDATA"};
    FakeProfile profile(log, "PREPAR3D V4.x");
    testenv::RecordingMessages messages;
    testenv::RecordingWindow window;
    window.sink = &log;
    const InstallContext ctx = RunShowStep("C:\\Z\\ZorvantaConfig.exe", profile, registries, messages, window);

    ASSERT_EQ(messages.shown.size(), 2u);
    // No full stop is added, since the text ends in a quote.
    EXPECT_EQ(messages.shown[0].text, "Ung\xFCltiger Datentyp f\xFCr 'Static'");
    EXPECT_EQ(messages.shown[1].text, "Ung\xFCltiger Datentyp f\xFCr 'APPDATA'");
    EXPECT_EQ(messages.shown[0].kind, MessageKind::Error);
    EXPECT_TRUE(window.choices[Radio::SeasonEarly]);
    EXPECT_TRUE(window.choices[Radio::StaticActivated]);  // the default, not the design state
    // Read after the failed Static, so a failure in one group does not stop the next from being
    // restored.
    EXPECT_TRUE(window.choices[Radio::LightsOn]);
    EXPECT_TRUE(window.choices[Radio::Lod45]);
    EXPECT_TRUE(window.lodGroupHidden);
    // Without APPDATA there is nothing to build the path from, and it stays empty.
    EXPECT_TRUE(ctx.simConfigPath.empty());
    // The last four entries show that the steps after the failed read still run: the radius group
    // is hidden and the registry is freed.
    const std::vector<std::string> tail(log.end() - 4, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"open HKCU\\Volatile Environment", "read APPDATA", "hide lod", "free"}));
}

namespace {

// Registry and file-system doubles logging into one sequence.
struct ApplyRig {
    // Must stay above registries: members are initialised in the order of declaration, and
    // registries is built from this log. The file system keeps a pointer to it as well, so a rig
    // must not be copied or moved.
    std::vector<std::string> log;
    FakeRegistries registries{log};
    testenv::MemoryFileSystem fs;
    testenv::RecordingMessages messages;
    InstallContext ctx;

    explicit ApplyRig(const std::string& edition = "FSX") {
        fs.log = &log;
        ctx.installFolder = "C:\\Z\\";
        ctx.editionText = edition;
        ctx.productKeyName = "Zorvanta - " + edition;
        const EditionInfo e = EditionFromText(edition);
        ctx.terrainRadiusOffered = e.terrainRadiusOffered;
        ctx.terrainRadiusWritten = e.terrainRadiusWritten;
        // Editions that do not write the radius get no path.
        if (e.terrainRadiusWritten) ctx.simConfigPath = "C:\\AppData\\FSX.cfg";
        fs.folder = "C:\\Z\\Scenery\\";
        // All files start active, so each phase has real files to rename.
        for (const SceneryFile& f : SceneryFiles()) fs.files[std::string(f.baseName) + ".bgl"] = "x";
        // Without this key the open fails and apply stops before the first rename.
        registries.keys.insert("HKLM\\SOFTWARE\\trevalix\\" + ctx.productKeyName + "\\");
    }
    // The collapsed sequence, ending with the raised error if any.
    std::vector<std::string> Run(const OptionChoices& choices) {
        // Lets one rig be run again without the earlier entries.
        log.clear();
        try {
            RunApply(choices, ctx, registries, fs, messages);
        } catch (const AppError& e) {
            // Added in the handler, after the stack has unwound. An expected "free" before "error"
            // therefore proves that the registry is released even when apply throws.
            log.push_back(std::string("error ") + e.what());
        }
        return Collapse(log);
    }
};

const char kOpenFsx[] = "open HKLM\\SOFTWARE\\trevalix\\Zorvanta - FSX\\";

}  // namespace

TEST(ApplySequence, WritesEachChoiceRightAfterItsPhase) {
    ApplyRig rig;
    // The arguments are early season, static on, lights off and radius 8.5. A choice is stored
    // after its phase's renames, and LOD85 after the configuration file, so the registry does not
    // get ahead of the work.
    EXPECT_EQ(rig.Run(Choose(true, true, false, true)),
              (std::vector<std::string>{"create", "root HKLM", kOpenFsx, "36 renames", "write Season=early",
                                        "12 renames", "write Static=true", "3 renames", "write Lights=false",
                                        "load C:\\AppData\\FSX.cfg", "store C:\\AppData\\FSX.cfg",
                                        "write LOD85=true", "free"}));
    // The file did not exist, so the edit began with empty text and made a new section with CRLF.
    EXPECT_EQ(rig.fs.documents["C:\\AppData\\FSX.cfg"].bytes, "[TERRAIN]\r\nLOD_RADIUS=8.500000\r\n");
    ASSERT_EQ(rig.messages.shown.size(), 1u);
    EXPECT_EQ(rig.messages.shown[0].text, "Change settings successful!");
    EXPECT_EQ(rig.messages.shown[0].kind, MessageKind::Plain);
}

TEST(ApplySequence, OnlyFsxWritesTheTerrainRadius) {
    // The list mixes known editions with unrecognised texts. "false" and "fsx" offer the radius,
    // yet must not write it.
    for (const char* edition : {"FSX STEAM Edition", "PREPAR3D V2.x", "false", "fsx"}) {
        ApplyRig rig(edition);
        const auto seq = rig.Run(Choose(false, false, true, true));
        // With the lights write directly before "free", there is no room for a load, a store or an
        // LOD85 write.
        EXPECT_EQ(seq.at(seq.size() - 2), "write Lights=true") << edition;
        EXPECT_EQ(seq.back(), "free") << edition;
    }
}

TEST(ApplySequence, AGroupWithNeitherButtonWritesNothing) {
    ApplyRig rig;
    OptionChoices choices = Choose(false, true, false);
    // Choose set these two buttons, so clearing them leaves both groups empty. FSX would otherwise
    // write the radius, but with no button chosen neither the file nor LOD85 is touched.
    choices.checked[static_cast<std::size_t>(Radio::LightsOff)] = false;
    choices.checked[static_cast<std::size_t>(Radio::Lod45)] = false;
    EXPECT_EQ(rig.Run(choices), (std::vector<std::string>{"create", "root HKLM", kOpenFsx, "35 renames",
                                                          "write Season=late", "12 renames", "write Static=true",
                                                          "free"}));
}

TEST(ApplySequence, AFailedWriteStopsThereAndKeepsWhatWasDone) {
    struct Case {
        const char* failing;
        std::vector<std::string> tail;  // after the open
    };
    // Steps before the failure stay done. With "Static" failing, its 12 renames remain although
    // the choice is not stored; with "LOD85" failing, the configuration file has already been
    // saved.
    const Case cases[] = {
        {"Static",
         {"36 renames", "write Season=early", "12 renames", "write Static failed", "free",
          "error Konnte Daten f\xFCr 'Static' nicht setzen"}},
        {"LOD85",
         {"36 renames", "write Season=early", "12 renames", "write Static=true", "3 renames", "write Lights=false",
          "load C:\\AppData\\FSX.cfg", "store C:\\AppData\\FSX.cfg", "write LOD85 failed", "free",
          "error Konnte Daten f\xFCr 'LOD85' nicht setzen"}},
    };
    for (const Case& c : cases) {
        ApplyRig rig;
        rig.registries.failing = {c.failing};
        std::vector<std::string> expected{"create", "root HKLM", kOpenFsx};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(rig.Run(Choose(true, true, false, true)), expected) << c.failing;
        // Apply throws and shows nothing itself, so the success message must be absent too.
        EXPECT_TRUE(rig.messages.shown.empty());
    }
}

TEST(ApplySequence, MissingProductKeyStopsBeforeAnyRename) {
    ApplyRig rig;
    rig.registries.keys.clear();
    // The open fails, but the error names Season, the first value that would have been written.
    EXPECT_EQ(rig.Run(Choose(true, true, true)),
              (std::vector<std::string>{"create", "root HKLM", std::string(kOpenFsx) + " failed", "free",
                                        "error Konnte Daten f\xFCr 'Season' nicht setzen"}));
    EXPECT_EQ(rig.fs.renameCalls, 0);
}

TEST(ApplySequence, TerrainWriteFailureNamesThePathAndSkipsLod85) {
    ApplyRig rig;
    rig.fs.storeFails = true;
    const auto seq = rig.Run(Choose(true, true, true, false));
    // The store is logged even though it fails. "free" follows it directly, so LOD85 was not
    // written and the registry does not claim a radius the file lacks.
    EXPECT_EQ(std::vector<std::string>(seq.end() - 4, seq.end()),
              (std::vector<std::string>{"load C:\\AppData\\FSX.cfg", "store C:\\AppData\\FSX.cfg", "free",
                                        "error nach C:\\AppData\\FSX.cfg kann nicht geschrieben werden"}));

    ApplyRig noPath;
    noPath.ctx.simConfigPath.clear();
    const auto seq2 = noPath.Run(Choose(true, true, true, false));
    // The two blanks in a row are where the empty path stands in the message.
    EXPECT_EQ(seq2.back(), "error nach  kann nicht geschrieben werden");
    // Counting back from the end gives error, free and then this write, so an empty path fails
    // before any load is attempted.
    EXPECT_EQ(seq2.at(seq2.size() - 3), "write Lights=true");
}

TEST(SceneryReport, NamesEachUnhealthyFileInListOrder) {
    testenv::MemoryFileSystem fs;
    fs.folder = "C:\\Z\\Scenery\\";
    const OptionChoices choices = Choose(true, true, false);
    // Begins with each file in the state its rule expects. The upper-case .BGL shows that the
    // check ignores the case of extensions.
    for (const SceneryFile& f : SceneryFiles())
        fs.files[std::string(f.baseName) + (*ExpectedActive(f.activeWhen, choices) ? ".BGL" : ".off")] = "x";
    EXPECT_EQ(ReportFor(CheckScenery(fs, fs.folder, choices), fs.folder).text, "Change settings successful!");

    fs.files.erase("AF2_NZWD.off");                 // missing
    // The listed file is still there as .off, so it now exists under both names. The lower-case
    // name must match it, and the report must use the list's spelling.
    fs.files["enigmalake.BGL"] = "x";               // doubled
    fs.files.erase("D10_stat.BGL");                 // now inactive although static aircraft are on
    fs.files["D10_stat.OFF"] = "x";
    fs.files.erase("McMurdoIceRunwayLights.off");   // active although the lights are off
    fs.files["McMurdoIceRunwayLights.BGL"] = "x";
    const Report report = ReportFor(CheckScenery(fs, fs.folder, choices), fs.folder);
    EXPECT_EQ(report.kind, MessageKind::Warning);
    // Lines follow the scenery list, not the order of the changes above: the lights file comes
    // before D10_stat although it was altered later.
    EXPECT_EQ(report.text,
              "Some scenery files could not be switched:\n"
              "AF2_NZWD: missing\n"
              "EnigmaLake: present as both .bgl and .off\n"
              "McMurdoIceRunwayLights: still active\n"
              "D10_stat: still inactive");

    // The double no longer has a folder at the path asked for. The report must then name the
    // folder alone, not call all files missing.
    fs.folder.clear();
    const Report none = ReportFor(CheckScenery(fs, "C:\\Z\\Scenery\\", choices), "C:\\Z\\Scenery\\");
    EXPECT_EQ(none.text, "Scenery folder not found: C:\\Z\\Scenery\\");
    EXPECT_EQ(none.kind, MessageKind::Warning);
}
