#include "apply.h"

#include <array>
#include <utility>

#include "errors.h"
#include "plan.h"
#include "profile_edit.h"
#include "text_util.h"

namespace zorvanta {
namespace {

// The phase behind each stored choice but the last (LOD85), in apply order.
constexpr std::array<std::pair<PhaseId, std::size_t>, 3> kPhases{{
    {PhaseId::Season, kSeasonChoice},
    {PhaseId::Static, kStaticChoice},
    {PhaseId::Lights, kLightsChoice},
}};

constexpr const char* kRadiusText[] = {"8.500000", "4.500000"};  // for the first, second button

// Writes the text of the checked button; a group with neither checked writes nothing.
void StoreChoice(Registry& reg, const StoredChoice& choice, const OptionChoices& choices) {
    if (choices[choice.first]) reg.WriteString(std::string(choice.valueName), std::string(choice.firstText));
    if (choices[choice.second]) reg.WriteString(std::string(choice.valueName), std::string(choice.secondText));
}

}  // namespace

void WriteTerrainRadius(FileSystem& files, const std::string& path, const std::string& value) {
    const AppError failure(texts::CannotWriteFile(path));
    if (path.empty()) throw failure;
    const LoadedFile file = files.Load(path);
    if (file.status == LoadStatus::Failed) throw failure;
    const std::string old = file.status == LoadStatus::Loaded ? file.bytes : std::string();
    const auto updated = SetProfileValue(old, "TERRAIN", "LOD_RADIUS", value);
    if (!updated) throw failure;
    if (file.status == LoadStatus::Loaded && *updated == old) return;
    if (!files.Store(path, *updated)) throw failure;
}

SceneryCheck CheckScenery(FileSystem& files, const std::string& sceneryFolder, const OptionChoices& choices) {
    SceneryCheck check;
    const auto names = files.ListFiles(sceneryFolder);
    if (!names) {
        check.folderMissing = true;
        return check;
    }
    for (const SceneryFile& file : SceneryFiles()) {
        bool active = false, inactive = false;
        for (const std::string& name : *names) {
            const auto dot = name.rfind('.');
            if (dot == std::string::npos || !EqualsNoCase(std::string_view(name).substr(0, dot), file.baseName))
                continue;
            const std::string_view ext = std::string_view(name).substr(dot);
            active = active || EqualsNoCase(ext, ".bgl");
            inactive = inactive || EqualsNoCase(ext, ".off");
        }
        const char* reason = nullptr;
        const auto expected = ExpectedActive(file.activeWhen, choices);
        if (!active && !inactive) reason = "missing";
        else if (active && inactive) reason = "present as both .bgl and .off";
        else if (expected && *expected && !active) reason = "still inactive";
        else if (expected && !*expected && active) reason = "still active";
        if (reason) check.problems.push_back({std::string(file.baseName), reason});
    }
    return check;
}

Report ReportFor(const SceneryCheck& check, const std::string& sceneryFolder) {
    if (check.folderMissing) return {"Scenery folder not found: " + sceneryFolder, MessageKind::Warning};
    if (check.problems.empty()) return {kSuccessText, MessageKind::Plain};
    std::string text = "Some scenery files could not be switched:";
    for (const SceneryProblem& p : check.problems) text += "\n" + p.baseName + ": " + p.reason;
    return {text, MessageKind::Warning};
}

void RunApply(const OptionChoices& choices, const InstallContext& ctx, RegistryFactory& registries,
              FileSystem& files, Messages& messages) {
    auto reg = registries.Create();
    reg->SetRoot(RootKey::LocalMachine);
    // Without the key the first write would fail after the season renames, leaving the
    // scenery matching neither the old choices nor the new ones: stop before any rename.
    if (!reg->OpenKey(ProductKeyPathOf(ctx.productKeyName)))
        throw AppError(texts::CannotSetData(std::string(kStoredChoices[kSeasonChoice].valueName)));

    const std::string folder = SceneryFolderOf(ctx.installFolder);
    for (const auto& [phase, choice] : kPhases) {
        PerformPhase(files, folder, phase, choices);
        StoreChoice(*reg, kStoredChoices[choice], choices);
    }
    if (ctx.terrainRadiusWritten) {
        const StoredChoice& lod = kStoredChoices[kLodChoice];
        const Radio sides[] = {lod.first, lod.second};
        for (std::size_t b = 0; b < 2; ++b)
            if (choices[sides[b]]) WriteTerrainRadius(files, ctx.simConfigPath, kRadiusText[b]);
        StoreChoice(*reg, lod, choices);
    }
    reg.reset();

    const Report report = ReportFor(CheckScenery(files, folder, choices), folder);
    messages.Show(report.text, report.kind);
}

}  // namespace zorvanta
