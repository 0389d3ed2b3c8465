#pragma once
// What one apply leaves in the Scenery folder, written down by hand for the tests: the add-on's
// 47 scenery files, which of them are active under each combination of choices, and their exact
// names after an apply from three stated starting states. Nothing here is taken from the
// program's own plan or file table, so a fault there cannot hide in the expectation.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/choices.h"

namespace testenv {

// The 47 base names, in the table's order.
const std::array<std::string_view, 47>& TableBaseNames();

// Whether the file is active after an apply with these choices, from any starting state in
// which it has one name; nothing when it keeps the state it had (with neither lights button
// checked, the lights phase does not run). The season and static groups need a checked button.
std::optional<bool> TableActiveAfter(std::string_view baseName, const zorvanta::OptionChoices& choices);

// Stated starting states: every file ".off"; every file ".BGL"; and the names one apply of the
// opposite choices (the other season, the other static state, the other lights state, or
// neither lights button again) leaves when it starts from every file ".off".
enum class Start { AllOff, AllBGL, Opposite };

// The file's exact name, letter case included, after one apply from that start.
std::string TableNameAfter(Start start, std::string_view baseName, const zorvanta::OptionChoices& choices);

// The opposite choices of that start; the LOD group is copied, since the plan does not read it.
zorvanta::OptionChoices OppositeOf(const zorvanta::OptionChoices& choices);

}  // namespace testenv
