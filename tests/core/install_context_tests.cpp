// The installation context: the program's folder and the edition texts.
#include <gtest/gtest.h>

#include <string>

#include "core/install_context.h"

using namespace zorvanta;

TEST(InstallContext, FolderOfTheProgramEndsInOneBackslash) {
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\Games\\Zorvanta\\ZorvantaConfig.exe", "C:\\Games\\Zorvanta\\"},
        {"C:\\ZorvantaConfig.exe", "C:\\"},
        {"D:\\a\\ZorvantaConfig.exe", "D:\\a\\"},
        {"\\\\server\\share\\Zorvanta\\ZorvantaConfig.exe", "\\\\server\\share\\Zorvanta\\"},
        {"ZorvantaConfig.exe", ""},
    };
    for (const auto& [program, folder] : cases) EXPECT_EQ(InstallFolderOf(program), folder) << program;
}

TEST(InstallContext, EditionsAreRecognisedByTheirExactText) {
    struct Case {
        std::string text;
        SimEdition edition;
        bool offered, written;
    };
    const Case cases[] = {
        {"FSX", SimEdition::Fsx, true, true},
        {"FSX STEAM Edition", SimEdition::FsxSteam, false, false},
        {"PREPAR3D V2.x", SimEdition::Prepar3dV2, false, false},
        {"PREPAR3D V3.x", SimEdition::Prepar3dV3, false, false},
        {"PREPAR3D V4.x", SimEdition::Prepar3dV4, false, false},
        {"fsx", SimEdition::Unrecognised, true, false},
        {"FSX ", SimEdition::Unrecognised, true, false},
        {"FSX Steam Edition", SimEdition::Unrecognised, true, false},
        {"PREPAR3D V4", SimEdition::Unrecognised, true, false},
        {"false", SimEdition::Unrecognised, true, false},
        {"", SimEdition::Unrecognised, true, false},
    };
    for (const Case& c : cases) {
        const EditionInfo e = EditionFromText(c.text);
        EXPECT_EQ(e.edition, c.edition) << c.text;
        EXPECT_EQ(e.terrainRadiusOffered, c.offered) << c.text;
        EXPECT_EQ(e.terrainRadiusWritten, c.written) << c.text;
    }
}

TEST(InstallContext, ProgramFileNameIsTheNameItWasStartedAs) {
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\Games\\Zorvanta\\ZorvantaConfig.exe", "ZorvantaConfig.exe"},
        {"C:\\Games\\Zorvanta\\ZorvantaConfig (1).exe", "ZorvantaConfig (1).exe"},
        {"C:\\zvconfig.EXE", "zvconfig.EXE"},
        {"\\\\server\\share\\Zorvanta.v2\\Zorvanta Konfiguration.exe", "Zorvanta Konfiguration.exe"},
        {"D:\\\xC5\x81\xC3\xB3" "d\xC5\xBA\\Konfigurator \xC5\x81\xC3\xB3" "d\xC5\xBA.exe", "Konfigurator \xC5\x81\xC3\xB3" "d\xC5\xBA.exe"},
        {"D:config.exe", "config.exe"},
        {"config.exe", "config.exe"},
        {"C:\\Z\\", "ZorvantaConfig.exe"},  // no name at all: the shipped one
        {"", "ZorvantaConfig.exe"},
    };
    for (const auto& [program, name] : cases) EXPECT_EQ(ProgramFileNameOf(program), name) << program;
}
