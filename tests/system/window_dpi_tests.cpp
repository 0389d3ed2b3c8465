// The window at other display scales, inside the test's own process: where the dpi comes from,
// and WM_DPICHANGED as Windows sends it when the window moves to a monitor of another scale.
// The scale arithmetic itself is tested in core (tests/core/scale_tests.cpp).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "app/dpi.h"
#include "common/design_table.h"
#include "core/scale.h"
#include "platform/system_dll.h"
#include "window_in_process.h"

namespace {

using testdesign::kCaptions;
using testdesign::kControls;
using testdesign::kScales;
using zorvanta::Scale;

RECT RectInParent(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    MapWindowPoints(nullptr, GetAncestor(h, GA_PARENT), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

int FontHeight(HWND h) {
    LOGFONTA lf{};
    const auto font = reinterpret_cast<HFONT>(SendMessageA(h, WM_GETFONT, 0, 0));
    return font && GetObjectA(font, sizeof lf, &lf) ? lf.lfHeight : 0;
}

SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP bm{};
    return bitmap && GetObjectA(bitmap, sizeof bm, &bm) ? SIZE{bm.bmWidth, bm.bmHeight} : SIZE{0, 0};
}

std::string Text(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// Where each line of the explanation box starts, as the box wraps its text.
std::vector<int> LineStarts(HWND memo) {
    std::vector<int> starts;
    const auto lines = static_cast<int>(SendMessageA(memo, EM_GETLINECOUNT, 0, 0));
    for (int i = 0; i < lines; ++i) starts.push_back(static_cast<int>(SendMessageA(memo, EM_LINEINDEX, i, 0)));
    return starts;
}

// Each fully visible line of the explanation box as painted on the screen: where its ink ends,
// and where it would end in the box's font if it held the text between `starts`, one word less,
// or one word more.
struct LineEnd {
    int painted, expected, wordLess, wordMore;
};
std::vector<LineEnd> PaintedLineEnds(HWND memo, const std::vector<int>& starts) {
    RedrawWindow(memo, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    RECT client{}, area{};
    GetClientRect(memo, &client);
    SendMessageA(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    char buffer[1024] = {};
    GetWindowTextA(memo, buffer, sizeof buffer);
    const std::string text = buffer;
    HDC dc = GetDC(memo);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(memo, WM_GETFONT, 0, 0)));
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    auto end = [&](std::size_t from, std::size_t to) {
        std::string line = text.substr(from, to - from);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        SIZE extent{};
        GetTextExtentPoint32A(dc, line.c_str(), static_cast<int>(line.size()), &extent);
        return static_cast<int>(area.left + extent.cx);
    };
    std::vector<LineEnd> ends;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const int top = area.top + static_cast<int>(i) * metrics.tmHeight;
        if (top + metrics.tmHeight > client.bottom) break;
        const auto from = static_cast<std::size_t>(starts[i]);
        const std::size_t to = i + 1 < starts.size() ? static_cast<std::size_t>(starts[i + 1]) : text.size();
        const std::size_t lastBlank = text.find_last_of(' ', to >= from + 2 ? to - 2 : from);
        const std::size_t nextBlank = text.find(' ', to);
        int painted = -1;
        for (int y = top; y < top + metrics.tmHeight; ++y)
            for (int x = client.right - 1; x > painted; --x)
                if (GetPixel(dc, x, y) != RGB(255, 255, 255)) painted = x;
        ends.push_back(
            {painted + 1, end(from, to),
             lastBlank != std::string::npos && lastBlank > from ? end(from, lastBlank) : -1000,
             to < text.size() ? end(from, nextBlank == std::string::npos ? text.size() : nextBlank) : 10000});
    }
    SelectObject(dc, old);
    ReleaseDC(memo, dc);
    return ends;
}

// The window's pixels as they are on the screen.
std::vector<DWORD> ScreenPixels(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    std::vector<DWORD> pixels(static_cast<std::size_t>(w) * h);
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    SelectObject(mem, old);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    GetDIBits(mem, bitmap, 0, static_cast<UINT>(h), pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    for (DWORD& p : pixels) p &= 0xFFFFFF;
    return pixels;
}

// A control's edges in its parent: the design's times dpi/96, within half a pixel.
// A radio button may reach further right, for its caption (EveryCaptionIsWholeAtEveryScale).
void ExpectEdgesAtScale(HWND h, const testdesign::Control& d, double factor) {
    const RECT r = RectInParent(h);
    EXPECT_NEAR(r.left, d.left * factor, 0.5) << Text(r);
    EXPECT_NEAR(r.top, d.top * factor, 0.5) << Text(r);
    if (d.kind == testdesign::Kind::Radio)
        EXPECT_GT(r.right, d.right * factor - 0.5) << Text(r);
    else
        EXPECT_NEAR(r.right, d.right * factor, 0.5) << Text(r);
    EXPECT_NEAR(r.bottom, d.bottom * factor, 0.5) << Text(r);
}

void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// Wine hands what is drawn to the X server a little later, so the pixels count once two reads a
// moment apart agree; meanwhile the window's messages are handled.
std::vector<DWORD> SettledPixels(HWND window) {
    std::vector<DWORD> last;
    for (int i = 0; i < 50; ++i) {
        Pump();
        Sleep(40);
        std::vector<DWORD> now = ScreenPixels(window);
        if (now == last) break;
        last = std::move(now);
    }
    return last;
}

// Repainted whole.
std::vector<DWORD> Capture(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return SettledPixels(window);
}

// A system metric at dpi, as Windows 10 1607 and later tell it; scaled from 96 dpi's where the
// system lacks the call.
int MetricAt(int index, int dpi) {
    static const auto forDpi =
        zorvanta::win32::Export<int(WINAPI*)(int, UINT)>(GetModuleHandleA("user32.dll"), "GetSystemMetricsForDpi");
    return forDpi ? forDpi(index, static_cast<UINT>(dpi)) : MulDiv(GetSystemMetrics(index), dpi, 96);
}

// A control's caption measured in the control's own font.
struct Measured {
    int text;   // the caption's extent
    int digit;  // the width of "0", which sets the gap after a radio button's circle
};
Measured MeasureCaption(HWND control) {
    wchar_t caption[256] = {};
    GetWindowTextW(control, caption, 256);
    HDC dc = GetDC(control);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc, caption, static_cast<int>(wcslen(caption)), &extent);
    INT digit = 0;
    GetCharWidth32W(dc, L'0', L'0', &digit);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return {static_cast<int>(extent.cx), digit};
}

class WindowAtOtherScales : public WindowInProcess {
protected:
    // As Windows sends it: the new dpi in both halves of wParam, the suggested window rect.
    static void MoveToDpi(int dpi, const RECT& suggested) {
        SendMessageA(form_->Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        Pump();
    }
};

}  // namespace

// In this prefix (96 dpi) every source of the dpi agrees, and shcore is loaded only when asked,
// from the system folder.
TEST_F(WindowAtOtherScales, EverySourceOfTheDpiAgreesAndShcoreComesFromTheSystemFolder) {
    using namespace zorvanta::app;
    EXPECT_EQ(form_->Dpi(), 96);
    EXPECT_EQ(WindowDpi(form_->Handle()), 96);
    EXPECT_EQ(DpiOfWindow(form_->Handle()), 96);
    EXPECT_EQ(ScreenDpi(), 96);
    EXPECT_EQ(GetModuleHandleA("shcore.dll"), nullptr) << "loaded although GetDpiForWindow answers";
    EXPECT_EQ(DpiOfMonitor(MonitorFromWindow(form_->Handle(), MONITOR_DEFAULTTOPRIMARY)), 96);
    EXPECT_TRUE(LoadedFromSystemFolder("shcore.dll"));
}

// A panel first shown at another scale is made at that scale: the panel and its pictures at the
// design's edges times dpi/96, each picture drawn for its scaled size, its captions in the scaled
// font. On a window of its own: another test may have shown every panel already.
TEST_F(WindowAtOtherScales, APanelFirstShownAtAnotherScaleIsMadeAtThatScale) {
    ASSERT_NO_FATAL_FAILURE(MakeAfresh());
    const int panels[] = {IDC_PANEL_LOD, IDC_PANEL_LIGHTS};
    for (int panel : panels) ASSERT_EQ(Find(panel), nullptr) << "made before it was first shown: " << panel;
    const testdesign::Scale& c = kScales[1];
    ASSERT_EQ(c.dpi, 144);
    MoveToDpi(c.dpi, {40, 30, 40 + c.width, 30 + c.height});
    ASSERT_EQ(form_->Dpi(), c.dpi);
    form_->RadioButton_LOD_85MouseDown();
    form_->RadioButton_Lights_ONMouseDown();

    const double factor = c.dpi / 96.0;
    auto inPanels = [&](const testdesign::Control& d) {
        return std::find(std::begin(panels), std::end(panels), d.id) != std::end(panels) ||
               std::find(std::begin(panels), std::end(panels), d.parent) != std::end(panels);
    };
    int seen = 0;
    for (const testdesign::Control& d : kControls) {
        if (!inPanels(d)) continue;
        SCOPED_TRACE(d.name);
        ++seen;
        const HWND h = Find(d.id);
        ASSERT_TRUE(h);
        ExpectEdgesAtScale(h, d, factor);
        const RECT r = RectInParent(h);
        if (d.parent == 0) continue;
        const SIZE picture = BitmapSize(reinterpret_cast<HBITMAP>(SendMessageA(h, STM_GETIMAGE, IMAGE_BITMAP, 0)));
        EXPECT_EQ(picture.cx, r.right - r.left);
        EXPECT_EQ(picture.cy, r.bottom - r.top);
    }
    EXPECT_EQ(seen, 6) << "two panels and their four pictures";
    for (const testdesign::Control& d : kCaptions) {
        if (!inPanels(d)) continue;
        SCOPED_TRACE(d.name);
        const RECT r = RectInParent(Find(d.id));
        EXPECT_NEAR(r.left, d.left * factor, 0.5) << Text(r);
        EXPECT_NEAR(r.top, d.top * factor, 0.5) << Text(r);
        EXPECT_EQ(FontHeight(Find(d.id)), -c.font11);
    }
    EXPECT_TRUE(GetWindowLongA(Find(IDC_PANEL_LIGHTS), GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(GetWindowLongA(Find(IDC_PANEL_LOD), GWL_STYLE) & WS_VISIBLE);
    MoveToDpi(96, {0, 0, 787, 538});
}

// Moving to 120, 144 and 192 dpi and back: every control at the design's edges times dpi/96
// (rounded to the nearest pixel; a radio button's right edge at least there), the fonts
// scaled, the pictures loaded for their new size, the explanation wrapped into the same lines,
// and the choices, the explanation and the focus kept. Back at 96 the window is the same, pixel
// for pixel.
TEST_F(WindowAtOtherScales, FollowsEachScaleAndComesBackPixelForPixel) {
    const HWND form = form_->Handle();
    SetWindowPos(form, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE);
    ShowWindow(form, SW_SHOW);
    SetForegroundWindow(form);
    // A state to keep: a press on "Lights On", the lights switched on, the focus on it.
    form_->RadioButton_Lights_ONMouseDown();
    form_->CheckRadio(zorvanta::Radio::LightsOn);
    SetFocus(Find(IDC_RADIO_LIGHTS_ON));
    Pump();
    ASSERT_EQ(GetFocus(), Find(IDC_RADIO_LIGHTS_ON));
    const std::vector<DWORD> before = Capture(form);
    char explanation[1024] = {};
    GetWindowTextA(Find(IDC_LABEL_MSG), explanation, sizeof explanation);

    // Where the lines of every explanation start at 96 dpi, as the box itself breaks them.
    void (TForm1::*const presses[])() = {
        &TForm1::RadioButton_Season_EarlyMouseDown,
        &TForm1::RadioButton_Season_LateMouseDown,
        &TForm1::RadioButton_Lights_ONMouseDown,
        &TForm1::RadioButton_Static_ActivatedMouseDown,
        &TForm1::RadioButton_Static_DeactivatedMouseDown,
        &TForm1::RadioButton_LOD_85MouseDown,
        &TForm1::RadioButton_LOD_45MouseDown,
    };
    std::vector<std::vector<int>> lines96;
    for (auto press : presses) {
        (form_->*press)();
        lines96.push_back(LineStarts(Find(IDC_LABEL_MSG)));
    }
    // Each line, as painted, ends nearer to where the text broken at those starts ends than to
    // where it would end one word shorter or longer.
    auto expectDesignLines = [&] {
        for (std::size_t i = 0; i < std::size(presses); ++i) {
            (form_->*presses[i])();
            const auto ends = PaintedLineEnds(Find(IDC_LABEL_MSG), lines96[i]);
            EXPECT_FALSE(ends.empty()) << "explanation " << i;
            for (std::size_t n = 0; n < ends.size(); ++n) {
                const LineEnd& e = ends[n];
                EXPECT_LT(std::abs(e.painted - e.expected), std::abs(e.painted - e.wordLess))
                    << "explanation " << i << ", line " << n << " ends at " << e.painted << ", not " << e.expected;
                EXPECT_LT(std::abs(e.painted - e.expected), std::abs(e.painted - e.wordMore))
                    << "explanation " << i << ", line " << n << " ends at " << e.painted << ", not " << e.expected;
            }
        }
        form_->RadioButton_Lights_ONMouseDown();  // the state to keep
    };
    expectDesignLines();

    for (const testdesign::Scale& c : kScales) {
        SCOPED_TRACE("at " + std::to_string(c.dpi) + " dpi");
        const RECT suggested{40, 30, 40 + c.width, 30 + c.height};
        MoveToDpi(c.dpi, suggested);
        EXPECT_EQ(form_->Dpi(), c.dpi);
        RECT window{};
        GetWindowRect(form, &window);
        EXPECT_EQ(Text(window), Text(suggested)) << "not at the suggested rect";
        RECT client{};
        GetClientRect(form, &client);
        EXPECT_EQ(client.right, c.width);
        EXPECT_EQ(client.bottom, c.height);

        // Each edge is the exact product rounded to a pixel: within half a pixel of it, where
        // a pixel either way would be allowed. Scaled sizes added to scaled edges would stray
        // further.
        const double factor = c.dpi / 96.0;
        for (const testdesign::Control& d : kControls) {
            SCOPED_TRACE(d.name);
            const HWND h = Find(d.id);
            ASSERT_TRUE(h);
            ExpectEdgesAtScale(h, d, factor);
            if (d.font) {
                EXPECT_EQ(FontHeight(h), d.font == 13 ? -c.font13 : -c.font11);
            }
        }
        for (const testdesign::Control& d : kCaptions) {
            SCOPED_TRACE(d.name);
            const RECT r = RectInParent(Find(d.id));
            EXPECT_NEAR(r.left, d.left * factor, 0.5) << Text(r);
            EXPECT_NEAR(r.top, d.top * factor, 0.5) << Text(r);
            EXPECT_NEAR(r.bottom, d.bottom * factor, 0.5) << Text(r);
            EXPECT_GT(r.right - r.left, 20 * factor) << "as wide as its text in the scaled font";
            EXPECT_EQ(FontHeight(Find(d.id)), -c.font11);
        }
        // Edges that meet or cross at 96 dpi still do: compare every pair of siblings' edges.
        for (const testdesign::Control& a : kControls)
            for (const testdesign::Control& b : kControls) {
                if (GetAncestor(Find(a.id), GA_PARENT) != GetAncestor(Find(b.id), GA_PARENT)) continue;
                const RECT ra = RectInParent(Find(a.id)), rb = RectInParent(Find(b.id));
                const int design[][2] = {{a.left, b.left}, {a.right, b.right},   {a.right, b.left},
                                         {a.top, b.top},   {a.bottom, b.bottom}, {a.bottom, b.top}};
                const int scaled[][2] = {{ra.left, rb.left}, {ra.right, rb.right},   {ra.right, rb.left},
                                         {ra.top, rb.top},   {ra.bottom, rb.bottom}, {ra.bottom, rb.top}};
                for (int i = 0; i < 6; ++i) {
                    const auto sign = [](int x, int y) { return (x > y) - (x < y); };
                    EXPECT_EQ(sign(scaled[i][0], scaled[i][1]), sign(design[i][0], design[i][1]))
                        << a.name << " and " << b.name << ", edge pair " << i;
                }
            }

        // The pictures come for their drawn size: the close picture's control keeps its scaled
        // size, and the glyph is drawn in a scaled square.
        const RECT close = RectInParent(Find(IDC_IMAGE2));
        EXPECT_EQ(close.right - close.left, Scale(784, c.dpi) - Scale(752, c.dpi));
        EXPECT_NE(SendMessageA(Find(IDC_IMAGE2), STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
        EXPECT_NE(SendMessageA(Find(IDC_IMAGE3 + 4), STM_GETIMAGE, IMAGE_BITMAP, 0), 0) << "the shown preview";

        // Kept: the checks, the explanation, the panel and the focus.
        EXPECT_EQ(SendMessageA(Find(IDC_RADIO_LIGHTS_ON), BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_EQ(SendMessageA(Find(IDC_RADIO_LIGHTS_OFF), BM_GETCHECK, 0, 0), BST_UNCHECKED);
        char now[1024] = {};
        GetWindowTextA(Find(IDC_LABEL_MSG), now, sizeof now);
        EXPECT_STREQ(now, explanation);
        EXPECT_TRUE(IsWindowVisible(Find(IDC_PANEL_LIGHTS)));
        EXPECT_FALSE(IsWindowVisible(Find(IDC_PANEL_LOD)));
        EXPECT_EQ(GetFocus(), Find(IDC_RADIO_LIGHTS_ON));

        // Every explanation shows the lines it has at 96 dpi.
        expectDesignLines();
    }

    RECT back{0, 0, 787, 538};
    MoveToDpi(96, back);
    EXPECT_EQ(form_->Dpi(), 96);
    SetFocus(Find(IDC_RADIO_LIGHTS_ON));
    Pump();
    const std::vector<DWORD> after = Capture(form);
    ASSERT_EQ(after.size(), before.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < after.size(); ++i) differing += after[i] != before[i];
    EXPECT_EQ(differing, 0u) << "pixels that differ after the way back to 96 dpi";
    for (const testdesign::Control& d : kControls)
        EXPECT_EQ(Text(RectInParent(Find(d.id))), Text({d.left, d.top, d.right, d.bottom})) << d.name;
    EXPECT_EQ(BitmapSize(reinterpret_cast<HBITMAP>(SendMessageA(Find(IDC_IMAGE2), STM_GETIMAGE, IMAGE_BITMAP, 0))).cx,
              32);
    ShowWindow(form, SW_HIDE);
}

// Every caption whole at the scales a pilot can set (Windows offers 100 to 200 % in steps of 25
// and custom values between): the caption in the control's own font plus what the control
// draws beside it fits the control's width. A radio button stays inside its group's frame.
TEST_F(WindowAtOtherScales, EveryCaptionIsWholeAtEveryScale) {
    const int dpis[] = {96, 108, 120, 132, 144, 156, 168, 180, 192};
    std::vector<testdesign::Control> captioned;
    for (const auto* table : {std::begin(kControls), std::begin(kCaptions)}) {
        const auto* end = table == std::begin(kControls) ? std::end(kControls) : std::end(kCaptions);
        for (const auto* d = table; d != end; ++d)
            if (d->caption && *d->caption) captioned.push_back(*d);
    }
    ASSERT_EQ(captioned.size(), 20u) << "8 radio buttons, 4 group boxes, 2 push buttons and 6 preview captions";
    // The preview captions are made with their panels, when a panel first shows.
    for (auto press : {&TForm1::RadioButton_Season_EarlyMouseDown, &TForm1::RadioButton_Season_LateMouseDown,
                       &TForm1::RadioButton_Lights_ONMouseDown, &TForm1::RadioButton_Static_ActivatedMouseDown,
                       &TForm1::RadioButton_LOD_85MouseDown})
        (form_->*press)();

    for (const int dpi : dpis) {
        SCOPED_TRACE("at " + std::to_string(dpi) + " dpi");
        const RECT suggested{40, 30, 40 + Scale(787, dpi), 30 + Scale(538, dpi)};
        MoveToDpi(dpi, suggested);
        ASSERT_EQ(form_->Dpi(), dpi);
        const int edge = MetricAt(SM_CXEDGE, dpi);
        for (const testdesign::Control& d : captioned) {
            const HWND h = Find(d.id);
            ASSERT_TRUE(h) << d.name;
            const Measured m = MeasureCaption(h);
            // What the control draws beside its caption.
            int decoration = 0;
            switch (d.kind) {
                // The circle, then half a digit's gap and the label's one-pixel shift.
                case testdesign::Kind::Radio: decoration = MetricAt(SM_CXMENUCHECK, dpi) + m.digit / 2 + 1; break;
                // The frame on both sides and the caption's indent of 8 pixels at 96 dpi.
                case testdesign::Kind::GroupBox: decoration = 2 * MulDiv(8, dpi, 96); break;
                // The frame on both sides; the Close button's glyph (16 pixels at 96 dpi) and its
                // spacing (4) too.
                case testdesign::Kind::PushButton:
                    decoration = 2 * edge + (d.id == IDC_BITBTN2 ? MulDiv(16, dpi, 96) + MulDiv(4, dpi, 96) : 0);
                    break;
                default: break;
            }
            const RECT r = RectInParent(h);
            const int width = r.right - r.left;
            EXPECT_LE(m.text + decoration, width) << d.name << " at " << dpi << " dpi: text " << m.text
                                                  << " + decoration " << decoration << " > control width " << width;
            if (d.kind == testdesign::Kind::Radio) {
                RECT group{};
                GetClientRect(GetParent(h), &group);
                EXPECT_LE(r.right, group.right - edge)
                    << d.name << " at " << dpi << " dpi reaches into its group's frame (" << group.right << " wide)";
            }
        }
    }
    RECT back{0, 0, 787, 538};
    MoveToDpi(96, back);
}

namespace {

// The window's pixels as the screen shows them, in the window's own coordinates.
struct Shot {
    std::vector<DWORD> pixels;
    int width = 0;
    COLORREF At(int x, int y) const {
        const DWORD p = pixels[static_cast<std::size_t>(y) * width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
};

// As the window leaves itself: no redraw forced.
Shot Settled(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return {SettledPixels(window), r.right - r.left};
}

// A control's rectangle in the form's coordinates.
RECT InForm(HWND control, HWND form) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool Near(COLORREF a, COLORREF b, int tolerance) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

std::string ColourText(COLORREF c) {
    return "RGB(" + std::to_string(GetRValue(c)) + ", " + std::to_string(GetGValue(c)) + ", " +
           std::to_string(GetBValue(c)) + ")";
}

// The Close button's glyph as painted: the box around its red and maroon ink (the drawing's
// colours, and their blends with the transparent key), in the form's coordinates.
RECT GlyphInk(const Shot& shot, const RECT& button) {
    RECT ink{button.right, button.bottom, button.left, button.top};
    for (int y = button.top; y < button.bottom; ++y)
        for (int x = button.left; x < button.right; ++x) {
            const COLORREF c = shot.At(x, y);
            if (GetRValue(c) < GetGValue(c) + 60 || GetRValue(c) < GetBValue(c) + 50) continue;
            ink = {std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y), std::max<LONG>(ink.right, x + 1),
                   std::max<LONG>(ink.bottom, y + 1)};
        }
    return ink;
}

// A panel's two one-pixel bevels, outer then inner, as colours on each side.
struct BevelRing {
    COLORREF topLeft, bottomRight;
};
void ExpectBevels(const Shot& shot, const RECT& panel, const BevelRing (&rings)[2], const char* name) {
    SCOPED_TRACE(name);
    for (int ring = 0; ring < 2; ++ring) {
        const RECT r{panel.left + ring, panel.top + ring, panel.right - ring, panel.bottom - ring};
        // Each side away from its corners, where the other side's colour may lie, and the top
        // left of the pictures, which may reach up to it.
        const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
        EXPECT_EQ(ColourText(shot.At(r.left + 10, r.top)), ColourText(rings[ring].topLeft)) << "top, ring " << ring;
        EXPECT_EQ(ColourText(shot.At(r.left, midY)), ColourText(rings[ring].topLeft)) << "left, ring " << ring;
        EXPECT_EQ(ColourText(shot.At(midX, r.bottom - 1)), ColourText(rings[ring].bottomRight))
            << "bottom, ring " << ring;
        EXPECT_EQ(ColourText(shot.At(r.right - 1, midY)), ColourText(rings[ring].bottomRight))
            << "right, ring " << ring;
    }
}

}  // namespace

// Moved to a monitor of 144 or 192 dpi, the window as a pilot then sees it: no redraw forced,
// the explanation not pressed again. What the move leaves on the screen is what a full redraw
// paints (nothing stale), and what the window paints itself is in its written colours and
// places: the background picture at the new size to its bottom-right corner, the explanation in
// the system's grey, the preview captions on white, the Lights panel's lowered-then-raised
// bevels (the early season's the other way round), the Close glyph in its scaled square, and
// the pressed Close button framed in the shadow colour with glyph and caption shifted down and
// right by a scaled pixel. A window of its own: the move starts from 96 dpi with a fresh paint.
TEST_F(WindowAtOtherScales, AtTheNewScaleAsAPilotSeesIt) {
    struct Case {
        int dpi, width, height;
        // The glyph's ink: 26 x 26 pixels in the 2x drawing (32 x 32), which 192 dpi shows as
        // it is and 144 dpi scales to 24 x 24, with its edges blended into the next pixels.
        int glyphInkWidth, glyphInkHeight;
        int pressShift;
    };
    const Case cases[] = {{144, 1181, 807, 21, 21, 2}, {192, 1574, 1076, 26, 26, 2}};
    // The background picture's bottom-right corner (the drawing's dark blue).
    const COLORREF kBackgroundCorner = RGB(13, 29, 54);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    const BevelRing loweredRaised[2] = {{shadow, highlight}, {highlight, shadow}};
    const BevelRing raisedLowered[2] = {{highlight, shadow}, {shadow, highlight}};

    for (const Case& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.dpi) + " dpi");
        ASSERT_NO_FATAL_FAILURE(MakeAfresh());
        const HWND form = form_->Handle();
        SetWindowPos(form, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        SetForegroundWindow(form);
        // The explanation and the Lights preview shown, the focus away from Close.
        form_->RadioButton_Lights_ONMouseDown();
        SetFocus(Find(IDC_RADIO_LIGHTS_ON));
        Settled(form);

        MoveToDpi(c.dpi, {0, 0, c.width, c.height});
        ASSERT_EQ(form_->Dpi(), c.dpi);
        const Shot seen = Settled(form);
        ASSERT_EQ(seen.width, c.width);
        const Shot redrawn{Capture(form), c.width};
        std::size_t stale = 0;
        for (std::size_t i = 0; i < seen.pixels.size(); ++i) stale += seen.pixels[i] != redrawn.pixels[i];
        EXPECT_EQ(stale, 0u) << "pixels the move left otherwise than a full redraw paints them";

        // The background picture at the new size, to its last pixel.
        const SIZE background = BitmapSize(form_->Image1.get());
        EXPECT_EQ(background.cx, c.width);
        EXPECT_EQ(background.cy, c.height);
        for (const POINT p : {POINT{c.width - 3, c.height - 3}, POINT{c.width - 3, c.height - 20}})
            EXPECT_TRUE(Near(seen.At(p.x, p.y), kBackgroundCorner, 24))
                << "background at (" << p.x << ", " << p.y << "): " << ColourText(seen.At(p.x, p.y));

        // The explanation as shown before the move, in the system's grey.
        const RECT memo = InForm(Find(IDC_LABEL_MSG), form);
        const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
        std::size_t ink = 0, inGrey = 0, darker = 0;
        for (int y = memo.top + 2; y < memo.bottom - 2; ++y)
            for (int x = memo.left + 2; x < memo.right - 2; ++x) {
                const COLORREF p = seen.At(x, y);
                ink += p != RGB(255, 255, 255);
                inGrey += p == grey;
                darker += GetRValue(p) + 8 < GetRValue(grey);
            }
        EXPECT_GT(ink, 2000u) << "the explanation's lines are not painted";
        EXPECT_GT(inGrey, 0u) << "no pixel of the explanation in the system's grey text colour";
        EXPECT_EQ(darker, 0u) << "explanation pixels darker than the system's grey text colour";

        // The captions on the design's white: their top row, above the letters, is all white.
        for (int id : {IDC_LABEL1 + 0, IDC_LABEL1 + 1}) {
            const RECT caption = InForm(Find(id), form);
            ASSERT_GT(caption.right - caption.left, 20);
            for (int x = caption.left; x < caption.right; ++x)
                if (seen.At(x, caption.top) != RGB(255, 255, 255)) {
                    ADD_FAILURE() << "caption " << id << " at (" << x << ", " << caption.top
                                  << "): " << ColourText(seen.At(x, caption.top));
                    break;
                }
        }
        ExpectBevels(seen, InForm(Find(IDC_PANEL_LIGHTS), form), loweredRaised, "Lights panel");

        // The glyph in its scaled square, left of the caption.
        const RECT button = InForm(Find(IDC_BITBTN2), form);
        const RECT up = GlyphInk(seen, button);
        EXPECT_NEAR(up.right - up.left, c.glyphInkWidth, 1) << "glyph ink " << Text(up);
        EXPECT_NEAR(up.bottom - up.top, c.glyphInkHeight, 1) << "glyph ink " << Text(up);

        // Pressed: framed in the shadow colour on the button face, the glyph a scaled pixel lower
        // and further right.
        SendMessageA(Find(IDC_BITBTN2), BM_SETSTATE, TRUE, 0);
        const Shot pressed = Settled(form);
        const int midX = (button.left + button.right) / 2, midY = (button.top + button.bottom) / 2;
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        const std::pair<POINT, COLORREF> expected[] = {
            {{midX, button.top}, shadow},
            {{midX, button.bottom - 1}, shadow},
            {{button.left, midY}, shadow},
            {{button.right - 1, midY}, shadow},
            {{button.left + 2, button.top + 2}, face},
            {{button.right - 3, button.bottom - 3}, face},
        };
        for (const auto& [at, colour] : expected)
            EXPECT_EQ(ColourText(pressed.At(at.x, at.y)), ColourText(colour))
                << "pressed Close at (" << at.x - button.left << ", " << at.y - button.top << ")";
        const RECT down = GlyphInk(pressed, button);
        EXPECT_EQ(down.left - up.left, c.pressShift) << Text(up) << " pressed " << Text(down);
        EXPECT_EQ(down.top - up.top, c.pressShift) << Text(up) << " pressed " << Text(down);
        EXPECT_EQ(down.right - down.left, up.right - up.left);
        SendMessageA(Find(IDC_BITBTN2), BM_SETSTATE, FALSE, 0);

        // The other panel kind's bevels.
        form_->RadioButton_Season_EarlyMouseDown();
        ExpectBevels(Settled(form), InForm(Find(IDC_PANEL_SEASON_EARLY), form), raisedLowered, "early season panel");
        ShowWindow(form, SW_HIDE);
    }
    MoveToDpi(96, {0, 0, 787, 538});
}

// Windows before 10 1607 lacks GetDpiForWindow, GetSystemMetricsForDpi and
// AdjustWindowRectExForDpi, and Windows 7 GetDpiForMonitor too; Wine has them all, so the test
// empties their entries. Each source then answers what the older system can tell: the screen's
// dpi (96 in this prefix), and the screen's metrics scaled from it.
namespace {

// The calls as they are, back in place at the end of a test that replaced them.
struct KeptCalls {
    zorvanta::app::DpiCalls kept = zorvanta::app::Calls();
    ~KeptCalls() { zorvanta::app::Calls() = kept; }
};

}  // namespace

TEST_F(WindowAtOtherScales, WithoutTheNewerCallsEachSourceFallsBack) {
    using namespace zorvanta::app;
    const KeptCalls kept;
    Calls() = {};
    const HWND form = form_->Handle();
    EXPECT_EQ(DpiOfWindow(form), 0);
    EXPECT_EQ(DpiOfMonitor(MonitorFromWindow(form, MONITOR_DEFAULTTOPRIMARY)), 0);
    EXPECT_EQ(WindowDpi(form), 96) << "the screen's";

    // The metrics the window reads, at 96 dpi as the system has them and scaled to the dpi.
    struct Metric {
        int index, dpi, value;
    };
    const Metric metrics[] = {
        {SM_CXEDGE, 96, 2},       {SM_CXEDGE, 144, 3},       {SM_CXEDGE, 192, 4},
        {SM_CXMENUCHECK, 96, 13}, {SM_CXMENUCHECK, 144, 20}, {SM_CXMENUCHECK, 192, 26},
    };
    for (const Metric& m : metrics)
        EXPECT_EQ(SystemMetricAt(m.index, m.dpi), m.value) << "metric " << m.index << " at " << m.dpi << " dpi";

    // The window has no frame: its outer size is its client area.
    const SIZE popup = WindowSizeFor(1181, 807, WS_POPUP | WS_CLIPCHILDREN, WS_EX_APPWINDOW, 144);
    EXPECT_EQ(popup.cx, 1181);
    EXPECT_EQ(popup.cy, 807);
}

// With each newer call missing, and with all of them, the window is made and moved to 144 dpi as
// with them: the written size, every control at the design's edges times 1.5, the fonts scaled.
TEST_F(WindowAtOtherScales, WithoutTheNewerCallsTheWindowComesAtItsSizeAndPlaces) {
    using zorvanta::app::DpiCalls;
    const KeptCalls kept;
    struct Row {
        const char* missing;
        DpiCalls calls;
        // The one radio button at 144 dpi whose caption needs more than its scaled width: its
        // right edge takes the circle's width, which Wine gives as 21 and the screen's 13 scaled
        // makes 20.
        int lod45Right;
    };
    const DpiCalls all = kept.kept;
    const Row rows[] = {
        {"GetDpiForWindow", {nullptr, all.dpiForMonitor, all.systemMetricsForDpi, all.adjustWindowRectExForDpi}, 386},
        {"GetDpiForMonitor", {all.dpiForWindow, nullptr, all.systemMetricsForDpi, all.adjustWindowRectExForDpi}, 386},
        {"GetSystemMetricsForDpi", {all.dpiForWindow, all.dpiForMonitor, nullptr, all.adjustWindowRectExForDpi}, 385},
        {"AdjustWindowRectExForDpi", {all.dpiForWindow, all.dpiForMonitor, all.systemMetricsForDpi, nullptr}, 386},
        {"all four", {}, 385},
    };
    const testdesign::Scale& c = kScales[1];
    ASSERT_EQ(c.dpi, 144);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("without ") + row.missing);
        zorvanta::app::Calls() = row.calls;
        ASSERT_NO_FATAL_FAILURE(MakeAfresh());
        EXPECT_EQ(form_->Dpi(), 96);
        const RECT suggested{40, 30, 40 + c.width, 30 + c.height};
        MoveToDpi(c.dpi, suggested);
        ASSERT_EQ(form_->Dpi(), c.dpi);
        RECT window{}, client{};
        GetWindowRect(form_->Handle(), &window);
        GetClientRect(form_->Handle(), &client);
        EXPECT_EQ(Text(window), Text(suggested));
        EXPECT_EQ(client.right, 1181);
        EXPECT_EQ(client.bottom, 807);
        for (const testdesign::Control& d : kControls) {
            if (testdesign::InPreviewPanel(d)) continue;  // made when first shown
            SCOPED_TRACE(d.name);
            const HWND h = Find(d.id);
            ASSERT_TRUE(h);
            ExpectEdgesAtScale(h, d, 1.5);
            if (d.font) {
                EXPECT_EQ(FontHeight(h), d.font == 13 ? -20 : -17);
            }
        }
        EXPECT_EQ(RectInParent(Find(IDC_RADIO_LOD_45)).right, row.lod45Right);
    }
    zorvanta::app::Calls() = all;
    ASSERT_NO_FATAL_FAILURE(MakeAfresh());
}
