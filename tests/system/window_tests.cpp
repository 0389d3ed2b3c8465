// The window created inside the test's own process, for what another process cannot read
// under Wine: the fonts of the controls, the cursor over the clickable pictures, and where the
// common controls were loaded from; and the subclassing that some controls get.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/colours.h"
#include "app/control_ids.h"
#include "app/keyboard.h"
#include "app/layout.h"
#include "app/subclass.h"
#include "common/design_table.h"
#include "window_in_process.h"

namespace {

struct FontCase {
    int id;
    const char* face;
    int height;
    int weight;
};

}  // namespace

TEST_F(WindowInProcess, ControlsCarryTheirFonts) {
    // The captions are made with their panels, when those first show.
    form_->RadioButton_Lights_ONMouseDown();
    form_->RadioButton_LOD_85MouseDown();
    form_->RadioButton_Static_ActivatedMouseDown();
    const FontCase cases[] = {
        {IDC_LABEL_PATH, "Tahoma", -11, FW_NORMAL}, {IDC_BITBTN2, "Tahoma", -11, FW_NORMAL},
        {IDC_BUTTON1, "Tahoma", -11, FW_BOLD},      {IDC_GROUPBOX2, "Tahoma", -11, FW_NORMAL},
        {IDC_GROUPBOX3, "Tahoma", -11, FW_NORMAL},  {IDC_GROUPBOX4, "Tahoma", -11, FW_NORMAL},
        {IDC_GROUPBOX1, "Tahoma", -11, FW_NORMAL},  {IDC_LABEL_MSG, "Tahoma", -11, FW_NORMAL},
        {IDC_LABEL1 + 0, "Tahoma", -11, FW_BOLD},   {IDC_LABEL1 + 5, "Tahoma", -11, FW_BOLD},
    };
    std::vector<FontCase> all(std::begin(cases), std::end(cases));
    for (int id = IDC_RADIO_SEASON_EARLY; id <= IDC_RADIO_LOD_45; ++id) all.push_back({id, "Arial", -13, FW_NORMAL});
    for (int id = IDC_LABEL1 + 1; id < IDC_LABEL1 + 5; ++id) all.push_back({id, "Tahoma", -11, FW_BOLD});

    for (const FontCase& c : all) {
        HWND h = Find(c.id);
        ASSERT_NE(h, nullptr) << c.id;
        const auto font = reinterpret_cast<HFONT>(SendMessageA(h, WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr) << c.id;
        LOGFONTA lf{};
        ASSERT_TRUE(GetObjectA(font, sizeof lf, &lf)) << c.id;
        EXPECT_STREQ(lf.lfFaceName, c.face) << c.id;
        EXPECT_EQ(lf.lfHeight, c.height) << c.id;
        EXPECT_EQ(lf.lfWeight, c.weight) << c.id;
        EXPECT_FALSE(lf.lfItalic || lf.lfUnderline) << c.id;
    }
}

// The faces must really be there, or every text falls back to another face.
TEST_F(WindowInProcess, TahomaIsTheFaceThatDraws) {
    HDC dc = GetDC(Find(IDC_LABEL_PATH));
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(Find(IDC_LABEL_PATH), WM_GETFONT, 0, 0)));
    char face[LF_FACESIZE] = {};
    GetTextFaceA(dc, LF_FACESIZE, face);
    SelectObject(dc, old);
    ReleaseDC(Find(IDC_LABEL_PATH), dc);
    EXPECT_STREQ(face, "Tahoma");
}

TEST_F(WindowInProcess, HandCursorOverTheCloseControlsOnly) {
    const HCURSOR hand = LoadCursor(nullptr, IDC_HAND);
    const struct {
        int id;
        bool hand;
    } cases[] = {{IDC_IMAGE2, true}, {IDC_BITBTN2, true}, {IDC_BUTTON1, false}, {IDC_LABEL_PATH, false}};
    for (const auto& c : cases) {
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        SendMessageA(form_->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Find(c.id)),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(GetCursor() == hand, c.hand) << c.id;
    }
}

namespace {
// CALLBACK: a lambda would take the default calling convention, which 32-bit Windows does not call.
BOOL CALLBACK CollectChild(HWND h, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(h);
    return TRUE;
}
}  // namespace

// Controls skip their non-client paint unless they have a frame: only a control that really has
// a non-client area may be counted as framed, and every control that has one must be.
TEST_F(WindowInProcess, OnlyTheExplanationBoxHasANonClientArea) {
    // Every preview panel, with its pictures and captions, made.
    for (int id = IDC_RADIO_SEASON_EARLY; id <= IDC_RADIO_LOD_45; ++id)
        (form_->*zorvanta::app::RowOf(id)->onMouseDown)();
    std::vector<HWND> controls;
    EnumChildWindows(form_->Handle(), CollectChild, reinterpret_cast<LPARAM>(&controls));
    ASSERT_GE(controls.size(), 37u);  // 16 at start, 21 made with the panels
    for (HWND h : controls) {
        const int id = GetDlgCtrlID(h);
        const zorvanta::app::Row* row = zorvanta::app::RowOf(id);
        ASSERT_NE(row, nullptr) << id;
        RECT window, client;
        GetWindowRect(h, &window);
        GetClientRect(h, &client);
        const bool nonClient =
            window.right - window.left != client.right || window.bottom - window.top != client.bottom;
        EXPECT_EQ(nonClient, id == IDC_LABEL_MSG) << id;
        EXPECT_EQ(zorvanta::app::HasFrame(zorvanta::app::TraitsOf(row->kind)), nonClient) << id;
    }
}

// Each parent's controls in their window order, the order a screen reader reads them in, with
// every preview panel made in an order other than theirs: a panel made later goes to its place.
TEST_F(WindowInProcess, ChildrenStandInTheirWindowOrder) {
    for (int id : {IDC_RADIO_LOD_85, IDC_RADIO_SEASON_LATE, IDC_RADIO_LIGHTS_ON, IDC_RADIO_STATIC_ACTIVATED,
                   IDC_RADIO_SEASON_EARLY})
        (form_->*zorvanta::app::RowOf(id)->onMouseDown)();
    for (const testdesign::ChildOrder& order : testdesign::kWindowOrder) {
        const HWND parent = order.parent ? Find(order.parent) : form_->Handle();
        ASSERT_NE(parent, nullptr) << order.parent;
        std::vector<int> topDown;
        for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) topDown.push_back(GetDlgCtrlID(h));
        EXPECT_EQ(topDown, std::vector<int>(order.ids, order.ids + order.count)) << order.parent;
    }
}

// oleacc, for what a screen reader is told, is loaded from the system folder when a control is
// first asked for its accessible object, not at start-up.
TEST_F(WindowInProcess, OleaccComesFromTheSystemFolderWhenFirstAsked) {
    EXPECT_EQ(GetModuleHandleA("oleacc.dll"), nullptr) << "loaded at start-up";
    EXPECT_NE(SendMessageW(Find(IDC_IMAGE2), WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT)), 0);
    EXPECT_TRUE(LoadedFromSystemFolder("oleacc.dll"));
}

// The contrast of two colours, as the choice of the system's colours measures it.
TEST(Colours, ContrastRatio) {
    const struct {
        COLORREF a, b;
        double ratio;
    } cases[] = {
        {RGB(0, 0, 0), RGB(255, 255, 255), 21.0},
        {RGB(255, 255, 255), RGB(0, 0, 0), 21.0},
        {RGB(255, 255, 255), RGB(255, 255, 255), 1.0},
        {RGB(118, 118, 118), RGB(255, 255, 255), 4.54},  // the palest grey that reads on white
        {RGB(0, 255, 0), RGB(255, 255, 255), 1.37},      // a high-contrast scheme's lime on white
        {RGB(128, 0, 0), RGB(255, 255, 255), 10.95},     // the Season caption's maroon
    };
    for (const auto& c : cases) EXPECT_NEAR(zorvanta::app::ContrastRatio(c.a, c.b), c.ratio, 0.01) << std::hex << c.a;
}

// The tool tip's classes come from the system folder's comctl32, which the program loads itself
// when the pointer first comes over the close picture, not at start-up.
TEST_F(WindowInProcess, CommonControlsComeFromTheSystemFolder) {
    EXPECT_EQ(GetModuleHandleA("comctl32.dll"), nullptr) << "loaded at start-up";
    SendMessageA(Find(IDC_IMAGE2), WM_MOUSEMOVE, 0, MAKELPARAM(4, 4));
    ASSERT_TRUE(LoadedFromSystemFolder("comctl32.dll"));
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    EXPECT_TRUE(GetClassInfoExA(nullptr, TOOLTIPS_CLASSA, &cls)) << "no tool tip class";
}

// The keyboard cues as Windows keeps them for a window started by the mouse: the focus rectangle
// hidden until the keyboard is used, then shown. Wine never hides it, so the test keeps the
// state. The Close button, focused at start, draws its dotted rectangle 4 pixels inside its edge
// (its row 4: every other pixel from x = 4 to 92 of its 97, where its edges leave only the
// face) only once Tab has been pressed.
TEST_F(WindowInProcess, CloseDrawsItsFocusRectangleOnlyOnceTheKeyboardIsUsed) {
    ASSERT_NO_FATAL_FAILURE(MakeAfresh());
    static bool hidden;
    hidden = true;
    zorvanta::app::KeyboardCues& cues = zorvanta::app::Cues();
    const zorvanta::app::KeyboardCues windows = cues;
    cues = {[](HWND) { return hidden; }, [](HWND) { hidden = false; }};
    const HWND form = form_->Handle(), close = Find(IDC_BITBTN2);
    form_->Show();
    auto dotted = [&] {
        RedrawWindow(close, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        HDC dc = GetDC(close);
        int count = 0;
        for (int x = 5; x < 92; ++x) count += GetPixel(dc, x, 4) != GetSysColor(COLOR_BTNFACE);
        ReleaseDC(close, dc);
        return count;
    };
    ASSERT_EQ(GetFocus(), close);
    EXPECT_EQ(dotted(), 0) << "a focus rectangle while the cues hide it";
    // Tab round the stops back to Close.
    for (int i = 0; i < 10 && (i == 0 || GetFocus() != close); ++i) {
        MSG tab{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
        ASSERT_TRUE(form_->PreTranslateMessage(tab));
    }
    ASSERT_EQ(GetFocus(), close);
    EXPECT_FALSE(hidden) << "Tab did not show the cues";
    EXPECT_NEAR(dotted(), 43, 1) << "no focus rectangle after Tab";
    cues = windows;
    ShowWindow(form, SW_HIDE);
}

namespace {

constexpr UINT kWhoAmI = WM_APP + 7;
struct Seen {
    HWND control;
    DWORD_PTR data;
};
std::vector<Seen> seen;

LRESULT CALLBACK Recorder(HWND control, UINT msg, WPARAM wParam, LPARAM lParam, DWORD_PTR data) {
    if (msg == kWhoAmI) {
        seen.push_back({control, data});
        return 1;
    }
    return zorvanta::app::CallControlProc(control, msg, wParam, lParam);
}

}  // namespace

// Each subclassed control reaches the handler with its own data and has its own class's
// procedure behind it, also when several share one id, and after another one is destroyed
// and a new one takes its place; a second subclass of one control changes nothing.
TEST(Subclass, EachControlKeepsItsOwnDataAndProcedure) {
    using zorvanta::app::Subclass;
    struct Case {
        const wchar_t* cls;
        DWORD style;
        LRESULT dlgCode;  // the answer only that class's own procedure gives
        DWORD_PTR data;
        HWND control = nullptr;
    };
    Case cases[] = {
        {L"STATIC", SS_LEFT, DLGC_STATIC, 0x101},
        {L"BUTTON", BS_AUTORADIOBUTTON, DLGC_RADIOBUTTON, 0x202},
        {L"EDIT", ES_LEFT, DLGC_HASSETSEL, 0x303},
    };
    const HWND parent =
        CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(parent);
    auto make = [&](Case& c) {
        // The same id for all: the table must tell them apart by their handles.
        c.control = CreateWindowExW(0, c.cls, L"x", WS_CHILD | c.style, 0, 0, 50, 20, parent,
                                    reinterpret_cast<HMENU>(INT_PTR{5}), nullptr, nullptr);
        ASSERT_TRUE(c.control);
        Subclass(c.control, Recorder, c.data);
    };
    auto expectOwn = [&](const char* when) {
        SCOPED_TRACE(when);
        for (auto it = std::rbegin(cases); it != std::rend(cases); ++it) {
            seen.clear();
            EXPECT_EQ(SendMessageW(it->control, kWhoAmI, 0, 0), 1);
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].control, it->control);
            EXPECT_EQ(seen[0].data, it->data);
            const LRESULT code = SendMessageW(it->control, WM_GETDLGCODE, 0, 0);
            for (const Case& other : cases)
                EXPECT_EQ((code & other.dlgCode) != 0, other.dlgCode == it->dlgCode)
                    << "the procedure behind the control with data " << it->data;
        }
    };
    for (Case& c : cases) make(c);
    expectOwn("as made");
    // Subclassed twice: the first handler and data stay, and no second entry calls it twice.
    Subclass(cases[1].control, Recorder, 0x999);
    expectOwn("subclassed twice");

    DestroyWindow(cases[1].control);
    cases[1].data = 0x404;
    make(cases[1]);
    expectOwn("after one was destroyed and another made");
    DestroyWindow(parent);
}
