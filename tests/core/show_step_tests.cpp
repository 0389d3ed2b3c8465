// The show step with doubles: the order of its steps, and a failing read reported as start-up goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/doubles.h"
#include "core/install_context.h"

using namespace zorvanta;
using testenv::FakeProfile;
using testenv::FakeRegistries;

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

TEST(ShowStep, KeepsTheProgramsFileNameForAdvice) {
    std::vector<std::string> log;
    FakeRegistries registries(log);
    FakeProfile profile(log, "FSX");
    testenv::RecordingMessages messages;
    testenv::RecordingWindow window;
    const InstallContext ctx =
        RunShowStep("C:\\Z\\ZorvantaConfig (2).exe", profile, registries, messages, window);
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
    EXPECT_EQ(messages.shown[0].text, "Ung\xC3\xBCltiger Datentyp f\xC3\xBCr 'Static'");
    EXPECT_EQ(messages.shown[1].text, "Ung\xC3\xBCltiger Datentyp f\xC3\xBCr 'APPDATA'");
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
