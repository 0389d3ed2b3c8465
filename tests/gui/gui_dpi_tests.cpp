// The real program started at other display scales: Wine tells every program started after a
// change of LogPixels the new dpi, and the window draws itself at that scale. Its size, the
// controls' places and an apply end to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/resource.h"
#include "common/design_table.h"
#include "driver.h"
#include "platform/wide.h"
#include "support/system_decoder.h"

namespace {

using gui::App;
using gui::DisplayScale;
using gui::Installation;
using gui::ProductKey;
using testdesign::InPreviewPanel;
using zorvanta::Radio;

std::string RectText(const gui::Rect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ") " + std::to_string(r.width) + " x " +
           std::to_string(r.height);
}

// A picture built into the program, read from its file without running it.
std::optional<zorvanta::app::Pixels> BuiltInPicture(const std::string& program, int id) {
    const zorvanta::win32::OwnedModule exe(LoadLibraryExW(zorvanta::win32::Wide(program).c_str(), nullptr,
                                                          LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    if (!exe) return std::nullopt;
    HRSRC found = FindResourceW(exe.get(), MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    HGLOBAL loaded = found ? LoadResource(exe.get(), found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    return bytes ? testenv::DecodeWithSystem(bytes, SizeofResource(exe.get(), found)) : std::nullopt;
}

// The mean difference per colour channel between a screen region and a picture of its size.
double MeanDifference(const gui::Pixels& screen, const RECT& region, const zorvanta::app::Pixels& picture) {
    long long sum = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const COLORREF on = screen.At(region.left + x, region.top + y);
            const std::uint32_t want = picture.values[static_cast<std::size_t>(y) * picture.width + x];
            sum += std::abs(static_cast<int>(GetRValue(on)) - static_cast<int>((want >> 16) & 0xFF)) +
                   std::abs(static_cast<int>(GetGValue(on)) - static_cast<int>((want >> 8) & 0xFF)) +
                   std::abs(static_cast<int>(GetBValue(on)) - static_cast<int>(want & 0xFF));
        }
    return static_cast<double>(sum) / (3.0 * picture.width * picture.height);
}

}  // namespace

TEST(AtOtherScales, WindowAndControlsScaleAndAnApplyWorksEndToEnd) {
    gui::MouseMove(0, 0);
    for (const testdesign::Scale& c : testdesign::kScales) {
        if (c.dpi == 120) continue;  // the in-process tests cover it; a start costs
        SCOPED_TRACE("at " + std::to_string(c.dpi) + " dpi");
        const DisplayScale scale(static_cast<DWORD>(c.dpi));
        ASSERT_TRUE(scale.Set());
        Installation install("FSX");
        ProductKey key("FSX", {{"Season", REG_SZ, "late"},
                               {"Static", REG_SZ, "false"},
                               {"Lights", REG_SZ, "false"},
                               {"LOD85", REG_SZ, "false"}});
        gui::FsxCfg cfg("[TERRAIN]\r\nLOD_RADIUS=4.500000\r\n");
        App app(install.Program());
        ASSERT_TRUE(app.Main()) << "the main window did not appear";

        // The window: the background's 787 x 538 at the scale, centred, a coordinate that would
        // be negative set to 0.
        const RECT outer = app.MainScreenRect();
        EXPECT_EQ(outer.right - outer.left, c.width);
        EXPECT_EQ(outer.bottom - outer.top, c.height);
        EXPECT_NEAR(outer.left, std::max(0, (GetSystemMetrics(SM_CXSCREEN) - c.width) / 2), 1);
        EXPECT_NEAR(outer.top, std::max(0, (GetSystemMetrics(SM_CYSCREEN) - c.height) / 2), 1);

        // Every control within a pixel of its designed edges times dpi/96; a radio button may
        // reach further right, for its caption (window_dpi_tests checks how far).
        // The preview panels and their pictures are made when a panel first shows: checked below.
        const double factor = c.dpi / 96.0;
        auto expectScaled = [&](bool previews) {
            for (const testdesign::Control& d : testdesign::kControls) {
                if (InPreviewPanel(d) != previews) continue;
                SCOPED_TRACE(d.name);
                ASSERT_TRUE(app.Control(d.id));
                const bool onForm = GetAncestor(app.Control(d.id), GA_PARENT) == app.Main();
                const gui::Rect r = onForm ? app.ClientRect(d.id) : app.ParentRect(d.id);
                EXPECT_NEAR(r.left, d.left * factor, 1.0) << RectText(r);
                EXPECT_NEAR(r.top, d.top * factor, 1.0) << RectText(r);
                if (d.kind == testdesign::Kind::Radio)
                    EXPECT_GT(r.left + r.width, d.right * factor - 1.0) << RectText(r);
                else
                    EXPECT_NEAR(r.left + r.width, d.right * factor, 1.0) << RectText(r);
                EXPECT_NEAR(r.top + r.height, d.bottom * factor, 1.0) << RectText(r);
            }
        };
        expectScaled(false);
        gui::Screenshot("dpi-" + std::to_string(c.dpi) + "-started");

        // A press shows its explanation and preview; the choices go through to the files,
        // the registry and FSX.cfg.
        const zorvanta::OptionChoices chosen =
            gui::ChoicesOf({Radio::SeasonEarly, Radio::StaticActivated, Radio::LightsOn, Radio::Lod85});
        for (Radio r : {Radio::SeasonEarly, Radio::StaticActivated, Radio::LightsOn, Radio::Lod85})
            app.PostPress(gui::RadioId(r), 1);
        ASSERT_EQ(gui::Describe(app.Choices()), gui::Describe(chosen));
        EXPECT_TRUE(app.Visible(IDC_PANEL_LOD));
        gui::Screenshot("dpi-" + std::to_string(c.dpi) + "-preview");

        // The LOD 8.5 preview on screen is the 2x drawing at this size, not the 1x one enlarged.
        // Both references come from the system's decoder, brought to the preview's size by the
        // same filter, so only the drawing they start from differs.
        {
            RECT shown{};
            GetWindowRect(app.Control(IDC_IMAGE3 + 6), &shown);
            const int width = shown.right - shown.left, height = shown.bottom - shown.top;
            EXPECT_NEAR(width, 200 * factor, 1.0);
            EXPECT_NEAR(height, 133 * factor, 1.0);
            const auto screen = gui::CaptureScreen();
            const auto drawn2x = BuiltInPicture(install.Program(), IDR_PREVIEW_LOD_85_2X);
            const auto drawn1x = BuiltInPicture(install.Program(), IDR_PREVIEW_LOD_85);
            ASSERT_TRUE(screen && drawn2x && drawn1x);
            ASSERT_EQ(drawn2x->width, 400);
            const double from2x = MeanDifference(*screen, shown, zorvanta::app::Resample(*drawn2x, width, height));
            const double from1x = MeanDifference(*screen, shown, zorvanta::app::Resample(*drawn1x, width, height));
            // Two decoders of one JPEG differ by rounding; the 1x drawing enlarged lacks its detail.
            EXPECT_LT(from2x, 1.5);
            EXPECT_GT(from1x, 3 * from2x + 1.0);
        }
        // The last panel not shown yet, with a right-button press, which changes no choice: then
        // every panel has been made at this scale.
        app.PostPress(gui::RadioId(Radio::SeasonLate), 3);
        EXPECT_TRUE(app.Visible(IDC_PANEL_SEASON_LATE));
        expectScaled(true);
        const HWND box = app.Apply();
        ASSERT_TRUE(box) << "no report after apply";
        EXPECT_EQ(gui::ReadBox(box).text, "Change settings successful!");
        EXPECT_EQ(testenv::NetEffectMismatches(install.SceneryState(), chosen), "");
        EXPECT_EQ(gui::StoredText("FSX", "Season"), "early");
        EXPECT_EQ(gui::StoredText("FSX", "Static"), "true");
        EXPECT_EQ(gui::StoredText("FSX", "Lights"), "true");
        EXPECT_EQ(gui::StoredText("FSX", "LOD85"), "true");
        EXPECT_EQ(cfg.Read(), std::optional<std::string>("[TERRAIN]\r\nLOD_RADIUS=8.500000\r\n"));
        PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
        EXPECT_TRUE(gui::WaitUntil([&] { return !app.HasMessageBox(); }, 3000));
        PostMessageA(app.Control(IDC_BITBTN2), BM_CLICK, 0, 0);
        EXPECT_TRUE(app.WaitExit(5000)) << "Close did not end the program";
    }
}

// A scale at which the window would not fit the monitor's work area: the window comes at the
// largest scale that fits, centred. On the test display of 1920 x 1200 (no task bar, so the work
// area is the whole screen) that is 214 dpi; 200 % still fits whole.
TEST(DisplayScaleFit, AScaleTooLargeForTheScreenComesAtTheLargestThatFits) {
    gui::MouseMove(0, 0);
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 1200);
    const struct {
        int dpi;      // the display's
        int drawnAt;  // the window's
        int left, top, width, height;
    } cases[] = {
        {192, 192, 173, 62, 1574, 1076},
        {240, 214, 83, 0, 1754, 1199},
        {288, 214, 83, 0, 1754, 1199},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.dpi) + " dpi");
        const DisplayScale scale(static_cast<DWORD>(c.dpi));
        ASSERT_TRUE(scale.Set());
        Installation install("FSX");
        App app(install.Program());
        ASSERT_TRUE(app.Main()) << "the main window did not appear";
        const RECT outer = app.MainScreenRect();
        EXPECT_EQ(RectText({outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top}),
                  RectText({c.left, c.top, c.width, c.height}));
        // The controls at the window's scale, and every one on the screen.
        for (int id : {IDC_IMAGE2, IDC_BITBTN2, IDC_BUTTON1, IDC_GROUPBOX1}) {
            SCOPED_TRACE("control " + std::to_string(id));
            for (const testdesign::Control& d : testdesign::kControls)
                if (d.id == id) {
                    const gui::Rect r = app.ClientRect(id);
                    EXPECT_NEAR(r.left, d.left * c.drawnAt / 96.0, 1.0) << RectText(r);
                    EXPECT_NEAR(r.top + r.height, d.bottom * c.drawnAt / 96.0, 1.0) << RectText(r);
                }
            RECT on{};
            GetWindowRect(app.Control(id), &on);
            EXPECT_TRUE(on.left >= 0 && on.top >= 0 && on.right <= 1920 && on.bottom <= 1200);
        }
        app.PostClick(IDC_BITBTN2);
        EXPECT_TRUE(app.WaitExit(5000)) << "Close did not end the program";
    }
}
