// Our temporary files' names, and the paths an apply must be able to use.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "common/net_effect_table.h"
#include "core/paths.h"

using namespace zorvanta;

TEST(TempFiles, OnlyOurNamesBesideTheTargetTellTheirOwner) {
    EXPECT_EQ(TempPathFor("C:\\A\\FSX.cfg", 4242), "C:\\A\\FSX.cfg.ZorvantaConfig-4242.tmp");
    struct Case {
        const char* file;
        std::optional<unsigned long> owner;
    };
    const Case cases[] = {
        {"FSX.cfg.ZorvantaConfig-4242.tmp", 4242},
        {"fsx.CFG.zorvantaconfig-7.TMP", 7},  // the file system ignores letter case, so do we
        {"FSX.cfg.ZorvantaConfig-4294967295.tmp", 4294967295ul},
        {"FSX.cfg.ZorvantaConfig-4294967296.tmp", std::nullopt},
        {"FSX.cfg.ZorvantaConfig-12345678901.tmp", std::nullopt},
        {"FSX.cfg.ZorvantaConfig-.tmp", std::nullopt},
        {"FSX.cfg.ZorvantaConfig-12a.tmp", std::nullopt},
        {"FSX.cfg.ZorvantaConfig--1.tmp", std::nullopt},
        {"FSX.cfg.ZorvantaConfig-12.tmp.bak", std::nullopt},
        {"Other.cfg.ZorvantaConfig-12.tmp", std::nullopt},
        {"zvt1A2.tmp", std::nullopt},  // another program's, or our older builds'
        {"FSX.cfg", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(TempOwnerOf(c.file, "FSX.cfg"), c.owner) << c.file;
}

TEST(PathCheck, RefusesNamesTheAnsiCallsCannotHoldAndPathsTooLong) {
    std::size_t longest = 0;
    for (std::string_view base : testenv::TableBaseNames()) longest = std::max(longest, base.size());
    // An install folder whose longest scenery path has exactly `length` characters.
    const auto folderFor = [&](std::size_t length) {
        const std::size_t rest = std::string("Scenery\\").size() + longest + 4;
        return "C:\\" + std::string(length - rest - 4, 'a') + "\\";
    };
    // An FSX.cfg path whose temporary file's longest name has exactly `length` characters.
    const auto configFor = [&](std::size_t length) {
        const std::size_t rest = std::string("\\FSX.cfg.ZorvantaConfig-4294967295.tmp").size();
        return "C:\\" + std::string(length - rest - 3, 'b') + "\\FSX.cfg";
    };
    struct Case {
        const char* name;
        std::string folder;
        std::string config;
        bool fsx;
        PathForms forms;
        const char* problem;  // how its text starts; nothing: no problem
    };
    const std::string shortFolder = "C:\\Z\\", shortConfig = "C:\\U\\FSX.cfg";
    const Case cases[] = {
        {"short paths", shortFolder, shortConfig, true, {}, nullptr},
        {"scenery path at the limit", folderFor(259), shortConfig, true, {}, nullptr},
        {"scenery path over it", folderFor(260), shortConfig, true, {}, "The path of the add-on's scenery files"},
        {"temporary file at the limit", shortFolder, configFor(259), true, {}, nullptr},
        {"temporary file over it", shortFolder, configFor(260), true, {}, "The path of FSX.cfg is longer"},
        {"long FSX.cfg path unused by other editions", shortFolder, configFor(300), false, {}, nullptr},
        {"program folder not held", shortFolder, shortConfig, true, {false, true}, "The name of the add-on's folder"},
        {"APPDATA not held", shortFolder, shortConfig, true, {true, false}, "The path of this user's application"},
        {"APPDATA unused by other editions", shortFolder, "", false, {true, false}, nullptr},
    };
    for (const Case& c : cases) {
        InstallContext ctx;
        ctx.installFolder = c.folder;
        ctx.terrainRadiusWritten = c.fsx;
        ctx.simConfigPath = c.fsx ? c.config : "";
        const auto problem = PathProblem(ctx, c.forms);
        ASSERT_EQ(problem.has_value(), c.problem != nullptr) << c.name << ": " << problem.value_or("");
        if (!problem) continue;
        EXPECT_EQ(problem->rfind(c.problem, 0), 0u) << c.name << ": " << *problem;
        EXPECT_NE(problem->find("Apply is switched off"), std::string::npos) << c.name;
    }
}
