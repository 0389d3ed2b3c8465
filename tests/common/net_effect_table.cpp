#include "common/net_effect_table.h"

#include <stdexcept>

namespace testenv {
namespace {

using zorvanta::OptionChoices;
using zorvanta::Radio;

// A row: a base name and twelve characters, one for each combination of choices in this
// order: ESO ESo ES- EsO Eso Es- LSO LSo LS- LsO Lso Ls-. E early season, L late; S static
// aircraft activated, s deactivated; O approach lights on, o off, - neither button checked.
struct Row {
    std::string_view base;
    std::string_view columns;
};

// clang-format off
// '1' active afterwards, '0' inactive, '=' as it was.
constexpr Row kActiveAfter[] = {
    {"AF2_NZWD",                           "000000111111"},
    {"AF2_NZPG",                           "000000111111"},
    {"AF2_AQ33",                           "000000111111"},
    {"AF2_AQ34",                           "000000111111"},
    {"McMurdo_IcebreakerLine",             "000000111111"},
    {"aMcMurdoPegasus_Aerial",             "000000111111"},
    {"McMurdoPegasusRunway",               "000000111111"},
    {"McMurdoPegasusRunway_Highways",      "000000111111"},
    {"McMurdoPegasusRunway_Sounds",        "000000111111"},
    {"aMcMurdoWilliamsField_Aerial",       "000000111111"},
    {"McMurdoWilliamsRunway",              "000000111111"},
    {"McMurdoWilliamsRunway_Highways",     "000000111111"},
    {"McMurdoWilliamsRunway_Sounds",       "000000111111"},
    {"Glacier_S72d5E157d5_001Season02",    "000000111111"},
    {"Glacier_S77d5E165_001Season02",      "000000111111"},
    {"BrowningPass",                       "000000111111"},
    {"BrowningPass_Aerial",                "000000111111"},
    {"EnigmaLake",                         "000000111111"},
    {"EnigmaLake_Aerial",                  "000000111111"},
    {"AF2_NZIR",                           "111111000000"},
    {"AF2_NZTB",                           "111111000000"},
    {"McMurdoIceRunway",                   "111111000000"},
    {"aMcMurdoIceRunway_Aerial",           "111111000000"},
    {"McMurdoIceRunway_Highways",          "111111000000"},
    {"McMurdoIceRunway_Sounds",            "111111000000"},
    {"Glacier_S72d5E157d5_001Season01",    "111111000000"},
    {"Glacier_S77d5E165_001Season01",      "111111000000"},
    {"aMarioZuchelli_Aerial",              "111111000000"},
    {"MarioZuchelli",                      "111111000000"},
    {"Ship_Traffic_Healy",                 "000000111111"},
    {"McMurdoIceRunway_Stat",              "111000000000"},
    {"MarioZuchelli_stat",                 "111000000000"},
    {"McMurdoPegasusRunway_Stat",          "000000111000"},
    {"McMurdoWilliamsRunway_Stat",         "000000111000"},
    {"McMurdoPegasusRunwayLights",         "00000010=10="},
    {"McMurdoWilliamsRunwayLights",        "00000010=10="},
    {"McMurdoIceRunwayLights",             "10=10=000000"},
    {"D10_stat",                           "111000111000"},
    {"Progress_stat",                      "111000111000"},
    {"Rothera_stat",                       "111000111000"},
    {"Troll_stat",                         "111000111000"},
    {"Rumdoodle_stat",                     "111000111000"},
    {"Novolarevskaya_stat",                "111000111000"},
    {"PatriotHills_stat",                  "111000111000"},
    {"FossilBluff_stat",                   "111000111000"},
    {"Halley_stat",                        "111000111000"},
    {"Marambio_stat",                      "111000111000"},
};

// The extension afterwards: b ".bgl", B ".BGL", o ".off", O ".OFF".
constexpr Row kFromAllOff[] = {
    {"AF2_NZWD",                           "oooooobbbbbb"},
    {"AF2_NZPG",                           "oooooobbbbbb"},
    {"AF2_AQ33",                           "oooooobbbbbb"},
    {"AF2_AQ34",                           "oooooobbbbbb"},
    {"McMurdo_IcebreakerLine",             "oooooobbbbbb"},
    {"aMcMurdoPegasus_Aerial",             "oooooobbbbbb"},
    {"McMurdoPegasusRunway",               "oooooobbbbbb"},
    {"McMurdoPegasusRunway_Highways",      "oooooobbbbbb"},
    {"McMurdoPegasusRunway_Sounds",        "oooooobbbbbb"},
    {"aMcMurdoWilliamsField_Aerial",       "oooooobbbbbb"},
    {"McMurdoWilliamsRunway",              "oooooobbbbbb"},
    {"McMurdoWilliamsRunway_Highways",     "oooooobbbbbb"},
    {"McMurdoWilliamsRunway_Sounds",       "oooooobbbbbb"},
    {"Glacier_S72d5E157d5_001Season02",    "oooooobbbbbb"},
    {"Glacier_S77d5E165_001Season02",      "oooooobbbbbb"},
    {"BrowningPass",                       "oooooobbbbbb"},
    {"BrowningPass_Aerial",                "oooooobbbbbb"},
    {"EnigmaLake",                         "oooooobbbbbb"},
    {"EnigmaLake_Aerial",                  "oooooobbbbbb"},
    {"AF2_NZIR",                           "bbbbbboooooo"},
    {"AF2_NZTB",                           "bbbbbboooooo"},
    {"McMurdoIceRunway",                   "bbbbbboooooo"},
    {"aMcMurdoIceRunway_Aerial",           "bbbbbboooooo"},
    {"McMurdoIceRunway_Highways",          "bbbbbboooooo"},
    {"McMurdoIceRunway_Sounds",            "bbbbbboooooo"},
    {"Glacier_S72d5E157d5_001Season01",    "bbbbbboooooo"},
    {"Glacier_S77d5E165_001Season01",      "bbbbbboooooo"},
    {"aMarioZuchelli_Aerial",              "bbbbbboooooo"},
    {"MarioZuchelli",                      "bbbbbboooooo"},
    {"Ship_Traffic_Healy",                 "oooooobbbbbb"},
    {"McMurdoIceRunway_Stat",              "bbbooooooooo"},
    {"MarioZuchelli_stat",                 "bbbooooooooo"},
    {"McMurdoPegasusRunway_Stat",          "ooooooBBBooo"},
    {"McMurdoWilliamsRunway_Stat",         "ooooooBBBooo"},
    {"McMurdoPegasusRunwayLights",         "oooooobooboo"},
    {"McMurdoWilliamsRunwayLights",        "oooooobooboo"},
    {"McMurdoIceRunwayLights",             "BooBoooooooo"},
    {"D10_stat",                           "bbbooobbbooo"},
    {"Progress_stat",                      "bbbooobbbooo"},
    {"Rothera_stat",                       "bbbooobbbooo"},
    {"Troll_stat",                         "bbbooobbbooo"},
    {"Rumdoodle_stat",                     "bbbooobbbooo"},
    {"Novolarevskaya_stat",                "bbbooobbbooo"},
    {"PatriotHills_stat",                  "bbbooobbbooo"},
    {"FossilBluff_stat",                   "bbbooobbbooo"},
    {"Halley_stat",                        "bbbooobbbooo"},
    {"Marambio_stat",                      "bbbooobbbooo"},
};

constexpr Row kFromAllBGL[] = {
    {"AF2_NZWD",                           "ooooooBBBBBB"},
    {"AF2_NZPG",                           "ooooooBBBBBB"},
    {"AF2_AQ33",                           "ooooooBBBBBB"},
    {"AF2_AQ34",                           "ooooooBBBBBB"},
    {"McMurdo_IcebreakerLine",             "ooooooBBBBBB"},
    {"aMcMurdoPegasus_Aerial",             "ooooooBBBBBB"},
    {"McMurdoPegasusRunway",               "ooooooBBBBBB"},
    {"McMurdoPegasusRunway_Highways",      "ooooooBBBBBB"},
    {"McMurdoPegasusRunway_Sounds",        "ooooooBBBBBB"},
    {"aMcMurdoWilliamsField_Aerial",       "ooooooBBBBBB"},
    {"McMurdoWilliamsRunway",              "ooooooBBBBBB"},
    {"McMurdoWilliamsRunway_Highways",     "ooooooBBBBBB"},
    {"McMurdoWilliamsRunway_Sounds",       "ooooooBBBBBB"},
    {"Glacier_S72d5E157d5_001Season02",    "ooooooBBBBBB"},
    {"Glacier_S77d5E165_001Season02",      "ooooooBBBBBB"},
    {"BrowningPass",                       "ooooooBBBBBB"},
    {"BrowningPass_Aerial",                "ooooooBBBBBB"},
    {"EnigmaLake",                         "ooooooBBBBBB"},
    {"EnigmaLake_Aerial",                  "ooooooBBBBBB"},
    {"AF2_NZIR",                           "BBBBBBOOOOOO"},
    {"AF2_NZTB",                           "BBBBBBOOOOOO"},
    {"McMurdoIceRunway",                   "BBBBBBOOOOOO"},
    {"aMcMurdoIceRunway_Aerial",           "BBBBBBOOOOOO"},
    {"McMurdoIceRunway_Highways",          "BBBBBBOOOOOO"},
    {"McMurdoIceRunway_Sounds",            "BBBBBBOOOOOO"},
    {"Glacier_S72d5E157d5_001Season01",    "BBBBBBOOOOOO"},
    {"Glacier_S77d5E165_001Season01",      "BBBBBBOOOOOO"},
    {"aMarioZuchelli_Aerial",              "BBBBBBOOOOOO"},
    {"MarioZuchelli",                      "BBBBBBoooooo"},
    {"Ship_Traffic_Healy",                 "ooooooBBBBBB"},
    {"McMurdoIceRunway_Stat",              "bbbooooooooo"},
    {"MarioZuchelli_stat",                 "bbbooooooooo"},
    {"McMurdoPegasusRunway_Stat",          "oooOOOBBBOOO"},
    {"McMurdoWilliamsRunway_Stat",         "oooOOOBBBOOO"},
    {"McMurdoPegasusRunwayLights",         "OOOOOOBOBBOB"},
    {"McMurdoWilliamsRunwayLights",        "OOOOOOBOBBOB"},
    {"McMurdoIceRunwayLights",             "BoBBoBoooooo"},
    {"D10_stat",                           "BBBOOOBBBOOO"},
    {"Progress_stat",                      "BBBOOOBBBOOO"},
    {"Rothera_stat",                       "BBBOOOBBBOOO"},
    {"Troll_stat",                         "BBBOOOBBBOOO"},
    {"Rumdoodle_stat",                     "BBBOOOBBBOOO"},
    {"Novolarevskaya_stat",                "BBBOOOBBBOOO"},
    {"PatriotHills_stat",                  "BBBOOOBBBOOO"},
    {"FossilBluff_stat",                   "BBBOOOBBBOOO"},
    {"Halley_stat",                        "BBBOOOBBBOOO"},
    {"Marambio_stat",                      "BBBOOOBBBOOO"},
};

constexpr Row kFromOpposite[] = {
    {"AF2_NZWD",                           "oooooobbbbbb"},
    {"AF2_NZPG",                           "oooooobbbbbb"},
    {"AF2_AQ33",                           "oooooobbbbbb"},
    {"AF2_AQ34",                           "oooooobbbbbb"},
    {"McMurdo_IcebreakerLine",             "oooooobbbbbb"},
    {"aMcMurdoPegasus_Aerial",             "oooooobbbbbb"},
    {"McMurdoPegasusRunway",               "oooooobbbbbb"},
    {"McMurdoPegasusRunway_Highways",      "oooooobbbbbb"},
    {"McMurdoPegasusRunway_Sounds",        "oooooobbbbbb"},
    {"aMcMurdoWilliamsField_Aerial",       "oooooobbbbbb"},
    {"McMurdoWilliamsRunway",              "oooooobbbbbb"},
    {"McMurdoWilliamsRunway_Highways",     "oooooobbbbbb"},
    {"McMurdoWilliamsRunway_Sounds",       "oooooobbbbbb"},
    {"Glacier_S72d5E157d5_001Season02",    "oooooobbbbbb"},
    {"Glacier_S77d5E165_001Season02",      "oooooobbbbbb"},
    {"BrowningPass",                       "oooooobbbbbb"},
    {"BrowningPass_Aerial",                "oooooobbbbbb"},
    {"EnigmaLake",                         "oooooobbbbbb"},
    {"EnigmaLake_Aerial",                  "oooooobbbbbb"},
    {"AF2_NZIR",                           "bbbbbbOOOOOO"},
    {"AF2_NZTB",                           "bbbbbbOOOOOO"},
    {"McMurdoIceRunway",                   "bbbbbbOOOOOO"},
    {"aMcMurdoIceRunway_Aerial",           "bbbbbbOOOOOO"},
    {"McMurdoIceRunway_Highways",          "bbbbbbOOOOOO"},
    {"McMurdoIceRunway_Sounds",            "bbbbbbOOOOOO"},
    {"Glacier_S72d5E157d5_001Season01",    "bbbbbbOOOOOO"},
    {"Glacier_S77d5E165_001Season01",      "bbbbbbOOOOOO"},
    {"aMarioZuchelli_Aerial",              "bbbbbbOOOOOO"},
    {"MarioZuchelli",                      "bbbbbboooooo"},
    {"Ship_Traffic_Healy",                 "oooooobbbbbb"},
    {"McMurdoIceRunway_Stat",              "bbbooooooooo"},
    {"MarioZuchelli_stat",                 "bbbooooooooo"},
    {"McMurdoPegasusRunway_Stat",          "oooOOOBBBooo"},
    {"McMurdoWilliamsRunway_Stat",         "oooOOOBBBooo"},
    {"McMurdoPegasusRunwayLights",         "oOooOobooboo"},
    {"McMurdoWilliamsRunwayLights",        "oOooOobooboo"},
    {"McMurdoIceRunwayLights",             "BooBoooooooo"},
    {"D10_stat",                           "bbbOOObbbOOO"},
    {"Progress_stat",                      "bbbOOObbbOOO"},
    {"Rothera_stat",                       "bbbOOObbbOOO"},
    {"Troll_stat",                         "bbbOOObbbOOO"},
    {"Rumdoodle_stat",                     "bbbOOObbbOOO"},
    {"Novolarevskaya_stat",                "bbbOOObbbOOO"},
    {"PatriotHills_stat",                  "bbbOOObbbOOO"},
    {"FossilBluff_stat",                   "bbbOOObbbOOO"},
    {"Halley_stat",                        "bbbOOObbbOOO"},
    {"Marambio_stat",                      "bbbOOObbbOOO"},
};
// clang-format on

std::size_t Column(const OptionChoices& c) {
    if (c[Radio::SeasonEarly] == c[Radio::SeasonLate] || c[Radio::StaticActivated] == c[Radio::StaticDeactivated])
        throw std::logic_error("the table has no column for a season or static group without a checked button");
    const std::size_t lights = c[Radio::LightsOn] ? 0 : c[Radio::LightsOff] ? 1 : 2;
    return (c[Radio::SeasonEarly] ? 0 : 6) + (c[Radio::StaticActivated] ? 0 : 3) + lights;
}

// Every table is taken as an array of 47 rows, so a row too many or too few does not compile.
const Row& Find(const Row (&table)[47], std::string_view base) {
    for (const Row& row : table)
        if (row.base == base) return row;
    throw std::logic_error("not one of the add-on's scenery files: " + std::string(base));
}

}  // namespace

const std::array<std::string_view, 47>& TableBaseNames() {
    static const std::array<std::string_view, 47> names = [] {
        std::array<std::string_view, 47> n{};
        for (std::size_t i = 0; i < n.size(); ++i) n[i] = kActiveAfter[i].base;
        return n;
    }();
    return names;
}

std::optional<bool> TableActiveAfter(std::string_view baseName, const OptionChoices& choices) {
    const char c = Find(kActiveAfter, baseName).columns[Column(choices)];
    if (c == '=') return std::nullopt;
    return c == '1';
}

std::string TableNameAfter(Start start, std::string_view baseName, const OptionChoices& choices) {
    const Row(&table)[47] = start == Start::AllOff ? kFromAllOff : start == Start::AllBGL ? kFromAllBGL : kFromOpposite;
    const char c = Find(table, baseName).columns[Column(choices)];
    const char* ext = c == 'b' ? ".bgl" : c == 'B' ? ".BGL" : c == 'o' ? ".off" : ".OFF";
    return std::string(baseName) + ext;
}

OptionChoices OppositeOf(const OptionChoices& c) {
    OptionChoices o = c;
    o.checked[static_cast<std::size_t>(Radio::SeasonEarly)] = c[Radio::SeasonLate];
    o.checked[static_cast<std::size_t>(Radio::SeasonLate)] = c[Radio::SeasonEarly];
    o.checked[static_cast<std::size_t>(Radio::StaticActivated)] = c[Radio::StaticDeactivated];
    o.checked[static_cast<std::size_t>(Radio::StaticDeactivated)] = c[Radio::StaticActivated];
    o.checked[static_cast<std::size_t>(Radio::LightsOn)] = c[Radio::LightsOff];
    o.checked[static_cast<std::size_t>(Radio::LightsOff)] = c[Radio::LightsOn];
    return o;
}

}  // namespace testenv
