// The window created inside the test's own process, for what another process cannot read
// under Wine: the fonts of the controls, the cursor over the clickable pictures, and where the
// common controls were loaded from.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "app/control_ids.h"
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
    const FontCase cases[] = {
        {IDC_LABEL_PATH, "Tahoma", -11, FW_NORMAL},   {IDC_BITBTN2, "Tahoma", -11, FW_NORMAL},
        {IDC_BUTTON1, "Tahoma", -11, FW_BOLD},        {IDC_GROUPBOX2, "Tahoma", -11, FW_NORMAL},
        {IDC_GROUPBOX3, "Tahoma", -11, FW_NORMAL},    {IDC_GROUPBOX4, "Tahoma", -11, FW_NORMAL},
        {IDC_GROUPBOX1, "Tahoma", -11, FW_NORMAL},    {IDC_LABEL_MSG, "Tahoma", -11, FW_NORMAL},
        {IDC_LABEL1 + 0, "Tahoma", -11, FW_BOLD},     {IDC_LABEL1 + 5, "Tahoma", -11, FW_BOLD},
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
        SendMessageA(form_->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Find(c.id)), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(GetCursor() == hand, c.hand) << c.id;
    }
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
