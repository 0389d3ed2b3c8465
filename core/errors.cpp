#include "errors.h"

#include "platform.h"

namespace zorvanta {
namespace texts {
// "\xC3\xBC" is "u" with umlaut in UTF-8, like every text of core.
std::string InvalidDataType(const std::string& v) { return "Ung\xC3\xBCltiger Datentyp f\xC3\xBCr '" + v + "'"; }
std::string CannotGetData(const std::string& v) { return "Konnte Daten f\xC3\xBCr '" + v + "' nicht holen"; }
std::string CannotSetData(const std::string& v) { return "Konnte Daten f\xC3\xBCr '" + v + "' nicht setzen"; }
std::string CannotWriteFile(const std::string& p) { return "nach " + p + " kann nicht geschrieben werden"; }
}  // namespace texts

std::string ErrorReportText(const std::string& text) {
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) return text + ".";
    return text;
}

void RunReportingErrors(Messages& messages, const std::function<void()>& handler, const std::string& advice) {
    try {
        handler();
    } catch (const std::exception& e) {
        messages.Show(ErrorReportText(e.what()) + (advice.empty() ? "" : "\n" + advice), MessageKind::Error);
    }
}

std::string SystemReasonText(std::uint32_t error, const std::string& systemText) {
    const std::string code = "error " + std::to_string(error);
    return systemText.empty() ? code : systemText + ", " + code;
}

}  // namespace zorvanta
