// Our temporary files' names.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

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
        // Signs and blanks, which a number parser would take: none of our names has them.
        {"FSX.cfg.ZorvantaConfig-+42.tmp", std::nullopt},
        {"FSX.cfg.ZorvantaConfig- 42.tmp", std::nullopt},
        {"FSX.cfg.ZorvantaConfig--0.tmp", std::nullopt},
        // A process id has at most ten digits, leading zeros counted; more would overflow the parse.
        {"FSX.cfg.ZorvantaConfig-0000000042.tmp", 42},
        {"FSX.cfg.ZorvantaConfig-00000000042.tmp", std::nullopt},
        {"FSX.cfg.ZorvantaConfig-123456789012345678901234567890.tmp", std::nullopt},
        {"FSX.cfg.ZorvantaConfig-12.bak", std::nullopt},
        {"FSX.cfg.ZorvantaConfig-12.tmp.bak", std::nullopt},
        {"Other.cfg.ZorvantaConfig-12.tmp", std::nullopt},
        {"zvt1A2.tmp", std::nullopt},  // another program's, or our older builds'
        {"FSX.cfg", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(TempOwnerOf(c.file, "FSX.cfg"), c.owner) << c.file;
}

// The copy a replace keeps of the old content: named as the temporary file is, but for its end.
TEST(TempFiles, BackupNamesTellTheirOwnerByTheSameRule) {
    EXPECT_EQ(BackupPathFor("C:\\A\\FSX.cfg", 4242), "C:\\A\\FSX.cfg.ZorvantaConfig-4242.bak");
    const std::pair<const char*, std::optional<unsigned long>> cases[] = {
        {"FSX.cfg.ZorvantaConfig-4242.bak", 4242},
        {"fsx.CFG.zorvantaconfig-7.BAK", 7},
        {"FSX.cfg.ZorvantaConfig-4242.tmp", std::nullopt},
        {"FSX.cfg.ZorvantaConfig-+42.bak", std::nullopt},
        {"FSX.cfg.bak", std::nullopt},
    };
    for (const auto& [file, owner] : cases) EXPECT_EQ(TempOwnerOf(file, "FSX.cfg", kBackupExtension), owner) << file;
}
