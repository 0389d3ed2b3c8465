// One pass through what a pilot does, end to end. The 32-bit stage runs it on the shipped exe
// under emulation (ZORVANTA_GUI_PROGRAM), where each step is slow: one start, few steps, and
// every wait goes through the driver's scaled waits.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "driver.h"

namespace {

using gui::App;
using gui::Installation;
using zorvanta::Radio;

// The machine field of a PE file's header, or 0.
unsigned MachineOf(const std::string& path) {
    const auto bytes = testenv::TryReadBytes(path);
    if (!bytes || bytes->size() < 0x40) return 0;
    const auto u8 = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>((*bytes)[i])); };
    const std::size_t pe = u8(0x3C) | u8(0x3D) << 8 | u8(0x3E) << 16 | u8(0x3F) << 24;
    if (pe + 6 > bytes->size() || bytes->compare(pe, 4, std::string("PE\0\0", 4)) != 0) return 0;
    return u8(pe + 4) | u8(pe + 5) << 8;
}

TEST(Smoke, StartShowChooseApplyAndClose) {
    gui::MouseMove(0, 0);
    Installation install("FSX");
    // The driver and the program are built for the same machine: the 32-bit driver must not
    // end up checking a 64-bit program.
#ifdef _WIN64
    constexpr unsigned kMachine = IMAGE_FILE_MACHINE_AMD64;
#else
    constexpr unsigned kMachine = IMAGE_FILE_MACHINE_I386;
#endif
    ASSERT_EQ(MachineOf(install.Program()), kMachine) << install.Program();

    // Stored in the 32-bit registry view, where the installer writes.
    gui::ProductKey key("FSX", {{"Season", REG_SZ, "early"},
                                {"Static", REG_SZ, "false"},
                                {"Lights", REG_SZ, "true"},
                                {"LOD85", REG_SZ, "false"}});
    gui::FsxCfg cfg("[Main]\r\nUser Objects=Airport\r\n[TERRAIN]\r\nLOD_RADIUS=4.500000\r\nMESH_COMPLEXITY=100\r\n");

    App app(install.Program());
    ASSERT_TRUE(app.Main(30000)) << "the main window did not appear";
    EXPECT_EQ(
        gui::Describe(app.Choices()),
        gui::Describe(gui::ChoicesOf({Radio::SeasonEarly, Radio::StaticDeactivated, Radio::LightsOn, Radio::Lod45})))
        << "the stored choices are checked at start";
    EXPECT_EQ(app.Text(IDC_LABEL_MSG), "");
    gui::Screenshot("smoke-started");

    // A press shows the button's explanation and its preview panel, with the pictures drawn.
    app.PostPress(IDC_RADIO_STATIC_ACTIVATED, 1);
    EXPECT_TRUE(gui::WaitUntil([&] { return app.Visible(IDC_PANEL_STATIC); }))
        << "the static aircraft preview did not show";
    EXPECT_EQ(app.Text(IDC_LABEL_MSG), "This will activated all available static aircraft.");
    for (int panel : {IDC_PANEL_SEASON_EARLY, IDC_PANEL_SEASON_LATE, IDC_PANEL_LIGHTS, IDC_PANEL_LOD})
        EXPECT_FALSE(app.Visible(panel)) << "panel " << panel;
    if (const auto screen = gui::CaptureScreen()) {
        // A decoded JPEG has many colours; an empty or failed picture has one or two.
        RECT r{};
        GetWindowRect(app.Control(IDC_IMAGE3 + 8), &r);
        std::set<COLORREF> colours;
        for (int y = r.top; y < r.bottom; y += 3)
            for (int x = r.left; x < r.right; x += 3) colours.insert(screen->At(x, y));
        EXPECT_GT(colours.size(), 50u) << "the left preview picture looks empty";
    } else {
        ADD_FAILURE() << "no screenshot";
    }
    gui::Screenshot("smoke-preview");

    // Two changes: static aircraft (above) and the LOD radius.
    app.PostPress(IDC_RADIO_LOD_85, 1);
    const auto chosen = gui::ChoicesOf({Radio::SeasonEarly, Radio::StaticActivated, Radio::LightsOn, Radio::Lod85});
    ASSERT_TRUE(gui::WaitUntil([&] { return gui::Describe(app.Choices()) == gui::Describe(chosen); }))
        << gui::Describe(app.Choices());
    // The fixture's Scenery holds the names of the opposite choices, so that the table fixes
    // every name after the apply.
    ASSERT_EQ(install.SceneryNames(), gui::StartingNames(testenv::Start::Opposite, chosen));

    const HWND box = app.Apply();
    ASSERT_TRUE(box) << "no report after apply";
    const gui::BoxContents report = gui::ReadBox(box);
    EXPECT_EQ(report.caption, gui::kTitle);
    EXPECT_EQ(report.text, "Change settings successful!");
    EXPECT_EQ(report.buttons, std::vector<std::string>{"OK"});
    gui::Screenshot("smoke-report");

    EXPECT_EQ(gui::StoredText("FSX", "Season"), "early");
    EXPECT_EQ(gui::StoredText("FSX", "Static"), "true");
    EXPECT_EQ(gui::StoredText("FSX", "Lights"), "true");
    EXPECT_EQ(gui::StoredText("FSX", "LOD85"), "true");
    EXPECT_EQ(testenv::NameMismatches(install.SceneryNames(), testenv::Start::Opposite, chosen), "");
    EXPECT_EQ(cfg.Read().value_or("<unreadable>"),
              "[Main]\r\nUser Objects=Airport\r\n[TERRAIN]\r\nLOD_RADIUS=8.500000\r\nMESH_COMPLEXITY=100\r\n");

    PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(gui::WaitUntil([&] { return !app.HasMessageBox(); })) << "the report did not close";

    // The simulator's library has the add-on's area switched off: the next report says so, once.
    {
        const std::string folder = install.Folder().substr(0, install.Folder().size() - 1);
        testenv::SimulatorFile library("C:\\ProgramData\\Microsoft\\FSX\\scenery.cfg",
                                       "[Area.001]\r\nTitle=Default Terrain\r\nLocal=Scenery\\World\r\nActive=TRUE\r\n"
                                       "[Area.002]\r\nTitle=Zorvanta\r\nLocal=" +
                                           folder + "\r\nActive=FALSE\r\n");
        const HWND again = app.Apply();
        ASSERT_TRUE(again) << "no report after the second apply";
        EXPECT_EQ(gui::ReadBox(again).text,
                  "Change settings successful!\nYour choices are applied, but the simulator's Scenery Library lists "
                  "this add-on as \"Zorvanta\" switched off, so the simulator will not show it: in the simulator, "
                  "open Scenery Library in the World menu and switch it on.");
        PostMessageA(GetDlgItem(again, IDOK), BM_CLICK, 0, 0);
        EXPECT_TRUE(gui::WaitUntil([&] { return !app.HasMessageBox(); })) << "the second report did not close";
    }
    const POINT close = app.ScreenCenter(IDC_BITBTN2);
    ASSERT_TRUE(gui::MouseClick(close.x, close.y));
    gui::MouseMove(0, 0);
    EXPECT_EQ(app.WaitExit(10000), std::optional<DWORD>(0)) << "Close did not end the program";
}

}  // namespace
