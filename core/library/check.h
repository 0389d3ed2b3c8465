#pragma once
// A read-only look at the simulator's scenery library after an apply: is the add-on's folder
// listed there, and switched on? Only where the answer is certain does the pilot hear of it;
// the library itself is the simulator's and the pilot's, and is never changed.
#include <cstddef>
#include <string>
#include <vector>

#include "core/install_context.h"
#include "core/platform.h"

namespace zorvanta {

enum class LibraryVerdict {
    Silent,       // nothing certain to say (why: LibraryFinding::why)
    Active,       // listed and switched on: nothing to say
    SwitchedOff,  // listed, and every entry for the folder is switched off
    Missing,      // no entry names the folder, in every place the edition reads
};

struct LibraryFinding {
    LibraryVerdict verdict = LibraryVerdict::Silent;
    std::string title;                // SwitchedOff: the entry's title as the library shows it
    bool package = false;             // SwitchedOff: an add-on package rather than an area
    std::vector<std::string> looked;  // Missing: the library files read (scenery.cfg, add-ons.cfg), in reading order
    std::string why;                  // Silent: the reason, for the tests
    std::size_t packagesRead = 0;     // Missing: the packages' add-on.xml files read besides
};

// Library files are small; one this large is not a library, and reading it would slow the apply.
inline constexpr std::size_t kMaxLibraryBytes = std::size_t{16} << 20;

// Whose account the program runs as. Another account than the one signed in (elevated with an
// administrator's password) has its own roaming application data, Documents and HKCU, which are
// not the pilot's.
enum class RunAs { SignedInUser, OtherAccount };

// Looks in the places the context's edition reads; reads only. As another account it reads only
// the machine's common files and HKLM, and says no more than Active: whether the pilot's own
// files list the folder, switched on or off, it cannot know.
LibraryFinding CheckLibrary(const InstallContext& ctx, LibraryFiles& files, RegistryFactory& registries,
                            RunAs runAs = RunAs::SignedInUser);

}  // namespace zorvanta
