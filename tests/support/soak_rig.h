#pragma once
// Random faulty applies on the real file system and registry under Wine, in rounds of four
// applies on one fresh installation of the FSX edition with an FSX.cfg of a random shape.
#include <cstdint>

#include "common/reliability.h"

namespace testenv {

struct WineSoakOptions {
    std::uint32_t seed = 1;
    long long applies = 48;
    // Each 16 applies take all 16 combinations of choices (else each is drawn at random).
    bool everyCombination = false;
};

Tally RunWineSoak(const WineSoakOptions& options);

}  // namespace testenv
