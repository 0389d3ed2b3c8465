// The check of the Scenery folder after an apply, and its report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/doubles.h"
#include "common/longest_reports.h"
#include "core/apply.h"
#include "core/report.h"

using namespace zorvanta;
using testenv::Choose;

namespace {
const std::string kReinstall =
    "Missing files mean the add-on's installation is damaged: reinstall the add-on and apply again.";
const std::string kDeleteOffCopy = "Delete the .off copy of each file present as both .bgl and .off, then apply again.";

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
    for (std::string_view base : testenv::TableBaseNames())
        fs.files[std::string(base) + (*testenv::TableActiveAfter(base, choices) ? ".BGL" : ".off")] = "x";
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
              "1 file missing: AF2_NZWD\n"
              "1 file present as both .bgl and .off: EnigmaLake\n"
              "1 file still active: McMurdoIceRunwayLights\n"
              "1 file still inactive: D10_stat\n" +
                  kReinstall + "\n" + kDeleteOffCopy);

    fs.folder.clear();
    const Report none = ReportOf(CheckScenery(fs, "C:\\Z\\Scenery\\", choices));
    EXPECT_EQ(none.text, "Scenery folder not found: C:\\Z\\Scenery\\");
    EXPECT_EQ(none.kind, MessageKind::Warning);
}

// Grouped by state with a count, naming at most eight files in list order, shared out among
// the groups (eight for one, four each for two, two each for three or four), so that the box
// fits the screen.
TEST(SceneryReport, GroupsFilesByStateNamingAtMostEightInAll) {
    using Setup = std::function<void(testenv::MemoryFileSystem&)>;
    struct Case {
        const char* name;
        Setup setup;  // on a folder where every file is as chosen
        std::string text;
    };
    const OptionChoices choices = Choose(true, true, false);
    const auto expected = [&](std::string_view base) { return *testenv::TableActiveAfter(base, choices); };
    const auto remove = [](testenv::MemoryFileSystem& fs, std::vector<std::string> bases) {
        for (const std::string& base : bases)
            if (const auto stored = fs.Find(base + ".BGL"))
                fs.files.erase(*stored);
            else if (const auto off = fs.Find(base + ".off"))
                fs.files.erase(*off);
    };
    const std::string first8 =
        "AF2_NZWD, AF2_NZPG, AF2_AQ33, AF2_AQ34, McMurdo_IcebreakerLine, aMcMurdoPegasus_Aerial, "
        "McMurdoPegasusRunway, McMurdoPegasusRunway_Highways";
    const std::string head = "Some scenery files could not be switched:\n";
    const Case cases[] = {
        {"empty folder", [](auto& fs) { fs.files.clear(); },
         head + "None of the add-on's 47 scenery files is in C:\\Z\\Scenery\\: reinstall the add-on."},
        {"all but one missing",
         [](auto& fs) {
             fs.files.clear();
             fs.files["D10_stat.bgl"] = "x";
         },
         head + "46 files missing: " + first8 + " and 38 more\n" + kReinstall},
        {"eight missing, all named",
         [&](auto& fs) {
             remove(fs, {"AF2_NZWD", "AF2_NZPG", "AF2_AQ33", "AF2_AQ34", "McMurdo_IcebreakerLine",
                         "aMcMurdoPegasus_Aerial", "McMurdoPegasusRunway", "McMurdoPegasusRunway_Highways"});
         },
         head + "8 files missing: " + first8 + "\n" + kReinstall},
        {"nine missing, the ninth counted",
         [&](auto& fs) {
             remove(fs,
                    {"AF2_NZWD", "AF2_NZPG", "AF2_AQ33", "AF2_AQ34", "McMurdo_IcebreakerLine", "aMcMurdoPegasus_Aerial",
                     "McMurdoPegasusRunway", "McMurdoPegasusRunway_Highways", "McMurdoPegasusRunway_Sounds"});
         },
         head + "9 files missing: " + first8 + " and 1 more\n" + kReinstall},
        {"every file the other way round",
         [&](auto& fs) {
             fs.files.clear();
             for (std::string_view base : testenv::TableBaseNames())
                 fs.files[std::string(base) + (expected(base) ? ".off" : ".bgl")] = "x";
         },
         head + "25 files still active: AF2_NZWD, AF2_NZPG, AF2_AQ33, AF2_AQ34 and 21 more\n"
                "22 files still inactive: AF2_NZIR, AF2_NZTB, McMurdoIceRunway, aMcMurdoIceRunway_Aerial and 18 more"},
        {"three groups, two names each",
         [&](auto& fs) {
             remove(fs, {"AF2_NZWD", "AF2_NZPG", "AF2_AQ33"});
             fs.files["BrowningPass.bgl"] = "x";
             fs.files["EnigmaLake.bgl"] = "x";
             fs.files.erase("D10_stat.BGL");
             fs.files["D10_stat.OFF"] = "x";
         },
         head +
             "3 files missing: AF2_NZWD, AF2_NZPG and 1 more\n"
             "2 files present as both .bgl and .off: BrowningPass, EnigmaLake\n"
             "1 file still inactive: D10_stat\n" +
             kReinstall + "\n" + kDeleteOffCopy},
        {"every file twice",
         [](auto& fs) {
             for (std::string_view base : testenv::TableBaseNames()) {
                 fs.files[std::string(base) + ".bgl"] = "x";
                 fs.files[std::string(base) + ".off"] = "x";
             }
         },
         head + "47 files present as both .bgl and .off: " + first8 + " and 39 more\n" + kDeleteOffCopy},
        {"one of each",
         [](auto& fs) {
             fs.files.erase("AF2_NZWD.off");
             fs.files["enigmalake.BGL"] = "x";
             fs.files.erase("D10_stat.BGL");
             fs.files["D10_stat.OFF"] = "x";
         },
         head +
             "1 file missing: AF2_NZWD\n"
             "1 file present as both .bgl and .off: EnigmaLake\n"
             "1 file still inactive: D10_stat\n" +
             kReinstall + "\n" + kDeleteOffCopy},
    };
    for (const Case& c : cases) {
        testenv::MemoryFileSystem fs;
        fs.folder = "C:\\Z\\Scenery\\";
        for (std::string_view base : testenv::TableBaseNames())
            fs.files[std::string(base) + (expected(base) ? ".BGL" : ".off")] = "x";
        c.setup(fs);
        const Report report = ReportOf(CheckScenery(fs, fs.folder, choices));
        EXPECT_EQ(report.text, c.text) << c.name;
        EXPECT_EQ(report.kind, MessageKind::Warning) << c.name;
    }
}

// A listing that fails says why, in the system's words, and what to do about that reason; only a
// folder that is not there is "not found".
TEST(SceneryReport, AFailedListingSaysTheSystemsReason) {
    struct Case {
        ListStatus status;
        std::uint32_t error;
        const char* systemText;
        std::string text;
    };
    const Case cases[] = {
        {ListStatus::FolderMissing, 0, "", "Scenery folder not found: C:\\Z\\Scenery\\"},
        {ListStatus::Denied, 5, "Access is denied",
         "Windows refused to list the Scenery folder C:\\Z\\Scenery\\ (Access is denied, error 5): start "
         "ZorvantaConfig.exe with \"Run as administrator\" and apply again."},
        {ListStatus::Failed, 123, "The filename, directory name, or volume label syntax is incorrect",
         "Windows could not list the Scenery folder C:\\Z\\Scenery\\ (The filename, directory name, or volume label "
         "syntax is incorrect, error 123): check that Explorer opens this folder (a network drive must be connected) "
         "and apply again."},
        {ListStatus::Failed, 1234, "",
         "Windows could not list the Scenery folder C:\\Z\\Scenery\\ (error 1234): check that Explorer opens this "
         "folder (a network drive must be connected) and apply again."},
    };
    for (const Case& c : cases) {
        testenv::MemoryFileSystem fs;
        fs.folder = "C:\\Z\\Scenery\\";
        FolderListing failure;
        failure.status = c.status;
        failure.systemError = c.error;
        failure.systemText = c.systemText;
        fs.listFailure = failure;
        const Report report = ReportOf(CheckScenery(fs, fs.folder, Choose(true, true, false)));
        EXPECT_EQ(report.text, c.text) << c.error;
        EXPECT_EQ(report.kind, MessageKind::Warning) << c.error;
    }
}

// The longest report of each edition, whole: the GUI test measures each of them on screen.
TEST(SceneryReport, TheLongestReportOfEachEdition) {
    const std::string scenery =
        "Some scenery files could not be switched:\n"
        "9 files missing: McMurdo_IcebreakerLine, aMcMurdoPegasus_Aerial and 7 more\n"
        "10 files present as both .bgl and .off: BrowningPass, EnigmaLake and 8 more\n"
        "10 files still active: McMurdoPegasusRunway_Highways, McMurdoPegasusRunway_Sounds and 8 more\n"
        "12 files still inactive: aMcMurdoIceRunway_Aerial, McMurdoIceRunway_Highways and 10 more";
    const std::string causes =
        "Windows refused to rename scenery files: start ZorvantaConfig.exe with \"Run as administrator\" and apply "
        "again.\n"
        "Scenery files are held open by another program, most likely the simulator: close it and apply again.";
    const std::string advice = kReinstall + "\n" + kDeleteOffCopy;
    const std::string cfg = "C:\\Users\\Administrator\\AppData\\Roaming\\Microsoft\\FSX\\FSX.cfg";
    const auto missing = [](const std::string& looked, const std::string& folder) {
        return "The simulator's Scenery Library does not name this add-on's folder (looked in " + looked +
               "), so the simulator will not show its scenery: in the simulator, open Scenery Library in the World "
               "menu, add the folder " +
               folder + " and switch it on.";
    };
    const auto p3d = [&](const std::string& v) {
        return scenery + "\n" + causes + "\n" +
               missing("scenery.cfg, add-ons.cfg and 25 add-on.xml files",
                       "C:\\Program Files\\Lockheed Martin\\Prepar3D " + v + "\\Addon Scenery\\Zorvanta\\") +
               "\n" + advice;
    };
    const std::map<std::string, std::string> expected{
        {"FSX, the library",
         scenery + "\n" + causes +
             "\nThis program runs as the user \"Administrator\", not as the user signed in to Windows, so the FSX.cfg "
             "changed is that user's: " +
             cfg + "\n" +
             missing(
                 "scenery.cfg",
                 "C:\\Program Files (x86)\\Microsoft Games\\Microsoft Flight Simulator X\\Addon Scenery\\Zorvanta\\") +
             "\n" + advice},
        {"FSX, FSX.cfg not written",
         "nach " + cfg + " kann nicht geschrieben werden.\n" + causes +
             "\nFSX.cfg is damaged: it holds NUL bytes or broken UTF-16 text, as a crash while it was being saved can "
             "leave; nothing in it was changed. Restore a backup of FSX.cfg, or rename it so that the simulator "
             "writes a new one with default settings when it next starts, and apply again.\n" +
             scenery +
             "\nThis program runs as the user \"Administrator\", not as the user signed in to Windows, so the FSX.cfg "
             "meant is that user's: " +
             cfg + "\n" + advice},
        {"FSX, FSX.cfg's copies kept",
         "nach " + cfg + " kann nicht geschrieben werden.\n" + causes +
             "\nWindows could not write FSX.cfg, for a reason this tool does not know (a full disk is one): make "
             "room on its drive, check that Notepad can open and save FSX.cfg, then apply again.\n"
             "FSX.cfg's earlier contents are kept beside it as FSX.cfg.ZorvantaConfig-4294967295.bak and 1 more: "
             "close FSX, rename the one you want to FSX.cfg (first delete FSX.cfg, if there is one), then apply "
             "again.\n" +
             scenery +
             "\nThis program runs as the user \"Administrator\", not as the user signed in to Windows, so the FSX.cfg "
             "meant is that user's: " +
             cfg + "\n" + advice},
        {"FSX Steam Edition",
         scenery + "\n" + causes + "\n" +
             missing("scenery.cfg",
                     "C:\\Program Files (x86)\\Steam\\steamapps\\common\\FSX\\Addon Scenery\\Zorvanta\\") +
             "\n" + advice},
        {"Prepar3D v2",
         scenery + "\n" + causes + "\n" +
             missing("scenery.cfg",
                     "C:\\Program Files (x86)\\Lockheed Martin\\Prepar3D v2\\Addon Scenery\\Zorvanta\\") +
             "\n" + advice},
        {"Prepar3D v3, 25 packages", p3d("v3")},
        {"Prepar3D v4, 25 packages", p3d("v4")},
        {"an unknown edition",
         scenery + "\n" + causes +
             "\nThe terrain detail radius was not changed: config.ini names no edition this tool knows "
             "(Version=\"PREPAR3D V5.x\"). Check config.ini in the add-on's folder.\n" +
             advice},
    };
    std::set<std::string> seen;
    for (const testenv::LongestReport& r : testenv::LongestReports()) {
        seen.insert(r.name);
        ASSERT_TRUE(expected.count(r.name)) << r.name;
        const Report report = ReportFor(r.result, r.ctx);
        EXPECT_EQ(report.text, expected.at(r.name)) << r.name;
        EXPECT_EQ(report.kind, r.result.error ? MessageKind::Error : MessageKind::Warning) << r.name;
    }
    EXPECT_EQ(seen.size(), expected.size());
}
