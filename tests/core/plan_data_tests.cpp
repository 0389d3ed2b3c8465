// The plan's data against its net effect, with an in-memory Scenery folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/doubles.h"
#include "core/plan.h"
#include "core/text_util.h"

using namespace zorvanta;
using testenv::Choose;

namespace {

std::string BaseOf(std::string_view name) { return std::string(name.substr(0, name.rfind('.'))); }
bool IsActiveName(std::string_view name) { return EqualsNoCase(name.substr(name.rfind('.')), ".bgl"); }

}  // namespace

TEST(PlanData, EveryStepSwitchesOneListedFileBetweenItsTwoNames) {
    std::set<std::string> listed;
    for (const SceneryFile& f : SceneryFiles()) listed.insert(std::string(f.baseName));
    EXPECT_EQ(listed.size(), kSceneryFileCount);
    std::size_t sizes[3][2];
    for (PhaseId id : {PhaseId::Season, PhaseId::Static, PhaseId::Lights})
        for (std::size_t b = 0; b < 2; ++b) {
            const Branch& branch = PlanPhase(id).branches[b];
            sizes[static_cast<int>(id)][b] = branch.steps.size();
            for (const PlanStep& step : branch.steps) {
                const RenameStep& r = step.rename;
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
    EXPECT_EQ(PlanPhase(PhaseId::Static).branches[1].radio, kStoredChoices[kStaticChoice].second);
    EXPECT_EQ(PlanPhase(PhaseId::Lights).branches[0].radio, kStoredChoices[kLightsChoice].first);
}

TEST(PlanData, FileListFollowsTheOrderInWhichThePlanFirstNamesThem) {
    std::vector<std::string> order;
    for (PhaseId id : {PhaseId::Season, PhaseId::Static, PhaseId::Lights})
        for (const PlanStep& step : PlanPhase(id).branches[0].steps) {
            const std::string base = BaseOf(step.rename.source);
            if (std::find(order.begin(), order.end(), base) == order.end()) order.push_back(base);
        }
    ASSERT_EQ(order.size(), kSceneryFileCount);
    for (std::size_t i = 0; i < kSceneryFileCount; ++i) EXPECT_EQ(order[i], SceneryFiles()[i].baseName);
}

// The plan's steps and the net-effect table must say the same thing: from any state in which
// each file is present under one of its names, one apply leaves the table's state.
TEST(PlanData, NetEffectFromAnyStartForEveryChoice) {
    std::mt19937 random(20261215);
    const char* exts[] = {".bgl", ".BGL", ".off", ".OFF", ".Bgl", ".oFf"};
    for (int combo = 0; combo < 8; ++combo) {
        const OptionChoices choices = Choose(combo & 1, combo & 2, combo & 4);
        for (int round = 0; round < 40; ++round) {
            testenv::MemoryFileSystem fs;
            fs.folder = "C:\\Z\\Scenery\\";
            for (const SceneryFile& f : SceneryFiles())
                fs.files[std::string(f.baseName) + exts[random() % 6]] = std::string(f.baseName);
            for (PhaseId id : {PhaseId::Season, PhaseId::Static, PhaseId::Lights})
                PerformPhase(fs, fs.folder, id, choices);
            ASSERT_EQ(fs.files.size(), kSceneryFileCount);
            for (const SceneryFile& f : SceneryFiles()) {
                std::string found;
                for (const auto& [name, content] : fs.files)
                    if (EqualsNoCase(BaseOf(name), f.baseName)) found = name;
                ASSERT_FALSE(found.empty()) << f.baseName;
                EXPECT_EQ(fs.files[found], f.baseName);
                EXPECT_EQ(IsActiveName(found), *ExpectedActive(f.activeWhen, choices))
                    << found << " combo " << combo << " round " << round;
            }
            EXPECT_EQ(fs.renameCalls, ((combo & 1) == ((combo >> 2) & 1)) ? 50 : 51) << "combo " << combo;
        }
    }
}

TEST(PlanData, AGroupWithNeitherButtonRunsNoBranch) {
    OptionChoices choices = Choose(true, true, true);
    choices.checked[static_cast<std::size_t>(Radio::LightsOn)] = false;
    testenv::MemoryFileSystem fs;
    fs.folder = "C:\\Z\\Scenery\\";
    PerformPhase(fs, fs.folder, PhaseId::Lights, choices);
    EXPECT_EQ(fs.renameCalls, 0);
    EXPECT_FALSE(ExpectedActive(NetRule::LightsOnEarly, choices).has_value());
    EXPECT_FALSE(ExpectedActive(NetRule::LightsOnLate, choices).value());  // the early season switches them off
    EXPECT_TRUE(ExpectedActive(NetRule::EarlySeason, choices).value());
}
