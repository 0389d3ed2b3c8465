// A complete apply through core, on the in-memory folder, against the hand-written table of
// its net effect: the exact names it leaves from the three stated starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/doubles.h"
#include "core/apply.h"

using namespace zorvanta;
using testenv::Start;

namespace {

struct ApplyOnce {
    std::vector<std::string> log;
    testenv::FakeRegistries registries{log};
    testenv::MemoryFileSystem fs;
    testenv::RecordingMessages messages;
    testenv::FakeSystem system;
    ApplyServices services{registries, fs, messages, system};
    InstallContext ctx = testenv::ContextFor("C:\\Z\\", "FSX", "C:\\AppData\\FSX.cfg");
    ApplyResult result;

    ApplyOnce(Start start, const OptionChoices& choices) {
        fs.folder = SceneryFolderOf(ctx.installFolder);
        for (const auto& [base, name] : testenv::StartNames(start, choices)) fs.files[name] = testenv::ContentOf(base);
        result = RunApply(choices, ctx, services);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& [name, content] : fs.files) names.push_back(name);
        return names;
    }
};

}  // namespace

// Every column, the four with neither lights button among them, from each start: each file
// under exactly the table's name, with its own content, and a report that finds nothing.
TEST(NetEffect, ExactNamesAfterOneApplyFromEachStatedStart) {
    for (Start start : {Start::AllOff, Start::AllBGL, Start::Opposite})
        for (const OptionChoices& choices : testenv::TableColumns()) {
            SCOPED_TRACE(testing::PrintToString(start) + ", " + testing::PrintToString(choices));
            const ApplyOnce apply(start, choices);
            ASSERT_FALSE(apply.result.error) << *apply.result.error;
            EXPECT_EQ(testenv::NameMismatches(apply.Names(), start, choices), "");
            EXPECT_EQ(testenv::NetEffectMismatches(apply.fs.files, choices), "");
            EXPECT_TRUE(apply.result.scenery.problems.empty());
        }
}
