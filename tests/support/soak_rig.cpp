#include "support/soak_rig.h"

#include "core/errors.h"
#include "platform/win32.h"
#include "support/installation.h"

namespace testenv {

using namespace zorvanta;

namespace {

DWORD AttributesOf(CfgSetup setup) {
    switch (setup) {
        case CfgSetup::ReadOnly: return FILE_ATTRIBUTE_READONLY;
        case CfgSetup::HiddenReadOnly: return FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY;
        default: return 0;
    }
}

}  // namespace

Tally RunWineSoak(const WineSoakOptions& options) {
    std::vector<const CfgShape*> shapes;
    for (const CfgShape& s : CfgShapes())
        shapes.push_back(&s);
    std::mt19937 random(options.seed);
    ChoiceDeck deck;
    Tally tally;
    win32::Win32RegistryFactory registries;
    win32::Win32SystemState system;
    win32::Win32FileSystem files;
    for (long long round = 0; tally.applies < options.applies; ++round) {
        Installation inst("FSX");
        TempFolder appData("soak");
        CreateDirectoryA((appData.path() + "FSX").c_str(), nullptr);
        const InstallContext ctx = ContextFor(inst.folder(), "FSX", appData.path() + "FSX\\FSX.cfg");

        const SceneryDraw draw = DrawScenery(random);
        std::vector<win32::OwnedFile> held;
        for (const SceneryPlanEntry& e : draw.entries) {
            for (const auto& [name, content] : e.files) WriteBytes(inst.scenery() + name, content);
            // A running simulator reads scenery files and lets others read them, never rename them.
            if (!e.held.empty()) held.push_back(HoldOpen(inst.scenery() + e.held, FILE_SHARE_READ));
            if (!e.folder.empty()) CreateDirectoryA((inst.scenery() + e.folder).c_str(), nullptr);
        }
        const CfgShape& shape = *shapes[random() % shapes.size()];
        tally.faults += draw.faults + (shape.refusal != Refusal::Never);
        WriteBytes(ctx.simConfigPath, shape.content);
        const DWORD attributes = AttributesOf(shape.setup);
        if (attributes) SetFileAttributesA(ctx.simConfigPath.c_str(), attributes);

        std::string cfgExpected = shape.content;
        for (int a = 0; a < 4 && tally.applies < options.applies; ++a) {
            ApplyObservation o;
            o.choices = options.everyCombination ? deck.Next(random) : DrawChoices(random);
            o.before = inst.SceneryState();
            o.excused = draw.excused;
            {
                win32::OwnedFile cfgHeld;
                if (shape.setup == CfgSetup::HeldOpen) cfgHeld = HoldOpen(ctx.simConfigPath, 0);
                RecordingMessages messages;
                ApplyServices services{registries, files, messages, system};
                o.result = RunApply(o.choices, ctx, services);
            }
            o.after = inst.SceneryState();
            const std::string value = *RadiusText(o.choices);
            if (RefusesWrite(shape, value)) o.expectedError = texts::CannotWriteFile(ctx.simConfigPath);
            else cfgExpected = ExpectedCfg(shape, value);
            o.cfgChecked = true;
            o.cfgInput = shape.content;
            o.cfgExpected = cfgExpected;
            o.cfgAfter = TryReadBytes(ctx.simConfigPath).value_or("<unreadable>");
            o.where = "seed " + std::to_string(options.seed) + " round " + std::to_string(round) + " apply " +
                      std::to_string(a) + " (" + shape.name + ")";
            CheckApply(o, tally);
            const DWORD now = GetFileAttributesA(ctx.simConfigPath.c_str());
            const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY;
            if (now == INVALID_FILE_ATTRIBUTES || (now & kept) != attributes) {
                ++tally.cfgUnexpected;
                tally.Note(o.where + ": FSX.cfg attributes not kept");
            }
            if (FileNames(appData.path() + "FSX\\") != std::vector<std::string>{"FSX.cfg"}) {
                ++tally.cfgUnexpected;
                tally.Note(o.where + ": other files beside FSX.cfg");
            }
        }
        held.clear();
        SetFileAttributesA(ctx.simConfigPath.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    return tally;
}

}  // namespace testenv
