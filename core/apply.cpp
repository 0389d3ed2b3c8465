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
constexpr std::array<PhaseId, 3> kPhaseOfChoice{PhaseId::Season, PhaseId::Static, PhaseId::Lights};

constexpr const char* kRadiusText[] = {"8.500000", "4.500000"};  // for the first, second button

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
    // Each choice's work, then its value, for the checked button of each pair in turn.
    for (std::size_t c = 0; c < kStoredChoices.size(); ++c) {
        const StoredChoice& choice = kStoredChoices[c];
        const bool terrain = c == kLodChoice;
        if (terrain && !ctx.terrainRadiusWritten) continue;
        const std::pair<Radio, std::string_view> sides[] = {{choice.first, choice.firstText},
                                                             {choice.second, choice.secondText}};
        for (std::size_t b = 0; b < 2; ++b) {
            if (!choices[sides[b].first]) continue;
            if (terrain)
                WriteTerrainRadius(files, ctx.simConfigPath, kRadiusText[b]);
            else
                PerformBranch(files, folder, PlanPhase(kPhaseOfChoice[c]).branches[b], choices);
            reg->WriteString(std::string(choice.valueName), std::string(sides[b].second));
        }
    }
    reg.reset();

    const Report report = ReportFor(CheckScenery(files, folder, choices), folder);
    messages.Show(report.text, report.kind);
}

}  // namespace zorvanta
