// What a screen reader is told, read from another process as one reads it: oleacc's object of
// each control (name, role, value, description, default action) and the child windows' order.
// Wine reports the role of every standard control as "client": only the roles that the program
// answers itself are checked.
#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "common/design_table.h"
#include "common/explanation_texts.h"
#include "driver.h"
#include "platform/wide.h"

namespace {

using gui::App;
using gui::Installation;
using zorvanta::Radio;

struct Told {
    std::string name, role, value, description, action;
};

std::string Text(BSTR text) {
    std::string s = text ? zorvanta::win32::Utf8(std::wstring_view(text, SysStringLen(text))) : "";
    SysFreeString(text);
    return s;
}

// What oleacc tells of a window's client object; nothing when it gives no object at all.
std::optional<Told> Tell(HWND window) {
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))) ||
        !object)
        return std::nullopt;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    Told told;
    BSTR text = nullptr;
    if (SUCCEEDED(object->get_accName(self, &text))) told.name = Text(text);
    text = nullptr;
    if (SUCCEEDED(object->get_accValue(self, &text))) told.value = Text(text);
    text = nullptr;
    if (SUCCEEDED(object->get_accDescription(self, &text))) told.description = Text(text);
    text = nullptr;
    if (SUCCEEDED(object->get_accDefaultAction(self, &text))) told.action = Text(text);
    VARIANT role{};
    if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4) {
        char name[64] = {};
        GetRoleTextA(static_cast<DWORD>(role.lVal), name, sizeof name);
        told.role = name;
    }
    object->Release();
    return told;
}

class Com {
public:
    Com() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~Com() { CoUninitialize(); }
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
};

// Without this an empty answer below could be the reading's fault: a standard button of the
// test's own is named by its caption.
TEST(ScreenReader, ReadsAStandardButtonsName) {
    const Com com;
    HWND button = CreateWindowExA(0, "BUTTON", "Probe button", WS_POPUP | BS_PUSHBUTTON, 0, 0, 80, 20, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(button);
    const auto told = Tell(button);
    DestroyWindow(button);
    ASSERT_TRUE(told) << "no accessible object";
    EXPECT_EQ(told->name, "Probe button");
}

class ScreenReaderOfTheWindow : public ::testing::Test {
protected:
    void SetUp() override {
        gui::MouseMove(0, 0);
        app_.emplace(install_.Program());
        ASSERT_TRUE(app_->Main()) << "the main window did not appear";
    }
    const Com com_;
    Installation install_{"FSX"};
    gui::ProductKey key_{"FSX", {{"Season", REG_SZ, "early"}, {"Static", REG_SZ, "true"}, {"Lights", REG_SZ, "false"}}};
    std::optional<App> app_;
};

TEST_F(ScreenReaderOfTheWindow, NamesEveryControlThatMeansSomething) {
    App& app = *app_;
    // Every preview panel made, the last press leaving the LOD radius shown.
    for (Radio r : {Radio::SeasonEarly, Radio::SeasonLate, Radio::LightsOn, Radio::StaticActivated, Radio::Lod85})
        app.PostPress(gui::RadioId(r), 3);

    struct Row {
        int id;
        Told told;  // an empty role: the class's, which Wine does not tell
    };
    // clang-format off
    const Row rows[] = {
        {IDC_IMAGE2, {"Close", "push button", "", "", "Press"}},
        {IDC_LABEL_PATH, {"Add-on folder", "", install_.Folder(), "", ""}},
        {IDC_LABEL_MSG, {"Explanation", "", testdesign::kLod85Text, "", ""}},
        {IDC_PANEL_SEASON_EARLY, {"Early season preview", "grouping", "", "", ""}},
        {IDC_PANEL_SEASON_LATE, {"Late season preview", "grouping", "", "", ""}},
        {IDC_PANEL_LIGHTS, {"Approach lights preview", "grouping", "", "", ""}},
        {IDC_PANEL_LOD, {"LOD radius preview", "grouping", "", "", ""}},
        {IDC_PANEL_STATIC, {"Static aircraft preview", "grouping", "", "", ""}},
        {IDC_IMAGE3 + 0, {"McMurdo Station, early season", "graphic", "", "", ""}},
        {IDC_IMAGE3 + 1, {"Mario Zuchelli Station, early season", "graphic", "", "", ""}},
        {IDC_IMAGE3 + 2, {"McMurdo Station, late season", "graphic", "", "", ""}},
        {IDC_IMAGE3 + 3, {"Mario Zuchelli Station, late season", "graphic", "", "", ""}},
        {IDC_IMAGE3 + 4, {"Approach lights on", "graphic", "", "", ""}},
        {IDC_IMAGE3 + 5, {"Approach lights off", "graphic", "", "", ""}},
        {IDC_IMAGE3 + 6, {"LOD radius 8.5", "graphic", "", "", ""}},
        {IDC_IMAGE3 + 7, {"LOD radius 4.5", "graphic", "", "", ""}},
        {IDC_IMAGE3 + 8, {"Static aircraft activated", "graphic", "", "", ""}},
        {IDC_IMAGE3 + 9, {"Static aircraft deactivated", "graphic", "", "", ""}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE("control " + std::to_string(row.id));
        const auto told = Tell(app.Control(row.id));
        ASSERT_TRUE(told) << "no accessible object";
        EXPECT_EQ(told->name, row.told.name);
        if (!row.told.role.empty()) {
            EXPECT_EQ(told->role, row.told.role);
        }
        EXPECT_EQ(told->value, row.told.value);
        EXPECT_EQ(told->description, row.told.description);
        if (!row.told.action.empty()) {
            EXPECT_EQ(told->action, row.told.action);
        }
    }

    // Each radio button: its caption, and as its description the explanation a press shows.
    for (const testdesign::Control& d : testdesign::kControls) {
        if (d.kind != testdesign::Kind::Radio) continue;
        SCOPED_TRACE(d.name);
        const auto told = Tell(app.Control(d.id));
        ASSERT_TRUE(told) << "no accessible object";
        EXPECT_EQ(told->name, d.caption);
        bool found = false;
        for (const testdesign::Explained& e : testdesign::kExplained)
            if (gui::RadioId(e.radio) == d.id) {
                EXPECT_EQ(told->description, e.text);
                found = true;
            }
        EXPECT_TRUE(found);
    }
    // Nothing of that changed what the window shows or holds.
    EXPECT_EQ(app.Text(IDC_LABEL_MSG), testdesign::kLod85Text);
    EXPECT_EQ(app.Text(IDC_LABEL_PATH), install_.Folder());
}

// The order a screen reader walks the child windows in, every panel made.
TEST_F(ScreenReaderOfTheWindow, ReadsTheControlsInTheirOrder) {
    App& app = *app_;
    for (Radio r : {Radio::Lod85, Radio::SeasonLate, Radio::LightsOn, Radio::StaticActivated, Radio::SeasonEarly})
        app.PostPress(gui::RadioId(r), 3);
    for (const testdesign::ChildOrder& order : testdesign::kWindowOrder) {
        SCOPED_TRACE("children of " + std::to_string(order.parent));
        const HWND parent = order.parent ? app.Control(order.parent) : app.Main();
        ASSERT_TRUE(parent);
        std::vector<int> topDown;
        for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) topDown.push_back(GetDlgCtrlID(h));
        EXPECT_EQ(topDown, std::vector<int>(order.ids, order.ids + order.count));
    }
}

// The close picture's default action closes the window, and so ends the program.
TEST_F(ScreenReaderOfTheWindow, ClosePicturesDefaultActionCloses) {
    App& app = *app_;
    IAccessible* object = nullptr;
    ASSERT_TRUE(SUCCEEDED(AccessibleObjectFromWindow(app.Control(IDC_IMAGE2), static_cast<DWORD>(OBJID_CLIENT),
                                                     __uuidof(IAccessible), reinterpret_cast<void**>(&object))) &&
                object);
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    EXPECT_EQ(object->accDoDefaultAction(self), S_OK);
    object->Release();
    const auto code = app.WaitExit(5000);
    ASSERT_TRUE(code) << "the program did not end";
    EXPECT_EQ(*code, 0u);
}

}  // namespace
