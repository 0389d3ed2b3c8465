#include "errors.h"

#include "platform.h"

namespace zorvanta {
namespace texts {
// "\xFC" is the code-page 1252 "u" with umlaut.
std::string InvalidDataType(const std::string& v) { return "Ung\xFCltiger Datentyp f\xFCr '" + v + "'"; }
std::string CannotGetData(const std::string& v) { return "Konnte Daten f\xFCr '" + v + "' nicht holen"; }
std::string CannotSetData(const std::string& v) { return "Konnte Daten f\xFCr '" + v + "' nicht setzen"; }
std::string CannotWriteFile(const std::string& p) { return "nach " + p + " kann nicht geschrieben werden"; }
}  // namespace texts

std::string ErrorReportText(const std::string& text) {
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        return text + ".";
    return text;
}

void RunReportingErrors(Messages& messages, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        messages.Show(ErrorReportText(e.what()), MessageKind::Error);
    }
}

}  // namespace zorvanta
