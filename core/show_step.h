#pragma once
// The show step: what runs when the main window is first shown, reading the installation's
// facts and the stored choices into the window.
#include <string>

#include "choices.h"
#include "install_context.h"
#include "platform.h"

namespace zorvanta {

// The window's part of the show step.
enum class PreviewPanel { SeasonEarly, SeasonLate, Lights, Lod, Static };

class ShowStepWindow {
public:
    virtual ~ShowStepWindow() = default;
    virtual void ShowInstallFolder(const std::string& folder) = 0;
    // Checks a radio button (clearing its partner) without running any handler.
    virtual void CheckRadio(Radio radio) = 0;
    virtual void ClearExplanation() = 0;
    virtual void HidePanel(PreviewPanel panel) = 0;
    // Hides the LOD group and disables both of its buttons.
    virtual void HideTerrainRadiusGroup() = 0;
};

// Runs when the main window is first shown. A failing registry read is reported at once and
// counts as empty text, so start-up always completes and every group gets a checked button.
InstallContext RunShowStep(const std::string& programPath, ProfileReader& profile, RegistryFactory& registries,
                           Messages& messages, ShowStepWindow& window);

}  // namespace zorvanta
