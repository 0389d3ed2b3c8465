// The doubles behave as the Win32 adapter does where core's logic depends on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/doubles.h"

using namespace zorvanta;

// Windows refuses a write through a handle opened for reading (access denied), and the
// adapter turns that into the framework's "could not set data" error; so must the double,
// or a step that writes with the wrong access would pass here and fail for every pilot.
TEST(FakeRegistry, RefusesWritesThroughAKeyOpenedForReading) {
    struct Case {
        const char* name;
        KeyAccess access;
        bool open;  // the product key opened first
        const char* outcome;
        const char* logged;
    };
    const Case cases[] = {
        {"read-write", KeyAccess::ReadWrite, true, "written", "write Season=late"},
        {"read only", KeyAccess::Read, true, "throws Konnte Daten f\xC3\xBCr 'Season' nicht setzen",
         "write Season failed"},
        {"read only, no key open", KeyAccess::Read, false, "throws Konnte Daten f\xC3\xBCr 'Season' nicht setzen",
         "write Season failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        testenv::FakeRegistries registries(log);
        auto reg = registries.Create(c.access);
        reg->SetRoot(RootKey::LocalMachine);
        if (c.open) {
            ASSERT_TRUE(reg->OpenKey("\\SOFTWARE\\trevalix\\Zorvanta - FSX\\"));
        }
        EXPECT_EQ(testenv::WriteOutcome(*reg, "Season", "late"), c.outcome);
        EXPECT_EQ(log.back(), c.logged);
    }
}
