#include "edition.h"

#include <algorithm>
#include <iterator>

namespace zorvanta {
namespace {

constexpr const SimulatorProgram* kFsx = &kSimulatorPrograms[0];
constexpr const SimulatorProgram* kPrepar3d = &kSimulatorPrograms[1];

// Only the boxed FSX names its folder in a key whose name is documented (32-bit view).
constexpr SimulatorRootKey kFsxRoot[] = {
    {RootKey::LocalMachine, "\\SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\10.0", "SetupPath"},
};

// clang-format off
constexpr Edition kEditions[] = {
    // id                      text                 offered  FSX.cfg    program    data folder                     packages folder               root keys
    {SimEdition::Fsx,          "FSX",               true,    "FSX.cfg", kFsx,      "Microsoft\\FSX",               nullptr,                      kFsxRoot},
    {SimEdition::FsxSteam,     "FSX STEAM Edition", false,   nullptr,   kFsx,      "Microsoft\\FSX-SE",            nullptr,                      {}},
    {SimEdition::Prepar3dV2,   "PREPAR3D V2.x",     false,   nullptr,   kPrepar3d, "Lockheed Martin\\Prepar3D v2", nullptr,                      {}},
    {SimEdition::Prepar3dV3,   "PREPAR3D V3.x",     false,   nullptr,   kPrepar3d, "Lockheed Martin\\Prepar3D v3", "Prepar3D v3 Files\\add-ons", {}},
    {SimEdition::Prepar3dV4,   "PREPAR3D V4.x",     false,   nullptr,   kPrepar3d, "Lockheed Martin\\Prepar3D v4", "Prepar3D v4 Add-ons",        {}},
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
