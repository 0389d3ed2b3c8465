#pragma once
// The four two-way choices, held as the checked states of eight radio buttons.
#include <array>
#include <cstddef>
#include <string_view>

namespace zorvanta {

enum class Radio : std::size_t {
    SeasonEarly,
    SeasonLate,
    StaticActivated,
    StaticDeactivated,
    LightsOn,
    LightsOff,
    Lod85,
    Lod45,
};
inline constexpr std::size_t kRadioCount = 8;

// The other button of the same group.
constexpr Radio Partner(Radio r) { return static_cast<Radio>(static_cast<std::size_t>(r) ^ 1u); }

// A group may have neither button checked (a start-up that stopped early); never both.
struct OptionChoices {
    std::array<bool, kRadioCount> checked{};

    bool operator[](Radio r) const { return checked[static_cast<std::size_t>(r)]; }
    // Like checking a radio button: its partner is cleared.
    void Check(Radio r) {
        checked[static_cast<std::size_t>(r)] = true;
        checked[static_cast<std::size_t>(Partner(r))] = false;
    }
    bool operator==(const OptionChoices&) const = default;
};

// One stored choice: the registry value and the texts of its two buttons.
struct StoredChoice {
    std::string_view valueName;
    Radio first;
    std::string_view firstText;
    Radio second;
    std::string_view secondText;
    Radio defaultRadio;
};

// In load order, which is also the order in which an apply writes them.
inline constexpr std::array<StoredChoice, 4> kStoredChoices{{
    {"Season", Radio::SeasonEarly, "early", Radio::SeasonLate, "late", Radio::SeasonEarly},
    {"Static", Radio::StaticActivated, "true", Radio::StaticDeactivated, "false", Radio::StaticActivated},
    {"Lights", Radio::LightsOn, "true", Radio::LightsOff, "false", Radio::LightsOff},
    {"LOD85", Radio::Lod85, "true", Radio::Lod45, "false", Radio::Lod45},
}};

inline constexpr std::size_t kSeasonChoice = 0;
inline constexpr std::size_t kStaticChoice = 1;
inline constexpr std::size_t kLightsChoice = 2;
inline constexpr std::size_t kLodChoice = 3;

}  // namespace zorvanta
