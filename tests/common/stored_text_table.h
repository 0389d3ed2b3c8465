#pragma once
// The stored choices as start-up reads them: a value checks a button only when its whole text
// is that button's word, letter case included; anything else leaves the group's default. One
// table for core's show step with doubles, the show step on the real registry and the started
// window.
#include <array>
#include <initializer_list>
#include <vector>

#include "core/choices.h"

namespace testenv {

// How the value is stored; core reads both kinds as text, the Wine levels store each as named.
enum class StoredKind { Text, ExpandableText };

// The values' names, in the order of a row's texts.
inline constexpr std::array<const char*, 4> kStoredValueNames = {"Season", "Static", "Lights", "LOD85"};

struct StoredTextRow {
    const char* name;
    bool keyPresent;
    StoredKind kind;
    // By kStoredValueNames; nullptr: the value is absent.
    std::array<const char*, 4> texts;
    zorvanta::OptionChoices expected;
};

inline zorvanta::OptionChoices CheckedChoices(std::initializer_list<zorvanta::Radio> radios) {
    zorvanta::OptionChoices choices;
    for (zorvanta::Radio r : radios) choices.Check(r);
    return choices;
}

inline const std::vector<StoredTextRow>& StoredTextTable() {
    using zorvanta::Radio;
    static const zorvanta::OptionChoices defaults =
        CheckedChoices({Radio::SeasonEarly, Radio::StaticActivated, Radio::LightsOff, Radio::Lod45});
    static const zorvanta::OptionChoices others =
        CheckedChoices({Radio::SeasonLate, Radio::StaticDeactivated, Radio::LightsOn, Radio::Lod85});
    static const std::vector<StoredTextRow> rows = {
        {"key absent", false, StoredKind::Text, {nullptr, nullptr, nullptr, nullptr}, defaults},
        {"every value absent", true, StoredKind::Text, {nullptr, nullptr, nullptr, nullptr}, defaults},
        {"exact texts", true, StoredKind::Text, {"late", "false", "true", "true"}, others},
        {"exact texts of the defaults", true, StoredKind::Text, {"early", "true", "false", "false"}, defaults},
        {"exact texts, mixed",
         true,
         StoredKind::Text,
         {"early", "false", "false", "true"},
         CheckedChoices({Radio::SeasonEarly, Radio::StaticDeactivated, Radio::LightsOff, Radio::Lod85})},
        {"a capital first letter", true, StoredKind::Text, {"Late", "False", "True", "TRUE"}, defaults},
        {"other letter case", true, StoredKind::Text, {"Late", "FALSE", "True", "TRUE"}, defaults},
        {"a blank before or after", true, StoredKind::Text, {" late", "false ", " true", "true "}, defaults},
        {"blanks and a tab", true, StoredKind::Text, {" late", "false ", "true\t", " true"}, defaults},
        {"the word and more", true, StoredKind::Text, {"later", "falsey", "trues", "true."}, defaults},
        {"part of the word", true, StoredKind::Text, {"lat", "fals", "tru", "t"}, defaults},
        {"digits", true, StoredKind::Text, {"1", "0", "1", "1"}, defaults},
        {"empty texts", true, StoredKind::Text, {"", "", "", ""}, defaults},
        {"empty and other words", true, StoredKind::Text, {"", "no", "1", "8.5"}, defaults},
        {"expandable strings", true, StoredKind::ExpandableText, {"late", "false", "true", "true"}, others},
    };
    return rows;
}

}  // namespace testenv
