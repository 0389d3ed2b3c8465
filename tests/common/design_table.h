#pragma once
// The main window's controls as designed at 96 dpi, written down for the tests that check the
// window at other scales: each control's edges in its parent and the pixel height of its font.
#include "app/control_ids.h"

namespace testdesign {

struct Control {
    int id;
    const char* name;
    int left, top, right, bottom;
    int font;  // 0: pictures and panels, which show no text
};

// clang-format off
inline constexpr Control kControls[] = {
    {IDC_IMAGE2, "Image2", 752, 2, 784, 32, 0},
    {IDC_LABEL_PATH, "Label_Path", 256, 67, 776, 80, 11},
    {IDC_PANEL_SEASON_EARLY, "Panel_Season_Early", 256, 232, 769, 433, 0},
    {IDC_PANEL_SEASON_LATE, "Panel_Season_Late", 256, 232, 769, 433, 0},
    {IDC_PANEL_LIGHTS, "Panel_Lights", 256, 232, 769, 433, 0},
    {IDC_PANEL_LOD, "Panel_LOD", 256, 232, 769, 433, 0},
    {IDC_PANEL_STATIC, "Panel_Static", 256, 232, 769, 433, 0},
    {IDC_BITBTN2, "BitBtn2", 488, 479, 585, 504, 11},
    {IDC_BUTTON1, "Button1", 608, 479, 761, 504, 11},
    {IDC_GROUPBOX2, "GroupBox2", 254, 86, 505, 156, 11},
    {IDC_GROUPBOX3, "GroupBox3", 503, 86, 770, 156, 11},
    {IDC_GROUPBOX4, "GroupBox4", 254, 153, 505, 223, 11},
    {IDC_GROUPBOX1, "GroupBox1", 503, 153, 771, 223, 11},
    {IDC_LABEL_MSG, "Label_MSG", 24, 128, 241, 305, 11},
    {IDC_RADIO_SEASON_EARLY, "RadioButton_Season_Early", 16, 24, 216, 41, 13},
    {IDC_RADIO_SEASON_LATE, "RadioButton_Season_Late", 16, 40, 216, 57, 13},
    {IDC_RADIO_LIGHTS_ON, "RadioButton_Lights_ON", 16, 24, 116, 41, 13},
    {IDC_RADIO_LIGHTS_OFF, "RadioButton_Lights_OFF", 16, 40, 116, 57, 13},
    {IDC_RADIO_STATIC_ACTIVATED, "RadioButton_Static_Activated", 16, 24, 201, 41, 13},
    {IDC_RADIO_STATIC_DEACTIVATED, "RadioButton_Static_Deactivated", 16, 40, 241, 57, 13},
    {IDC_RADIO_LOD_85, "RadioButton_LOD_85", 16, 24, 225, 41, 13},
    {IDC_RADIO_LOD_45, "RadioButton_LOD_45", 16, 40, 249, 57, 13},
    {IDC_IMAGE3 + 0, "Image3", 43, 0, 243, 200, 0},
    {IDC_IMAGE3 + 1, "Image4", 251, 0, 451, 200, 0},
    {IDC_IMAGE3 + 2, "Image5", 43, 0, 243, 200, 0},
    {IDC_IMAGE3 + 3, "Image6", 251, 0, 451, 200, 0},
    {IDC_IMAGE3 + 4, "Image7", 43, 8, 243, 152, 0},
    {IDC_IMAGE3 + 5, "Image8", 251, 8, 451, 152, 0},
    {IDC_IMAGE3 + 6, "Image9", 43, 4, 243, 137, 0},
    {IDC_IMAGE3 + 7, "Image10", 251, 4, 451, 137, 0},
    {IDC_IMAGE3 + 8, "Image11", 43, 5, 243, 134, 0},
    {IDC_IMAGE3 + 9, "Image12", 251, 5, 451, 134, 0},
};

// The preview captions are as wide as their text: their right edge is not fixed (0 here).
inline constexpr Control kCaptions[] = {
    {IDC_LABEL1 + 0, "Label1", 115, 160, 0, 173, 11}, {IDC_LABEL1 + 1, "Label2", 323, 160, 0, 173, 11},
    {IDC_LABEL1 + 2, "Label3", 99, 148, 0, 161, 11},  {IDC_LABEL1 + 3, "Label4", 315, 148, 0, 161, 11},
    {IDC_LABEL1 + 4, "Label5", 115, 141, 0, 154, 11}, {IDC_LABEL1 + 5, "Label6", 315, 141, 0, 154, 11},
};
// clang-format on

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
