#include "plan.h"

#include "text_util.h"

namespace zorvanta {
namespace {

using C = Condition;

// One rename a line, as the steps run.
// clang-format off
constexpr PlanStep kSeasonEarly[] = {
    {C::Always, {"AF2_NZWD.bgl", "AF2_NZWD.off"}},
    {C::Always, {"AF2_NZPG.bgl", "AF2_NZPG.off"}},
    {C::Always, {"AF2_AQ33.bgl", "AF2_AQ33.off"}},
    {C::Always, {"AF2_AQ34.bgl", "AF2_AQ34.off"}},
    {C::Always, {"McMurdo_IcebreakerLine.bgl", "McMurdo_IcebreakerLine.off"}},
    {C::Always, {"aMcMurdoPegasus_Aerial.bgl", "aMcMurdoPegasus_Aerial.off"}},
    {C::Always, {"McMurdoPegasusRunway.bgl", "McMurdoPegasusRunway.off"}},
    {C::Always, {"McMurdoPegasusRunway_Highways.bgl", "McMurdoPegasusRunway_Highways.off"}},
    {C::Always, {"McMurdoPegasusRunway_Sounds.bgl", "McMurdoPegasusRunway_Sounds.off"}},
    {C::Always, {"aMcMurdoWilliamsField_Aerial.bgl", "aMcMurdoWilliamsField_Aerial.off"}},
    {C::Always, {"McMurdoWilliamsRunway.bgl", "McMurdoWilliamsRunway.off"}},
    {C::Always, {"McMurdoWilliamsRunway_Highways.bgl", "McMurdoWilliamsRunway_Highways.off"}},
    {C::Always, {"McMurdoWilliamsRunway_Sounds.bgl", "McMurdoWilliamsRunway_Sounds.off"}},
    {C::Always, {"Glacier_S72d5E157d5_001Season02.bgl", "Glacier_S72d5E157d5_001Season02.off"}},
    {C::Always, {"Glacier_S77d5E165_001Season02.bgl", "Glacier_S77d5E165_001Season02.off"}},
    {C::Always, {"BrowningPass.bgl", "BrowningPass.off"}},
    {C::Always, {"BrowningPass_Aerial.bgl", "BrowningPass_Aerial.off"}},
    {C::Always, {"EnigmaLake.bgl", "EnigmaLake.off"}},
    {C::Always, {"EnigmaLake_Aerial.bgl", "EnigmaLake_Aerial.off"}},
    {C::Always, {"AF2_NZIR.off", "AF2_NZIR.bgl"}},
    {C::Always, {"AF2_NZTB.off", "AF2_NZTB.bgl"}},
    {C::Always, {"McMurdoIceRunway.off", "McMurdoIceRunway.bgl"}},
    {C::Always, {"aMcMurdoIceRunway_Aerial.off", "aMcMurdoIceRunway_Aerial.bgl"}},
    {C::Always, {"McMurdoIceRunway_Highways.off", "McMurdoIceRunway_Highways.bgl"}},
    {C::Always, {"McMurdoIceRunway_Sounds.off", "McMurdoIceRunway_Sounds.bgl"}},
    {C::Always, {"Glacier_S72d5E157d5_001Season01.off", "Glacier_S72d5E157d5_001Season01.bgl"}},
    {C::Always, {"Glacier_S77d5E165_001Season01.off", "Glacier_S77d5E165_001Season01.bgl"}},
    {C::Always, {"aMarioZuchelli_Aerial.off", "aMarioZuchelli_Aerial.bgl"}},
    {C::Always, {"MarioZuchelli.off", "MarioZuchelli.bgl"}},
    {C::Always, {"Ship_Traffic_Healy.bgl", "Ship_Traffic_Healy.off"}},
    {C::Always, {"McMurdoIceRunway_Stat.bgl", "McMurdoIceRunway_Stat.off"}},
    {C::Always, {"MarioZuchelli_stat.bgl", "MarioZuchelli_stat.off"}},
    {C::StaticActivated, {"McMurdoPegasusRunway_Stat.bgl", "McMurdoPegasusRunway_Stat.off"}},
    {C::StaticActivated, {"McMurdoWilliamsRunway_Stat.bgl", "McMurdoWilliamsRunway_Stat.off"}},
    {C::Always, {"McMurdoPegasusRunwayLights.bgl", "McMurdoPegasusRunwayLights.OFF"}},
    {C::Always, {"McMurdoWilliamsRunwayLights.bgl", "McMurdoWilliamsRunwayLights.OFF"}},
    {C::LightsOn, {"McMurdoIceRunwayLights.off", "McMurdoIceRunwayLights.BGL"}},
};

constexpr PlanStep kSeasonLate[] = {
    {C::Always, {"AF2_NZWD.OFF", "AF2_NZWD.bgl"}},
    {C::Always, {"AF2_NZPG.OFF", "AF2_NZPG.bgl"}},
    {C::Always, {"AF2_AQ33.OFF", "AF2_AQ33.bgl"}},
    {C::Always, {"AF2_AQ34.OFF", "AF2_AQ34.bgl"}},
    {C::Always, {"McMurdo_IcebreakerLine.OFF", "McMurdo_IcebreakerLine.bgl"}},
    {C::Always, {"aMcMurdoPegasus_Aerial.OFF", "aMcMurdoPegasus_Aerial.bgl"}},
    {C::Always, {"McMurdoPegasusRunway.OFF", "McMurdoPegasusRunway.bgl"}},
    {C::Always, {"McMurdoPegasusRunway_Highways.OFF", "McMurdoPegasusRunway_Highways.bgl"}},
    {C::Always, {"McMurdoPegasusRunway_Sounds.OFF", "McMurdoPegasusRunway_Sounds.bgl"}},
    {C::Always, {"aMcMurdoWilliamsField_Aerial.OFF", "aMcMurdoWilliamsField_Aerial.bgl"}},
    {C::Always, {"McMurdoWilliamsRunway.OFF", "McMurdoWilliamsRunway.bgl"}},
    {C::Always, {"McMurdoWilliamsRunway_Highways.OFF", "McMurdoWilliamsRunway_Highways.bgl"}},
    {C::Always, {"McMurdoWilliamsRunway_Sounds.OFF", "McMurdoWilliamsRunway_Sounds.bgl"}},
    {C::Always, {"Glacier_S72d5E157d5_001Season02.OFF", "Glacier_S72d5E157d5_001Season02.bgl"}},
    {C::Always, {"Glacier_S77d5E165_001Season02.OFF", "Glacier_S77d5E165_001Season02.bgl"}},
    {C::Always, {"BrowningPass.OFF", "BrowningPass.bgl"}},
    {C::Always, {"BrowningPass_Aerial.OFF", "BrowningPass_Aerial.bgl"}},
    {C::Always, {"EnigmaLake.OFF", "EnigmaLake.bgl"}},
    {C::Always, {"EnigmaLake_Aerial.OFF", "EnigmaLake_Aerial.bgl"}},
    {C::Always, {"AF2_NZIR.bgl", "AF2_NZIR.OFF"}},
    {C::Always, {"AF2_NZTB.bgl", "AF2_NZTB.OFF"}},
    {C::Always, {"McMurdoIceRunway.bgl", "McMurdoIceRunway.OFF"}},
    {C::Always, {"aMcMurdoIceRunway_Aerial.bgl", "aMcMurdoIceRunway_Aerial.OFF"}},
    {C::Always, {"McMurdoIceRunway_Highways.bgl", "McMurdoIceRunway_Highways.OFF"}},
    {C::Always, {"McMurdoIceRunway_Sounds.bgl", "McMurdoIceRunway_Sounds.OFF"}},
    {C::Always, {"Glacier_S72d5E157d5_001Season01.bgl", "Glacier_S72d5E157d5_001Season01.OFF"}},
    {C::Always, {"Glacier_S77d5E165_001Season01.bgl", "Glacier_S77d5E165_001Season01.OFF"}},
    {C::Always, {"aMarioZuchelli_Aerial.bgl", "aMarioZuchelli_Aerial.OFF"}},
    {C::Always, {"MarioZuchelli.bgl", "MarioZuchelli.off"}},
    {C::Always, {"Ship_Traffic_Healy.off", "Ship_Traffic_Healy.bgl"}},
    {C::Always, {"McMurdoIceRunway_Stat.bgl", "McMurdoIceRunway_Stat.off"}},
    {C::Always, {"MarioZuchelli_stat.bgl", "MarioZuchelli_stat.off"}},
    {C::StaticActivated, {"McMurdoPegasusRunway_Stat.OFF", "McMurdoPegasusRunway_Stat.BGL"}},
    {C::StaticActivated, {"McMurdoWilliamsRunway_Stat.OFF", "McMurdoWilliamsRunway_Stat.BGL"}},
    {C::Always, {"McMurdoIceRunwayLights.bgl", "McMurdoIceRunwayLights.off"}},
    {C::LightsOn, {"McMurdoPegasusRunwayLights.off", "McMurdoPegasusRunwayLights.bgl"}},
    {C::LightsOn, {"McMurdoWilliamsRunwayLights.off", "McMurdoWilliamsRunwayLights.bgl"}},
};

constexpr PlanStep kStaticActivated[] = {
    {C::Always, {"D10_stat.OFF", "D10_stat.bgl"}},
    {C::Always, {"Progress_stat.OFF", "Progress_stat.bgl"}},
    {C::Always, {"Rothera_stat.OFF", "Rothera_stat.bgl"}},
    {C::Always, {"Troll_stat.OFF", "Troll_stat.bgl"}},
    {C::Always, {"Rumdoodle_stat.OFF", "Rumdoodle_stat.bgl"}},
    {C::Always, {"Novolarevskaya_stat.OFF", "Novolarevskaya_stat.bgl"}},
    {C::Always, {"PatriotHills_stat.OFF", "PatriotHills_stat.bgl"}},
    {C::Always, {"FossilBluff_stat.OFF", "FossilBluff_stat.bgl"}},
    {C::Always, {"Halley_stat.OFF", "Halley_stat.bgl"}},
    {C::Always, {"Marambio_stat.OFF", "Marambio_stat.bgl"}},
    {C::EarlySeason, {"McMurdoIceRunway_Stat.OFF", "McMurdoIceRunway_Stat.bgl"}},
    {C::EarlySeason, {"MarioZuchelli_stat.OFF", "MarioZuchelli_stat.bgl"}},
    {C::LateSeason, {"McMurdoWilliamsRunway_Stat.OFF", "McMurdoWilliamsRunway_Stat.bgl"}},
    {C::LateSeason, {"McMurdoPegasusRunway_Stat.OFF", "McMurdoPegasusRunway_Stat.bgl"}},
};

constexpr PlanStep kStaticDeactivated[] = {
    {C::Always, {"D10_stat.bgl", "D10_stat.OFF"}},
    {C::Always, {"Progress_stat.bgl", "Progress_stat.OFF"}},
    {C::Always, {"Rothera_stat.bgl", "Rothera_stat.OFF"}},
    {C::Always, {"Troll_stat.bgl", "Troll_stat.OFF"}},
    {C::Always, {"Rumdoodle_stat.bgl", "Rumdoodle_stat.OFF"}},
    {C::Always, {"McMurdoPegasusRunway_Stat.BGL", "McMurdoPegasusRunway_Stat.OFF"}},
    {C::Always, {"McMurdoWilliamsRunway_Stat.BGL", "McMurdoWilliamsRunway_Stat.OFF"}},
    {C::Always, {"Novolarevskaya_stat.bgl", "Novolarevskaya_stat.OFF"}},
    {C::Always, {"PatriotHills_stat.bgl", "PatriotHills_stat.OFF"}},
    {C::Always, {"MarioZuchelli_stat.bgl", "MarioZuchelli_stat.OFF"}},
    {C::Always, {"McMurdoIceRunway_Stat.bgl", "McMurdoIceRunway_Stat.OFF"}},
    {C::Always, {"FossilBluff_stat.bgl", "FossilBluff_stat.OFF"}},
    {C::Always, {"Halley_stat.bgl", "Halley_stat.OFF"}},
    {C::Always, {"Marambio_stat.bgl", "Marambio_stat.OFF"}},
};

constexpr PlanStep kLightsOn[] = {
    {C::EarlySeason, {"McMurdoIceRunwayLights.OFF", "McMurdoIceRunwayLights.BGL"}},
    {C::LateSeason, {"McMurdoPegasusRunwayLights.OFF", "McMurdoPegasusRunwayLights.BGL"}},
    {C::LateSeason, {"McMurdoWilliamsRunwayLights.OFF", "McMurdoWilliamsRunwayLights.BGL"}},
};

constexpr PlanStep kLightsOff[] = {
    {C::Always, {"McMurdoIceRunwayLights.BGL", "McMurdoIceRunwayLights.off"}},
    {C::Always, {"McMurdoWilliamsRunwayLights.BGL", "McMurdoWilliamsRunwayLights.OFF"}},
    {C::Always, {"McMurdoPegasusRunwayLights.BGL", "McMurdoPegasusRunwayLights.OFF"}},
};

const Phase kSeasonPhase{{{{Radio::SeasonEarly, kSeasonEarly}, {Radio::SeasonLate, kSeasonLate}}}};
const Phase kStaticPhase{{{{Radio::StaticActivated, kStaticActivated},
                           {Radio::StaticDeactivated, kStaticDeactivated}}}};
const Phase kLightsPhase{{{{Radio::LightsOn, kLightsOn}, {Radio::LightsOff, kLightsOff}}}};
// clang-format on

using N = NetRule;

// clang-format off
constexpr std::array<SceneryFile, kSceneryFileCount> kSceneryFiles{{
    {"AF2_NZWD", N::LateSeason},
    {"AF2_NZPG", N::LateSeason},
    {"AF2_AQ33", N::LateSeason},
    {"AF2_AQ34", N::LateSeason},
    {"McMurdo_IcebreakerLine", N::LateSeason},
    {"aMcMurdoPegasus_Aerial", N::LateSeason},
    {"McMurdoPegasusRunway", N::LateSeason},
    {"McMurdoPegasusRunway_Highways", N::LateSeason},
    {"McMurdoPegasusRunway_Sounds", N::LateSeason},
    {"aMcMurdoWilliamsField_Aerial", N::LateSeason},
    {"McMurdoWilliamsRunway", N::LateSeason},
    {"McMurdoWilliamsRunway_Highways", N::LateSeason},
    {"McMurdoWilliamsRunway_Sounds", N::LateSeason},
    {"Glacier_S72d5E157d5_001Season02", N::LateSeason},
    {"Glacier_S77d5E165_001Season02", N::LateSeason},
    {"BrowningPass", N::LateSeason},
    {"BrowningPass_Aerial", N::LateSeason},
    {"EnigmaLake", N::LateSeason},
    {"EnigmaLake_Aerial", N::LateSeason},
    {"AF2_NZIR", N::EarlySeason},
    {"AF2_NZTB", N::EarlySeason},
    {"McMurdoIceRunway", N::EarlySeason},
    {"aMcMurdoIceRunway_Aerial", N::EarlySeason},
    {"McMurdoIceRunway_Highways", N::EarlySeason},
    {"McMurdoIceRunway_Sounds", N::EarlySeason},
    {"Glacier_S72d5E157d5_001Season01", N::EarlySeason},
    {"Glacier_S77d5E165_001Season01", N::EarlySeason},
    {"aMarioZuchelli_Aerial", N::EarlySeason},
    {"MarioZuchelli", N::EarlySeason},
    {"Ship_Traffic_Healy", N::LateSeason},
    {"McMurdoIceRunway_Stat", N::StaticActivatedEarly},
    {"MarioZuchelli_stat", N::StaticActivatedEarly},
    {"McMurdoPegasusRunway_Stat", N::StaticActivatedLate},
    {"McMurdoWilliamsRunway_Stat", N::StaticActivatedLate},
    {"McMurdoPegasusRunwayLights", N::LightsOnLate},
    {"McMurdoWilliamsRunwayLights", N::LightsOnLate},
    {"McMurdoIceRunwayLights", N::LightsOnEarly},
    {"D10_stat", N::StaticActivated},
    {"Progress_stat", N::StaticActivated},
    {"Rothera_stat", N::StaticActivated},
    {"Troll_stat", N::StaticActivated},
    {"Rumdoodle_stat", N::StaticActivated},
    {"Novolarevskaya_stat", N::StaticActivated},
    {"PatriotHills_stat", N::StaticActivated},
    {"FossilBluff_stat", N::StaticActivated},
    {"Halley_stat", N::StaticActivated},
    {"Marambio_stat", N::StaticActivated},
}};
// clang-format on

// The state of a group: nothing when neither button is checked.
std::optional<bool> Chosen(const OptionChoices& c, Radio first) {
    if (c[first]) return true;
    if (c[Partner(first)]) return false;
    return std::nullopt;
}

std::optional<bool> Both(std::optional<bool> a, std::optional<bool> b) {
    if (a == false || b == false) return false;
    if (!a || !b) return std::nullopt;
    return true;
}

}  // namespace

const Phase& PlanPhase(PhaseId id) {
    switch (id) {
        case PhaseId::Season: return kSeasonPhase;
        case PhaseId::Static: return kStaticPhase;
        case PhaseId::Lights: break;
    }
    return kLightsPhase;
}

bool ConditionHolds(Condition c, const OptionChoices& choices) {
    switch (c) {
        case C::Always: return true;
        case C::StaticActivated: return choices[Radio::StaticActivated];
        case C::LightsOn: return choices[Radio::LightsOn];
        case C::EarlySeason: return choices[Radio::SeasonEarly];
        // The late season is the early season not chosen.
        case C::LateSeason: return !choices[Radio::SeasonEarly];
    }
    return false;
}

const std::array<SceneryFile, kSceneryFileCount>& SceneryFiles() { return kSceneryFiles; }

std::optional<bool> ExpectedActive(NetRule rule, const OptionChoices& c) {
    const auto early = Chosen(c, Radio::SeasonEarly);
    const auto late = early ? std::optional<bool>(!*early) : std::nullopt;
    const auto statics = Chosen(c, Radio::StaticActivated);
    const auto lights = Chosen(c, Radio::LightsOn);
    switch (rule) {
        case N::LateSeason: return late;
        case N::EarlySeason: return early;
        case N::StaticActivated: return statics;
        case N::StaticActivatedEarly: return Both(statics, early);
        case N::StaticActivatedLate: return Both(statics, late);
        case N::LightsOnEarly: return Both(lights, early);
        case N::LightsOnLate: return Both(lights, late);
    }
    return std::nullopt;
}

std::string SceneryFolderOf(const std::string& installFolder) { return installFolder + "Scenery\\"; }

void RenameFailures::Note(std::string_view fileName, FileStatus status) {
    if (status == FileStatus::AccessDenied || status == FileStatus::InUse)
        byBase[AsciiLowerCopy(fileName.substr(0, fileName.rfind('.')))] = status;
}

std::optional<FileStatus> RenameFailures::For(std::string_view baseName) const {
    const auto it = byBase.find(AsciiLowerCopy(baseName));
    if (it == byBase.end()) return std::nullopt;
    return it->second;
}

void PerformStep(FileSystem& files, const std::string& sceneryFolder, const RenameStep& step,
                 RenameFailures* failures) {
    // A failed step (source gone, target present, file in use) is skipped silently.
    const FileResult result =
        files.Rename(sceneryFolder + std::string(step.source), sceneryFolder + std::string(step.target));
    if (!result && failures) failures->Note(step.source, result.status);
}

void PerformPhase(FileSystem& files, const std::string& sceneryFolder, PhaseId phase, const OptionChoices& choices,
                  RenameFailures* failures) {
    for (const Branch& branch : PlanPhase(phase).branches) {
        if (!choices[branch.radio]) continue;
        for (const PlanStep& step : branch.steps)
            if (ConditionHolds(step.when, choices)) PerformStep(files, sceneryFolder, step.rename, failures);
    }
}

}  // namespace zorvanta
