// The apply report in the real message box: scenery files grouped by state keep it well
// inside a 768-pixel-high screen, whatever the Scenery folder holds.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "driver.h"

namespace {

using gui::App;
using gui::Installation;
using gui::ProductKey;

std::string OtherName(const std::string& name) {
    const std::string ext = name.substr(name.rfind('.'));
    return name.substr(0, name.rfind('.')) + (ext == ".bgl" || ext == ".BGL" ? ".off" : ".bgl");
}

// Wine's message box wraps its text at a fixed width of about 330 pixels whatever the screen
// (Windows widens it with the screen, so its boxes are lower): this bound holds on a 768-pixel
// screen with room for the taskbar. All 47 names in one group need about 520 pixels here.
constexpr int kHighest = 560;

TEST(Report, GroupedSceneryReportStaysWellInsideA768PixelScreen) {
    using Setup = std::function<void(const std::string& folder, const std::vector<std::string>& names)>;
    struct Case {
        const char* name;
        Setup setup;
        const char* second;  // how the line after the first starts
    };
    const Case cases[] = {
        {"empty Scenery folder",
         [](const std::string& folder, const std::vector<std::string>& names) {
             for (const std::string& n : names) DeleteFileA((folder + n).c_str());
         },
         "None of the add-on's 47 scenery files is in "},
        {"one file left",
         [](const std::string& folder, const std::vector<std::string>& names) {
             for (std::size_t i = 1; i < names.size(); ++i) DeleteFileA((folder + names[i]).c_str());
         },
         "46 files missing: "},
        {"every file twice",
         [](const std::string& folder, const std::vector<std::string>& names) {
             for (const std::string& n : names) testenv::WriteBytes(folder + OtherName(n), "copy");
         },
         "47 files present as both .bgl and .off: "},
        // A folder under the other name stops every rename: files stay active or inactive.
        {"no rename possible",
         [](const std::string& folder, const std::vector<std::string>& names) {
             for (const std::string& n : names) CreateDirectoryA((folder + OtherName(n)).c_str(), nullptr);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gui::MouseMove(0, 0);
        Installation install("FSX");
        // Stored choices opposite to the folder's state, so that many files must change.
        ProductKey key("FSX", {{"Season", REG_SZ, "early"},
                               {"Static", REG_SZ, "true"},
                               {"Lights", REG_SZ, "true"},
                               {"LOD85", REG_SZ, "false"}});
        gui::FsxCfg cfg("[TERRAIN]\r\nLOD_RADIUS=4.500000\r\n");
        c.setup(install.SceneryFolder(), install.SceneryNames());
        App app(install.Program());
        ASSERT_TRUE(app.Main());
        app.PostClick(IDC_BUTTON1);  // posted: the handler ends in a modal box
        const HWND box = app.MessageBoxWindow();
        ASSERT_TRUE(box) << "no report after apply";
        const gui::BoxContents contents = gui::ReadBox(box);
        const std::string first = "Some scenery files could not be switched:\n";
        EXPECT_EQ(contents.text.substr(0, first.size()), first) << contents.text;
        if (c.second) {
            EXPECT_EQ(contents.text.substr(first.size()).rfind(c.second, 0), 0u) << contents.text;
        }
        RECT r{};
        GetWindowRect(box, &r);
        std::cout << "[ box      ] " << c.name << ": " << r.right - r.left << " x " << r.bottom - r.top
                  << " px on a " << GetSystemMetrics(SM_CXSCREEN) << " x " << GetSystemMetrics(SM_CYSCREEN)
                  << " screen\n";
        EXPECT_LE(r.bottom - r.top, kHighest) << contents.text;
        EXPECT_LE(r.right - r.left, 1024) << contents.text;
        PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
        EXPECT_TRUE(gui::WaitUntil([&] { return !app.HasMessageBox(); }, 3000));
    }
}

}  // namespace
