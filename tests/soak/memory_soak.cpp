// Random faulty applies on an in-memory folder through core, for scripts/soak.
// Usage: memory_soak <applies> <seed>. Prints one line of tab-separated
// figures (see SoakExit).
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "common/reliability.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <applies> <seed>\n", argv[0]);
        return 2;
    }
    const long long applies = std::atoll(argv[1]);
    const auto seed = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
    const auto start = std::chrono::steady_clock::now();
    const testenv::Tally tally = testenv::RunMemorySoak(seed, applies);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return testenv::SoakExit(tally, seconds);
}
