#pragma once
// Choices and scenery-folder states for tests of every level; no Windows needed.
#include <array>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/net_effect_table.h"
#include "core/choices.h"
#include "core/show_step.h"

namespace testenv {

zorvanta::OptionChoices Choose(bool early, bool statics, bool lights, bool lod85 = false);

// The net-effect table's twelve columns, in its order: early then late, static aircraft
// activated then deactivated, and the approach lights on, off and with neither button checked
// (as after a start-up that stopped early). LOD 4.5 in each.
const std::array<zorvanta::OptionChoices, 12>& TableColumns();

// Base name -> file name, as the Scenery folder holds them before one apply of the choices
// from the stated start.
std::map<std::string, std::string> StartNames(Start start, const zorvanta::OptionChoices& choices);

// The content written for a scenery file, so that no file can be lost or overwritten unseen.
std::string ContentOf(std::string_view baseName);

// The context start-up derives for an installation of the edition (its folder ending in a
// backslash), with the FSX.cfg path, where start-up finds one, moved to the given one.
zorvanta::InstallContext ContextFor(const std::string& installFolder, const std::string& editionText,
                                    const std::string& simConfigPath);

// Files whose state is not what the choices require by the net-effect table, as
// "<name>: <why>" lines; empty when healthy. A file the table leaves as it was only has to be
// there once. The state maps each file name in the Scenery folder to its content.
std::string NetEffectMismatches(const std::map<std::string, std::string>& state,
                                const zorvanta::OptionChoices& choices);

// Files not under exactly the table's name (letter case included) after one apply of the
// choices from the start, as "<base>: <names found>, table <name>" lines, and names that
// belong to no scenery file; empty when every name is the table's.
std::string NameMismatches(const std::vector<std::string>& names, Start start, const zorvanta::OptionChoices& choices);

// googletest prints a start as "every file .off" and so on.
void PrintTo(Start start, std::ostream* os);

}  // namespace testenv

namespace zorvanta {

// googletest prints failing choices as "{late, deactivated, on, 8.5}"; "-" for a group without
// a checked button. Found by argument-dependent lookup.
void PrintTo(const OptionChoices& choices, std::ostream* os);

}  // namespace zorvanta
