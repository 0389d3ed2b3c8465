#include "common/doubles.h"

namespace testenv {

RecordingWindow::RecordingWindow() {
    choices.Check(zorvanta::Radio::SeasonLate);
    choices.Check(zorvanta::Radio::StaticDeactivated);
}

void RecordingWindow::ShowInstallFolder(const std::string& folder) {
    folderText = folder;
    sink->push_back("path " + folder);
}

void RecordingWindow::CheckRadio(zorvanta::Radio radio) {
    choices.Check(radio);
    sink->push_back("check " + std::to_string(static_cast<int>(radio)));
}

void RecordingWindow::ClearExplanation() { sink->push_back("clear"); }

void RecordingWindow::HidePanel(zorvanta::PreviewPanel panel) {
    sink->push_back("hide panel " + std::to_string(static_cast<int>(panel)));
}

void RecordingWindow::HideTerrainRadiusGroup() {
    lodGroupHidden = true;
    sink->push_back("hide lod");
}

std::string KindName(zorvanta::MessageKind kind) {
    switch (kind) {
        case zorvanta::MessageKind::Plain: return "plain";
        case zorvanta::MessageKind::Information: return "information";
        case zorvanta::MessageKind::Warning: return "warning";
        case zorvanta::MessageKind::Error: return "error";
    }
    return "?";
}

std::string WriteOutcome(zorvanta::Registry& reg, const std::string& name, const std::string& text) {
    try {
        reg.WriteString(name, text);
        return "written";
    } catch (const zorvanta::AppError& e) {
        return std::string("throws ") + e.what();
    }
}

}  // namespace testenv
