#pragma once
// Choices and scenery-folder states for tests of every level; no Windows needed.
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

#include "core/choices.h"
#include "core/install_context.h"

namespace testenv {

zorvanta::OptionChoices Choose(bool early, bool statics, bool lights, bool lod85 = false);

// The content written for a scenery file, so that no file can be lost or overwritten unseen.
std::string ContentOf(std::string_view baseName);

// The context start-up derives for an installation of the edition; the FSX.cfg path is kept
// only where the edition writes it, as start-up does.
zorvanta::InstallContext ContextFor(const std::string& installFolder, const std::string& editionText,
                                    const std::string& simConfigPath);

// Files whose state is not what the choices require, as "<name>: <why>" lines; empty when healthy.
// The state maps each file name in the Scenery folder to its content.
std::string NetEffectMismatches(const std::map<std::string, std::string>& state,
                                const zorvanta::OptionChoices& choices);

}  // namespace testenv

namespace zorvanta {

// googletest prints failing choices as "{late, deactivated, on, 8.5}"; "-" for a group without
// a checked button. Found by argument-dependent lookup.
void PrintTo(const OptionChoices& choices, std::ostream* os);

}  // namespace zorvanta
