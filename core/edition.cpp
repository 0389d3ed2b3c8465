#include "edition.h"

#include <algorithm>
#include <iterator>

namespace zorvanta {
namespace {

constexpr const SimulatorProgram* kFsx = &kSimulatorPrograms[0];
constexpr const SimulatorProgram* kPrepar3d = &kSimulatorPrograms[1];

// The keys the simulators' installers write, as public tools read them. Prepar3D v4 is a 64-bit
// program: its key under HKLM is in the 64-bit view. HKCU Software is not redirected.
constexpr RegistryView k32 = RegistryView::Bits32, k64 = RegistryView::Bits64;
constexpr RootKey kMachine = RootKey::LocalMachine, kUser = RootKey::CurrentUser;
// clang-format off
constexpr SimulatorRootKey kFsxRoot[] = {
    {kMachine, k32, "\\SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\10.0", "SetupPath"},
    {kUser,    k32, "\\Software\\Microsoft\\Microsoft Games\\Flight Simulator\\10.0", "AppPath"},
};
constexpr SimulatorRootKey kFsxSteamRoot[] = {
    {kMachine, k32, "\\SOFTWARE\\Dovetail Games\\FSX\\10.0", "Install_Path"},
    {kUser,    k32, "\\Software\\Microsoft\\Microsoft Games\\Flight Simulator - Steam Edition\\10.0", "AppPath"},
};
constexpr SimulatorRootKey kPrepar3dV2Root[] = {
    {kMachine, k32, "\\SOFTWARE\\Lockheed Martin\\Prepar3D v2", "SetupPath"},
    {kUser,    k32, "\\Software\\Lockheed Martin\\Prepar3D v2", "AppPath"},
};
constexpr SimulatorRootKey kPrepar3dV3Root[] = {
    {kMachine, k32, "\\SOFTWARE\\Lockheed Martin\\Prepar3D v3", "SetupPath"},
    {kUser,    k32, "\\Software\\Lockheed Martin\\Prepar3D v3", "AppPath"},
};
constexpr SimulatorRootKey kPrepar3dV4Root[] = {
    {kMachine, k64, "\\SOFTWARE\\Lockheed Martin\\Prepar3D v4", "SetupPath"},
    {kUser,    k32, "\\Software\\Lockheed Martin\\Prepar3D v4", "AppPath"},
};

constexpr Edition kEditions[] = {
    // id                      text                 offered  FSX.cfg    program    data folder                     packages folder               root keys
    {SimEdition::Fsx,          "FSX",               true,    "FSX.cfg", kFsx,      "Microsoft\\FSX",               nullptr,                      kFsxRoot},
    {SimEdition::FsxSteam,     "FSX STEAM Edition", false,   nullptr,   kFsx,      "Microsoft\\FSX-SE",            nullptr,                      kFsxSteamRoot},
    {SimEdition::Prepar3dV2,   "PREPAR3D V2.x",     false,   nullptr,   kPrepar3d, "Lockheed Martin\\Prepar3D v2", nullptr,                      kPrepar3dV2Root},
    {SimEdition::Prepar3dV3,   "PREPAR3D V3.x",     false,   nullptr,   kPrepar3d, "Lockheed Martin\\Prepar3D v3", "Prepar3D v3 Files\\add-ons", kPrepar3dV3Root},
    {SimEdition::Prepar3dV4,   "PREPAR3D V4.x",     false,   nullptr,   kPrepar3d, "Lockheed Martin\\Prepar3D v4", "Prepar3D v4 Add-ons",        kPrepar3dV4Root},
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
    const auto row = std::find_if(std::begin(kEditions), std::end(kEditions),
                                  [&](const Edition& e) { return e.id == edition; });
    return row == std::end(kEditions) ? kUnrecognised : *row;
}

}  // namespace zorvanta
