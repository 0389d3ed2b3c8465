#include "edition.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <span>

namespace zorvanta {
namespace {

constexpr const SimulatorProgram* kFsx = &kSimulatorPrograms[0];
constexpr const SimulatorProgram* kPrepar3d = &kSimulatorPrograms[1];

// The keys the simulators' installers write, as public tools read them. Prepar3D v4 is a 64-bit
// program: its key under HKLM is in the 64-bit view. HKCU Software is not redirected.
constexpr RegistryView k32 = RegistryView::Bits32, k64 = RegistryView::Bits64;
constexpr RootKey kMachine = RootKey::LocalMachine, kUser = RootKey::CurrentUser;
// Two keys an edition, in the order they are read.
// clang-format off
constexpr SimulatorRootKey kRootKeys[] = {
    {kMachine, k32, "\\SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\10.0", "SetupPath"},
    {kUser,    k32, "\\Software\\Microsoft\\Microsoft Games\\Flight Simulator\\10.0", "AppPath"},
    {kMachine, k32, "\\SOFTWARE\\Dovetail Games\\FSX\\10.0", "Install_Path"},
    {kUser,    k32, "\\Software\\Microsoft\\Microsoft Games\\Flight Simulator - Steam Edition\\10.0", "AppPath"},
    {kMachine, k32, "\\SOFTWARE\\Lockheed Martin\\Prepar3D v2", "SetupPath"},
    {kUser,    k32, "\\Software\\Lockheed Martin\\Prepar3D v2", "AppPath"},
    {kMachine, k32, "\\SOFTWARE\\Lockheed Martin\\Prepar3D v3", "SetupPath"},
    {kUser,    k32, "\\Software\\Lockheed Martin\\Prepar3D v3", "AppPath"},
    {kMachine, k64, "\\SOFTWARE\\Lockheed Martin\\Prepar3D v4", "SetupPath"},
    {kUser,    k32, "\\Software\\Lockheed Martin\\Prepar3D v4", "AppPath"},
};
// clang-format on
constexpr std::span<const SimulatorRootKey> RootKeys(std::size_t edition) {
    return std::span(kRootKeys).subspan(2 * edition, 2);
}

// clang-format off
constexpr Edition kEditions[] = {
    // id                      text                 offered  FSX.cfg    program    data folder                     packages folder               root keys
    {SimEdition::Fsx,          "FSX",               true,    "FSX.cfg", kFsx,      "Microsoft\\FSX",               nullptr,                      RootKeys(0)},
    {SimEdition::FsxSteam,     "FSX STEAM Edition", false,   nullptr,   kFsx,      "Microsoft\\FSX-SE",            nullptr,                      RootKeys(1)},
    {SimEdition::Prepar3dV2,   "PREPAR3D V2.x",     false,   nullptr,   kPrepar3d, "Lockheed Martin\\Prepar3D v2", nullptr,                      RootKeys(2)},
    {SimEdition::Prepar3dV3,   "PREPAR3D V3.x",     false,   nullptr,   kPrepar3d, "Lockheed Martin\\Prepar3D v3", "Prepar3D v3 Files\\add-ons", RootKeys(3)},
    {SimEdition::Prepar3dV4,   "PREPAR3D V4.x",     false,   nullptr,   kPrepar3d, "Lockheed Martin\\Prepar3D v4", "Prepar3D v4 Add-ons",        RootKeys(4)},
    // Nobody knows which simulator: the LOD group stays offered, nothing is written or looked at.
    {SimEdition::Unrecognised, "",                  true,    nullptr,   nullptr,   nullptr,                        nullptr,                      {}},
};
// clang-format on
constexpr const Edition& kUnrecognised = kEditions[std::size(kEditions) - 1];

}  // namespace

const Edition& EditionFromText(const std::string& editionText) {
    const auto known = std::find_if(std::begin(kEditions), std::end(kEditions) - 1,
                                    [&](const Edition& e) { return editionText == e.text; });
    return known == std::end(kEditions) - 1 ? kUnrecognised : *known;
}

const Edition& EditionOf(SimEdition edition) {
    const auto row =
        std::find_if(std::begin(kEditions), std::end(kEditions), [&](const Edition& e) { return e.id == edition; });
    return row == std::end(kEditions) ? kUnrecognised : *row;
}

}  // namespace zorvanta
