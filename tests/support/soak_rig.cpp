#include "support/soak_rig.h"

#include "core/errors.h"
#include "platform/file_system.h"
#include "platform/registry.h"
#include "platform/system_state.h"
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

// The real registry, but the write of one value refused, as Windows would refuse it: running as
// root, Wine refuses nothing.
class RefusingRegistry final : public Registry {
public:
    RefusingRegistry(std::unique_ptr<Registry> inner, std::string refused)
        : inner_(std::move(inner)), refused_(std::move(refused)) {}
    void SetRoot(RootKey root) override { inner_->SetRoot(root); }
    void SetView(RegistryView view) override { inner_->SetView(view); }
    KeyOpen OpenKey(const std::string& path) override { return inner_->OpenKey(path); }
    bool HasValue(const std::string& name) override { return inner_->HasValue(name); }
    std::string ReadString(const std::string& name) override { return inner_->ReadString(name); }
    void WriteString(const std::string& name, const std::string& text) override {
        if (name == refused_) throw AppError(texts::CannotSetData(name));
        inner_->WriteString(name, text);
    }

private:
    std::unique_ptr<Registry> inner_;
    std::string refused_;
};

class RefusingRegistries final : public RegistryFactory {
public:
    RefusingRegistries(RegistryFactory& inner, std::string refused) : inner_(inner), refused_(std::move(refused)) {}
    std::unique_ptr<Registry> Create(KeyAccess access) override {
        return std::make_unique<RefusingRegistry>(inner_.Create(access), refused_);
    }

private:
    RegistryFactory& inner_;
    std::string refused_;
};

// The four values as the registry holds them; one that is not a string shows its type.
StoredTexts ReadStored(const std::string& keyPath) {
    StoredTexts stored;
    for (const char* name : {"Season", "Static", "Lights", "LOD85"}) {
        const auto value = ReadValue(HKEY_LOCAL_MACHINE, keyPath, name);
        if (!value) continue;
        const auto& [type, data] = *value;
        const bool text = type == REG_SZ && !data.empty() && data.back() == '\0';
        stored[name] = text ? data.substr(0, data.size() - 1) : "<type " + std::to_string(type) + ">";
    }
    return stored;
}

}  // namespace

Tally RunWineSoak(const WineSoakOptions& options) {
    std::vector<const CfgShape*> shapes;
    for (const CfgShape& s : CfgShapes()) shapes.push_back(&s);
    std::mt19937 random(options.seed);
    ChoiceDeck deck;
    Tally tally;
    win32::Win32RegistryFactory registries;
    win32::Win32SystemState system;
    win32::Win32FileSystem files;
    const std::string keyPath = ProductKey("FSX");
    for (long long round = 0; tally.applies < options.applies; ++round) {
        // The product key is the round's own, so that an apply can find it gone.
        InstallationSetup setup;
        setup.productKey.reset();
        setup.tag = "soak";
        Installation inst(setup);
        auto key = std::make_unique<TestKey>(HKEY_LOCAL_MACHINE, keyPath);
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

        SoakRound state(draw, shape, ctx.simConfigPath);
        for (int a = 0; a < 4 && tally.applies < options.applies; ++a) {
            ApplyObservation o;
            o.choices = options.everyCombination ? deck.Next(random) : DrawChoices(random);
            o.where = "seed " + std::to_string(options.seed) + " round " + std::to_string(round) + " apply " +
                      std::to_string(a) + " (" + shape.name + ")";
            const ApplyFaults faults = state.Plan(random, o);
            tally.faults += faults.Count();
            if (faults.registry == RegistryFault::KeyMissing) key.reset();
            RefusingRegistries refusing(registries, RefusedValue(faults.registry));
            RacingFileSystem racing(files);
            // Another program writes for real, between our calls.
            const auto other =
                StartRace(faults.race, racing, [&](const std::string& bytes) { WriteBytes(ctx.simConfigPath, bytes); });
            o.before = inst.SceneryState();
            {
                win32::OwnedFile cfgHeld;
                if (shape.setup == CfgSetup::HeldOpen) cfgHeld = HoldOpen(ctx.simConfigPath, 0);
                RecordingMessages messages;
                ApplyServices services{refusing, racing, messages, system};
                o.result = RunApply(o.choices, ctx, services);
            }
            o.after = inst.SceneryState();
            o.cfgAfter = TryReadBytes(ctx.simConfigPath).value_or("<unreadable>");
            if (!key) {
                // The apply never creates the key; it comes back with the values it held.
                if (KeyExists(HKEY_LOCAL_MACHINE, keyPath)) {
                    ++tally.storedWrong;
                    tally.Note(o.where + ": the apply created the product key");
                }
                key = std::make_unique<TestKey>(HKEY_LOCAL_MACHINE, keyPath);
                for (const auto& [name, text] : state.stored()) key->SetString(name, text);
            }
            o.storedAfter = ReadStored(keyPath);
            state.Finish(*other, o, tally);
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
