#pragma once
// Every fact that differs between the simulator editions, in one table: a new fact is a new
// column of Edition, filled in for every row.
#include <span>
#include <string>

#include "platform.h"

namespace zorvanta {

enum class SimEdition { Unrecognised, Fsx, FsxSteam, Prepar3dV2, Prepar3dV3, Prepar3dV4 };

// A simulator's program as the process list names it, and as the pilot knows it.
struct SimulatorProgram {
    const char* fileName;
    const char* name;
};
inline constexpr SimulatorProgram kSimulatorPrograms[] = {
    {"fsx.exe", "FSX"},
    {"Prepar3D.exe", "Prepar3D"},
};

// A registry value that names the simulator's own folder, against which a library's relative
// paths are resolved.
struct SimulatorRootKey {
    RootKey root;
    RegistryView view;  // the view of the simulator's own program, whose installer wrote the key
    const char* path;   // from the root, with a leading backslash
    const char* value;  // a text value holding the folder
};

struct Edition {
    SimEdition id;
    const char* text;           // config.ini's whole Version text, compared exactly; empty for no edition
    bool terrainRadiusOffered;  // the LOD group is shown
    // Under the user's APPDATA and `dataFolder`, the file whose terrain radius an apply writes;
    // nullptr: none is written.
    const char* simConfigFile;
    // The simulator an apply waits for; nullptr: any of them.
    const SimulatorProgram* program;
    // The scenery library: nullptr for none looked at. `dataFolder` lies under the common and
    // the roaming application data; `packagesFolder` (editions that load add-on packages) under
    // Documents.
    const char* dataFolder;
    const char* packagesFolder;
    // Where the simulator's folder is read, in that order (the machine's key first, then the
    // user's); where none holds an absolute path, relative paths are matched by their last names.
    std::span<const SimulatorRootKey> rootKeys;
};

// The row of an edition text; anything not in the table gets the unrecognised row.
const Edition& EditionFromText(const std::string& editionText);
const Edition& EditionOf(SimEdition edition);

}  // namespace zorvanta
