#pragma once
// What a mouse press on a radio button explains, and which preview it shows.
// The texts are shown exactly as written here, odd spellings included.
#include <array>
#include <string_view>

#include "core/choices.h"
#include "core/show_step.h"

namespace zorvanta::app {

inline constexpr std::string_view kSeasonEarlyText =
    "During the early season both bases have their sea ice runway active.Both are located in "
    "a convenient distance from the base and in case of Mario Zuchelli offer the seasons "
    "only possibility to access the base from the \"outside world\" using Hercules C-130 "
    "aircraft.";

inline constexpr std::string_view kSeasonLateText =
    "During the late season McMurdo's (ski-) aircraft operations are transferred to Williams "
    "Field while wheeled aircraft operations transfers to Pegasus Ice Runway. Although above "
    "seawater both are on permanent ice and therefore not by the annual sea ice melting. The "
    "large sea ice runways near Mario Zuchelli have to be closed completely. Fixed wind "
    "operations then either run from nearby Enigma Lake or Browning Pass and are usually "
    "limited to Twin Otters on skis.";

inline constexpr std::string_view kLightsText =
    "Approach lights in Mc Murdo are usually switched on when visibility is bad while flying "
    "at night is rather rare. Please note even if the approach lights are switched on, there "
    "are no lights along the runways/taxiways/aprons itself! There is little advantage in "
    "using runway lighting in the snow because most flight operations are done in 24 hour "
    "daylight and the glare off the snow makes seeing lights difficult. In McMurdo black "
    "flags are used for runway markings.";

inline constexpr std::string_view kStaticActivatedText = "This will activated all available static aircraft.";

inline constexpr std::string_view kStaticDeactivatedText = "This will remove all static aircraft.";

inline constexpr std::string_view kLod85Text =
    "This will enhance the LOD radius to 8.5, which means that terrain in the distance looks "
    "much crisper and not so blurry anymore. This is important feature when flying close to "
    "the pole, for example around McMurdo. Please note that this setting should be used with "
    "caution because outside the Arctic it can cause your FSX to run out of memory easily! "
    "It is recommended to set it back to normal before flying somewhere else than "
    "Zarizerida. For more information check the FAQ's chapter in the manual.";

inline constexpr std::string_view kLod45Text =
    "This will set your LOD radius to normal (4.5) meaning the terrain will be more blurry "
    "again when flying close to the poles. For more information check the FAQ'S chapter in "
    "the manual. ";

// The texts' known lengths: a slip when editing one shows up at compile time.

static_assert(kSeasonEarlyText.size() == 263);
static_assert(kSeasonLateText.size() == 462);
static_assert(kLightsText.size() == 465);
static_assert(kStaticActivatedText.size() == 50);
static_assert(kStaticDeactivatedText.size() == 37);
static_assert(kLod85Text.size() == 497);
static_assert(kLod45Text.size() == 184);

struct Explanation {
    Radio radio;
    std::string_view text;
    PreviewPanel panel;
};

inline constexpr std::array<Explanation, kRadioCount> kExplanations{{
    {Radio::SeasonEarly, kSeasonEarlyText, PreviewPanel::SeasonEarly},
    {Radio::SeasonLate, kSeasonLateText, PreviewPanel::SeasonLate},
    {Radio::StaticActivated, kStaticActivatedText, PreviewPanel::Static},
    {Radio::StaticDeactivated, kStaticDeactivatedText, PreviewPanel::Static},
    {Radio::LightsOn, kLightsText, PreviewPanel::Lights},
    {Radio::LightsOff, kLightsText, PreviewPanel::Lights},
    {Radio::Lod85, kLod85Text, PreviewPanel::Lod},
    {Radio::Lod45, kLod45Text, PreviewPanel::Lod},
}};

static_assert(
    [] {
        for (std::size_t i = 0; i < kExplanations.size(); ++i)
            if (static_cast<std::size_t>(kExplanations[i].radio) != i) return false;
        return true;
    }(),
    "kExplanations is indexed by Radio");

constexpr const Explanation& ExplanationFor(Radio radio) { return kExplanations[static_cast<std::size_t>(radio)]; }

}  // namespace zorvanta::app
