// Start-up time and peak working set of the program against the minimal window program, the
// floor (the program's resources and background picture without its controls) and the controls
// floor (the floor with the design's visible controls made plainly).
// Usage: startup_bench <program.exe> <baseline.exe> <floor.exe> <controls.exe> <runs> <figures file>
// Each run starts a program, waits until its main window is visible and its thread idle,
// and ends it. The four take turns, and which goes first rotates too, so that drift of the
// machine falls on all alike.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "bench_support.h"
#include "platform/handles.h"

namespace {

struct Subject {
    std::string program;  // a copy inside its own folder
    const char* windowClass;
    std::vector<double> startMs;
    std::vector<double> peakMiB;
};

struct Search {
    DWORD pid;
    const char* cls;
    HWND found;
};

BOOL CALLBACK FindMain(HWND hwnd, LPARAM param) {
    auto* s = reinterpret_cast<Search*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    char cls[64];
    if (pid == s->pid && IsWindowVisible(hwnd) && GetClassNameA(hwnd, cls, sizeof cls) && lstrcmpA(cls, s->cls) == 0) {
        s->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

void StopProcess(HANDLE process, HWND hwnd) {
    if (hwnd) PostMessageA(hwnd, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process, 5000) != WAIT_OBJECT_0) {
        TerminateProcess(process, 1);
        WaitForSingleObject(process, 5000);
    }
}

// One start: from CreateProcess until the main window is shown and answers a message.
void StartOnce(Subject& s, bool record) {
    const std::string folder = s.program.substr(0, s.program.find_last_of('\\') + 1);
    std::string commandLine = "\"" + s.program + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    const double t0 = bench::NowMs();
    if (!CreateProcessA(s.program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si,
                        &pi))
        bench::Fail("cannot start " + s.program);
    const zorvanta::win32::OwnedHandle process(pi.hProcess), thread(pi.hThread);
    WaitForInputIdle(process.get(), 10000);
    Search search{pi.dwProcessId, s.windowClass, nullptr};
    const double deadline = t0 + 15000;
    for (;;) {
        EnumWindows(FindMain, reinterpret_cast<LPARAM>(&search));
        if (search.found) break;
        if (bench::NowMs() > deadline || WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0) {
            StopProcess(process.get(), nullptr);
            bench::Fail("no visible " + std::string(s.windowClass) + " window from " + s.program);
        }
        Sleep(1);
    }
    // Answered only once the program's thread is back in its message loop.
    DWORD_PTR result = 0;
    SendMessageTimeoutA(search.found, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
    const double t1 = bench::NowMs();

    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process.get(), &counters, sizeof counters)) bench::Fail("GetProcessMemoryInfo");
    StopProcess(process.get(), search.found);
    if (record) {
        s.startMs.push_back(t1 - t0);
        s.peakMiB.push_back(static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0));
    }
}

std::string CopyInto(const std::string& source, const std::string& folder) {
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string target = folder + source.substr(source.find_last_of("\\/") + 1);
    if (!CopyFileA(source.c_str(), target.c_str(), FALSE)) bench::Fail("cannot copy " + source);
    return target;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr,
                     "usage: startup_bench <program.exe> <baseline.exe> <floor.exe> <controls.exe> <runs> "
                     "<figures file>\n");
        return 2;
    }
    const int runs = std::atoi(argv[5]);
    const std::string figures = argv[6];
    CreateDirectoryA("C:\\zvbench", nullptr);
    // The program finds its installation beside itself, so it does its full start-up work.
    const std::string demo = "C:\\zvbench\\startup\\";
    bench::PrepareInstallation(demo, bench::ChoicesA());
    Subject program{CopyInto(argv[1], demo), "TForm1", {}, {}};
    Subject baseline{CopyInto(argv[2], "C:\\zvbench\\baseline\\"), "BaselineWindow", {}, {}};
    Subject floor{CopyInto(argv[3], "C:\\zvbench\\floor\\"), "FloorWindow", {}, {}};
    Subject controls{CopyInto(argv[4], "C:\\zvbench\\controls\\"), "ControlsWindow", {}, {}};

    // Loads the programs' files into the caches once, unmeasured.
    Subject* subjects[] = {&program, &baseline, &floor, &controls};
    constexpr int kSubjects = static_cast<int>(std::size(subjects));
    for (Subject* s : subjects) StartOnce(*s, false);
    for (int i = 0; i < runs; ++i)
        for (int k = 0; k < kSubjects; ++k) StartOnce(*subjects[(i + k) % kSubjects], true);
    bench::AppendFigure(figures, "startup", "ms", program.startMs, controls.startMs);
    bench::AppendFigure(figures, "startup_empty", "ms", program.startMs, baseline.startMs);
    bench::AppendFigure(figures, "startup_floor", "ms", program.startMs, floor.startMs);
    bench::AppendFigure(figures, "controls_floor", "ms", controls.startMs, floor.startMs);
    bench::AppendFigure(figures, "floor", "ms", floor.startMs, baseline.startMs);
    bench::AppendFigure(figures, "peak_memory", "MiB", program.peakMiB, baseline.peakMiB);
    std::printf("startup: program %.1f ms, controls floor %.1f ms, floor %.1f ms, baseline %.1f ms\n",
                bench::Median(program.startMs), bench::Median(controls.startMs), bench::Median(floor.startMs),
                bench::Median(baseline.startMs));
    return 0;
}
