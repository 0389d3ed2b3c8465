// An apply as a pilot without administrator rights meets it: a Scenery folder and an FSX folder
// the user may only read, and the add-on's key under HKEY_LOCAL_MACHINE that the user may only
// read. Runs as an unprivileged Unix user (zorvanta_unprivileged_test), where Unix permissions
// refuse; nothing may be lost and the report must say what to do.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/apply.h"
#include "core/show_step.h"
#include "platform/file_system.h"
#include "platform/profile_reader.h"
#include "platform/registry.h"
#include "platform/system_state.h"
#include "support/installation.h"
#include "support/unprivileged.h"
#include "support/wine_env.h"

using namespace zorvanta;
using testenv::Choose;

namespace {

const char kCfg[] = "[Main]\r\nA=1\r\n\r\n[TERRAIN]\r\nLOD_RADIUS=4.500000\r\n";

// Late season, static aircraft off, lights on, LOD 4.5 stored and on disk; the apply asks for
// the opposite of each.
const OptionChoices kBefore = Choose(false, false, true, false);
const OptionChoices kAfter = Choose(true, true, false, true);

class Refusals : public testenv::UnprivilegedTest {
protected:
    void SetUp() override {
        testenv::UnprivilegedTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        inst_ = std::make_unique<testenv::Installation>("FSX");
        inst_->PutHealthyScenery(kBefore);
        for (const char* name : {"Season", "Static", "Lights", "LOD85"}) inst_->key()->SetString(name, "old");
        CreateDirectoryA(fsxFolder().c_str(), nullptr);
        testenv::WriteBytes(cfg(), kCfg);
        ctx_ = testenv::ContextFor(inst_->folder(), "FSX", cfg());
        sceneryBefore_ = inst_->SceneryState();
    }

    std::string fsxFolder() const { return appData_.path() + "FSX\\"; }
    std::string cfg() const { return fsxFolder() + "FSX.cfg"; }
    std::string Value(const char* name) const {
        const auto v = inst_->key()->Get(name);
        return v ? v->second.substr(0, v->second.find('\0')) : "<absent>";
    }

    ApplyResult Apply() {
        ApplyServices services{registries_, files_, messages_, system_};
        const ApplyResult result = RunApply(kAfter, ctx_, services);
        report_ = ReportFor(result, ctx_).text;
        return result;
    }

    testenv::TempFolder appData_{"refusal-appdata"};
    std::unique_ptr<testenv::Installation> inst_;
    InstallContext ctx_;
    win32::Win32RegistryFactory registries_;
    win32::Win32FileSystem files_;
    testenv::RecordingMessages messages_;
    win32::Win32SystemState system_;
    std::map<std::string, std::string> sceneryBefore_;
    std::string report_;
};

const char kRunAsAdmin[] = "start ZorvantaConfig.exe with \"Run as administrator\" and apply again.";

TEST_F(Refusals, ReadOnlySceneryFolderKeepsEveryFileAndSaysToRunAsAdministrator) {
    testenv::ReadOnlyForUser readOnly(inst_->scenery(), testenv::ReadOnlyForUser::Scope::FolderAlone);
    const ApplyResult result = Apply();
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.causes, std::vector<Cause>{Cause::SceneryDenied});
    EXPECT_FALSE(result.scenery.problems.empty());
    EXPECT_EQ(inst_->SceneryState(), sceneryBefore_) << "no file renamed, lost or overwritten";
    EXPECT_NE(report_.find(std::string("Windows refused to rename scenery files: ") + kRunAsAdmin), std::string::npos)
        << report_;
    // The choices are recorded and FSX.cfg, elsewhere, is written.
    EXPECT_EQ(Value("Season"), "early");
    EXPECT_EQ(Value("LOD85"), "true");
    EXPECT_NE(testenv::ReadBytes(cfg()).find("LOD_RADIUS=8.500000"), std::string::npos);
}

TEST_F(Refusals, ReadOnlyFsxFolderLeavesFsxCfgAsItWasAndSaysToRunAsAdministrator) {
    testenv::ReadOnlyForUser readOnly(fsxFolder(), testenv::ReadOnlyForUser::Scope::FolderAlone);
    const ApplyResult result = Apply();
    EXPECT_EQ(result.error, "nach " + cfg() + " kann nicht geschrieben werden");
    EXPECT_EQ(result.causes, std::vector<Cause>{Cause::ConfigDenied});
    EXPECT_EQ(report_, "nach " + cfg() + " kann nicht geschrieben werden.\nWindows refused write access to FSX.cfg: " +
                           kRunAsAdmin + "\nAll scenery files are as chosen.");
    EXPECT_EQ(testenv::ReadBytes(cfg()), kCfg);
    EXPECT_EQ(testenv::FileNames(fsxFolder()), std::vector<std::string>{"FSX.cfg"}) << "no temporary file";
    EXPECT_EQ(Value("Lights"), "false");
    EXPECT_EQ(Value("LOD85"), "old");
    EXPECT_EQ(testenv::NetEffectMismatches(inst_->SceneryState(), kAfter), "");
}

// A Scenery folder the user may not list: the report says so with the system's reason, not that
// the folder is missing.
TEST_F(Refusals, UnlistableSceneryFolderIsSaidAsRefusedNotAsMissing) {
    testenv::ReadOnlyForUser unlistable(inst_->scenery(), testenv::ReadOnlyForUser::Scope::Unlistable);
    const ApplyResult result = Apply();
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.scenery.listing, ListStatus::Denied);
    EXPECT_EQ(report_, "Windows refused to list the Scenery folder " + inst_->scenery() +
                           " (Access denied, error 5): " + kRunAsAdmin);
}

// FSX.cfg a symbolic link to a file in a folder the user may only read (one file shared by
// several installations): the new content would have to go beside that file, so the apply is
// refused as for FSX.cfg's own folder, and the link stays a link to the unchanged file.
TEST_F(Refusals, FsxCfgLinkedIntoAReadOnlyFolderStaysALinkAndSaysToRunAsAdministrator) {
    testenv::TempFolder shared("refusal-shared");
    const std::string target = shared.path() + "FSX.cfg";
    testenv::WriteBytes(target, kCfg);
    DeleteFileA(cfg().c_str());
    ASSERT_TRUE(testenv::MakeUnixSymlink(cfg(), target));
    testenv::ReadOnlyForUser readOnly(shared.path(), testenv::ReadOnlyForUser::Scope::FolderAlone);

    const ApplyResult result = Apply();
    EXPECT_EQ(result.causes, std::vector<Cause>{Cause::ConfigDenied});
    EXPECT_EQ(report_, "nach " + cfg() + " kann nicht geschrieben werden.\nWindows refused write access to FSX.cfg: " +
                           kRunAsAdmin + "\nAll scenery files are as chosen.");
    EXPECT_EQ(testenv::ReadBytes(target), kCfg);
    EXPECT_EQ(testenv::FileNames(shared.path()), std::vector<std::string>{"FSX.cfg"}) << "no temporary file";
    EXPECT_EQ(testenv::FileNames(fsxFolder()), std::vector<std::string>{"FSX.cfg"}) << "no temporary file";
    EXPECT_EQ(Value("LOD85"), "old");
    testenv::WriteBytes(target, "[TERRAIN]\r\nLOD_RADIUS=1.000000\r\n");
    EXPECT_EQ(testenv::ReadBytes(cfg()), "[TERRAIN]\r\nLOD_RADIUS=1.000000\r\n") << "no longer a link";
}

// The installer's key is read-only to a standard user: start-up still shows the stored choices,
// and an apply stops before it renames anything.
TEST_F(Refusals, ReadOnlyProductKeyLoadsAtStartAndStopsAnApplyBeforeAnyRename) {
    inst_->key()->SetString("Season", "late");
    inst_->key()->SetString("Lights", "true");
    testenv::ReadOnlyKey readOnly(HKEY_LOCAL_MACHINE, testenv::ProductKey("FSX"));

    testenv::RecordingWindow window;
    win32::Win32ProfileReader profile;
    RunShowStep(inst_->folder() + "ZorvantaConfig.exe", profile, registries_, messages_, window);
    EXPECT_TRUE(window.choices[Radio::SeasonLate]);
    EXPECT_TRUE(window.choices[Radio::LightsOn]);
    EXPECT_TRUE(messages_.shown.empty());

    const ApplyResult result = Apply();
    EXPECT_EQ(result.causes, std::vector<Cause>{Cause::SettingsKeyDenied});
    EXPECT_EQ(report_, std::string("Konnte Daten f\xC3\xBCr 'Season' nicht setzen.\n"
                                   "Windows refused write access to the add-on's settings: ") +
                           kRunAsAdmin);
    EXPECT_EQ(inst_->SceneryState(), sceneryBefore_);
    EXPECT_EQ(testenv::ReadBytes(cfg()), kCfg);
    EXPECT_EQ(Value("Season"), "late");
}

}  // namespace
