// The apply sequence (core and the Win32 adapters, as Button1Click runs it) against the same
// system calls made bare: the renames, four registry writes and one profile write.
// Usage: apply_bench <runs> <figures file>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "core/apply.h"
#include "core/library/check.h"
#include "core/show_step.h"
#include "platform/file_system.h"
#include "platform/handles.h"
#include "platform/library_files.h"
#include "platform/profile_reader.h"
#include "platform/registry.h"
#include "platform/system_state.h"
#include "support/wine_env.h"

namespace {

using Renames = std::vector<std::pair<std::string, std::string>>;

// The real file system, noting each rename while asked to.
class RecordingFiles final : public zorvanta::FileSystem {
public:
    Renames* record = nullptr;
    zorvanta::FileResult Rename(const std::string& from, const std::string& to) override {
        if (record) record->emplace_back(from, to);
        return real_.Rename(from, to);
    }
    zorvanta::FolderListing ListFiles(const std::string& folder) override { return real_.ListFiles(folder); }
    zorvanta::LoadedFile Load(const std::string& path) override { return real_.Load(path); }
    zorvanta::FileResult Store(const std::string& path, const std::string& bytes,
                               const std::optional<std::string>& expected) override {
        return real_.Store(path, bytes, expected);
    }

private:
    zorvanta::win32::Win32FileSystem real_;
};

// Notes the moment the report would appear instead of showing it.
class ReportClock final : public zorvanta::Messages {
public:
    double shownAt = 0;
    std::string text;
    void Show(const std::string& t, zorvanta::MessageKind) override {
        shownAt = bench::NowMs();
        text = t;
    }
    bool AskRetry(const std::string& t) override {
        bench::Fail("apply asked: " + t);
        return false;
    }
    zorvanta::Answer AskCancelTryContinue(const std::string& t) override {
        bench::Fail("apply asked: " + t);
        return zorvanta::Answer::Cancel;
    }
};

class NoWindow final : public zorvanta::ShowStepWindow {
public:
    void ShowInstallFolder(const std::string&) override {}
    void CheckRadio(zorvanta::Radio) override {}
    void ClearExplanation() override {}
    void HidePanel(zorvanta::PreviewPanel) override {}
    void HideTerrainRadiusGroup() override {}
};

struct Program {
    zorvanta::InstallContext context;
    zorvanta::win32::Win32RegistryFactory registries;
    RecordingFiles files;
    ReportClock messages;
    zorvanta::win32::Win32SystemState system;
    zorvanta::win32::Win32LibraryFiles library{[](const char* name) { return LoadLibraryA(name); }};
    zorvanta::ApplyServices services{registries, files, messages, system, &library};

    double Apply(const zorvanta::OptionChoices& choices) {
        messages.text.clear();
        const double t0 = bench::NowMs();
        zorvanta::ApplyAndReport(choices, context, services);
        if (messages.text != zorvanta::kSuccessText) bench::Fail("apply reported: " + messages.text);
        return messages.shownAt - t0;
    }
};

// The same calls with nothing around them.
double BareApply(const Renames& renames, const zorvanta::OptionChoices& choices, const std::string& cfg) {
    const double t0 = bench::NowMs();
    zorvanta::win32::OwnedKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, testenv::ProductKey("FSX").c_str(), 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY,
                      key.put()) != ERROR_SUCCESS)
        bench::Fail("cannot open the product key");
    for (const auto& [from, to] : renames) MoveFileA(from.c_str(), to.c_str());
    for (const zorvanta::StoredChoice& c : zorvanta::kStoredChoices) {
        const std::string text(choices[c.first] ? c.firstText : c.secondText);
        RegSetValueExA(key.get(), std::string(c.valueName).c_str(), 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(text.c_str()), static_cast<DWORD>(text.size() + 1));
    }
    WritePrivateProfileStringA("TERRAIN", "LOD_RADIUS", choices[zorvanta::Radio::Lod85] ? "8.500000" : "4.500000",
                               cfg.c_str());
    key.reset();  // closing is part of the measured work
    return bench::NowMs() - t0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: apply_bench <runs> <figures file>\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const auto a = bench::ChoicesA(), b = bench::ChoicesB();
    CreateDirectoryA("C:\\zvbench", nullptr);
    const std::string folder = "C:\\zvbench\\apply\\";
    bench::PrepareInstallation(folder, b);
    // A well-filled scenery library, the add-on's area last and switched on: the whole file is
    // read after every apply, and the report stays the plain success.
    std::string library = "[General]\r\nTitle=FS World Scenery\r\n";
    for (int n = 1; n <= 1000; ++n)
        library += "[Area." + std::to_string(n) + "]\r\nTitle=Area " + std::to_string(n) +
                   "\r\nLocal=Addon Scenery\\A" + std::to_string(n) + "\r\nLayer=" + std::to_string(n) +
                   "\r\nActive=TRUE\r\nRequired=FALSE\r\n";
    library += "[Area.1001]\r\nTitle=Zorvanta\r\nLocal=C:\\zvbench\\apply\r\nLayer=1001\r\nActive=TRUE\r\n";
    CreateDirectoryA("C:\\ProgramData\\Microsoft", nullptr);
    CreateDirectoryA("C:\\ProgramData\\Microsoft\\FSX", nullptr);
    testenv::WriteBytes("C:\\ProgramData\\Microsoft\\FSX\\scenery.cfg", library);

    Program program;
    zorvanta::win32::Win32ProfileReader profile;
    NoWindow window;
    program.context =
        zorvanta::RunShowStep(folder + "ZorvantaConfig.exe", profile, program.registries, program.messages, window);
    if (program.context.simConfigPath.empty()) bench::Fail("no FSX.cfg path in the start-up context");

    // One apply each way, unmeasured, tells the renames each direction makes.
    Renames toA, toB;
    program.files.record = &toA;
    program.Apply(a);
    program.files.record = &toB;
    program.Apply(b);
    program.files.record = nullptr;

    // The state alternates between A and B; each side measures both directions equally.
    std::vector<double> programMs, bareMs;
    const std::string cfg = program.context.simConfigPath;
    for (int i = 0; i < runs; ++i) {
        if (i % 2 == 0) {
            programMs.push_back(program.Apply(a));
            bareMs.push_back(BareApply(toB, b, cfg));
        } else {
            bareMs.push_back(BareApply(toA, a, cfg));
            programMs.push_back(program.Apply(b));
        }
    }
    bench::AppendFigure(argv[2], "apply", "ms", programMs, bareMs);
    std::printf("apply: %zu + %zu renames; program %.2f ms, bare %.2f ms\n", toA.size(), toB.size(),
                bench::Median(programMs), bench::Median(bareMs));

    // The library check alone on the same 1,001 areas, with the simulator's folder known, so that
    // each relative Local names a folder of its own, and each of them there: with the add-on's
    // area the texts decide; without it every area's folder is asked of the file system.
    const std::string sim = "C:\\zvbench\\sim";
    CreateDirectoryA(sim.c_str(), nullptr);
    CreateDirectoryA((sim + "\\Addon Scenery").c_str(), nullptr);
    for (int n = 1; n <= 1000; ++n) CreateDirectoryA((sim + "\\Addon Scenery\\A" + std::to_string(n)).c_str(), nullptr);
    {
        zorvanta::win32::OwnedKey root;
        const char* rootKey = "SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\10.0";
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, rootKey, 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr,
                            root.put(), nullptr) != ERROR_SUCCESS ||
            RegSetValueExA(root.get(), "SetupPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(sim.c_str()),
                           static_cast<DWORD>(sim.size() + 1)) != ERROR_SUCCESS)
            bench::Fail("cannot write the simulator's folder key");
    }
    const std::string withoutAddOn = library.substr(0, library.find("[Area.1001]"));
    const auto check = [&](const std::string& text, zorvanta::LibraryVerdict expected) {
        testenv::WriteBytes("C:\\ProgramData\\Microsoft\\FSX\\scenery.cfg", text);
        const double t0 = bench::NowMs();
        const zorvanta::LibraryFinding finding =
            zorvanta::CheckLibrary(program.context, program.library, program.registries);
        const double ms = bench::NowMs() - t0;
        if (finding.verdict != expected) bench::Fail("library check: " + finding.why);
        return ms;
    };
    std::vector<double> absentMs, presentMs;
    for (int i = 0; i < runs; ++i) {
        absentMs.push_back(check(withoutAddOn, zorvanta::LibraryVerdict::Missing));
        presentMs.push_back(check(library, zorvanta::LibraryVerdict::Active));
    }
    bench::AppendFigure(argv[2], "library_check", "ms", absentMs, presentMs);
    std::printf("library check, 1,001 areas: the add-on's area absent %.2f ms, present %.2f ms\n",
                bench::Median(absentMs), bench::Median(presentMs));
    return 0;
}
