// The error report's texts and the guard that shows them.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "common/doubles.h"
#include "core/errors.h"

using namespace zorvanta;

TEST(ErrorReport, FullStopOnlyAfterACharacterAboveIt) {
    // The last character decides: a full stop is added only when it lies above "." (0x2E). So "a/"
    // (0x2F) gets one, while "!" (0x21), the quote (0x27) and "." itself do not, and an empty text
    // stays empty. In UTF-8 the last byte of a letter beyond ASCII is 0x80 or more; read as a
    // signed char it would be negative and lose its full stop, which these rows would show.
    const std::pair<std::string, std::string> cases[] = {
        {"Konnte Daten", "Konnte Daten."},
        {"Ende.", "Ende."},
        {"Fertig!", "Fertig!"},
        {"a/", "a/."},                                   // "/" lies just above "."
        {"f\xC3\xBCr 'Season'", "f\xC3\xBCr 'Season'"},  // the quote lies below it: no full stop
        {"f\xC3\xBC", "f\xC3\xBC."},                     // UTF-8: any letter beyond ASCII lies above it
        {"\xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         "\xC5\x81\xC3\xB3"
         "d\xC5\xBA."},
        {"\xE6\x9D\xB1\xE4\xBA\xAC", "\xE6\x9D\xB1\xE4\xBA\xAC."},
        {"", ""},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(ErrorReportText(text), shown) << text;
}

TEST(ErrorReport, FrameworkTextsAreUtf8) {
    // The texts end without a full stop because ErrorReportText adds it when one is shown, as the
    // guard test below sees.
    EXPECT_EQ(texts::InvalidDataType("Season"), "Ung\xC3\xBCltiger Datentyp f\xC3\xBCr 'Season'");
    EXPECT_EQ(texts::CannotGetData("LOD85"), "Konnte Daten f\xC3\xBCr 'LOD85' nicht holen");
    EXPECT_EQ(texts::CannotSetData("Lights"), "Konnte Daten f\xC3\xBCr 'Lights' nicht setzen");
    EXPECT_EQ(texts::CannotWriteFile("C:\\x\\FSX.cfg"), "nach C:\\x\\FSX.cfg kann nicht geschrieben werden");
}

TEST(ErrorReport, GuardShowsTheErrorAndReturns) {
    testenv::RecordingMessages messages;
    RunReportingErrors(messages, [] { throw AppError(texts::CannotSetData("Season")); });
    // A handler that returns normally must show nothing, so the single message counted next comes
    // from the throwing handler.
    RunReportingErrors(messages, [] {});
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Konnte Daten f\xC3\xBCr 'Season' nicht setzen.");
    EXPECT_EQ(messages.shown[0].kind, MessageKind::Error);
}

// The guard shows any error of the standard library's kinds as it shows the framework's, with the
// advice after it.
TEST(ErrorReport, GuardShowsEveryStandardErrorWithItsAdvice) {
    struct Case {
        const char* name;
        std::function<void()> handler;
        std::string shown;
    };
    // The advice follows the text and its full stop on a line of its own. The wording of
    // std::bad_alloc is the standard library's choice; this row holds where what() returns
    // "std::bad_alloc".
    const Case cases[] = {
        {"the framework's", [] { throw AppError("Konnte Daten"); }, "Konnte Daten.\nApply again."},
        {"a runtime error", [] { throw std::runtime_error("Zugriff verweigert"); },
         "Zugriff verweigert.\nApply again."},
        {"out of memory", [] { throw std::bad_alloc(); }, "std::bad_alloc.\nApply again."},
        {"out of range", [] { throw std::out_of_range("at"); }, "at.\nApply again."},
    };
    for (const Case& c : cases) {
        testenv::RecordingMessages messages;
        RunReportingErrors(messages, c.handler, "Apply again.");
        // Stops the test before shown[0] is read from an empty list.
        ASSERT_EQ(messages.shown.size(), 1u) << c.name;
        EXPECT_EQ(messages.shown[0].text, c.shown) << c.name;
        EXPECT_EQ(messages.shown[0].kind, MessageKind::Error) << c.name;
    }
}
