// The plan's data against its net effect, with an in-memory Scenery folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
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
    for (std::string_view base : testenv::TableBaseNames()) listed.insert(std::string(base));
    EXPECT_EQ(listed.size(), 47u);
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
    // Each branch belongs to its own button.
    EXPECT_EQ(PlanPhase(PhaseId::Season).branches[0].radio, Radio::SeasonEarly);
    EXPECT_EQ(PlanPhase(PhaseId::Season).branches[1].radio, Radio::SeasonLate);
    EXPECT_EQ(PlanPhase(PhaseId::Static).branches[0].radio, Radio::StaticActivated);
    EXPECT_EQ(PlanPhase(PhaseId::Static).branches[1].radio, Radio::StaticDeactivated);
    EXPECT_EQ(PlanPhase(PhaseId::Lights).branches[0].radio, Radio::LightsOn);
    EXPECT_EQ(PlanPhase(PhaseId::Lights).branches[1].radio, Radio::LightsOff);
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

// From any state in which each file is present under one of its names, in any letter case,
// one pass of the three phases leaves each file active or inactive as the hand-written table
// says, or as it was where the table says so; the exact names depend on the start.
TEST(PlanData, NetEffectFromRandomStartsForEveryColumn) {
    // Renames attempted, by column of the table (ESO ESo ES- EsO Eso Es- LSO LSo LS- LsO Lso Ls-).
    constexpr int kRenames[12] = {50, 51, 48, 50, 51, 48, 51, 50, 47, 51, 50, 47};
    std::mt19937 random(20261215);
    const char* exts[] = {".bgl", ".BGL", ".off", ".OFF", ".Bgl", ".oFf"};
    for (std::size_t column = 0; column < 12; ++column) {
        const OptionChoices choices = testenv::TableColumns()[column];
        for (int round = 0; round < 40; ++round) {
            SCOPED_TRACE(testing::PrintToString(choices) + " round " + std::to_string(round));
            testenv::MemoryFileSystem fs;
            fs.folder = "C:\\Z\\Scenery\\";
            std::map<std::string, bool> activeBefore;
            for (std::string_view base : testenv::TableBaseNames()) {
                std::string name(base);
                if (round % 2)  // the base name in random letter case too
                    for (char& c : name)
                        c = random() % 2 ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                                         : AsciiLower(c);
                name += exts[random() % 6];
                fs.files[name] = std::string(base);
                activeBefore[std::string(base)] = IsActiveName(name);
            }
            for (PhaseId id : {PhaseId::Season, PhaseId::Static, PhaseId::Lights})
                PerformPhase(fs, fs.folder, id, choices);
            ASSERT_EQ(fs.files.size(), 47u);
            for (std::string_view base : testenv::TableBaseNames()) {
                std::string found;
                for (const auto& [name, content] : fs.files)
                    if (EqualsNoCase(BaseOf(name), base)) found = name;
                ASSERT_FALSE(found.empty()) << base;
                EXPECT_EQ(fs.files[found], base);
                const bool expected =
                    testenv::TableActiveAfter(base, choices).value_or(activeBefore[std::string(base)]);
                EXPECT_EQ(IsActiveName(found), expected) << found;
            }
            EXPECT_EQ(fs.renameCalls, kRenames[column]);
        }
    }
}

// Core's own file table, which the report after an apply goes by, says what the hand-written
// one says, file by file and in the same order.
TEST(PlanData, CoreFileTableMatchesTheWrittenOne) {
    ASSERT_EQ(SceneryFiles().size(), testenv::TableBaseNames().size());
    for (std::size_t i = 0; i < kSceneryFileCount; ++i) {
        const SceneryFile& f = SceneryFiles()[i];
        EXPECT_EQ(f.baseName, testenv::TableBaseNames()[i]);
        for (const OptionChoices& choices : testenv::TableColumns())
            EXPECT_EQ(ExpectedActive(f.activeWhen, choices), testenv::TableActiveAfter(f.baseName, choices))
                << f.baseName << " " << testing::PrintToString(choices);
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
