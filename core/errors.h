#pragma once
// Errors the user sees. Their texts are the window framework's own (German) texts, held as
// UTF-8 like all of core's text and shown through the wide calls, so they read the same on
// every Windows code page.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace zorvanta {

class AppError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace texts {
std::string InvalidDataType(const std::string& valueName);  // "Ungültiger Datentyp für '%s'"
std::string CannotGetData(const std::string& valueName);    // "Konnte Daten für '%s' nicht holen"
std::string CannotSetData(const std::string& valueName);    // "Konnte Daten für '%s' nicht setzen"
std::string CannotWriteFile(const std::string& path);       // "nach %s kann nicht geschrieben werden"
}  // namespace texts

// The text of the error report: a full stop is appended when the last character's
// code lies above that of "." (so texts ending in "!", "." or a quote are left alone).
std::string ErrorReportText(const std::string& text);

// A failure as the system gave it, for anyone who looks it up: its own words (when it has any)
// and its number, "Access denied, error 5".
std::string SystemReasonText(std::uint32_t error, const std::string& systemText);

class Messages;

// The window framework's guard around an event handler: an error that leaves the handler
// is shown as the error report and the program works on. Advice, when given, follows the
// framework's text on lines of its own.
void RunReportingErrors(Messages& messages, const std::function<void()>& handler, const std::string& advice = {});

}  // namespace zorvanta
