// The entry point of the programs whose tests need real refusals: all of their tests run, or
// none. Without the unprivileged set-up the program says why and ends, before any test, with the
// code that ctest shows as skipped (its SKIP_RETURN_CODE): a skip never hides a failed test and
// never counts as a pass.
#include <gtest/gtest.h>

#include <iostream>

#include "support/unprivileged.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (const auto reason = testenv::UnprivilegedSkipReason(); reason && !GTEST_FLAG_GET(list_tests)) {
        if (testenv::UnprivilegedRequired()) {
            std::cout << "required to run unprivileged, but " << *reason << std::endl;
            return 1;
        }
        std::cout << "not run as an unprivileged user: " << *reason << std::endl;
        return ZV_SKIP_RETURN_CODE;
    }
    return RUN_ALL_TESTS();
}
