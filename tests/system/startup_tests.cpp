// The show step with the real Win32 adapters: config.ini on disk, keys in the real registry.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

#include "common/box_texts.h"
#include "common/stored_text_table.h"
#include "core/show_step.h"
#include "platform/handles.h"
#include "platform/profile_reader.h"
#include "platform/registry.h"
#include "support/wine_env.h"

namespace {

using testing::IsEmpty;
using zorvanta::InstallContext;
using zorvanta::MessageKind;
using zorvanta::OptionChoices;
using zorvanta::Radio;
using zorvanta::SimEdition;
using namespace testenv;

const std::string kAppData = "D:\\Profiles\\Pilot\\AppData\\Roaming";
const std::string kFsxCfg = "\\Microsoft\\FSX\\FSX.cfg";

struct Startup {
    InstallContext ctx;
    RecordingWindow window;
    RecordingMessages messages;
};

Startup RunStartup(const std::string& programPath) {
    Startup s;
    zorvanta::win32::Win32ProfileReader profile;
    zorvanta::win32::Win32RegistryFactory registries;
    s.ctx = zorvanta::RunShowStep(programPath, profile, registries, s.messages, s.window);
    return s;
}

OptionChoices Checked(std::initializer_list<Radio> radios) {
    OptionChoices choices;
    for (Radio r : radios) choices.Check(r);
    return choices;
}

const OptionChoices kDefaults = Checked({Radio::SeasonEarly, Radio::StaticActivated, Radio::LightsOff, Radio::Lod45});

std::string WriteConfig(const TempFolder& folder, const std::string& version) {
    WriteBytes(folder.path() + "config.ini", "[General]\r\nVersion=" + version + "\r\n");
    return folder.path() + "ZorvantaConfig.exe";
}

// The error report as shown: the quote lies below "." in the code page, so no full stop is added;
// then what clears it.
std::string InvalidTypeReport(const std::string& name, const std::string& advice) {
    return testenv::box::InvalidDataType(name) + "\n" + advice;
}

std::vector<std::string> Texts(const RecordingMessages& messages) {
    std::vector<std::string> texts;
    for (const ShownMessage& m : messages.shown) texts.push_back(KindName(m.kind) + ": " + m.text);
    return texts;
}

// APPDATA of another type than the override helper sets; the override restores it.
void SetAppDataRaw(DWORD type, const std::string& data) {
    zorvanta::win32::OwnedKey key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Volatile Environment", 0, KEY_ALL_ACCESS, key.put()), ERROR_SUCCESS);
    RegSetValueExA(key.get(), "APPDATA", 0, type, reinterpret_cast<const BYTE*>(data.data()),
                   static_cast<DWORD>(data.size()));
}

// ---------------------------------------------------------------- editions

// The edition table itself is core's (show_step_tests); here only what the real registry adds:
// key names ignore letter case, and a key name may end in a blank.
TEST(StartupEdition, TheProductKeyAsTheRegistryMatchesIt) {
    struct Case {
        std::string version;     // as written in config.ini
        std::string keyWritten;  // the product key's edition part as the installer wrote it
        SimEdition edition;
        bool offered;
    };
    const Case cases[] = {
        {"FSX", "FSX", SimEdition::Fsx, true},
        // The key of the known edition answers, yet the text is still no edition of the table.
        {"fsx", "FSX", SimEdition::Unrecognised, true},
        {"", "", SimEdition::Unrecognised, true},
    };
    AppDataOverride appData(kAppData);
    for (const Case& c : cases) {
        SCOPED_TRACE("Version=" + c.version);
        TempFolder folder("edition");
        const std::string program = WriteConfig(folder, c.version);
        TestKey key(HKEY_LOCAL_MACHINE, ProductKey(c.keyWritten));
        key.SetString("Season", "late");
        key.SetString("LOD85", "true");

        const Startup s = RunStartup(program);
        EXPECT_EQ(s.ctx.installFolder, folder.path());
        EXPECT_EQ(s.window.folderText, folder.path());
        EXPECT_EQ(s.ctx.editionText, c.version);
        EXPECT_EQ(s.ctx.simEdition, c.edition);
        EXPECT_EQ(s.ctx.productKeyName, "Zorvanta - " + c.version);
        EXPECT_EQ(s.ctx.terrainRadiusOffered, c.offered);
        EXPECT_EQ(s.window.lodGroupHidden, !c.offered);
        EXPECT_EQ(s.ctx.simConfigPath, c.edition == SimEdition::Fsx ? kAppData + kFsxCfg : "");
        // The choices came from the key the installer wrote.
        EXPECT_EQ(s.window.choices,
                  Checked({Radio::SeasonLate, Radio::StaticActivated, Radio::LightsOff, Radio::Lod85}));
        EXPECT_THAT(Texts(s.messages), IsEmpty());
    }
}

// ---------------------------------------------------------------- config.ini and the install folder

TEST(StartupConfig, MissingFileSectionOrKeyGivesFalse) {
    struct Case {
        const char* what;
        std::optional<std::string> content;
        std::string editionText;
    };
    const Case cases[] = {
        {"no file", std::nullopt, "false"},
        {"empty file", "", "false"},
        {"no section", "[Other]\r\nVersion=FSX\r\n", "false"},
        {"no section header", "Version=FSX\r\n", "false"},
        {"no key", "[General]\r\nEdition=FSX\r\n", "false"},
        {"key in a later section", "[General]\r\n[Next]\r\nVersion=FSX\r\n", "false"},
        {"names in other case", "[general]\r\nVERSION=PREPAR3D V2.x\r\n", "PREPAR3D V2.x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder("config");
        if (c.content) WriteBytes(folder.path() + "config.ini", *c.content);
        TestKey key(HKEY_LOCAL_MACHINE, ProductKey(c.editionText));
        key.SetString("Season", "late");

        const Startup s = RunStartup(folder.path() + "ZorvantaConfig.exe");
        EXPECT_EQ(s.ctx.editionText, c.editionText);
        EXPECT_EQ(s.ctx.productKeyName, "Zorvanta - " + c.editionText);
        EXPECT_TRUE(s.window.choices[Radio::SeasonLate]);
        EXPECT_THAT(Texts(s.messages), IsEmpty());
    }
}

// Removes a file on leaving the scope.
struct RemoveOnExit {
    std::string path;
    ~RemoveOnExit() { DeleteFileA(path.c_str()); }
};

TEST(StartupFolder, DriveRootKeepsItsSingleBackslash) {
    const std::string ini = "C:\\config.ini";
    ASSERT_FALSE(Exists(ini)) << "left over from elsewhere";
    RemoveOnExit cleanup{ini};
    WriteBytes(ini, "[General]\r\nVersion=PREPAR3D V3.x\r\n");

    const Startup s = RunStartup("C:\\ZorvantaConfig.exe");
    EXPECT_EQ(s.ctx.installFolder, "C:\\");
    EXPECT_EQ(s.window.folderText, "C:\\");
    EXPECT_EQ(s.ctx.editionText, "PREPAR3D V3.x");
    EXPECT_TRUE(s.window.lodGroupHidden);
}

TEST(StartupFolder, DeeperFolderReadsItsOwnConfig) {
    TempFolder folder("deep");
    const std::string deep = folder.path() + "Add-ons\\Zorvanta 2\\";
    ASSERT_TRUE(CreateDirectoryA((folder.path() + "Add-ons").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(deep.c_str(), nullptr));
    WriteBytes(folder.path() + "config.ini", "[General]\r\nVersion=FSX\r\n");
    WriteBytes(deep + "config.ini", "[General]\r\nVersion=PREPAR3D V2.x\r\n");

    const Startup s = RunStartup(deep + "ZorvantaConfig.exe");
    EXPECT_EQ(s.ctx.installFolder, deep);
    EXPECT_EQ(s.window.folderText, deep);
    EXPECT_EQ(s.ctx.editionText, "PREPAR3D V2.x");
}

// ---------------------------------------------------------------- stored choices

// The stored-text rule's table is core's (show_step_tests); here on the real registry, with
// each kind of string value and the key itself absent.
TEST(StartupChoices, StoredValuesSelectOnlyTheirExactWords) {
    TempFolder folder("choices");
    const std::string program = WriteConfig(folder, "FSX");
    for (const testenv::StoredTextRow& row : testenv::StoredTextTable()) {
        SCOPED_TRACE(row.name);
        const DWORD type = row.kind == testenv::StoredKind::ExpandableText ? REG_EXPAND_SZ : REG_SZ;
        std::optional<TestKey> key;
        if (row.keyPresent) key.emplace(HKEY_LOCAL_MACHINE, ProductKey("FSX"));
        ASSERT_EQ(KeyExists(HKEY_LOCAL_MACHINE, ProductKey("FSX")), row.keyPresent);
        for (std::size_t i = 0; i < row.texts.size(); ++i)
            if (row.texts[i]) key->SetString(testenv::kStoredValueNames[i], row.texts[i], type);

        const Startup s = RunStartup(program);
        EXPECT_EQ(s.window.choices, row.expected);
        EXPECT_THAT(Texts(s.messages), IsEmpty());
        EXPECT_EQ(KeyExists(HKEY_LOCAL_MACHINE, ProductKey("FSX")), row.keyPresent);
        if (!key) continue;
        for (std::size_t i = 0; i < row.texts.size(); ++i) {  // the load never rewrites what it read
            const char* name = testenv::kStoredValueNames[i];
            const auto stored = key->Get(name);
            EXPECT_EQ(stored.has_value(), row.texts[i] != nullptr) << name;
            if (stored && row.texts[i]) {
                EXPECT_EQ(*stored, std::make_pair(type, std::string(row.texts[i]) + '\0')) << name;
            }
        }
    }
}

TEST(StartupChoices, KeyAbsentGivesDefaultsSilentlyAndIsNotCreated) {
    for (const std::string edition : {"FSX", "PREPAR3D V4.x"}) {
        SCOPED_TRACE(edition);
        TempFolder folder("nokey");
        const std::string program = WriteConfig(folder, edition);
        ASSERT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, ProductKey(edition)));

        const Startup s = RunStartup(program);
        EXPECT_EQ(s.window.choices, kDefaults);
        EXPECT_THAT(Texts(s.messages), IsEmpty());
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, ProductKey(edition)));
    }
}

// A value of the wrong type is reported at once, counts as empty, and start-up goes on.
TEST(StartupChoices, WrongTypeIsReportedAndTheRestStillLoads) {
    // In load order: the value, the text stored, the button it checks, the default.
    struct Value {
        const char* name;
        const char* text;
        Radio loaded;
        Radio fallback;
    };
    const Value values[] = {{"Season", "late", Radio::SeasonLate, Radio::SeasonEarly},
                            {"Static", "false", Radio::StaticDeactivated, Radio::StaticActivated},
                            {"Lights", "true", Radio::LightsOn, Radio::LightsOff},
                            {"LOD85", "true", Radio::Lod85, Radio::Lod45}};
    AppDataOverride appData(kAppData);
    for (const std::string edition : {"FSX", "PREPAR3D V4.x"}) {
        for (const Value& wrong : values) {
            const std::string wrongName(wrong.name);
            SCOPED_TRACE(edition + ", " + wrongName + " as a number");
            TempFolder folder("wrongtype");
            const std::string program = WriteConfig(folder, edition);
            TestKey key(HKEY_LOCAL_MACHINE, ProductKey(edition));
            OptionChoices expected;
            for (const Value& v : values) {
                if (&v == &wrong) {
                    key.SetDword(v.name, 1);
                    expected.Check(v.fallback);
                } else {
                    key.SetString(v.name, v.text);
                    expected.Check(v.loaded);
                }
            }

            const Startup s = RunStartup(program);
            const bool fsx = edition == "FSX";
            // Only the FSX apply stores LOD85.
            const std::string advice = wrongName == "LOD85" && !fsx ? testenv::box::DeleteLod85("Zorvanta - " + edition)
                                                                    : testenv::box::kApplyOnce;
            EXPECT_THAT(Texts(s.messages), testing::ElementsAre("error: " + InvalidTypeReport(wrongName, advice)));
            EXPECT_EQ(s.window.choices, expected);
            EXPECT_EQ(s.window.lodGroupHidden, !fsx);
            EXPECT_EQ(s.ctx.simConfigPath, fsx ? kAppData + kFsxCfg : "");
        }
    }
}

TEST(StartupChoices, SeveralWrongTypesAreReportedInLoadOrder) {
    TempFolder folder("wrongtypes");
    const std::string program = WriteConfig(folder, "FSX STEAM Edition");
    TestKey key(HKEY_LOCAL_MACHINE, ProductKey("FSX STEAM Edition"));
    key.SetRaw("LOD85", REG_MULTI_SZ, std::string("true\0\0", 6));
    key.SetRaw("Season", REG_BINARY, "late");
    key.SetString("Static", "false");
    key.SetString("Lights", "true");

    const Startup s = RunStartup(program);
    EXPECT_THAT(Texts(s.messages),
                testing::ElementsAre(
                    "error: " + InvalidTypeReport("Season", testenv::box::kApplyOnce),
                    "error: " + InvalidTypeReport("LOD85", testenv::box::DeleteLod85("Zorvanta - FSX STEAM Edition"))));
    EXPECT_EQ(s.window.choices, Checked({Radio::SeasonEarly, Radio::StaticDeactivated, Radio::LightsOn, Radio::Lod45}));
    EXPECT_TRUE(s.window.lodGroupHidden);
}

// ---------------------------------------------------------------- APPDATA

TEST(StartupAppData, PresentAbsentOrOfAWrongType) {
    struct Case {
        const char* what;
        std::string edition;
        std::optional<std::pair<DWORD, std::string>> appData;  // nothing: value absent
        std::string simConfigPath;
        std::vector<std::string> messages;
    };
    const std::vector<std::string> none;
    const std::vector<std::string> wrongType{"error: " + InvalidTypeReport("APPDATA", testenv::box::kSignInAgain)};
    const std::string one(4, '\0');
    const Case cases[] = {
        {"present", "FSX", std::make_pair(REG_SZ, kAppData + '\0'), kAppData + kFsxCfg, none},
        {"expandable, taken as stored", "FSX",
         std::make_pair(REG_EXPAND_SZ, std::string("%USERPROFILE%\\AppData\\Roaming") + '\0'),
         "%USERPROFILE%\\AppData\\Roaming" + kFsxCfg, none},
        {"absent", "FSX", std::nullopt, "", none},
        {"a number", "FSX", std::make_pair(REG_DWORD, one), "", wrongType},
        {"present, other edition", "PREPAR3D V4.x", std::make_pair(REG_SZ, kAppData + '\0'), "", none},
        {"a number, other edition", "PREPAR3D V2.x", std::make_pair(REG_DWORD, one), "", wrongType},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", " + c.edition);
        TempFolder folder("appdata");
        const std::string program = WriteConfig(folder, c.edition);
        AppDataOverride appData(std::nullopt);
        if (c.appData) SetAppDataRaw(c.appData->first, c.appData->second);

        const Startup s = RunStartup(program);
        EXPECT_EQ(s.ctx.simConfigPath, c.simConfigPath);
        EXPECT_EQ(Texts(s.messages), c.messages);
        // Start-up went on to its end either way.
        EXPECT_EQ(s.window.choices, kDefaults);
        EXPECT_EQ(s.window.lodGroupHidden, c.edition != "FSX");
    }
}

}  // namespace
