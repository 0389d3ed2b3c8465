#pragma once
// The main window's design: every control with its place, look and tab order, in creation order.
// A row names only what differs from the defaults in Row; its place and size are always written.
#include <windows.h>
#include <commctrl.h>

#include <array>
#include <cstddef>
#include <iterator>

#include "app/Unit1.h"
#include "app/control_ids.h"
#include "app/resource.h"
#include "core/choices.h"
#include "core/scale.h"
#include "core/show_step.h"

namespace zorvanta::app {

enum class Kind {
    Background,    // painted on the form itself
    ClosePicture,  // the close picture at the top right, which acts as a push button
    Preview,       // a picture inside a preview panel, made when its panel first shows
    PathLabel,
    Panel,
    GlyphButton,
    PushButton,
    GroupBox,
    Memo,
    RadioButton,
    Caption,  // a preview panel's caption, as wide as its text
};
enum class Font { Default, Bold, Radio };
struct FontSpec {
    int height;  // negative: the characters' height in pixels
    int weight;
    const char* face;
};
// By Font.
inline constexpr FontSpec kFonts[] = {
    {-11, FW_NORMAL, "Tahoma"},  // Tahoma 8 pt
    {-11, FW_BOLD, "Tahoma"},    // Tahoma 8 pt bold
    {-13, FW_NORMAL, "Arial"},   // Arial 10 pt
};
enum class Bevel { None, RaisedLowered, LoweredRaised };  // outer, inner

using Handler = void (TForm1::*)();

inline constexpr COLORREF kWindowText = CLR_DEFAULT;  // the system's window-text colour
inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kMaroon = RGB(128, 0, 0);
inline constexpr COLORREF kNavy = RGB(0, 0, 128);
inline constexpr COLORREF kTeal = RGB(0, 128, 128);
inline constexpr COLORREF kGreen = RGB(0, 128, 0);
inline constexpr int kAuto = 0;  // sized to its picture or text
// The Close button's glyph, left of its caption.
inline constexpr int kGlyphSize = 16, kGlyphSpacing = 4;

// Fields without a default must be written in every row.
struct Row {
    Kind kind;
    HWND TForm1::*member = nullptr;  // null for the background, which is painted on the form
    int id = 0;
    HWND TForm1::*parent = nullptr;  // null: the form
    int left, top, width, height;
    const char* caption = "";
    Font font = Font::Default;
    COLORREF color = kWindowText;
    int tabOrder = -1;  // among the form's push buttons and group boxes; within a group box for radio buttons
    bool visible = true;
    int picture = 0;  // resource id
    Bevel bevel = Bevel::None;
    bool checked = false;
    Radio radio = Radio::SeasonEarly;                // radio buttons only
    PreviewPanel panel = PreviewPanel::SeasonEarly;  // panels only
    Handler onClick = nullptr;                       // push buttons and the close picture
    Handler onMouseDown = nullptr;                   // radio buttons: a press of any mouse button
    // What a screen reader calls it where its window text does not say (pictures, panels, boxes).
    const char* accessibleName = nullptr;
};

// How each kind of control is made: its window class and styles, beyond WS_CHILD,
// WS_CLIPSIBLINGS and WS_VISIBLE.
struct KindTraits {
    const char* windowClass;
    DWORD style;
    DWORD exStyle = 0;
    // Our procedure in front of the class's own; every frameless one is, to skip its
    // non-client paint.
    bool subclassed = false;
    bool handCursor = false;  // the hand over it: it closes the window
};

inline constexpr char kPanelClass[] = "TPanel";

// Whether its class draws anything outside its client area: a border, an edge or a scroll bar.
inline constexpr bool HasFrame(const KindTraits& traits) {
    return (traits.exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME)) ||
           (traits.style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME | WS_HSCROLL | WS_VSCROLL));
}

inline constexpr KindTraits TraitsOf(Kind kind) {
    switch (kind) {
        case Kind::Background: return {nullptr, 0};
        case Kind::ClosePicture: return {"STATIC", SS_BITMAP | SS_NOTIFY, 0, true, true};
        case Kind::Preview: return {"STATIC", SS_BITMAP, 0, true};
        // Cut off at the right edge: no wrapping, no ellipsis.
        case Kind::PathLabel: return {"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, true};
        case Kind::Caption: return {"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, true};
        case Kind::Panel: return {kPanelClass, WS_CLIPCHILDREN};
        case Kind::GlyphButton: return {"BUTTON", BS_OWNERDRAW | WS_TABSTOP, 0, true, true};
        case Kind::PushButton: return {"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, true};
        case Kind::GroupBox: return {"BUTTON", BS_GROUPBOX | WS_CLIPCHILDREN, 0, true};
        // Disabled: never focused, selected or scrolled; long texts are cut at the bottom.
        // Subclassed: away from 96 dpi it paints its text in the design's lines.
        case Kind::Memo: return {"EDIT", ES_MULTILINE | WS_DISABLED, WS_EX_CLIENTEDGE, true};
        // The pair is all its group box holds, so it is one group.
        case Kind::RadioButton: return {"BUTTON", BS_AUTORADIOBUTTON, 0, true};
    }
    return {nullptr, 0};
}

using F = TForm1;
inline constexpr int kPanelLeft = 256, kPanelTop = 232, kPanelWidth = 513, kPanelHeight = 201;
inline constexpr int kLeftPicture = 43, kRightPicture = 251;
inline constexpr int kRadioLeft = 16, kRadioHeight = 17, kCaptionHeight = 13;

// In the design's order of creation. Its stacking (where two controls overlap, the later lies
// above) stands only where it shows: the window order is WindowOrder's.
// clang-format off
inline constexpr Row kLayout[] = {
    // Controls on the form.
    {.kind = Kind::Background,
     .left = 0, .top = 0, .width = 787, .height = 538, .picture = IDR_BACKGROUND},
    {.kind = Kind::ClosePicture, .member = &F::Image2, .id = IDC_IMAGE2,
     .left = 752, .top = 2, .width = 32, .height = 30, .caption = "Close...", .picture = IDB_CLOSE,
     .onClick = &F::Image2Click,
     .accessibleName = "Close"},
    {.kind = Kind::PathLabel, .member = &F::Label_Path, .id = IDC_LABEL_PATH,
     .left = 256, .top = 67, .width = 520, .height = 13,
     .accessibleName = "Add-on folder"},
    {.kind = Kind::Panel, .member = &F::Panel_Season_Early, .id = IDC_PANEL_SEASON_EARLY,
     .left = kPanelLeft, .top = kPanelTop, .width = kPanelWidth, .height = kPanelHeight,
     .visible = false, .bevel = Bevel::RaisedLowered, .panel = PreviewPanel::SeasonEarly,
     .accessibleName = "Early season preview"},
    {.kind = Kind::Panel, .member = &F::Panel_Season_Late, .id = IDC_PANEL_SEASON_LATE,
     .left = kPanelLeft, .top = kPanelTop, .width = kPanelWidth, .height = kPanelHeight,
     .visible = false, .bevel = Bevel::LoweredRaised, .panel = PreviewPanel::SeasonLate,
     .accessibleName = "Late season preview"},
    {.kind = Kind::Panel, .member = &F::Panel_Lights, .id = IDC_PANEL_LIGHTS,
     .left = kPanelLeft, .top = kPanelTop, .width = kPanelWidth, .height = kPanelHeight,
     .visible = false, .bevel = Bevel::LoweredRaised, .panel = PreviewPanel::Lights,
     .accessibleName = "Approach lights preview"},
    {.kind = Kind::Panel, .member = &F::Panel_LOD, .id = IDC_PANEL_LOD,
     .left = kPanelLeft, .top = kPanelTop, .width = kPanelWidth, .height = kPanelHeight,
     .visible = false, .bevel = Bevel::LoweredRaised, .panel = PreviewPanel::Lod,
     .accessibleName = "LOD radius preview"},
    {.kind = Kind::Panel, .member = &F::Panel_Static, .id = IDC_PANEL_STATIC,
     .left = kPanelLeft, .top = kPanelTop, .width = kPanelWidth, .height = kPanelHeight,
     .visible = false, .bevel = Bevel::LoweredRaised, .panel = PreviewPanel::Static,
     .accessibleName = "Static aircraft preview"},
    {.kind = Kind::GlyphButton, .member = &F::BitBtn2, .id = IDC_BITBTN2,
     .left = 488, .top = 479, .width = 97, .height = 25, .caption = "Close",
     .tabOrder = 0, .picture = IDB_ABORT_GLYPH, .onClick = &F::BitBtn2Click},
    {.kind = Kind::PushButton, .member = &F::Button1, .id = IDC_BUTTON1,
     .left = 608, .top = 479, .width = 153, .height = 25, .caption = "Apply current settings",
     .font = Font::Bold, .tabOrder = 1, .onClick = &F::Button1Click},
    {.kind = Kind::GroupBox, .member = &F::GroupBox2, .id = IDC_GROUPBOX2,
     .left = 254, .top = 86, .width = 251, .height = 70, .caption = " Season ",
     .color = kMaroon, .tabOrder = 2},
    {.kind = Kind::GroupBox, .member = &F::GroupBox3, .id = IDC_GROUPBOX3,
     .left = 503, .top = 86, .width = 267, .height = 70, .caption = " McMurdo Approach Lights ",
     .color = kNavy, .tabOrder = 4},
    {.kind = Kind::GroupBox, .member = &F::GroupBox4, .id = IDC_GROUPBOX4,
     .left = 254, .top = 153, .width = 251, .height = 70, .caption = " Static aircraft ",
     .color = kTeal, .tabOrder = 5},
    {.kind = Kind::GroupBox, .member = &F::GroupBox1, .id = IDC_GROUPBOX1,
     .left = 503, .top = 153, .width = 268, .height = 70, .caption = " LOD Radius (fix blurry terrain) ",
     .color = kGreen, .tabOrder = 3},
    {.kind = Kind::Memo, .member = &F::Label_MSG, .id = IDC_LABEL_MSG,
     .left = 24, .top = 128, .width = 217, .height = 177,
     .accessibleName = "Explanation"},

    // Radio buttons, each pair in its group box.
    {.kind = Kind::RadioButton, .member = &F::RadioButton_Season_Early,
     .id = IDC_RADIO_SEASON_EARLY, .parent = &F::GroupBox2,
     .left = kRadioLeft, .top = 24, .width = 200, .height = kRadioHeight, .caption = "Early Season (Oct-Dec)",
     .font = Font::Radio, .tabOrder = 1,
     .radio = Radio::SeasonEarly, .onMouseDown = &F::RadioButton_Season_EarlyMouseDown},
    {.kind = Kind::RadioButton, .member = &F::RadioButton_Season_Late,
     .id = IDC_RADIO_SEASON_LATE, .parent = &F::GroupBox2,
     .left = kRadioLeft, .top = 40, .width = 200, .height = kRadioHeight, .caption = "Late Season (Jan-Mar)",
     .font = Font::Radio, .tabOrder = 0, .checked = true,
     .radio = Radio::SeasonLate, .onMouseDown = &F::RadioButton_Season_LateMouseDown},
    {.kind = Kind::RadioButton, .member = &F::RadioButton_Lights_ON,
     .id = IDC_RADIO_LIGHTS_ON, .parent = &F::GroupBox3,
     .left = kRadioLeft, .top = 24, .width = 100, .height = kRadioHeight, .caption = "Lights On",
     .font = Font::Radio, .tabOrder = 0,
     .radio = Radio::LightsOn, .onMouseDown = &F::RadioButton_Lights_ONMouseDown},
    {.kind = Kind::RadioButton, .member = &F::RadioButton_Lights_OFF,
     .id = IDC_RADIO_LIGHTS_OFF, .parent = &F::GroupBox3,
     .left = kRadioLeft, .top = 40, .width = 100, .height = kRadioHeight, .caption = "Lights Off",
     .font = Font::Radio, .tabOrder = 1,
     .radio = Radio::LightsOff, .onMouseDown = &F::RadioButton_Lights_OFFMouseDown},
    {.kind = Kind::RadioButton, .member = &F::RadioButton_Static_Activated,
     .id = IDC_RADIO_STATIC_ACTIVATED, .parent = &F::GroupBox4,
     .left = kRadioLeft, .top = 24, .width = 185, .height = kRadioHeight, .caption = "Activate Static Aircraft",
     .font = Font::Radio, .tabOrder = 1,
     .radio = Radio::StaticActivated, .onMouseDown = &F::RadioButton_Static_ActivatedMouseDown},
    {.kind = Kind::RadioButton,
     .member = &F::RadioButton_Static_Deactivated, .id = IDC_RADIO_STATIC_DEACTIVATED, .parent = &F::GroupBox4,
     .left = kRadioLeft, .top = 40, .width = 225, .height = kRadioHeight, .caption = "Deactivate Static Aircraft",
     .font = Font::Radio, .tabOrder = 0, .checked = true,
     .radio = Radio::StaticDeactivated, .onMouseDown = &F::RadioButton_Static_DeactivatedMouseDown},
    {.kind = Kind::RadioButton, .member = &F::RadioButton_LOD_85,
     .id = IDC_RADIO_LOD_85, .parent = &F::GroupBox1,
     .left = kRadioLeft, .top = 24, .width = 209, .height = kRadioHeight, .caption = "Set LOD Radius to 8.5",
     .font = Font::Radio, .tabOrder = 0,
     .radio = Radio::Lod85, .onMouseDown = &F::RadioButton_LOD_85MouseDown},
    {.kind = Kind::RadioButton, .member = &F::RadioButton_LOD_45,
     .id = IDC_RADIO_LOD_45, .parent = &F::GroupBox1,
     .left = kRadioLeft, .top = 40, .width = 233, .height = kRadioHeight,
     .caption = "Set LOD Radius back to normal (4.5)", .font = Font::Radio, .tabOrder = 1,
     .radio = Radio::Lod45, .onMouseDown = &F::RadioButton_LOD_45MouseDown},

    // Preview panels: two pictures side by side, captions under them.
    {.kind = Kind::Preview, .member = &F::Image3, .id = IDC_IMAGE3 + 0,
     .parent = &F::Panel_Season_Early, .left = kLeftPicture, .top = 0, .width = 200, .height = 200,
     .picture = IDR_PREVIEW_SEASON_EARLY_MCMURDO,
     .accessibleName = "McMurdo Station, early season"},
    {.kind = Kind::Preview, .member = &F::Image4, .id = IDC_IMAGE3 + 1,
     .parent = &F::Panel_Season_Early, .left = kRightPicture, .top = 0, .width = 200, .height = 200,
     .picture = IDR_PREVIEW_SEASON_EARLY_ZUCHELLI,
     .accessibleName = "Mario Zuchelli Station, early season"},
    {.kind = Kind::Preview, .member = &F::Image5, .id = IDC_IMAGE3 + 2,
     .parent = &F::Panel_Season_Late, .left = kLeftPicture, .top = 0, .width = 200, .height = 200,
     .picture = IDR_PREVIEW_SEASON_LATE_MCMURDO,
     .accessibleName = "McMurdo Station, late season"},
    {.kind = Kind::Preview, .member = &F::Image6, .id = IDC_IMAGE3 + 3,
     .parent = &F::Panel_Season_Late, .left = kRightPicture, .top = 0, .width = 200, .height = 200,
     .picture = IDR_PREVIEW_SEASON_LATE_ZUCHELLI,
     .accessibleName = "Mario Zuchelli Station, late season"},
    {.kind = Kind::Preview, .member = &F::Image7, .id = IDC_IMAGE3 + 4,
     .parent = &F::Panel_Lights, .left = kLeftPicture, .top = 8, .width = 200, .height = 144,
     .picture = IDR_PREVIEW_LIGHTS_ON,
     .accessibleName = "Approach lights on"},
    {.kind = Kind::Preview, .member = &F::Image8, .id = IDC_IMAGE3 + 5,
     .parent = &F::Panel_Lights, .left = kRightPicture, .top = 8, .width = 200, .height = 144,
     .picture = IDR_PREVIEW_LIGHTS_OFF,
     .accessibleName = "Approach lights off"},
    {.kind = Kind::Caption, .member = &F::Label1, .id = IDC_LABEL1 + 0,
     .parent = &F::Panel_Lights, .left = 115, .top = 160, .width = kAuto, .height = kCaptionHeight,
     .caption = "Lights ON", .font = Font::Bold},
    {.kind = Kind::Caption, .member = &F::Label2, .id = IDC_LABEL1 + 1,
     .parent = &F::Panel_Lights, .left = 323, .top = 160, .width = kAuto, .height = kCaptionHeight,
     .caption = "Lights OFF", .font = Font::Bold},
    {.kind = Kind::Preview, .member = &F::Image9, .id = IDC_IMAGE3 + 6,
     .parent = &F::Panel_LOD, .left = kLeftPicture, .top = 4, .width = 200, .height = 133,
     .picture = IDR_PREVIEW_LOD_85,
     .accessibleName = "LOD radius 8.5"},
    {.kind = Kind::Preview, .member = &F::Image10, .id = IDC_IMAGE3 + 7,
     .parent = &F::Panel_LOD, .left = kRightPicture, .top = 4, .width = 200, .height = 133,
     .picture = IDR_PREVIEW_LOD_45,
     .accessibleName = "LOD radius 4.5"},
    // "Raduis" is the design's own spelling, shown as it stands.
    {.kind = Kind::Caption, .member = &F::Label3, .id = IDC_LABEL1 + 2,
     .parent = &F::Panel_LOD, .left = 99, .top = 148, .width = kAuto, .height = kCaptionHeight,
     .caption = "LOD Raduis 8.5", .font = Font::Bold},
    {.kind = Kind::Caption, .member = &F::Label4, .id = IDC_LABEL1 + 3,
     .parent = &F::Panel_LOD, .left = 315, .top = 148, .width = kAuto, .height = kCaptionHeight,
     .caption = "LOD Raduis 4.5", .font = Font::Bold},
    {.kind = Kind::Preview, .member = &F::Image11, .id = IDC_IMAGE3 + 8,
     .parent = &F::Panel_Static, .left = kLeftPicture, .top = 5, .width = 200, .height = 129,
     .picture = IDR_PREVIEW_STATIC_ON,
     .accessibleName = "Static aircraft activated"},
    {.kind = Kind::Preview, .member = &F::Image12, .id = IDC_IMAGE3 + 9,
     .parent = &F::Panel_Static, .left = kRightPicture, .top = 5, .width = 200, .height = 129,
     .picture = IDR_PREVIEW_STATIC_OFF,
     .accessibleName = "Static aircraft deactivated"},
    {.kind = Kind::Caption, .member = &F::Label5, .id = IDC_LABEL1 + 4,
     .parent = &F::Panel_Static, .left = 115, .top = 141, .width = kAuto, .height = kCaptionHeight,
     .caption = "Activated", .font = Font::Bold},
    {.kind = Kind::Caption, .member = &F::Label6, .id = IDC_LABEL1 + 5,
     .parent = &F::Panel_Static, .left = 315, .top = 141, .width = kAuto, .height = kCaptionHeight,
     .caption = "Deactivated", .font = Font::Bold},
};
// clang-format on

// The form's controls in their window order, top down: the order in which a screen reader reads
// them. The preview panels (at most one shown) stand between the groups and the explanation.
// The group boxes keep the design's stacking, the last made on top: each overlaps its
// neighbours, and the upper one's white hides the lower one's frame there (the Season box's
// bottom line under the Static aircraft box, for one). So they are read from the LOD Radius
// group back to the Season group.
inline constexpr int kFormOrder[] = {
    IDC_IMAGE2,       IDC_LABEL_PATH,         IDC_GROUPBOX1,         IDC_GROUPBOX4,    IDC_GROUPBOX3,
    IDC_GROUPBOX2,    IDC_PANEL_SEASON_EARLY, IDC_PANEL_SEASON_LATE, IDC_PANEL_LIGHTS, IDC_PANEL_LOD,
    IDC_PANEL_STATIC, IDC_LABEL_MSG,          IDC_BITBTN2,           IDC_BUTTON1,
};

// A control's place in its parent's window order, top down: kFormOrder's on the form, the rows'
// within a box or panel.
inline int WindowOrder(const Row& row) {
    if (row.parent) return static_cast<int>(&row - kLayout);
    for (std::size_t i = 0; i < std::size(kFormOrder); ++i)
        if (kFormOrder[i] == row.id) return static_cast<int>(i);
    return static_cast<int>(std::size(kFormOrder));
}

inline const Row& Background() { return kLayout[0]; }

// A row's rectangle in its parent at dpi. Its edges scale, not its size, so that controls that
// touch or overlap at 96 dpi still do. A row sized to its text gets its width from the caller.
inline RECT ScaledEdges(const Row& row, int dpi) {
    const Edges e = zorvanta::ScaledEdges(row.left, row.top, row.width, row.height, dpi);
    return {e.left, e.top, e.right, e.bottom};
}

inline const Row* RowOf(int id) {
    for (const Row& row : kLayout)
        if (row.member && row.id == id) return &row;
    return nullptr;
}

// The one row of each radio button and each preview panel, by its enum's value, found when the
// program is compiled: a table without one, or with one twice, does not compile.
inline constexpr std::size_t kPanelCount = static_cast<std::size_t>(PreviewPanel::Static) + 1;
template <std::size_t N, typename Matches>
constexpr std::array<std::size_t, N> RowsBy(Kind kind, Matches matches) {
    std::array<std::size_t, N> rows{};
    for (std::size_t value = 0; value < N; ++value) {
        std::size_t found = 0, count = 0;
        for (std::size_t i = 0; i < std::size(kLayout); ++i)
            if (kLayout[i].kind == kind && matches(kLayout[i], value)) found = i, ++count;
        rows[value] = count == 1 ? found : std::size(kLayout);
    }
    return rows;
}
inline constexpr auto kRadioRows = RowsBy<kRadioCount>(
    Kind::RadioButton, [](const Row& row, std::size_t value) { return static_cast<std::size_t>(row.radio) == value; });
inline constexpr auto kPanelRows = RowsBy<kPanelCount>(
    Kind::Panel, [](const Row& row, std::size_t value) { return static_cast<std::size_t>(row.panel) == value; });
template <std::size_t N>
constexpr bool EachInTheTable(const std::array<std::size_t, N>& rows) {
    for (std::size_t row : rows)
        if (row >= std::size(kLayout)) return false;
    return true;
}
static_assert(EachInTheTable(kRadioRows), "every radio button has exactly one row");
static_assert(EachInTheTable(kPanelRows), "every preview panel has exactly one row");

inline const Row& RadioRow(Radio radio) { return kLayout[kRadioRows[static_cast<std::size_t>(radio)]]; }

inline const Row& PanelRow(PreviewPanel panel) { return kLayout[kPanelRows[static_cast<std::size_t>(panel)]]; }

inline bool IsPushButton(const Row* row) {
    return row && (row->kind == Kind::PushButton || row->kind == Kind::GlyphButton);
}

}  // namespace zorvanta::app
