// The main window driven from outside: layout, start-up state, error report, focus and Tab
// order, apply, closing and dragging.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "common/box_texts.h"
#include "common/design_table.h"
#include "common/stored_text_table.h"
#include "driver.h"

namespace {

using gui::App;
using gui::Installation;
using gui::ProductKey;
using gui::Rect;
using testdesign::Control;
using testdesign::InPreviewPanel;
using testdesign::kCaptions;
using testdesign::kControls;
using testdesign::Kind;
using testdesign::kPanelIds;
using zorvanta::OptionChoices;
using zorvanta::Radio;

std::string RectText(const Rect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ") " + std::to_string(r.width) + " x " +
           std::to_string(r.height);
}

const OptionChoices kDefaults =
    gui::ChoicesOf({Radio::SeasonEarly, Radio::StaticActivated, Radio::LightsOff, Radio::Lod45});

// Start-up leaves no explanation and no preview.
void ExpectBlankExplanation(App& app) {
    EXPECT_EQ(app.Text(IDC_LABEL_MSG), "");
    for (int id : kPanelIds) EXPECT_FALSE(app.Visible(id)) << "panel " << id;
}

// A control where the design puts it, of its kind, with its caption; visible: its WS_VISIBLE.
void ExpectAsDesigned(App& app, const Control& row, bool visible) {
    SCOPED_TRACE(row.name);
    const HWND h = app.Control(row.id);
    ASSERT_TRUE(h) << "no control with ID " << row.id;
    const HWND parent = GetAncestor(h, GA_PARENT);
    const Rect designed{row.left, row.top, row.right - row.left, row.bottom - row.top};
    if (row.parent == 0) {
        EXPECT_EQ(parent, app.Main());
        EXPECT_EQ(RectText(app.ClientRect(row.id)), RectText(designed));
    } else {
        EXPECT_EQ(GetDlgCtrlID(parent), row.parent);
        EXPECT_EQ(RectText(app.ParentRect(row.id)), RectText(designed));
    }
    EXPECT_EQ(app.StyleVisible(row.id), visible);
    if (row.caption) {
        EXPECT_EQ(app.Text(row.id), row.caption);
    }

    const LONG style = app.Style(row.id);
    const std::string cls = app.ClassOf(row.id);
    switch (row.kind) {
        case Kind::Any: break;
        case Kind::Label:
            EXPECT_EQ(cls, "Static");
            // Cut off at the right edge: no wrapping, no ellipsis.
            EXPECT_TRUE((style & SS_TYPEMASK) == SS_LEFTNOWORDWRAP || (style & SS_TYPEMASK) == SS_SIMPLE)
                << std::hex << style;
            EXPECT_EQ(style & SS_ELLIPSISMASK, 0) << std::hex << style;
            break;
        case Kind::PushButton:
            EXPECT_EQ(cls, "Button");
            EXPECT_TRUE((style & BS_TYPEMASK) == BS_PUSHBUTTON || (style & BS_TYPEMASK) == BS_OWNERDRAW)
                << "a plain push button, not a default one; style " << std::hex << style;
            EXPECT_TRUE(app.Enabled(row.id));
            break;
        case Kind::GroupBox:
            EXPECT_EQ(cls, "Button");
            EXPECT_EQ(style & BS_TYPEMASK, BS_GROUPBOX);
            break;
        case Kind::Radio:
            EXPECT_EQ(cls, "Button");
            EXPECT_TRUE((style & BS_TYPEMASK) == BS_AUTORADIOBUTTON || (style & BS_TYPEMASK) == BS_RADIOBUTTON)
                << std::hex << style;
            EXPECT_TRUE(app.Enabled(row.id));
            break;
        case Kind::Memo:
            EXPECT_EQ(cls, "Edit");
            EXPECT_TRUE(style & ES_MULTILINE);
            EXPECT_EQ(style & (WS_VSCROLL | WS_HSCROLL | ES_AUTOHSCROLL), 0)
                << "no scroll bars, lines wrap; style " << std::hex << style;
            EXPECT_FALSE(app.Enabled(row.id)) << "the memo is disabled";
            break;
    }
}

// A preview caption under its picture, as wide as its text.
void ExpectCaptionAsDesigned(App& app, const Control& row) {
    SCOPED_TRACE(row.caption);
    ASSERT_TRUE(app.Control(row.id));
    EXPECT_EQ(GetDlgCtrlID(GetAncestor(app.Control(row.id), GA_PARENT)), row.parent);
    const Rect r = app.ParentRect(row.id);
    EXPECT_EQ(r.left, row.left);
    EXPECT_EQ(r.top, row.top);
    EXPECT_EQ(r.height, row.bottom - row.top);
    EXPECT_GT(r.width, 20);
    EXPECT_LT(r.width, 120);
    EXPECT_EQ(app.Text(row.id), row.caption);
    EXPECT_TRUE(app.StyleVisible(row.id));
}

// ---- One start of an FSX installation for the read-only checks ----------------------------

// Stored choices that are none of the defaults: late season, static aircraft off, lights on, 8.5.
const std::vector<gui::RegValue> kNonDefaults = {
    {"Season", REG_SZ, "late"}, {"Static", REG_SZ, "false"}, {"Lights", REG_SZ, "true"}, {"LOD85", REG_SZ, "true"}};

class StartedWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gui::MouseMove(0, 0);
        install_ = new Installation("FSX");
        key_ = new ProductKey("FSX", kNonDefaults);
        app_ = new App(install_->Program());
        if (app_->Main()) gui::Screenshot("window-fsx-started");
    }
    static void TearDownTestSuite() {
        delete app_;
        delete key_;
        delete install_;
    }
    void SetUp() override { ASSERT_TRUE(app_->Main()) << "the main window did not appear"; }

    static Installation* install_;
    static ProductKey* key_;
    static App* app_;
};
Installation* StartedWindow::install_ = nullptr;
ProductKey* StartedWindow::key_ = nullptr;
App* StartedWindow::app_ = nullptr;

TEST_F(StartedWindow, IsABorderlessFixedWindowCentredOnTheScreenWithTheTitle) {
    const HWND main = app_->Main();
    char title[256] = {};
    GetWindowTextA(main, title, sizeof title);
    EXPECT_STREQ(title, gui::kTitle);
    const LONG style = GetWindowLongA(main, GWL_STYLE);
    EXPECT_EQ(
        style & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_BORDER | WS_DLGFRAME),
        0)
        << std::hex << style;
    RECT client{}, outer{};
    GetClientRect(main, &client);
    GetWindowRect(main, &outer);
    EXPECT_EQ(client.right, 787);
    EXPECT_EQ(client.bottom, 538);
    EXPECT_EQ(outer.right - outer.left, 787) << "no frame around the client area";
    EXPECT_EQ(outer.bottom - outer.top, 538);
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_NEAR(outer.left, (screenW - 787) / 2, 1);
    EXPECT_NEAR(outer.top, (screenH - 538) / 2, 1);
    EXPECT_TRUE(IsWindowEnabled(main));
}

// The preview panels and what they hold are checked once shown, by a start of their own.
TEST_F(StartedWindow, ControlsMatchTheLayoutTable) {
    App& app = *app_;
    for (const Control& row : kControls) {
        if (InPreviewPanel(row)) {
            EXPECT_FALSE(app.Visible(row.id)) << row.name << " shown at start";
            continue;
        }
        ExpectAsDesigned(app, row, row.visible);
    }
}

TEST_F(StartedWindow, ShowsTheFolderTheStoredChoicesAndNoExplanation) {
    EXPECT_EQ(app_->Text(IDC_LABEL_PATH), install_->Folder());
    EXPECT_EQ(
        gui::Describe(app_->Choices()),
        gui::Describe(gui::ChoicesOf({Radio::SeasonLate, Radio::StaticDeactivated, Radio::LightsOn, Radio::Lod85})));
    ExpectBlankExplanation(*app_);
    EXPECT_TRUE(app_->Visible(IDC_GROUPBOX1));
    EXPECT_TRUE(app_->Enabled(IDC_RADIO_LOD_85));
    EXPECT_TRUE(app_->Enabled(IDC_RADIO_LOD_45));
}

// Fonts cannot be read from another process under Wine; the caption colours show on screen.
TEST_F(StartedWindow, GroupCaptionsAreDrawnInTheirColours) {
    const auto screen = gui::CaptureScreen();
    ASSERT_TRUE(screen) << "no screenshot";
    struct Caption {
        int box;
        COLORREF colour;
        const char* name;
    };
    const Caption captions[] = {{IDC_GROUPBOX2, RGB(128, 0, 0), "maroon"},
                                {IDC_GROUPBOX3, RGB(0, 0, 128), "navy"},
                                {IDC_GROUPBOX4, RGB(0, 128, 128), "teal"},
                                {IDC_GROUPBOX1, RGB(0, 128, 0), "green"}};
    for (const Caption& c : captions) {
        SCOPED_TRACE(c.name);
        RECT box{};
        GetWindowRect(app_->Control(c.box), &box);
        // The caption row: the top 14 pixel rows of the box, left part.
        int close = 0, dark = 0;
        for (int y = box.top; y < box.top + 14; ++y)
            for (int x = box.left + 4; x < box.left + 200; ++x) {
                const COLORREF p = screen->At(x, y);
                const int dr = GetRValue(p) - GetRValue(c.colour), dg = GetGValue(p) - GetGValue(c.colour),
                          db = GetBValue(p) - GetBValue(c.colour);
                if (std::abs(dr) + std::abs(dg) + std::abs(db) < 60) ++close;
                if (GetRValue(p) + GetGValue(p) + GetBValue(p) < 60) ++dark;
            }
        EXPECT_GE(close, 10) << "caption pixels in the group's colour";
        EXPECT_LE(dark, close / 4) << "caption drawn in black rather than in colour";
    }
}

// At the first hover and again at the second, after the pointer has left and the tip has gone.
TEST_F(StartedWindow, ClosePictureShowsItsToolTipAtEachHover) {
    const POINT p = app_->ScreenCenter(IDC_IMAGE2);
    // The program's shown tool tip and its text.
    auto shownTip = [&]() -> std::optional<std::string> {
        for (HWND h = FindWindowExA(nullptr, nullptr, "tooltips_class32", nullptr); h;
             h = FindWindowExA(nullptr, h, "tooltips_class32", nullptr)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(h, &pid);
            if (pid != app_->Pid() || !IsWindowVisible(h)) continue;
            char buf[256] = {};
            DWORD_PTR n = 0;
            SendMessageTimeoutA(h, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG, 1000, &n);
            return std::string(buf);
        }
        return std::nullopt;
    };
    for (const char* hover : {"first hover", "second hover"}) {
        SCOPED_TRACE(hover);
        ASSERT_TRUE(gui::MouseMove(p.x - 3, p.y));
        ASSERT_TRUE(gui::MouseMove(p.x, p.y));
        std::optional<std::string> tip;
        const bool shown = gui::WaitUntil([&] { return (tip = shownTip()).has_value(); }, 4000, 50);
        gui::MouseMove(0, 0);
        EXPECT_TRUE(shown) << "no tool tip over the close picture";
        EXPECT_EQ(tip.value_or(""), "Close...");
        EXPECT_TRUE(gui::WaitUntil([&] { return !shownTip(); }, 4000, 50)) << "the tip stays after the pointer left";
    }
    EXPECT_TRUE(app_->Running());
}

// A start of its own for a test that leaves the window otherwise than it found it: the FSX
// installation with the non-default choices stored, the pointer away from the window.
struct PointerAway {
    PointerAway() { gui::MouseMove(0, 0); }
};
struct StartOfItsOwn : PointerAway {  // the pointer moves before the program starts
    Installation install{"FSX"};
    ProductKey key{"FSX", kNonDefaults};
    App app{install.Program()};
};

// Each preview panel, made when it first shows, with its pictures and captions as the design
// has them. Shown by right-button presses, which change no choice. A start of its own: it leaves
// a preview shown, which the started window's checks must not see.
TEST(PreviewPanels, MatchTheLayoutTableOnceShown) {
    StartOfItsOwn start;
    App& app = start.app;
    ASSERT_TRUE(app.Main()) << "the main window did not appear";
    const std::string choices = gui::Describe(app.Choices());
    const struct {
        int panel;
        Radio shownBy;
    } shows[] = {{IDC_PANEL_SEASON_EARLY, Radio::SeasonEarly},
                 {IDC_PANEL_SEASON_LATE, Radio::SeasonLate},
                 {IDC_PANEL_LIGHTS, Radio::LightsOn},
                 {IDC_PANEL_LOD, Radio::Lod85},
                 {IDC_PANEL_STATIC, Radio::StaticActivated}};
    for (const auto& s : shows) {
        SCOPED_TRACE("panel " + std::to_string(s.panel));
        app.PostPress(gui::RadioId(s.shownBy), 3);
        for (const Control& row : kControls)
            if (row.id == s.panel || row.parent == s.panel) ExpectAsDesigned(app, row, true);
        for (const Control& row : kCaptions)
            if (row.parent == s.panel) ExpectCaptionAsDesigned(app, row);
        EXPECT_EQ(app.Style(s.panel) & WS_TABSTOP, 0);
        for (int other : kPanelIds) EXPECT_EQ(app.Visible(other), other == s.panel) << "panel " << other;
    }
    EXPECT_EQ(gui::Describe(app.Choices()), choices);
}

// A start of its own: the focus it moves is nobody else's starting point.
TEST(TabOrder, StartsOnCloseAndVisitsEachGroupsCheckedRadioEscapeDoesNothing) {
    StartOfItsOwn start;
    App& app = start.app;
    ASSERT_TRUE(app.Main()) << "the main window did not appear";
    const int order[] = {IDC_BUTTON1,         IDC_RADIO_SEASON_LATE,        IDC_RADIO_LOD_85,
                         IDC_RADIO_LIGHTS_ON, IDC_RADIO_STATIC_DEACTIVATED, IDC_BITBTN2};
    // The first start in a session may still be settling when the window shows: wait for the focus.
    ASSERT_TRUE(gui::WaitUntil([&] { return app.Focus() == app.Control(IDC_BITBTN2); }, 2000))
        << "the Close button has the focus at start, not control " << GetDlgCtrlID(app.Focus());
    for (int id : order) {
        ASSERT_TRUE(gui::Key("Tab"));
        EXPECT_TRUE(gui::WaitUntil([&] { return app.Focus() == app.Control(id); }, 2000))
            << "expected the focus on control " << id << ", it is on " << GetDlgCtrlID(app.Focus());
    }
    ASSERT_TRUE(gui::Key("Escape"));
    // A Tab behind it: from the Close button the focus goes on to Apply.
    ASSERT_TRUE(app.InputHandled()) << "Escape was not handled, or it closed the window or showed a box";
    EXPECT_TRUE(app.Running());
    EXPECT_FALSE(app.HasMessageBox());
    EXPECT_EQ(app.Focus(), app.Control(IDC_BUTTON1)) << "Escape moved the focus off the Close button";
}

// Ctrl+Tab is no Tab of the window's, with Shift or without: the focus stays, and the Tab
// behind it goes on from where it was.
TEST(TabOrder, CtrlTabMovesNoFocus) {
    StartOfItsOwn start;
    App& app = start.app;
    ASSERT_TRUE(app.Main()) << "the main window did not appear";
    ASSERT_TRUE(gui::WaitUntil([&] { return app.Focus() == app.Control(IDC_BITBTN2); }, 2000))
        << "the Close button has the focus at start, not control " << GetDlgCtrlID(app.Focus());
    const std::pair<const char*, int> rows[] = {{"ctrl+Tab", IDC_BUTTON1}, {"ctrl+shift+Tab", IDC_RADIO_SEASON_LATE}};
    for (const auto& [keys, next] : rows) {
        ASSERT_TRUE(gui::Key(keys));
        ASSERT_TRUE(app.InputHandled()) << keys << " was not handled, or it closed the window or showed a box";
        EXPECT_EQ(app.Focus(), app.Control(next)) << keys << " moved the focus";
        EXPECT_FALSE(app.HasMessageBox()) << keys;
    }
}

// A start of its own with every preview panel made (a panel not made yet has no style to check):
// none is a tab stop, nor the explanation box, and a round of Tab visits the six tab stops only.
TEST(TabOrder, NeitherPanelsNorTheMemoAreTabStops) {
    StartOfItsOwn start;
    App& app = start.app;
    ASSERT_TRUE(app.Main()) << "the main window did not appear";
    // Right-button presses show each panel and change no choice.
    for (Radio r : {Radio::SeasonEarly, Radio::SeasonLate, Radio::LightsOn, Radio::Lod85, Radio::StaticActivated})
        app.PostPress(gui::RadioId(r), 3);
    for (int id : kPanelIds) {
        ASSERT_TRUE(app.Control(id)) << "panel " << id << " was not made";
        EXPECT_EQ(app.Style(id) & WS_TABSTOP, 0) << "panel " << id;
    }
    EXPECT_FALSE(app.Enabled(IDC_LABEL_MSG));
    std::vector<int> visited;
    for (int i = 0; i < 6; ++i) {
        const HWND before = app.Focus();
        ASSERT_TRUE(gui::Key("Tab"));
        ASSERT_TRUE(gui::WaitUntil([&] { return app.Focus() != before; }, 2000)) << "Tab " << i << " moved nothing";
        visited.push_back(GetDlgCtrlID(app.Focus()));
    }
    std::sort(visited.begin(), visited.end());
    std::vector<int> stops = {IDC_BITBTN2,      IDC_BUTTON1,         IDC_RADIO_SEASON_LATE,
                              IDC_RADIO_LOD_85, IDC_RADIO_LIGHTS_ON, IDC_RADIO_STATIC_DEACTIVATED};
    std::sort(stops.begin(), stops.end());
    EXPECT_EQ(visited, stops);
}

// Neither push button is a default button: Enter presses the focused one, and nothing else.
TEST(Keyboard, EnterPressesOnlyTheFocusedPushButton) {
    gui::MouseMove(0, 0);
    Installation install("FSX");
    ProductKey key("FSX", {});
    gui::FsxCfg cfg("[TERRAIN]\r\nLOD_RADIUS=4.500000\r\n");
    App app(install.Program());
    ASSERT_TRUE(app.Main());
    auto focusOn = [&](int id) { return gui::WaitUntil([&] { return app.Focus() == app.Control(id); }, 2000); };

    ASSERT_TRUE(gui::Key("Tab"));
    ASSERT_TRUE(focusOn(IDC_BUTTON1));
    ASSERT_TRUE(gui::Key("Return"));
    const HWND box = app.MessageBoxWindow(5000);
    ASSERT_TRUE(box) << "Enter on the focused Apply button applies";
    PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(gui::WaitUntil([&] { return !app.HasMessageBox(); }, 3000));

    ASSERT_TRUE(focusOn(IDC_BUTTON1));
    ASSERT_TRUE(gui::Key("Tab"));
    ASSERT_TRUE(focusOn(IDC_RADIO_SEASON_EARLY));
    ASSERT_TRUE(gui::Key("Return"));
    ASSERT_TRUE(app.InputHandled()) << "Enter was not handled, or it showed a box";
    EXPECT_FALSE(app.HasMessageBox()) << "Enter on a radio button presses no push button";
    EXPECT_TRUE(app.Running());
    ASSERT_TRUE(focusOn(IDC_RADIO_LOD_45)) << "the Tab behind Enter goes on to the LOD group";

    ASSERT_TRUE(gui::Key("shift+Tab shift+Tab shift+Tab"));
    ASSERT_TRUE(focusOn(IDC_BITBTN2));
    ASSERT_TRUE(gui::Key("Return"));
    EXPECT_TRUE(app.WaitExit(5000)) << "Enter on the focused Close button closes";
}

TEST(TabOrder, WithoutTheLodGroupTabGoesFromSeasonToLights) {
    gui::MouseMove(0, 0);
    Installation install("PREPAR3D V4.x");
    ProductKey key("PREPAR3D V4.x", {{"Season", REG_SZ, "late"}});
    App app(install.Program());
    ASSERT_TRUE(app.Main());
    ASSERT_TRUE(gui::WaitUntil([&] { return app.Focus() == app.Control(IDC_BITBTN2); }, 2000))
        << "the Close button has the focus at start, not control " << GetDlgCtrlID(app.Focus());
    for (int id : {IDC_BUTTON1, IDC_RADIO_SEASON_LATE, IDC_RADIO_LIGHTS_OFF, IDC_RADIO_STATIC_ACTIVATED, IDC_BITBTN2}) {
        ASSERT_TRUE(gui::Key("Tab"));
        EXPECT_TRUE(gui::WaitUntil([&] { return app.Focus() == app.Control(id); }, 2000))
            << "expected the focus on control " << id << ", it is on " << GetDlgCtrlID(app.Focus());
    }
}

// ---- Start-up state ---------------------------------------------------------------------------

// The stored-text rule's table is core's (show_step_tests); here through the started window.
TEST(StartUp, LoadsOnlyExactStoredTexts) {
    // An edition text of its own, so that the key is this test's.
    const std::string edition = "GUI test edition";
    gui::MouseMove(0, 0);
    Installation install(edition);
    for (const testenv::StoredTextRow& row : testenv::StoredTextTable()) {
        SCOPED_TRACE(row.name);
        const DWORD type = row.kind == testenv::StoredKind::ExpandableText ? REG_EXPAND_SZ : REG_SZ;
        std::vector<gui::RegValue> values;
        for (std::size_t i = 0; i < row.texts.size(); ++i)
            if (row.texts[i]) values.push_back({testenv::kStoredValueNames[i], type, row.texts[i]});
        std::optional<ProductKey> key;
        if (row.keyPresent)
            key.emplace(edition, values);
        else
            gui::DeleteProductKey(edition);
        App app(install.Program());
        ASSERT_TRUE(app.Main()) << "the main window did not appear";
        EXPECT_FALSE(app.HasMessageBox());
        EXPECT_EQ(gui::Describe(app.Choices()), gui::Describe(row.expected));
        ExpectBlankExplanation(app);
        // The load never rewrites what is stored.
        for (const auto& v : values) {
            const auto now = gui::ReadProductValue(edition, v.name);
            ASSERT_TRUE(now);
            EXPECT_EQ(now->data, v.data);
            EXPECT_EQ(now->type, v.type);
        }
    }
}

// The wiring of the edition table (core's show_step_tests) to the window: an edition without the
// LOD group hides it and disables its buttons.
TEST(StartUp, LodGroupIsHiddenAndDisabledForAnEditionWithoutIt) {
    gui::MouseMove(0, 0);
    Installation install("PREPAR3D V4.x");
    // Late season shows the edition's own key was read; 8.5 is loaded although the group is hidden.
    ProductKey key("PREPAR3D V4.x", {{"Season", REG_SZ, "late"}, {"LOD85", REG_SZ, "true"}});
    App app(install.Program());
    ASSERT_TRUE(app.Main()) << "the main window did not appear";
    EXPECT_EQ(
        gui::Describe(app.Choices()),
        gui::Describe(gui::ChoicesOf({Radio::SeasonLate, Radio::StaticActivated, Radio::LightsOff, Radio::Lod85})));
    EXPECT_FALSE(app.Visible(IDC_GROUPBOX1));
    EXPECT_FALSE(app.Visible(IDC_RADIO_LOD_85));
    EXPECT_FALSE(app.Enabled(IDC_RADIO_LOD_85));
    EXPECT_FALSE(app.Enabled(IDC_RADIO_LOD_45));
    // The other groups are there for every edition.
    EXPECT_TRUE(app.Visible(IDC_GROUPBOX2) && app.Visible(IDC_GROUPBOX3) && app.Visible(IDC_GROUPBOX4));
    gui::Screenshot("window-prepar3d-v4-no-lod-group");
}

TEST(StartUp, FolderLineShowsALongFolderUnchanged) {
    gui::MouseMove(0, 0);
    Installation install("FSX", std::string(120, 'x'));
    App app(install.Program());
    ASSERT_TRUE(app.Main());
    EXPECT_EQ(app.Text(IDC_LABEL_PATH), install.Folder());
    EXPECT_EQ(app.ClientRect(IDC_LABEL_PATH), (Rect{256, 67, 520, 13}));
    gui::Screenshot("window-long-folder");
}

// The report appends a full stop only after a last character above "." in code, so a text
// that ends in a quotation mark stays as it is.
struct ErrorCase {
    const char* edition;
    const char* failing;  // the value of a non-text type
    std::vector<gui::RegValue> values;
    std::string report;  // the whole box
    OptionChoices after;
};

TEST(StartUp, NonTextStoredValueIsReportedThenTheWindowOpensWithTheDefault) {
    const ErrorCase cases[] = {
        {"PREPAR3D V4.x",
         "Season",
         {{"Season", REG_DWORD, std::string("\x01\0\0\0", 4)},
          {"Static", REG_SZ, "false"},
          {"Lights", REG_SZ, "true"},
          {"LOD85", REG_SZ, "true"}},
         testenv::box::InvalidDataType("Season") + "\n" + testenv::box::kApplyOnce,
         gui::ChoicesOf({Radio::SeasonEarly, Radio::StaticDeactivated, Radio::LightsOn, Radio::Lod85})},
        {"FSX",
         "Lights",
         {{"Season", REG_SZ, "late"}, {"Lights", REG_BINARY, "true"}},
         testenv::box::InvalidDataType("Lights") + "\n" + testenv::box::kApplyOnce,
         gui::ChoicesOf({Radio::SeasonLate, Radio::StaticActivated, Radio::LightsOff, Radio::Lod45})},
    };
    gui::MouseMove(0, 0);
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.report);
        Installation install(c.edition);
        ProductKey key(c.edition, c.values);
        App app(install.Program());
        const HWND box = app.MessageBoxWindow();
        ASSERT_TRUE(box) << "no error report";
        gui::Screenshot(std::string("error-report-") + c.failing);
        const gui::BoxContents contents = gui::ReadBox(box);
        EXPECT_EQ(contents.caption, gui::kTitle);
        EXPECT_EQ(gui::Hex(contents.text), gui::Hex(c.report));
        EXPECT_TRUE(gui::ShowsStopIcon(contents)) << "a stop icon";
        EXPECT_EQ(contents.buttons, std::vector<std::string>{"OK"});
        // The report comes first; the window shows once it is closed.
        const HWND hidden = FindWindowA("TForm1", nullptr);
        EXPECT_FALSE(hidden && IsWindowVisible(hidden)) << "the window showed before the report was closed";
        PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
        ASSERT_TRUE(app.Main()) << "no window after the error report";
        EXPECT_TRUE(gui::WaitUntil([&] { return !app.HasMessageBox(); }, 3000));
        EXPECT_TRUE(IsWindowEnabled(app.Main()));
        EXPECT_EQ(gui::Describe(app.Choices()), gui::Describe(c.after));
        ExpectBlankExplanation(app);
        // The window works on: a press still checks.
        app.PostPress(IDC_RADIO_STATIC_DEACTIVATED, 1);
        EXPECT_TRUE(app.Checked(IDC_RADIO_STATIC_DEACTIVATED));
    }
}

// A window of the test's own process, in front of everything and active, as another program's
// window would be when the pilot starts the tool and turns to something else.
class WindowInFront {
public:
    WindowInFront() {
        const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
        hwnd_ = CreateWindowExA(0, "STATIC", "in front", WS_POPUP | WS_VISIBLE | WS_BORDER, w / 8, h / 8, w * 3 / 4,
                                h * 3 / 4, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        SetForegroundWindow(hwnd_);
        Pump();
    }
    ~WindowInFront() { DestroyWindow(hwnd_); }
    WindowInFront(const WindowInFront&) = delete;
    WindowInFront& operator=(const WindowInFront&) = delete;
    HWND get() const { return hwnd_; }
    static void Pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }

private:
    HWND hwnd_;
};

// Whether a lies above b in the Z order of the top-level windows.
bool Above(HWND a, HWND b) {
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (h == a) return true;
        if (h == b) return false;
    }
    return false;
}

TEST(StartUp, ErrorReportWhileTheWindowIsHiddenComesUpInFrontWithATaskbarButton) {
    gui::MouseMove(0, 0);
    Installation install("FSX");
    ProductKey key("FSX", {{"Season", REG_DWORD, std::string("\x01\0\0\0", 4)}});
    WindowInFront other;
    ASSERT_TRUE(gui::WaitUntil([&] {
        WindowInFront::Pump();
        return GetForegroundWindow() == other.get();
    })) << "the other window did not come to the front";

    App app(install.Program());
    const HWND box = app.MessageBoxWindow();
    ASSERT_TRUE(box) << "no error report";
    WindowInFront::Pump();
    gui::Screenshot("error-report-in-front");
    EXPECT_EQ(gui::Hex(gui::ReadBox(box).text),
              gui::Hex(testenv::box::InvalidDataType("Season") + "\n" + testenv::box::kApplyOnce));
    // The taskbar shows a visible window that has no owner and is no tool window: an owned
    // box's button would be its hidden owner's, which has none.
    EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr) << "owned by the hidden window";
    EXPECT_FALSE(GetWindowLongA(box, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(IsWindowVisible(box));
    // (Windows also makes it topmost, for MB_TOPMOST; Wine 8 ignores that flag.)
    EXPECT_TRUE(Above(box, other.get())) << "the report lies behind the other window";
    EXPECT_TRUE(gui::WaitUntil([&] { return GetForegroundWindow() == box; }, 3000)) << "not the active window";
    // The hidden window takes no input until the report is closed.
    const HWND hidden = FindWindowA("TForm1", nullptr);
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(IsWindowEnabled(hidden));

    PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(app.Main()) << "no window after the error report";
    EXPECT_TRUE(gui::WaitUntil([&] { return IsWindowEnabled(app.Main()); }, 3000));

    // Once the window shows, its reports are owned by it again.
    const HWND report = app.Apply();
    ASSERT_TRUE(report) << "no report after an apply";
    EXPECT_EQ(GetWindow(report, GW_OWNER), app.Main());
    PostMessageA(GetDlgItem(report, IDOK), BM_CLICK, 0, 0);
}

// ---- Apply -----------------------------------------------------------------------------------

void Choose(App& app, const std::vector<Radio>& radios) {
    for (Radio r : radios) app.PostPress(gui::RadioId(r), 1);
}

TEST(Apply, WritesTheChoicesEndToEndAndReportsSuccessAndCanApplyAgain) {
    gui::MouseMove(0, 0);
    Installation install("FSX");
    ProductKey key("FSX", {{"Season", REG_SZ, "late"},
                           {"Static", REG_SZ, "false"},
                           {"Lights", REG_SZ, "false"},
                           {"LOD85", REG_SZ, "false"}});
    gui::FsxCfg cfg("[Main]\r\nUser Objects=Airport\r\n[TERRAIN]\r\nLOD_RADIUS=4.500000\r\nMESH_COMPLEXITY=100\r\n");
    App app(install.Program());
    ASSERT_TRUE(app.Main());

    struct Round {
        std::vector<Radio> choose;
        const char* season;
        const char* statics;
        const char* lights;
        const char* lod85;
        const char* radiusLine;
        // The fixture's Scenery is this start for the first round; the second starts where the
        // first left it, where the table fixes only which files are active.
        std::optional<testenv::Start> start;
    };
    const Round rounds[] = {
        {{Radio::SeasonEarly, Radio::StaticActivated, Radio::LightsOn, Radio::Lod85},
         "early",
         "true",
         "true",
         "true",
         "LOD_RADIUS=8.500000",
         testenv::Start::Opposite},
        {{Radio::SeasonLate, Radio::StaticDeactivated, Radio::LightsOn, Radio::Lod45},
         "late",
         "false",
         "true",
         "false",
         "LOD_RADIUS=4.500000",
         std::nullopt},
    };
    int n = 0;
    for (const Round& round : rounds) {
        SCOPED_TRACE("apply " + std::to_string(++n));
        Choose(app, round.choose);
        const OptionChoices chosen = app.Choices();
        ASSERT_EQ(gui::Describe(chosen), gui::Describe(gui::ChoicesOf(round.choose)));
        if (round.start) {
            ASSERT_EQ(install.SceneryNames(), gui::StartingNames(*round.start, chosen));
        }

        const HWND box = app.Apply();
        ASSERT_TRUE(box) << "no report after apply";
        if (n == 1) gui::Screenshot("apply-success-report");
        const gui::BoxContents contents = gui::ReadBox(box);
        EXPECT_EQ(contents.caption, gui::kTitle);
        EXPECT_EQ(contents.text, "Change settings successful!");
        EXPECT_FALSE(contents.icon) << "the success report has no icon";
        EXPECT_EQ(contents.buttons, std::vector<std::string>{"OK"});
        EXPECT_FALSE(IsWindowEnabled(app.Main())) << "the window takes no input while the report is shown";
        RECT br{};
        GetWindowRect(box, &br);
        EXPECT_NEAR((br.left + br.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 2) << "centred on the screen";
        EXPECT_NEAR((br.top + br.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 2);
        if (n == 1) {
            // The signs of handled input must fail while a modal box holds the window.
            EXPECT_FALSE(app.PostedHandled());
            EXPECT_FALSE(app.InputHandled());
        }

        // The files and values are written before the report shows.
        if (round.start) {
            EXPECT_EQ(testenv::NameMismatches(install.SceneryNames(), *round.start, chosen), "");
        }
        EXPECT_EQ(testenv::NetEffectMismatches(install.SceneryState(), chosen), "");
        EXPECT_EQ(gui::StoredText("FSX", "Season"), round.season);
        EXPECT_EQ(gui::StoredText("FSX", "Static"), round.statics);
        EXPECT_EQ(gui::StoredText("FSX", "Lights"), round.lights);
        EXPECT_EQ(gui::StoredText("FSX", "LOD85"), round.lod85);
        const auto text = cfg.Read();
        ASSERT_TRUE(text);
        EXPECT_NE(text->find("[TERRAIN]\r\n" + std::string(round.radiusLine) + "\r\n"), std::string::npos) << *text;
        EXPECT_NE(text->find("User Objects=Airport"), std::string::npos);
        EXPECT_NE(text->find("MESH_COMPLEXITY=100"), std::string::npos);

        // OK in the first round; Escape (the cancel command) in the second.
        if (n == 1)
            PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
        else
            PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(gui::WaitUntil([&] { return !app.HasMessageBox(); }, 3000)) << "the report did not close";
        EXPECT_TRUE(app.Running());
        EXPECT_TRUE(IsWindowEnabled(app.Main()));
        EXPECT_EQ(gui::Describe(app.Choices()), gui::Describe(chosen)) << "the choices stay as they were";
    }
}

TEST(Apply, WithoutTheProductKeyReportsTheFailedWriteAndWorksOn) {
    gui::MouseMove(0, 0);
    const std::string edition = "GUI test edition without key";
    Installation install(edition);
    gui::DeleteProductKey(edition);
    App app(install.Program());
    ASSERT_TRUE(app.Main());
    const HWND box = app.Apply();
    ASSERT_TRUE(box) << "no report after apply";
    const gui::BoxContents contents = gui::ReadBox(box);
    EXPECT_EQ(contents.caption, gui::kTitle);
    // The framework's text first, then what the pilot can do about it.
    EXPECT_EQ(gui::Hex(contents.text), gui::Hex("Konnte Daten f\xC3\xBCr 'Season' nicht setzen.\n"
                                                "The add-on's settings key for this edition (\"Zorvanta - GUI test "
                                                "edition without key\") is missing: reinstall the add-on."));
    EXPECT_TRUE(gui::ShowsStopIcon(contents)) << "a stop icon";
    EXPECT_EQ(contents.buttons, std::vector<std::string>{"OK"});
    PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(gui::WaitUntil([&] { return !app.HasMessageBox(); }, 3000));
    EXPECT_FALSE(gui::ReadProductValue(edition, "Season")) << "the key is never created";
    app.PostPress(IDC_RADIO_SEASON_LATE, 1);
    EXPECT_TRUE(app.Checked(IDC_RADIO_SEASON_LATE)) << "the window works on";
}

// ---- Closing ---------------------------------------------------------------------------------

TEST(Closing, CloseButtonAndClosePictureEndTheProgramWithoutChangingAnything) {
    struct CloseCase {
        const char* name;
        int control;
    };
    const CloseCase cases[] = {{"Close button", IDC_BITBTN2}, {"close picture", IDC_IMAGE2}};
    gui::MouseMove(0, 0);
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Installation install("FSX");
        ProductKey key("FSX", {{"Season", REG_SZ, "early"},
                               {"Static", REG_SZ, "true"},
                               {"Lights", REG_SZ, "false"},
                               {"LOD85", REG_SZ, "false"}});
        gui::FsxCfg cfg("[TERRAIN]\r\nLOD_RADIUS=4.500000\r\n");
        const auto names = install.SceneryNames();
        App app(install.Program());
        ASSERT_TRUE(app.Main());
        Choose(app, {Radio::SeasonLate, Radio::StaticDeactivated, Radio::LightsOn, Radio::Lod85});

        // A real click, as the user makes it.
        const POINT p = app.ScreenCenter(c.control);
        ASSERT_TRUE(gui::MouseClick(p.x, p.y, 1));
        gui::MouseMove(0, 0);
        const auto code = app.WaitExit(5000);
        ASSERT_TRUE(code) << "the program did not end";
        EXPECT_EQ(*code, 0u);
        EXPECT_EQ(install.SceneryNames(), names);
        EXPECT_EQ(gui::StoredText("FSX", "Season"), "early");
        EXPECT_EQ(gui::StoredText("FSX", "Static"), "true");
        EXPECT_EQ(gui::StoredText("FSX", "Lights"), "false");
        EXPECT_EQ(gui::StoredText("FSX", "LOD85"), "false");
        EXPECT_EQ(cfg.Read(), std::optional<std::string>("[TERRAIN]\r\nLOD_RADIUS=4.500000\r\n"));
    }
}

// The close picture acts as a push button: it closes on the release over it, after a press on
// it, wherever the pointer went in between.
TEST(Closing, ClosePictureClosesOnlyWhenTheButtonIsReleasedOverIt) {
    struct Gesture {
        const char* name;
        std::vector<POINT> movesWhileHeld;  // offsets from the picture's centre
        bool closes;
    };
    const Gesture cases[] = {
        {"released outside", {{-60, 0}, {-60, 40}}, false},
        {"left and came back", {{-60, 0}, {-60, 40}, {0, 0}}, true},
        {"released at once", {}, true},
    };
    gui::MouseMove(0, 0);
    for (const Gesture& c : cases) {
        SCOPED_TRACE(c.name);
        Installation install("FSX");
        App app(install.Program());
        ASSERT_TRUE(app.Main());
        const RECT before = app.MainScreenRect();
        const POINT p = app.ScreenCenter(IDC_IMAGE2);
        ASSERT_TRUE(gui::MouseMove(p.x, p.y));
        ASSERT_TRUE(gui::MouseDown(1));
        EXPECT_TRUE(app.InputHandled()) << "the press was not handled, or it closed the window";
        EXPECT_TRUE(app.Running()) << "closed on the press";
        for (const POINT& d : c.movesWhileHeld) ASSERT_TRUE(gui::MouseMove(p.x + d.x, p.y + d.y));
        ASSERT_TRUE(gui::MouseUp(1));
        if (c.closes) {
            const auto code = app.WaitExit(5000);
            ASSERT_TRUE(code) << "the program did not end";
            EXPECT_EQ(*code, 0u);
            continue;
        }
        EXPECT_TRUE(app.InputHandled()) << "the release was not handled, or it closed the window";
        EXPECT_TRUE(app.Running()) << "closed although released outside";
        // Neither a drag nor a stuck press: the window stays put, and a click still closes it.
        const RECT after = app.MainScreenRect();
        EXPECT_EQ(after.left, before.left);
        EXPECT_EQ(after.top, before.top);
        ASSERT_TRUE(gui::MouseClick(p.x, p.y, 1));
        EXPECT_TRUE(app.WaitExit(5000)) << "a click after the cancelled press did not close";
    }
    gui::MouseMove(0, 0);
}

// ---- Dragging (real X input) -----------------------------------------------------------------

TEST(Dragging, OnlyALeftPressOnTheBackgroundDragsTheWindow) {
    gui::MouseMove(0, 0);
    Installation install("FSX");
    App app(install.Program());
    ASSERT_TRUE(app.Main());
    auto origin = [&] {
        const RECT r = app.MainScreenRect();
        return POINT{r.left, r.top};
    };
    const POINT start = origin();
    // Uncovered background: the left column below the explanation box.
    const POINT bg{start.x + 130, start.y + 380};

    // Moving over the background with no button held leaves the window where it is.
    ASSERT_TRUE(gui::MouseMove(bg.x, bg.y));
    ASSERT_TRUE(gui::MouseMove(bg.x + 40, bg.y + 30));
    ASSERT_TRUE(gui::MouseMove(bg.x + 10, bg.y + 60));
    ASSERT_TRUE(app.InputHandled()) << "the moves were not handled";
    EXPECT_EQ(origin().x, start.x) << "moved without a held button";
    EXPECT_EQ(origin().y, start.y);

    // Press, move, release: the window follows.
    ASSERT_TRUE(gui::MouseMove(bg.x, bg.y));
    ASSERT_TRUE(gui::MouseDown(1));
    ASSERT_TRUE(gui::MouseMove(bg.x + 10, bg.y + 10));
    ASSERT_TRUE(gui::MouseMove(bg.x + 40, bg.y + 30));
    ASSERT_TRUE(gui::MouseMove(bg.x + 70, bg.y + 60));
    ASSERT_TRUE(gui::MouseUp(1));
    ASSERT_TRUE(app.InputHandled()) << "the drag was not handled";
    const POINT dragged = origin();
    EXPECT_GE(dragged.x - start.x, 50) << "the window did not follow the drag";
    EXPECT_LE(dragged.x - start.x, 70);
    EXPECT_GE(dragged.y - start.y, 40);
    EXPECT_LE(dragged.y - start.y, 60);
    gui::Screenshot("window-dragged");

    // After the release nothing sticks: moving again leaves it in place.
    ASSERT_TRUE(gui::MouseMove(bg.x + 120, bg.y + 20));
    ASSERT_TRUE(gui::MouseMove(bg.x + 20, bg.y + 120));
    ASSERT_TRUE(app.InputHandled()) << "the moves were not handled";
    EXPECT_EQ(origin().x, dragged.x) << "the window still follows the pointer after the release";
    EXPECT_EQ(origin().y, dragged.y);

    // A left press and move on the folder line or inside a group box drags nothing.
    struct NoDrag {
        const char* name;
        POINT at;
    };
    RECT box{};
    GetWindowRect(app.Control(IDC_GROUPBOX3), &box);
    const POINT path = app.ScreenCenter(IDC_LABEL_PATH);
    const NoDrag cases[] = {{"folder line", path}, {"group box", {box.right - 30, box.top + 33}}};
    for (const NoDrag& c : cases) {
        SCOPED_TRACE(c.name);
        const POINT before = origin();
        ASSERT_TRUE(gui::MouseMove(c.at.x, c.at.y));
        ASSERT_TRUE(gui::MouseDown(1));
        ASSERT_TRUE(gui::MouseMove(c.at.x + 5, c.at.y + 2));
        ASSERT_TRUE(gui::MouseMove(c.at.x + 25, c.at.y + 12));
        ASSERT_TRUE(gui::MouseUp(1));
        ASSERT_TRUE(app.InputHandled()) << "the press was not handled";
        EXPECT_EQ(origin().x, before.x);
        EXPECT_EQ(origin().y, before.y);
    }
    gui::MouseMove(0, 0);
    EXPECT_TRUE(app.Running());
}

// Only the left button drags, and only what is hidden lets the background through: an edition
// without the LOD group (Prepar3D v4), whose group's place is bare background, and the preview
// panels' place before any panel shows. Escape after each ends a move loop a wrong drag started.
TEST(Dragging, TheRightButtonDragsNothingAndHiddenControlsLetTheDragThrough) {
    gui::MouseMove(0, 0);
    Installation install("PREPAR3D V4.x");
    ProductKey key("PREPAR3D V4.x", {});
    App app(install.Program());
    ASSERT_TRUE(app.Main());
    ASSERT_FALSE(app.Visible(IDC_GROUPBOX1));
    for (int id : kPanelIds) ASSERT_FALSE(app.Visible(id));
    auto origin = [&] {
        const RECT r = app.MainScreenRect();
        return POINT{r.left, r.top};
    };
    struct Case {
        const char* name;
        POINT at;  // in the window, at 96 dpi
        int button;
        bool drags;
    };
    const Case cases[] = {
        {"right button on the background", {130, 380}, 3, false},
        {"left button where the hidden LOD group lies", {680, 195}, 1, true},
        {"left button where the preview panels lie, none shown yet", {500, 330}, 1, true},
        {"right button where the hidden LOD group lies", {680, 195}, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const POINT start = origin();
        const POINT at{start.x + c.at.x, start.y + c.at.y};
        ASSERT_TRUE(gui::MouseMove(at.x, at.y));
        ASSERT_TRUE(gui::MouseDown(c.button));
        ASSERT_TRUE(gui::MouseMove(at.x + 10, at.y + 10));
        ASSERT_TRUE(gui::MouseMove(at.x + 40, at.y + 30));
        ASSERT_TRUE(gui::MouseMove(at.x + 70, at.y + 60));
        ASSERT_TRUE(gui::MouseUp(c.button));
        ASSERT_TRUE(app.InputHandled()) << "the drag was not handled";
        const POINT moved = origin();
        ASSERT_TRUE(gui::Key("Escape"));
        ASSERT_TRUE(app.InputHandled());
        if (c.drags) {
            EXPECT_GE(moved.x - start.x, 50) << "the window did not follow the drag";
            EXPECT_LE(moved.x - start.x, 70);
            EXPECT_GE(moved.y - start.y, 40);
            EXPECT_LE(moved.y - start.y, 60);
        } else {
            EXPECT_EQ(moved.x, start.x) << "moved by a right-button drag";
            EXPECT_EQ(moved.y, start.y);
        }
        EXPECT_FALSE(app.Visible(IDC_GROUPBOX1));
    }
    gui::MouseMove(0, 0);
    EXPECT_TRUE(app.Running());
}

}  // namespace
