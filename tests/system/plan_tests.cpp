// The activation plan on the real file system under Wine.
#include <gtest/gtest.h>

#include <random>

#include "common/doubles.h"
#include "core/apply.h"
#include "core/plan.h"
#include "platform/file_system.h"
#include "platform/registry.h"
#include "support/installation.h"

using namespace zorvanta;
using testenv::Choose;
using testenv::ContentOf;
using testenv::Installation;
using testenv::Start;

namespace {

// Counts the renames that succeed.
class CountingFileSystem final : public FileSystem {
public:
    FileResult Rename(const std::string& from, const std::string& to) override {
        const FileResult result = real.Rename(from, to);
        succeeded += static_cast<bool>(result);
        return result;
    }
    FolderListing ListFiles(const std::string& f) override { return real.ListFiles(f); }
    LoadedFile Load(const std::string& p) override { return real.Load(p); }
    FileResult Store(const std::string& p, const std::string& b, const std::optional<std::string>& e) override {
        return real.Store(p, b, e);
    }
    win32::Win32FileSystem real;
    int succeeded = 0;
};

void PerformAll(FileSystem& files, const std::string& folder, const OptionChoices& choices) {
    for (PhaseId id : {PhaseId::Season, PhaseId::Static, PhaseId::Lights}) PerformPhase(files, folder, id, choices);
}

}  // namespace

TEST(PlanOnDisk, FindsTheSourceInAnyLetterCaseAndLeavesTheTargetsCase) {
    Installation inst("FSX");
    win32::Win32FileSystem files;
    inst.PutScenery({{"AF2_NZWD", "AF2_NZWD.off"}, {"McMurdoIceRunwayLights", "McMurdoIceRunwayLights.off"}});

    PerformStep(files, inst.scenery(), {"AF2_NZWD.OFF", "AF2_NZWD.bgl"});
    PerformPhase(files, inst.scenery(), PhaseId::Lights, Choose(true, true, true));
    EXPECT_EQ(testenv::FileNames(inst.scenery()),
              (std::vector<std::string>{"AF2_NZWD.bgl", "McMurdoIceRunwayLights.BGL"}));

    PerformPhase(files, inst.scenery(), PhaseId::Lights, Choose(true, true, false));
    EXPECT_EQ(testenv::FileNames(inst.scenery()),
              (std::vector<std::string>{"AF2_NZWD.bgl", "McMurdoIceRunwayLights.off"}));
    EXPECT_EQ(testenv::ReadBytes(inst.scenery() + "McMurdoIceRunwayLights.off"), ContentOf("McMurdoIceRunwayLights"));
}

TEST(PlanOnDisk, ATargetInOtherLetterCaseBlocksTheStep) {
    Installation inst("FSX");
    win32::Win32FileSystem files;
    testenv::WriteBytes(inst.scenery() + "EnigmaLake.bgl", "active copy");
    testenv::WriteBytes(inst.scenery() + "enigmalake.OFF", "inactive copy");
    for (bool early : {true, false}) PerformPhase(files, inst.scenery(), PhaseId::Season, Choose(early, true, true));
    EXPECT_EQ(inst.SceneryState(), (std::map<std::string, std::string>{{"EnigmaLake.bgl", "active copy"},
                                                                       {"enigmalake.OFF", "inactive copy"}}));
}

TEST(PlanOnDisk, AMissingFileLeavesTheOthersSwitched) {
    Installation inst("FSX");
    win32::Win32FileSystem files;
    std::mt19937 random(7);
    inst.PutRandomScenery(random);
    const auto before = inst.SceneryState();
    std::string gone;
    for (const auto& [name, content] : before)
        if (name.rfind("MarioZuchelli.", 0) == 0) gone = name;
    DeleteFileA((inst.scenery() + gone).c_str());

    const OptionChoices choices = Choose(false, true, false);
    PerformAll(files, inst.scenery(), choices);
    EXPECT_EQ(testenv::NetEffectMismatches(inst.SceneryState(), choices), "MarioZuchelli: present 0 times\n");
}

TEST(PlanOnDisk, ApplyingTwiceLeavesTheSameNames) {
    Installation inst("FSX");
    CountingFileSystem files;
    std::mt19937 random(11);
    inst.PutRandomScenery(random);
    const OptionChoices choices = Choose(true, true, true);
    PerformAll(files, inst.scenery(), choices);
    const auto once = inst.SceneryState();
    files.succeeded = 0;
    PerformAll(files, inst.scenery(), choices);
    EXPECT_EQ(inst.SceneryState(), once);
    // Only the two files that the season phase switches off and the static phase on again.
    EXPECT_EQ(files.succeeded, 4);
}

// From random starting names, in random letter case, every choice reaches its net effect and
// every file keeps its own content.
TEST(PlanOnDisk, SeededRandomStatesReachTheNetEffect) {
    std::mt19937 random(20261215);
    win32::Win32FileSystem files;
    for (int round = 0; round < 3; ++round)
        for (int combo = 0; combo < 8; ++combo) {
            Installation inst("FSX");
            inst.PutRandomScenery(random);
            const OptionChoices choices = Choose(combo & 1, combo & 2, combo & 4);
            PerformAll(files, inst.scenery(), choices);
            const auto state = inst.SceneryState();
            EXPECT_EQ(state.size(), kSceneryFileCount);
            EXPECT_EQ(testenv::NetEffectMismatches(state, choices), "") << "round " << round << " combo " << combo;
        }
}

// A whole apply from each stated start, for every column of the net-effect table (those with
// neither lights button among them): the folder, as Windows lists it, holds each file under
// exactly the table's name. Wine finds a source in any letter case and keeps the target's, as
// Windows does; an edition without FSX.cfg keeps the apply to the key and the files.
TEST(PlanOnDisk, ExactNamesAfterOneApplyFromEachStatedStart) {
    Installation inst("PREPAR3D V4.x");
    win32::Win32RegistryFactory registries;
    win32::Win32FileSystem files;
    testenv::RecordingMessages messages;
    testenv::FakeSystem system;
    ApplyServices services{registries, files, messages, system};
    const InstallContext ctx = testenv::ContextFor(inst.folder(), "PREPAR3D V4.x", "");
    for (Start start : {Start::AllOff, Start::AllBGL, Start::Opposite})
        for (const OptionChoices& choices : testenv::TableColumns()) {
            SCOPED_TRACE(testing::PrintToString(start) + ", " + testing::PrintToString(choices));
            testenv::RemoveTree(inst.scenery());
            ASSERT_TRUE(CreateDirectoryA(inst.scenery().c_str(), nullptr));
            inst.PutScenery(testenv::StartNames(start, choices));
            const ApplyResult result = RunApply(choices, ctx, services);
            ASSERT_FALSE(result.error) << *result.error;
            EXPECT_EQ(testenv::NameMismatches(testenv::FileNames(inst.scenery()), start, choices), "");
            EXPECT_EQ(testenv::NetEffectMismatches(inst.SceneryState(), choices), "");
            EXPECT_TRUE(result.scenery.problems.empty());
        }
}
