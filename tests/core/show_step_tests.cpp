// The show step with doubles: the order of its steps, and a failing read reported as start-up goes on.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/box_texts.h"
#include "common/doubles.h"
#include "common/stored_text_table.h"
#include "core/show_step.h"

using namespace zorvanta;
using testenv::FakeProfile;
using testenv::FakeRegistries;

using testenv::box::DeleteLod85;
using testenv::box::kApplyOnce;
using testenv::box::kSignInAgain;

// The start-up steps in their order, through the window, registry and profile doubles.
TEST(ShowStep, RunsItsStepsInOrder) {
    std::vector<std::string> log;
    FakeRegistries registries(log);
    registries.values = {{"HKLM\\SOFTWARE\\trevalix\\Zorvanta - FSX\\:Season", "late"},
                         {"HKCU\\Volatile Environment:APPDATA", "C:\\users\\p\\AppData\\Roaming"}};
    FakeProfile profile(log, "FSX");
    testenv::RecordingMessages messages;
    testenv::RecordingWindow window;
    window.sink = &log;
    const InstallContext ctx = RunShowStep("C:\\Z\\ZorvantaConfig.exe", profile, registries, messages, window);

    // Grouped by step.
    // clang-format off
    EXPECT_EQ(log, (std::vector<std::string>{
                       "path C:\\Z\\", "profile C:\\Z\\config.ini [General] Version", "create read", "root HKLM",
                       "open HKLM\\SOFTWARE\\trevalix\\Zorvanta - FSX\\",
                       "read Season", "check 0", "check 1",   // default, then the stored "late"
                       "read Static", "check 2", "read Lights", "check 5", "read LOD85", "check 7",
                       "clear", "hide panel 0", "hide panel 1", "hide panel 2", "hide panel 3", "hide panel 4",
                       "root HKCU", "open HKCU\\Volatile Environment", "read APPDATA", "free"}));
    // clang-format on
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(ctx.simConfigPath, "C:\\users\\p\\AppData\\Roaming\\Microsoft\\FSX\\FSX.cfg");
    EXPECT_EQ(ctx.productKeyName, "Zorvanta - FSX");
}

// The edition table as start-up applies it: config.ini's Version text, compared whole and
// exactly, decides whether the LOD group shows and whether FSX.cfg has a path; the choices come
// from the key named after the text, whatever it is, and 8.5 is loaded even where the group is
// then hidden.
TEST(ShowStep, EditionDecidesTheLodGroupAndTheFsxCfgPath) {
    struct Case {
        std::optional<std::string> version;  // as the profile read gives it; nothing: no entry
        std::string productKey;
        SimEdition edition;
        bool groupShown;
        bool radiusWritten;
    };
    const Case cases[] = {
        {"FSX", "Zorvanta - FSX", SimEdition::Fsx, true, true},
        {"FSX STEAM Edition", "Zorvanta - FSX STEAM Edition", SimEdition::FsxSteam, false, false},
        {"PREPAR3D V2.x", "Zorvanta - PREPAR3D V2.x", SimEdition::Prepar3dV2, false, false},
        {"PREPAR3D V3.x", "Zorvanta - PREPAR3D V3.x", SimEdition::Prepar3dV3, false, false},
        {"PREPAR3D V4.x", "Zorvanta - PREPAR3D V4.x", SimEdition::Prepar3dV4, false, false},
        // Outside the table: the group stays, nothing is written.
        {"fsx", "Zorvanta - fsx", SimEdition::Unrecognised, true, false},
        {"FSX ", "Zorvanta - FSX ", SimEdition::Unrecognised, true, false},
        {" FSX", "Zorvanta -  FSX", SimEdition::Unrecognised, true, false},
        {"FSX STEAM EDITION", "Zorvanta - FSX STEAM EDITION", SimEdition::Unrecognised, true, false},
        {"FSX Steam Edition", "Zorvanta - FSX Steam Edition", SimEdition::Unrecognised, true, false},
        {"PREPAR3D V4", "Zorvanta - PREPAR3D V4", SimEdition::Unrecognised, true, false},
        {"Prepar3D V4.x", "Zorvanta - Prepar3D V4.x", SimEdition::Unrecognised, true, false},
        {"PREPAR3D V5.x", "Zorvanta - PREPAR3D V5.x", SimEdition::Unrecognised, true, false},
        {"FSX\xC3\xA9", "Zorvanta - FSX\xC3\xA9", SimEdition::Unrecognised, true, false},
        {"false", "Zorvanta - false", SimEdition::Unrecognised, true, false},
        {"", "Zorvanta - ", SimEdition::Unrecognised, true, false},
        {std::nullopt, "Zorvanta - false", SimEdition::Unrecognised, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version ? "Version=\"" + *c.version + "\"" : "no Version entry");
        std::vector<std::string> log;
        FakeRegistries registries(log);
        const std::string key = "HKLM\\SOFTWARE\\trevalix\\" + c.productKey + "\\";
        registries.keys = {key, "HKCU\\Volatile Environment"};
        registries.values = {{key + ":Season", "late"},
                             {key + ":LOD85", "true"},
                             {"HKCU\\Volatile Environment:APPDATA", "C:\\users\\p\\AppData\\Roaming"}};
        FakeProfile profile(log, c.version);
        testenv::RecordingMessages messages;
        testenv::RecordingWindow window;
        const InstallContext ctx = RunShowStep("C:\\Z\\ZorvantaConfig.exe", profile, registries, messages, window);

        EXPECT_EQ(ctx.editionText, c.version.value_or("false"));
        EXPECT_EQ(ctx.productKeyName, c.productKey);
        EXPECT_EQ(ctx.simEdition, c.edition);
        EXPECT_EQ(ctx.terrainRadiusOffered, c.groupShown);
        EXPECT_EQ(window.lodGroupHidden, !c.groupShown);
        EXPECT_EQ(ctx.terrainRadiusWritten, c.radiusWritten);
        EXPECT_EQ(ctx.simConfigPath, c.radiusWritten ? "C:\\users\\p\\AppData\\Roaming\\Microsoft\\FSX\\FSX.cfg" : "");
        OptionChoices loaded;
        for (Radio r : {Radio::SeasonLate, Radio::StaticActivated, Radio::LightsOff, Radio::Lod85}) loaded.Check(r);
        EXPECT_EQ(window.choices, loaded);
        EXPECT_TRUE(messages.shown.empty());
    }
}

// The stored-text rule on the shared table: a value checks a button only as that button's whole
// word in its letter case; start-up never writes what it read.
TEST(ShowStep, LoadsOnlyExactStoredTexts) {
    const std::string key = "HKLM\\SOFTWARE\\trevalix\\Zorvanta - FSX\\";
    for (const testenv::StoredTextRow& row : testenv::StoredTextTable()) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> log;
        FakeRegistries registries(log);
        if (!row.keyPresent) registries.keys.erase(key);
        for (std::size_t i = 0; i < row.texts.size(); ++i)
            if (row.texts[i]) registries.values[key + ":" + testenv::kStoredValueNames[i]] = row.texts[i];
        FakeProfile profile(log, "FSX");
        testenv::RecordingMessages messages;
        testenv::RecordingWindow window;
        RunShowStep("C:\\Z\\ZorvantaConfig.exe", profile, registries, messages, window);
        EXPECT_EQ(window.choices, row.expected);
        EXPECT_TRUE(messages.shown.empty());
        for (const std::string& entry : log) EXPECT_NE(entry.rfind("write", 0), 0u) << entry;
    }
}

TEST(ShowStep, KeepsTheProgramsFileNameForAdvice) {
    std::vector<std::string> log;
    FakeRegistries registries(log);
    FakeProfile profile(log, "FSX");
    testenv::RecordingMessages messages;
    testenv::RecordingWindow window;
    const InstallContext ctx = RunShowStep("C:\\Z\\ZorvantaConfig (2).exe", profile, registries, messages, window);
    EXPECT_EQ(ctx.programFileName, "ZorvantaConfig (2).exe");
    EXPECT_EQ(ctx.installFolder, "C:\\Z\\");
}

TEST(ShowStep, AFailingReadIsReportedAndStartUpGoesOn) {
    std::vector<std::string> log;
    FakeRegistries registries(log);
    registries.keys.insert("HKLM\\SOFTWARE\\trevalix\\Zorvanta - PREPAR3D V4.x\\");
    registries.values = {{"HKLM\\SOFTWARE\\trevalix\\Zorvanta - PREPAR3D V4.x\\:Lights", "true"},
                         {"HKCU\\Volatile Environment:APPDATA", "C:\\users\\p"}};
    registries.failing = {"Static", "APPDATA"};
    FakeProfile profile(log, "PREPAR3D V4.x");
    testenv::RecordingMessages messages;
    testenv::RecordingWindow window;
    window.sink = &log;
    const InstallContext ctx = RunShowStep("C:\\Z\\ZorvantaConfig.exe", profile, registries, messages, window);

    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, "Ung\xC3\xBCltiger Datentyp f\xC3\xBCr 'Static'\n" + kApplyOnce);
    EXPECT_EQ(messages.shown[1].text, "Ung\xC3\xBCltiger Datentyp f\xC3\xBCr 'APPDATA'\n" + kSignInAgain);
    EXPECT_EQ(messages.shown[0].kind, MessageKind::Error);
    EXPECT_TRUE(window.choices[Radio::SeasonEarly]);
    EXPECT_TRUE(window.choices[Radio::StaticActivated]);  // the default, not the design state
    EXPECT_TRUE(window.choices[Radio::LightsOn]);
    EXPECT_TRUE(window.choices[Radio::Lod45]);
    EXPECT_TRUE(window.lodGroupHidden);
    EXPECT_TRUE(ctx.simConfigPath.empty());
    const std::vector<std::string> tail(log.end() - 4, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"open HKCU\\Volatile Environment", "read APPDATA", "hide lod", "free"}));
}

// A standard user may read the installer's key but not write it: start-up only asks to read.
TEST(ShowStep, LoadsStoredChoicesFromAKeyThatRefusesWrites) {
    std::vector<std::string> log;
    FakeRegistries registries(log);
    registries.readOnly = {"HKLM\\SOFTWARE\\trevalix\\Zorvanta - FSX\\", "HKCU\\Volatile Environment"};
    registries.values = {{"HKLM\\SOFTWARE\\trevalix\\Zorvanta - FSX\\:Season", "late"},
                         {"HKLM\\SOFTWARE\\trevalix\\Zorvanta - FSX\\:Lights", "true"},
                         {"HKCU\\Volatile Environment:APPDATA", "C:\\users\\p"}};
    FakeProfile profile(log, "FSX");
    testenv::RecordingMessages messages;
    testenv::RecordingWindow window;
    const InstallContext ctx = RunShowStep("C:\\Z\\ZorvantaConfig.exe", profile, registries, messages, window);
    EXPECT_TRUE(window.choices[Radio::SeasonLate]);
    EXPECT_TRUE(window.choices[Radio::LightsOn]);
    EXPECT_EQ(ctx.simConfigPath, "C:\\users\\p\\Microsoft\\FSX\\FSX.cfg");
    EXPECT_TRUE(messages.shown.empty());
}

// An empty APPDATA would give a path from the drive's root; missing and empty both give no path.
TEST(ShowStep, NoConfigPathWithoutAnApplicationDataFolder) {
    for (const bool present : {false, true}) {
        std::vector<std::string> log;
        FakeRegistries registries(log);
        if (present) registries.values = {{"HKCU\\Volatile Environment:APPDATA", ""}};
        FakeProfile profile(log, "FSX");
        testenv::RecordingMessages messages;
        testenv::RecordingWindow window;
        const InstallContext ctx = RunShowStep("C:\\Z\\ZorvantaConfig.exe", profile, registries, messages, window);
        EXPECT_EQ(ctx.simConfigPath, "") << present;
        EXPECT_TRUE(messages.shown.empty()) << present;
    }
}

// Each start-up box says what clears it: an apply where it rewrites the value, otherwise what does.
TEST(ShowStep, AStartUpBoxSaysWhatClearsIt) {
    struct Case {
        const char* edition;
        const char* value;
        std::string text;  // the whole box
    };
    const std::string invalid = "Ung\xC3\xBCltiger Datentyp f\xC3\xBCr ";
    const Case cases[] = {
        {"FSX", "Season", invalid + "'Season'\n" + kApplyOnce},
        {"PREPAR3D V4.x", "Lights", invalid + "'Lights'\n" + kApplyOnce},
        {"FSX", "LOD85", invalid + "'LOD85'\n" + kApplyOnce},  // the FSX apply stores LOD85
        {"FSX STEAM Edition", "LOD85", invalid + "'LOD85'\n" + DeleteLod85("Zorvanta - FSX STEAM Edition")},
        {"PREPAR3D V2.x", "LOD85", invalid + "'LOD85'\n" + DeleteLod85("Zorvanta - PREPAR3D V2.x")},
        {"false", "LOD85", invalid + "'LOD85'\n" + DeleteLod85("Zorvanta - false")},  // offered, never stored
        {"FSX", "APPDATA", invalid + "'APPDATA'\n" + kSignInAgain},
        {"PREPAR3D V3.x", "APPDATA", invalid + "'APPDATA'\n" + kSignInAgain},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        FakeRegistries registries(log);
        const std::string key = std::string("HKLM\\SOFTWARE\\trevalix\\Zorvanta - ") + c.edition + "\\";
        registries.keys.insert(key);
        registries.values = {{key + ":" + c.value, "x"}, {"HKCU\\Volatile Environment:APPDATA", "x"}};
        registries.failing = {c.value};
        FakeProfile profile(log, c.edition);
        testenv::RecordingMessages messages;
        testenv::RecordingWindow window;
        RunShowStep("C:\\Z\\ZorvantaConfig.exe", profile, registries, messages, window);
        ASSERT_EQ(messages.shown.size(), 1u) << c.edition << " " << c.value;
        EXPECT_EQ(messages.shown[0].text, c.text) << c.edition << " " << c.value;
        EXPECT_EQ(messages.shown[0].kind, MessageKind::Error) << c.edition << " " << c.value;
    }
}
