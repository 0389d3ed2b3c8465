// Seeded fault runs of a fixed size under Wine: random scenery folders (files in any letter
// case, missing, doubled, held open, shadowed by a folder) with random applies of the FSX
// edition, registry faults and another program's writes to FSX.cfg; FSX.cfg shapes against
// their exact expected bytes; random config.ini and registry contents at start-up. Nothing may
// be lost or overwritten, the report must name exactly the files that are not as chosen, and
// the stored values and the structured result must be as written down.
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "common/doubles.h"
#include "core/apply.h"
#include "core/errors.h"
#include "core/ini.h"
#include "core/plan.h"
#include "core/show_step.h"
#include "platform/file_system.h"
#include "platform/handles.h"
#include "platform/profile_reader.h"
#include "platform/registry.h"
#include "platform/system_state.h"
#include "support/installation.h"
#include "support/soak_rig.h"

using namespace zorvanta;
using testenv::CfgSetup;
using testenv::CfgShape;
using testenv::Choose;
using testenv::Installation;

// 12 rounds of 4 applies, each of the 16 combinations of choices 3 times; a file that is not as
// chosen is excused only by its own fault (held, shadowed, missing, doubled).
TEST(Reliability, RandomSceneryFoldersAndApplies) {
    testenv::WineSoakOptions options;
    options.seed = 6;
    options.applies = 48;
    options.everyCombination = true;
    const testenv::Tally tally = testenv::RunWineSoak(options);
    EXPECT_EQ(tally.applies, 48);
    EXPECT_GT(tally.faults, 12);
    for (const std::string& note : tally.notes) ADD_FAILURE() << note;
    EXPECT_TRUE(tally.Clean()) << testenv::TallyFields(tally);
}

// Another program writes FSX.cfg for real while the apply edits it: between our read and our
// replace, or as the replace is asked for. Its bytes stay and ours go on top; one that keeps
// writing is given up on, its last write kept and LOD85 left as it was.
TEST(Reliability, AnotherProgramsWriteToFsxCfgStaysAndOursGoesOnTop) {
    const std::string ours =
        "[Main]\r\nUser Objects=Airport, "
        "Ship\r\nSaved=1\r\n\r\n[TERRAIN]\r\nLOD_RADIUS=8.500000\r\nMESH_COMPLEXITY=100\r\n";
    struct Case {
        testenv::Race race;
        const char* name;
        bool fails;
        std::optional<std::string> bytes;  // nothing: the other program's last write
        std::optional<std::string> lod85;  // the stored value's data, NUL included
    };
    const Case cases[] = {
        {testenv::Race::AfterLoad, "after our read", false, ours, std::string("true", 5)},
        {testenv::Race::AtStore, "as our replace is asked for", false, ours, std::string("true", 5)},
        {testenv::Race::Endless, "after every read", true, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        Installation inst("FSX");
        testenv::TempFolder appData("race");
        CreateDirectoryA((appData.path() + "FSX").c_str(), nullptr);
        const InstallContext ctx = testenv::ContextFor(inst.folder(), "FSX", appData.path() + "FSX\\FSX.cfg");
        testenv::WriteBytes(ctx.simConfigPath, "[TERRAIN]\r\nLOD_RADIUS=4.500000\r\n");
        win32::Win32RegistryFactory registries;
        win32::Win32FileSystem files;
        testenv::RacingFileSystem racing(files);
        const auto other = testenv::StartRace(
            c.race, racing, [&](const std::string& bytes) { testenv::WriteBytes(ctx.simConfigPath, bytes); });
        testenv::RecordingMessages messages;
        win32::Win32SystemState system;
        ApplyServices services{registries, racing, messages, system};
        const ApplyResult result = RunApply(Choose(true, true, false, true), ctx, services);

        EXPECT_EQ(result.error.value_or(""),
                  c.fails ? "nach " + ctx.simConfigPath + " kann nicht geschrieben werden" : "")
            << c.name;
        EXPECT_EQ(result.causes, c.fails ? std::vector<Cause>{Cause::ConfigInUse} : std::vector<Cause>{}) << c.name;
        const std::string after = testenv::ReadBytes(ctx.simConfigPath);
        const std::string expected = c.bytes.value_or(other->last.content);
        EXPECT_GE(other->writes, 1) << c.name;
        EXPECT_TRUE(after == expected) << c.name << "\n" << testenv::Difference(after, expected);
        const auto lod85 = inst.key()->Get("LOD85");
        EXPECT_EQ(lod85 ? std::optional(lod85->second) : std::nullopt, c.lod85) << c.name;
        EXPECT_EQ(testenv::FileNames(appData.path() + "FSX\\"), std::vector<std::string>{"FSX.cfg"}) << c.name;
    }
}

namespace {

using testenv::ShapeAndValue;

class ConfigurationFileShape : public testing::TestWithParam<ShapeAndValue> {};

std::string RowName(const testing::TestParamInfo<ShapeAndValue>& info) { return testenv::TestNameOf(info.param); }

}  // namespace

// Exactly the expected bytes, or the write error naming the path and its cause with the file
// untouched and its attributes kept; never a stray file beside it.
TEST_P(ConfigurationFileShape, ExactBytesOrRefusedUnchanged) {
    const auto& [shape, value] = GetParam();
    Installation inst("FSX");
    testenv::TempFolder appData("cfg");
    CreateDirectoryA((appData.path() + "FSX").c_str(), nullptr);
    const InstallContext ctx = testenv::ContextFor(inst.folder(), "FSX", appData.path() + "FSX\\FSX.cfg");
    testenv::WriteBytes(ctx.simConfigPath, shape.content);
    DWORD attributes = 0;
    if (shape.setup == CfgSetup::ReadOnly) attributes = FILE_ATTRIBUTE_READONLY;
    if (shape.setup == CfgSetup::HiddenReadOnly) attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY;
    if (attributes) SetFileAttributesA(ctx.simConfigPath.c_str(), attributes);
    win32::OwnedFile held;
    if (shape.setup == CfgSetup::HeldOpen) held = testenv::HoldOpen(ctx.simConfigPath, 0);

    win32::Win32RegistryFactory registries;
    win32::Win32FileSystem files;
    testenv::RecordingMessages messages;
    win32::Win32SystemState system;
    ApplyServices services{registries, files, messages, system};
    const ApplyResult result = RunApply(Choose(true, true, true, value.lod85), ctx, services);
    held.reset();
    const std::string after = testenv::ReadBytes(ctx.simConfigPath);
    const DWORD now = GetFileAttributesA(ctx.simConfigPath.c_str());
    SetFileAttributesA(ctx.simConfigPath.c_str(), FILE_ATTRIBUTE_NORMAL);

    const bool refused = testenv::RefusesWrite(shape, value.text);
    ASSERT_TRUE(!refused || shape.cause) << "a refused row names its cause";
    const std::string expected = refused ? shape.content : testenv::ExpectedCfg(shape, value.text);
    EXPECT_EQ(result.error.value_or(""), refused ? texts::CannotWriteFile(ctx.simConfigPath) : "");
    EXPECT_EQ(result.causes, refused ? std::vector<Cause>{*shape.cause} : std::vector<Cause>{});
    EXPECT_TRUE(after == expected) << testenv::Difference(after, expected);
    EXPECT_EQ(now & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY), attributes);
    EXPECT_EQ(testenv::FileNames(appData.path() + "FSX\\"), std::vector<std::string>{"FSX.cfg"});
}

INSTANTIATE_TEST_SUITE_P(Rows, ConfigurationFileShape,
                         testing::Combine(testing::ValuesIn(testenv::CfgShapes()),
                                          testing::ValuesIn(testenv::kRadiusValues)),
                         RowName);

// Random config.ini and registry contents never crash start-up; each group ends with one
// checked button; only values of a non-text type are reported.
TEST(Reliability, StartUpWithAnyInstallerLeftovers) {
    std::mt19937 random(42);
    const std::string versions[] = {"",
                                    "FSX",
                                    "fsx",
                                    " FSX ",
                                    "FSX STEAM EDITION",
                                    "prepar3d v4.x",
                                    "PREPAR3D V2.x",
                                    std::string(3000, 'V'),
                                    "FSX\xE9\xFC",
                                    "\"FSX\"",
                                    "FSX STEAM Edition"};
    const DWORD types[] = {REG_SZ, REG_EXPAND_SZ, REG_DWORD, REG_BINARY, REG_MULTI_SZ, REG_QWORD, REG_NONE};
    const std::string texts[] = {"early", "late", "true", "false", "", "TRUE", std::string(70000, 'e'), "%APPDATA%"};
    win32::Win32RegistryFactory registries;
    win32::Win32ProfileReader profile;
    for (int round = 0; round < 40; ++round) {
        testenv::TempFolder folder("start");
        const std::string version = versions[random() % std::size(versions)];
        const auto shape = random() % 4;
        if (shape == 1) testenv::WriteBytes(folder.path() + "config.ini", "");
        if (shape == 2) testenv::WriteBytes(folder.path() + "config.ini", "[General]\r\nVersion=" + version + "\r\n");
        if (shape == 3) testenv::WriteBytes(folder.path() + "config.ini", "[general]\nversion = " + version + "\n");
        // The profile read trims blanks and surrounding quotes.
        const std::string edition =
            shape >= 2 ? std::string(ini::Unquoted(ini::Trim(std::string_view(version)))) : "false";
        std::unique_ptr<testenv::TestKey> key;
        int nonText = 0;
        if (random() % 5 && edition.size() < 200) {
            key = std::make_unique<testenv::TestKey>(HKEY_LOCAL_MACHINE, testenv::ProductKey(edition));
            for (const char* name : {"Season", "Static", "Lights", "LOD85"}) {
                const DWORD type = types[random() % std::size(types)];
                const std::string text = texts[random() % std::size(texts)];
                key->SetRaw(name, type, type == REG_DWORD ? std::string(4, '\1') : text + std::string(1, '\0'));
                nonText += type != REG_SZ && type != REG_EXPAND_SZ;
            }
        }
        testenv::RecordingMessages messages;
        testenv::RecordingWindow window;
        InstallContext ctx;
        ASSERT_NO_THROW(ctx = RunShowStep(folder.path() + "ZorvantaConfig.exe", profile, registries, messages, window));
        SCOPED_TRACE("round " + std::to_string(round) + " version " + version.substr(0, 20));
        // The file's 8-bit text is read in the code page; core holds it as UTF-8.
        const std::string expected = edition == "FSX\xE9\xFC" ? "FSX\xC3\xA9\xC3\xBC" : edition.substr(0, 2047);
        EXPECT_EQ(ctx.editionText, expected);
        EXPECT_EQ(ctx.productKeyName, "Zorvanta - " + ctx.editionText);
        for (std::size_t r = 0; r < kRadioCount; r += 2)
            EXPECT_NE(window.choices.checked[r], window.choices.checked[r + 1]) << "group " << r / 2;
        EXPECT_EQ(static_cast<int>(messages.shown.size()), nonText);
        for (const auto& m : messages.shown)
            EXPECT_EQ(m.text.rfind("Ung\xC3\xBCltiger Datentyp f\xC3\xBCr '", 0), 0u) << m.text;
        // Which edition hides the group is core's table (show_step_tests); here the window agrees with the context.
        EXPECT_EQ(window.lodGroupHidden, !ctx.terrainRadiusOffered);
    }
}
