// The check of the Scenery folder after an apply, and its report.
#include <gtest/gtest.h>

#include "common/doubles.h"
#include "core/apply.h"
#include "core/plan.h"

using namespace zorvanta;
using testenv::Choose;

namespace {
Report ReportOf(const SceneryCheck& check) {
    ApplyResult result;
    result.sceneryChecked = true;
    result.scenery = check;
    InstallContext ctx;
    ctx.installFolder = "C:\\Z\\";
    return ReportFor(result, ctx);
}
}  // namespace

TEST(SceneryReport, NamesEachUnhealthyFileInListOrder) {
    testenv::MemoryFileSystem fs;
    fs.folder = "C:\\Z\\Scenery\\";
    const OptionChoices choices = Choose(true, true, false);
    for (const SceneryFile& f : SceneryFiles())
        fs.files[std::string(f.baseName) + (*ExpectedActive(f.activeWhen, choices) ? ".BGL" : ".off")] = "x";
    EXPECT_EQ(ReportOf(CheckScenery(fs, fs.folder, choices)).text, "Change settings successful!");

    fs.files.erase("AF2_NZWD.off");    // missing
    fs.files["enigmalake.BGL"] = "x";  // doubled
    fs.files.erase("D10_stat.BGL");    // now inactive although static aircraft are on
    fs.files["D10_stat.OFF"] = "x";
    fs.files.erase("McMurdoIceRunwayLights.off");  // active although the lights are off
    fs.files["McMurdoIceRunwayLights.BGL"] = "x";
    const Report report = ReportOf(CheckScenery(fs, fs.folder, choices));
    EXPECT_EQ(report.kind, MessageKind::Warning);
    EXPECT_EQ(report.text,
              "Some scenery files could not be switched:\n"
              "AF2_NZWD: missing\n"
              "EnigmaLake: present as both .bgl and .off\n"
              "McMurdoIceRunwayLights: still active\n"
              "D10_stat: still inactive");

    fs.folder.clear();
    const Report none = ReportOf(CheckScenery(fs, "C:\\Z\\Scenery\\", choices));
    EXPECT_EQ(none.text, "Scenery folder not found: C:\\Z\\Scenery\\");
    EXPECT_EQ(none.kind, MessageKind::Warning);
}
