// Sets up the installation that scripts/demo shows: an FSX add-on folder with the program, its
// scenery files as late season, static aircraft activated and approach lights off, the product
// key holding those choices, and the simulator's FSX.cfg. Everything stays in place afterwards.
// Prints the window title the script waits for.
// Usage: zorvanta_demo_setup <folder> <program>
#include <cstdio>
#include <exception>

#include "core/product.h"
#include "support/installation.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zorvanta_demo_setup <folder> <program>\n");
        return 2;
    }
    zorvanta::OptionChoices choices;
    for (auto r : {zorvanta::Radio::SeasonLate, zorvanta::Radio::StaticActivated, zorvanta::Radio::LightsOff,
                   zorvanta::Radio::Lod45})
        choices.Check(r);
    testenv::InstallationSetup setup;
    setup.edition = "FSX";
    setup.scenery = testenv::HealthySceneryNames(choices);
    setup.productKey = testenv::StoredValues(choices);
    setup.fsxCfg =
        "[GRAPHICS]\r\nTEXTURE_MAX_LOAD=1024\r\n\r\n[TERRAIN]\r\nLOD_RADIUS=4.500000\r\nMESH_COMPLEXITY=100\r\n";
    setup.program = argv[2];
    setup.folder = argv[1];
    try {
        const testenv::Installation demo(setup);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zorvanta_demo_setup: %s\n", e.what());
        return 1;
    }
    std::printf("%s\n", zorvanta::kApplicationTitle);
    return 0;
}
