// The window under a high-contrast palette. Wine cannot switch high contrast on
// (SPI_SETHIGHCONTRAST fails with 1439 and SPI_GETHIGHCONTRAST always says off), but a palette
// set with SetSysColors holds for the programs started after it: the contrast of every text is
// measured from the screen. The palette outlives a program under Wine, so each test puts the one
// before it back.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/colours.h"
#include "app/control_ids.h"
#include "app/layout.h"
#include "driver.h"
#include "system/window_in_process.h"

namespace {

using gui::App;
using gui::Installation;

// System colours for the programs started while it lives; the ones before come back afterwards.
class Palette {
public:
    explicit Palette(const std::vector<std::pair<int, COLORREF>>& colours) {
        for (const auto& [index, colour] : colours) {
            indices_.push_back(index);
            before_.push_back(GetSysColor(index));
            wanted_.push_back(colour);
        }
        set_ = SetSysColors(static_cast<int>(indices_.size()), indices_.data(), wanted_.data());
    }
    ~Palette() { SetSysColors(static_cast<int>(indices_.size()), indices_.data(), before_.data()); }
    Palette(const Palette&) = delete;
    Palette& operator=(const Palette&) = delete;
    bool Set() const { return set_; }

private:
    std::vector<int> indices_;
    std::vector<COLORREF> before_, wanted_;
    bool set_ = false;
};

constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kLime = RGB(63, 242, 63);
// A high-contrast scheme: white text on black, disabled text lime.
const std::vector<std::pair<int, COLORREF>> kHighContrast = {
    {COLOR_WINDOW, kBlack},  {COLOR_WINDOWTEXT, kWhite}, {COLOR_BTNFACE, kBlack},
    {COLOR_BTNTEXT, kWhite}, {COLOR_GRAYTEXT, kLime},
};

std::string Hex(COLORREF c) {
    char s[8];
    std::snprintf(s, sizeof s, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return s;
}

// A text's two colours on the screen: the commonest colour of its rectangle (the background)
// and the commonest other one (the text's ink), with how many pixels have the ink.
struct Measured {
    COLORREF background = CLR_INVALID, ink = CLR_INVALID;
    int inkPixels = 0;
    double Ratio() const { return ink == CLR_INVALID ? 1.0 : zorvanta::app::ContrastRatio(background, ink); }
};
Measured Measure(const gui::Pixels& screen, const RECT& r) {
    std::map<COLORREF, int> counts;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) ++counts[screen.At(x, y)];
    Measured m;
    int most = 0, next = 0;
    for (const auto& [colour, n] : counts)
        if (n > most) most = n, m.background = colour;
    for (const auto& [colour, n] : counts)
        if (colour != m.background && n > next) next = n, m.ink = colour;
    m.inkPixels = next;
    return m;
}

TEST(HighContrast, EveryTextReadsInTheSystemsColours) {
    gui::MouseMove(0, 0);
    const Palette palette(kHighContrast);
    ASSERT_TRUE(palette.Set()) << "error " << GetLastError();
    Installation install("FSX");
    gui::ProductKey key("FSX", {{"Season", REG_SZ, "early"},
                                {"Static", REG_SZ, "true"},
                                {"Lights", REG_SZ, "false"},
                                {"LOD85", REG_SZ, "false"}});
    App app(install.Program());
    ASSERT_TRUE(app.Main()) << "the main window did not appear";
    app.PostPress(IDC_RADIO_LIGHTS_ON, 3);  // the explanation and a panel with captions
    gui::Screenshot("high-contrast");
    const auto screen = gui::CaptureScreen();
    ASSERT_TRUE(screen);

    // Where each text is: its control's rectangle on the screen, cut to the text.
    const auto rect = [&](int id) {
        RECT r{};
        GetWindowRect(app.Control(id), &r);
        return r;
    };
    const auto cut = [](RECT r, int left, int top, int right, int bottom) {
        return RECT{r.left + left, r.top + top, right > 0 ? r.left + right : r.right + right,
                    bottom > 0 ? r.top + bottom : r.bottom + bottom};
    };
    struct Text {
        const char* name;
        RECT where;
        COLORREF background;  // the system's colour under it
    };
    std::vector<Text> texts;
    for (int id : {IDC_RADIO_SEASON_EARLY, IDC_RADIO_SEASON_LATE, IDC_RADIO_LIGHTS_ON, IDC_RADIO_LIGHTS_OFF,
                   IDC_RADIO_STATIC_ACTIVATED, IDC_RADIO_STATIC_DEACTIVATED, IDC_RADIO_LOD_85, IDC_RADIO_LOD_45})
        texts.push_back({zorvanta::app::RowOf(id)->caption, cut(rect(id), 18, 0, 0, 0), kBlack});  // past the circle
    for (int id : {IDC_GROUPBOX2, IDC_GROUPBOX3, IDC_GROUPBOX4, IDC_GROUPBOX1})
        texts.push_back({zorvanta::app::RowOf(id)->caption, cut(rect(id), 10, 0, 40, 13), kBlack});  // the caption
    texts.push_back({"the path line", rect(IDC_LABEL_PATH), kBlack});
    texts.push_back({"the explanation", cut(rect(IDC_LABEL_MSG), 3, 3, -3, -3), kBlack});
    texts.push_back({"Lights ON", rect(IDC_LABEL1 + 0), kBlack});
    texts.push_back({"Lights OFF", rect(IDC_LABEL1 + 1), kBlack});
    texts.push_back({"Close", cut(rect(IDC_BITBTN2), 4, 4, -4, -4), kBlack});
    texts.push_back({"Apply current settings", cut(rect(IDC_BUTTON1), 4, 4, -4, -4), kBlack});
    for (const Text& t : texts) {
        SCOPED_TRACE(t.name);
        const Measured m = Measure(*screen, t.where);
        std::printf("contrast of \"%s\": %s on %s, %.2f:1 (%d pixels of text)\n", t.name, Hex(m.ink).c_str(),
                    Hex(m.background).c_str(), m.Ratio(), m.inkPixels);
        EXPECT_GE(m.inkPixels, 5) << "no text to be seen";
        EXPECT_GE(m.Ratio(), zorvanta::app::kLeastContrast);
        EXPECT_EQ(Hex(m.background), Hex(t.background)) << "the system's colour under the text";
    }
}

// When the system's colours take the design's place: the guard lets the colours the design was
// drawn for through.
TEST(HighContrast, SystemColoursWhereTheDesignsWouldNotRead) {
    const struct {
        const char* name;
        COLORREF window, text;
        bool wanted;
    } cases[] = {
        {"black on white", kWhite, kBlack, false},
        {"the palest grey that reads on white", kWhite, RGB(118, 118, 118), false},
        {"a grey too pale on white", kWhite, RGB(119, 119, 119), true},
        {"a window that is not white", RGB(240, 240, 240), kBlack, true},
        {"white on black", kBlack, kWhite, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Palette palette({{COLOR_WINDOW, c.window}, {COLOR_WINDOWTEXT, c.text}});
        ASSERT_TRUE(palette.Set());
        EXPECT_EQ(zorvanta::app::SystemColoursWanted(), c.wanted);
    }
}

// While the window is open: a change of the system's colours reaches every text.
class OpenWindow : public WindowInProcess {};

TEST_F(OpenWindow, FollowsAChangeOfTheSystemsColours) {
    const auto colours = [&] {
        HDC dc = GetDC(nullptr);
        SendMessageW(form_->Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                     reinterpret_cast<LPARAM>(Find(IDC_GROUPBOX2)));
        const std::string text = Hex(GetTextColor(dc)) + " on " + Hex(GetBkColor(dc));
        ReleaseDC(nullptr, dc);
        return text;
    };
    EXPECT_EQ(colours(), "#800000 on #FFFFFF") << "the design's maroon caption on white";
    {
        const Palette palette(kHighContrast);
        ASSERT_TRUE(palette.Set());
        SendMessageW(form_->Handle(), WM_SYSCOLORCHANGE, 0, 0);
        EXPECT_EQ(colours(), "#FFFFFF on #000000");
    }
    SendMessageW(form_->Handle(), WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(colours(), "#800000 on #FFFFFF");
}

}  // namespace
