// The error report's texts and the guard that shows them.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "common/doubles.h"
#include "core/errors.h"

using namespace zorvanta;

TEST(ErrorReport, FullStopOnlyAfterACharacterAboveIt) {
    const std::pair<std::string, std::string> cases[] = {
        {"Konnte Daten", "Konnte Daten."},
        {"Ende.", "Ende."},
        {"Fertig!", "Fertig!"},
        {"a/", "a/."},                           // "/" lies just above "."
        {"f\xFCr 'Season'", "f\xFCr 'Season'"},  // the quote lies below it: no full stop
        {"f\xFC", "f\xFC."},
        {"", ""},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(ErrorReportText(text), shown) << text;
}

TEST(ErrorReport, FrameworkTextsAreCodePageBytes) {
    EXPECT_EQ(texts::InvalidDataType("Season"), "Ung\xFCltiger Datentyp f\xFCr 'Season'");
    EXPECT_EQ(texts::CannotGetData("LOD85"), "Konnte Daten f\xFCr 'LOD85' nicht holen");
    EXPECT_EQ(texts::CannotSetData("Lights"), "Konnte Daten f\xFCr 'Lights' nicht setzen");
    EXPECT_EQ(texts::CannotWriteFile("C:\\x\\FSX.cfg"), "nach C:\\x\\FSX.cfg kann nicht geschrieben werden");
}

TEST(ErrorReport, GuardShowsTheErrorAndReturns) {
    testenv::RecordingMessages messages;
    RunReportingErrors(messages, [] { throw AppError(texts::CannotSetData("Season")); });
    RunReportingErrors(messages, [] {});
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Konnte Daten f\xFCr 'Season' nicht setzen.");
    EXPECT_EQ(messages.shown[0].kind, MessageKind::Error);
}
