#pragma once
// The main window's controls as designed at 96 dpi, written down once for every test of the
// window: each control's parent, its edges in the parent, the pixel height of its font, its
// caption and whether it shows at start.
#include "app/control_ids.h"

namespace testdesign {

// What the GUI tests check of a control's class and style, beyond its place.
enum class Kind { Any, Label, PushButton, GroupBox, Radio, Memo };

struct Control {
    int id;
    const char* name;
    int parent;  // 0: the main window
    int left, top, right, bottom;
    int font;  // 0: pictures and panels, which show no text
    Kind kind;
    const char* caption;  // nullptr: not checked
    bool visible;         // its WS_VISIBLE style at start
};

// clang-format off
inline constexpr Control kControls[] = {
    {IDC_IMAGE2, "Image2", 0, 752, 2, 784, 32, 0, Kind::Any, nullptr, true},
    {IDC_LABEL_PATH, "Label_Path", 0, 256, 67, 776, 80, 11, Kind::Label, nullptr, true},
    {IDC_PANEL_SEASON_EARLY, "Panel_Season_Early", 0, 256, 232, 769, 433, 0, Kind::Any, nullptr, false},
    {IDC_PANEL_SEASON_LATE, "Panel_Season_Late", 0, 256, 232, 769, 433, 0, Kind::Any, nullptr, false},
    {IDC_PANEL_LIGHTS, "Panel_Lights", 0, 256, 232, 769, 433, 0, Kind::Any, nullptr, false},
    {IDC_PANEL_LOD, "Panel_LOD", 0, 256, 232, 769, 433, 0, Kind::Any, nullptr, false},
    {IDC_PANEL_STATIC, "Panel_Static", 0, 256, 232, 769, 433, 0, Kind::Any, nullptr, false},
    {IDC_BITBTN2, "BitBtn2", 0, 488, 479, 585, 504, 11, Kind::PushButton, "Close", true},
    {IDC_BUTTON1, "Button1", 0, 608, 479, 761, 504, 11, Kind::PushButton, "Apply current settings", true},
    {IDC_GROUPBOX2, "GroupBox2", 0, 254, 86, 505, 156, 11, Kind::GroupBox, " Season ", true},
    {IDC_GROUPBOX3, "GroupBox3", 0, 503, 86, 770, 156, 11, Kind::GroupBox, " McMurdo Approach Lights ", true},
    {IDC_GROUPBOX4, "GroupBox4", 0, 254, 153, 505, 223, 11, Kind::GroupBox, " Static aircraft ", true},
    {IDC_GROUPBOX1, "GroupBox1", 0, 503, 153, 771, 223, 11, Kind::GroupBox, " LOD Radius (fix blurry terrain) ", true},
    {IDC_LABEL_MSG, "Label_MSG", 0, 24, 128, 241, 305, 11, Kind::Memo, "", true},
    {IDC_RADIO_SEASON_EARLY, "RadioButton_Season_Early", IDC_GROUPBOX2, 16, 24, 216, 41, 13, Kind::Radio,
     "Early Season (Oct-Dec)", true},
    {IDC_RADIO_SEASON_LATE, "RadioButton_Season_Late", IDC_GROUPBOX2, 16, 40, 216, 57, 13, Kind::Radio,
     "Late Season (Jan-Mar)", true},
    {IDC_RADIO_LIGHTS_ON, "RadioButton_Lights_ON", IDC_GROUPBOX3, 16, 24, 116, 41, 13, Kind::Radio, "Lights On", true},
    {IDC_RADIO_LIGHTS_OFF, "RadioButton_Lights_OFF", IDC_GROUPBOX3, 16, 40, 116, 57, 13, Kind::Radio, "Lights Off",
     true},
    {IDC_RADIO_STATIC_ACTIVATED, "RadioButton_Static_Activated", IDC_GROUPBOX4, 16, 24, 201, 41, 13, Kind::Radio,
     "Activate Static Aircraft", true},
    {IDC_RADIO_STATIC_DEACTIVATED, "RadioButton_Static_Deactivated", IDC_GROUPBOX4, 16, 40, 241, 57, 13, Kind::Radio,
     "Deactivate Static Aircraft", true},
    {IDC_RADIO_LOD_85, "RadioButton_LOD_85", IDC_GROUPBOX1, 16, 24, 225, 41, 13, Kind::Radio, "Set LOD Radius to 8.5",
     true},
    {IDC_RADIO_LOD_45, "RadioButton_LOD_45", IDC_GROUPBOX1, 16, 40, 249, 57, 13, Kind::Radio,
     "Set LOD Radius back to normal (4.5)", true},
    // Preview pictures: left at 43, right at 251 from the panel's left edge.
    {IDC_IMAGE3 + 0, "Image3", IDC_PANEL_SEASON_EARLY, 43, 0, 243, 200, 0, Kind::Any, nullptr, true},
    {IDC_IMAGE3 + 1, "Image4", IDC_PANEL_SEASON_EARLY, 251, 0, 451, 200, 0, Kind::Any, nullptr, true},
    {IDC_IMAGE3 + 2, "Image5", IDC_PANEL_SEASON_LATE, 43, 0, 243, 200, 0, Kind::Any, nullptr, true},
    {IDC_IMAGE3 + 3, "Image6", IDC_PANEL_SEASON_LATE, 251, 0, 451, 200, 0, Kind::Any, nullptr, true},
    {IDC_IMAGE3 + 4, "Image7", IDC_PANEL_LIGHTS, 43, 8, 243, 152, 0, Kind::Any, nullptr, true},
    {IDC_IMAGE3 + 5, "Image8", IDC_PANEL_LIGHTS, 251, 8, 451, 152, 0, Kind::Any, nullptr, true},
    {IDC_IMAGE3 + 6, "Image9", IDC_PANEL_LOD, 43, 4, 243, 137, 0, Kind::Any, nullptr, true},
    {IDC_IMAGE3 + 7, "Image10", IDC_PANEL_LOD, 251, 4, 451, 137, 0, Kind::Any, nullptr, true},
    {IDC_IMAGE3 + 8, "Image11", IDC_PANEL_STATIC, 43, 5, 243, 134, 0, Kind::Any, nullptr, true},
    {IDC_IMAGE3 + 9, "Image12", IDC_PANEL_STATIC, 251, 5, 451, 134, 0, Kind::Any, nullptr, true},
};

// The preview captions are as wide as their text: their right edge is not fixed (0 here).
inline constexpr Control kCaptions[] = {
    {IDC_LABEL1 + 0, "Label1", IDC_PANEL_LIGHTS, 115, 160, 0, 173, 11, Kind::Label, "Lights ON", true},
    {IDC_LABEL1 + 1, "Label2", IDC_PANEL_LIGHTS, 323, 160, 0, 173, 11, Kind::Label, "Lights OFF", true},
    {IDC_LABEL1 + 2, "Label3", IDC_PANEL_LOD, 99, 148, 0, 161, 11, Kind::Label, "LOD Raduis 8.5", true},
    {IDC_LABEL1 + 3, "Label4", IDC_PANEL_LOD, 315, 148, 0, 161, 11, Kind::Label, "LOD Raduis 4.5", true},
    {IDC_LABEL1 + 4, "Label5", IDC_PANEL_STATIC, 115, 141, 0, 154, 11, Kind::Label, "Activated", true},
    {IDC_LABEL1 + 5, "Label6", IDC_PANEL_STATIC, 315, 141, 0, 154, 11, Kind::Label, "Deactivated", true},
};
// clang-format on

// The preview panels: each, with its pictures and captions, is made when it first shows.
inline constexpr int kPanelIds[] = {IDC_PANEL_SEASON_EARLY, IDC_PANEL_SEASON_LATE, IDC_PANEL_LIGHTS, IDC_PANEL_LOD,
                                    IDC_PANEL_STATIC};
constexpr bool InPreviewPanel(const Control& c) {
    for (int panel : kPanelIds)
        if (c.id == panel || c.parent == panel) return true;
    return false;
}

// The order a screen reader walks the controls in: each parent's child windows top down, with
// every preview panel made. The group boxes keep the design's stacking (the LOD Radius group on
// top), since the upper box's white hides the lower one's frame where they overlap.
struct ChildOrder {
    int parent;  // 0: the main window
    int count;
    int ids[14];
};
inline constexpr ChildOrder kWindowOrder[] = {
    {0,
     14,
     {IDC_IMAGE2, IDC_LABEL_PATH, IDC_GROUPBOX1, IDC_GROUPBOX4, IDC_GROUPBOX3, IDC_GROUPBOX2, IDC_PANEL_SEASON_EARLY,
      IDC_PANEL_SEASON_LATE, IDC_PANEL_LIGHTS, IDC_PANEL_LOD, IDC_PANEL_STATIC, IDC_LABEL_MSG, IDC_BITBTN2,
      IDC_BUTTON1}},
    {IDC_GROUPBOX2, 2, {IDC_RADIO_SEASON_EARLY, IDC_RADIO_SEASON_LATE}},
    {IDC_GROUPBOX3, 2, {IDC_RADIO_LIGHTS_ON, IDC_RADIO_LIGHTS_OFF}},
    {IDC_GROUPBOX4, 2, {IDC_RADIO_STATIC_ACTIVATED, IDC_RADIO_STATIC_DEACTIVATED}},
    {IDC_GROUPBOX1, 2, {IDC_RADIO_LOD_85, IDC_RADIO_LOD_45}},
    {IDC_PANEL_SEASON_EARLY, 2, {IDC_IMAGE3 + 0, IDC_IMAGE3 + 1}},
    {IDC_PANEL_SEASON_LATE, 2, {IDC_IMAGE3 + 2, IDC_IMAGE3 + 3}},
    {IDC_PANEL_LIGHTS, 4, {IDC_IMAGE3 + 4, IDC_IMAGE3 + 5, IDC_LABEL1 + 0, IDC_LABEL1 + 1}},
    {IDC_PANEL_LOD, 4, {IDC_IMAGE3 + 6, IDC_IMAGE3 + 7, IDC_LABEL1 + 2, IDC_LABEL1 + 3}},
    {IDC_PANEL_STATIC, 4, {IDC_IMAGE3 + 8, IDC_IMAGE3 + 9, IDC_LABEL1 + 4, IDC_LABEL1 + 5}},
};

// What each scale gives, written down: the window's client size and the two font heights
// (11 and 13 pixels at 96 dpi).
struct Scale {
    int dpi;
    int width, height;
    int font11, font13;
};
inline constexpr Scale kScales[] = {
    {120, 984, 673, 14, 16},
    {144, 1181, 807, 17, 20},
    {192, 1574, 1076, 22, 26},
};

}  // namespace testdesign
