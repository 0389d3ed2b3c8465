/*
 * Ties radio buttons to a display name, an explanation text and the control id of a preview panel,
 * all as constants. Rows of kExplained point to the text constants, and ExplainedOf finds a row by
 * its Radio. The season buttons have a panel each, while the two buttons of the lights, static and
 * LOD groups share one. Both lights buttons also share their text, so neither text nor panel is
 * enough to tell which button was pressed.
 */
#pragma once
// The explanation that a press on each radio button shows, and its preview panel, written down
// once for the tests of the window.
#include "app/control_ids.h"
#include "core/choices.h"

namespace testdesign {

using zorvanta::Radio;

// The explanation texts, character for character.
inline constexpr char kEarlyText[] =
    "During the early season both bases have their sea ice runway active.Both are located in "
    "a convenient distance from the base and in case of Mario Zuchelli offer the seasons "
    "only possibility to access the base from the \"outside world\" using Hercules C-130 "
    "aircraft.";
// The pieces join with nothing between them, so the space that ends a piece belongs to the text.
inline constexpr char kLateText[] =
    "During the late season McMurdo's (ski-) aircraft operations are transferred to Williams "
    "Field while wheeled aircraft operations transfers to Pegasus Ice Runway. Although above "
    "seawater both are on permanent ice and therefore not by the annual sea ice melting. The "
    "large sea ice runways near Mario Zuchelli have to be closed completely. Fixed wind "
    "operations then either run from nearby Enigma Lake or Browning Pass and are usually "
    "limited to Twin Otters on skis.";
inline constexpr char kLightsText[] =
    "Approach lights in Mc Murdo are usually switched on when visibility is bad while flying "
    "at night is rather rare. Please note even if the approach lights are switched on, there "
    "are no lights along the runways/taxiways/aprons itself! There is little advantage in "
    "using runway lighting in the snow because most flight operations are done in 24 hour "
    "daylight and the glare off the snow makes seeing lights difficult. In McMurdo black "
    "flags are used for runway markings.";
inline constexpr char kActivatedText[] = "This will activated all available static aircraft.";
inline constexpr char kDeactivatedText[] = "This will remove all static aircraft.";
inline constexpr char kLod85Text[] =
    "This will enhance the LOD radius to 8.5, which means that terrain in the distance looks "
    "much crisper and not so blurry anymore. This is important feature when flying close to "
    "the pole, for example around McMurdo. Please note that this setting should be used with "
    "caution because outside the Arctic it can cause your FSX to run out of memory easily! "
    "It is recommended to set it back to normal before flying somewhere else than "
    "Zarizerida. For more information check the FAQ's chapter in the manual.";
// The space after the last full stop is part of the text and counts in an exact comparison.
inline constexpr char kLod45Text[] =
    "This will set your LOD radius to normal (4.5) meaning the terrain will be more blurry "
    "again when flying close to the poles. For more information check the FAQ'S chapter in "
    "the manual. ";

// Holds pointers only; they stay valid because the texts and names have static storage.
struct Explained {
    Radio radio;
    const char* name;
    const char* text;
    int panel;
};

// Each Radio value stands here once, since the lookup stops at its first match.
inline constexpr Explained kExplained[] = {
    {Radio::SeasonEarly, "Early Season", kEarlyText, IDC_PANEL_SEASON_EARLY},
    {Radio::SeasonLate, "Late Season", kLateText, IDC_PANEL_SEASON_LATE},
    {Radio::LightsOn, "Lights On", kLightsText, IDC_PANEL_LIGHTS},
    {Radio::LightsOff, "Lights Off", kLightsText, IDC_PANEL_LIGHTS},
    {Radio::StaticActivated, "Activate Static", kActivatedText, IDC_PANEL_STATIC},
    {Radio::StaticDeactivated, "Deactivate Static", kDeactivatedText, IDC_PANEL_STATIC},
    {Radio::Lod85, "LOD 8.5", kLod85Text, IDC_PANEL_LOD},
    {Radio::Lod45, "LOD 4.5", kLod45Text, IDC_PANEL_LOD},
};

// Searches from the front and returns a reference into the table. A Radio without a row gets the
// Early Season row, not an error, so a new button needs its own row here.
inline const Explained& ExplainedOf(Radio r) {
    for (const Explained& e : kExplained)
        if (e.radio == r) return e;
    return kExplained[0];
}

}  // namespace testdesign
