#include "show_step.h"

#include <optional>

#include "edition.h"
#include "errors.h"

namespace zorvanta {
namespace {

constexpr PreviewPanel kPanelsInHideOrder[] = {PreviewPanel::SeasonEarly, PreviewPanel::SeasonLate,
                                               PreviewPanel::Lights, PreviewPanel::Lod, PreviewPanel::Static};

// What clears a start-up value that cannot be read, said under the framework's text.
std::string StartValueAdvice(const std::string& name, const InstallContext& ctx) {
    if (name == "APPDATA")
        return "Windows keeps this user's application-data folder (APPDATA) in the registry and writes it afresh "
               "at every sign-in: sign out of Windows and sign in again. " +
               std::string(kWinePrefixRestartText);
    if (name == kStoredChoices[kLodChoice].valueName && !ctx.terrainRadiusWritten)
        return "No apply stores " + name +
               " for this edition, so this message comes at every start; the value "
               "does not matter here. Delete the value " +
               name +
               " with Registry Editor, as administrator, from "
               "HKEY_LOCAL_MACHINE" +
               kProductKeyFolder64 + ctx.productKeyName +
               " (on 32-bit Windows: "
               "HKEY_LOCAL_MACHINE" +
               kProductKeyFolder + ctx.productKeyName + ").";
    return "The window shows this choice's default instead: check every choice and apply once, which stores it "
           "afresh.";
}

// The read of a start-up value: an error is reported where it happens and the value
// counts as empty, so one bad value cannot leave the window half set up.
std::optional<std::string> ReadReporting(Registry& reg, const std::string& name, Messages& messages,
                                         const InstallContext& ctx) {
    std::optional<std::string> text;
    RunReportingErrors(
        messages, [&] { text = reg.ReadString(name); }, StartValueAdvice(name, ctx));
    return text;
}

}  // namespace

InstallContext RunShowStep(const std::string& programPath, ProfileReader& profile, RegistryFactory& registries,
                           Messages& messages, ShowStepWindow& window) {
    InstallContext ctx;
    ctx.simEdition = SimEdition::Unrecognised;
    ctx.installFolder = InstallFolderOf(programPath);
    ctx.programFileName = ProgramFileNameOf(programPath);
    window.ShowInstallFolder(ctx.installFolder);

    ctx.editionText = profile.ReadString(ctx.installFolder + "config.ini", "General", "Version", kNoEditionText);
    const Edition& edition = EditionFromText(ctx.editionText);
    ctx.simEdition = edition.id;
    ctx.terrainRadiusOffered = edition.terrainRadiusOffered;
    ctx.terrainRadiusWritten = edition.simConfigFile != nullptr;
    ctx.productKeyName = kProductKeyPrefix + ctx.editionText;

    // Start-up only reads: a standard user may read the key the installer wrote, not change it.
    auto reg = registries.Create(KeyAccess::Read);
    reg->SetRoot(RootKey::LocalMachine);
    reg->OpenKey(ProductKeyPathOf(ctx.productKeyName));  // a missing key just reads as empty
    for (const StoredChoice& choice : kStoredChoices) {
        const std::string text = ReadReporting(*reg, std::string(choice.valueName), messages, ctx).value_or("");
        window.CheckRadio(choice.defaultRadio);
        if (text == choice.firstText) window.CheckRadio(choice.first);
        if (text == choice.secondText) window.CheckRadio(choice.second);
    }

    window.ClearExplanation();
    for (PreviewPanel panel : kPanelsInHideOrder) window.HidePanel(panel);

    reg->SetRoot(RootKey::CurrentUser);
    if (reg->OpenKey("Volatile Environment") && reg->HasValue("APPDATA")) {
        const auto appData = ReadReporting(*reg, "APPDATA", messages, ctx);
        // An empty value would make the path start at the drive's root.
        if (appData && !appData->empty() && edition.simConfigFile)
            ctx.simConfigPath = *appData + "\\" + edition.dataFolder + "\\" + edition.simConfigFile;
    }

    if (!ctx.terrainRadiusOffered) window.HideTerrainRadiusGroup();
    reg.reset();
    return ctx;
}

}  // namespace zorvanta
