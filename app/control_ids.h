#pragma once
// Control identifiers of the main window's children. The GUI test driver finds the
// controls by these, so they are fixed.
enum ControlId : int {
    IDC_IMAGE2 = 100,
    IDC_LABEL_PATH = 101,
    IDC_PANEL_SEASON_EARLY = 102,
    IDC_PANEL_SEASON_LATE = 103,
    IDC_PANEL_LIGHTS = 104,
    IDC_PANEL_LOD = 105,
    IDC_PANEL_STATIC = 106,
    IDC_BITBTN2 = 107,
    IDC_BUTTON1 = 108,
    IDC_GROUPBOX2 = 109,
    IDC_GROUPBOX3 = 110,
    IDC_GROUPBOX4 = 111,
    IDC_GROUPBOX1 = 112,
    IDC_LABEL_MSG = 113,
    IDC_RADIO_SEASON_EARLY = 120,
    IDC_RADIO_SEASON_LATE = 121,
    IDC_RADIO_LIGHTS_ON = 122,
    IDC_RADIO_LIGHTS_OFF = 123,
    IDC_RADIO_STATIC_ACTIVATED = 124,
    IDC_RADIO_STATIC_DEACTIVATED = 125,
    IDC_RADIO_LOD_85 = 126,
    IDC_RADIO_LOD_45 = 127,
    IDC_IMAGE3 = 130,  // Image3..Image12 are 130..139
    IDC_LABEL1 = 140,  // Label1..Label6 are 140..145
};
