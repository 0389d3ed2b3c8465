// Start-up time and peak working set of the program against the minimal window program.
// Usage: startup_bench <program.exe> <baseline.exe> <runs> <figures file>
// Each run starts a program, waits until its main window is visible and its thread idle,
// and ends it. Program and baseline alternate, and which goes first alternates too, so
// that drift of the machine falls on both alike.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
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
    if (!CreateProcessA(s.program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &si, &pi))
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
    if (argc != 5) {
        std::fprintf(stderr, "usage: startup_bench <program.exe> <baseline.exe> <runs> <figures file>\n");
        return 2;
    }
    const int runs = std::atoi(argv[3]);
    CreateDirectoryA("C:\\zvbench", nullptr);
    // The program finds its installation beside itself, so it does its full start-up work.
    const std::string demo = "C:\\zvbench\\startup\\";
    bench::PrepareInstallation(demo, bench::ChoicesA());
    Subject program{CopyInto(argv[1], demo), "TForm1", {}, {}};
    Subject baseline{CopyInto(argv[2], "C:\\zvbench\\baseline\\"), "BaselineWindow", {}, {}};

    // Loads both programs' files into the caches once, unmeasured.
    StartOnce(program, false);
    StartOnce(baseline, false);
    for (int i = 0; i < runs; ++i) {
        Subject& first = i % 2 ? baseline : program;
        Subject& second = i % 2 ? program : baseline;
        StartOnce(first, true);
        StartOnce(second, true);
    }
    bench::AppendFigure(argv[4], "startup", "ms", program.startMs, baseline.startMs);
    bench::AppendFigure(argv[4], "peak_memory", "MiB", program.peakMiB, baseline.peakMiB);
    std::printf("startup: program %.1f ms, baseline %.1f ms\n", bench::Median(program.startMs),
                bench::Median(baseline.startMs));
    return 0;
}
