// The installation context: the program's folder and file name (the edition table: show_step_tests).
#include <gtest/gtest.h>

#include <string>

#include "core/install_context.h"

using namespace zorvanta;

TEST(InstallContext, FolderOfTheProgramEndsInOneBackslash) {
    // The folder is everything up to and including the last backslash, so a program at the top of
    // a drive gives "C:\". A name without a backslash has no folder and gives an empty text.
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\Games\\Zorvanta\\ZorvantaConfig.exe", "C:\\Games\\Zorvanta\\"},
        {"C:\\ZorvantaConfig.exe", "C:\\"},
        {"D:\\a\\ZorvantaConfig.exe", "D:\\a\\"},
        {"\\\\server\\share\\Zorvanta\\ZorvantaConfig.exe", "\\\\server\\share\\Zorvanta\\"},
        {"ZorvantaConfig.exe", ""},
    };
    for (const auto& [program, folder] : cases) EXPECT_EQ(InstallFolderOf(program), folder) << program;
}

TEST(InstallContext, ProgramFileNameIsTheNameItWasStartedAs) {
    // The name starts after the last backslash, or after the drive's colon as in "D:config.exe".
    // Dots in a folder name and spaces in the name cut nothing off. Literals are split before "d"
    // because a hex escape takes every hex digit that follows: "\xB3d" would be read as one
    // number.
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\Games\\Zorvanta\\ZorvantaConfig.exe", "ZorvantaConfig.exe"},
        {"C:\\Games\\Zorvanta\\ZorvantaConfig (1).exe", "ZorvantaConfig (1).exe"},
        {"C:\\zvconfig.EXE", "zvconfig.EXE"},
        {"\\\\server\\share\\Zorvanta.v2\\Zorvanta Konfiguration.exe", "Zorvanta Konfiguration.exe"},
        {"D:\\\xC5\x81\xC3\xB3"
         "d\xC5\xBA\\Konfigurator \xC5\x81\xC3\xB3"
         "d\xC5\xBA.exe",
         "Konfigurator \xC5\x81\xC3\xB3"
         "d\xC5\xBA.exe"},
        {"D:config.exe", "config.exe"},
        {"config.exe", "config.exe"},
        {"C:\\Z\\", "ZorvantaConfig.exe"},  // no name at all: the shipped one
        {"", "ZorvantaConfig.exe"},
    };
    for (const auto& [program, name] : cases) EXPECT_EQ(ProgramFileNameOf(program), name) << program;
}
