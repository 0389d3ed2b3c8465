#include "bench_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "core/install_context.h"
#include "core/plan.h"

namespace bench {

double NowMs() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * 1000.0 / frequency;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

namespace {

std::string Join(const std::vector<double>& values) {
    std::string out;
    char buf[32];
    for (double v : values) {
        std::snprintf(buf, sizeof buf, "%.3f", v);
        if (!out.empty()) out += ',';
        out += buf;
    }
    return out;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) Fail("cannot write " + path);
}

std::string ProductKey() { return "SOFTWARE\\trevalix\\Zorvanta - FSX"; }

}  // namespace

void AppendFigure(const std::string& file, const std::string& id, const std::string& unit,
                  const std::vector<double>& program, const std::vector<double>& baseline) {
    std::ofstream out(file, std::ios::app);
    // Each run's pair was measured back to back, so their ratio is less exposed to drift.
    std::vector<double> pairRatios;
    for (std::size_t i = 0; i < program.size() && i < baseline.size(); ++i)
        if (baseline[i] > 0) pairRatios.push_back(program[i] / baseline[i]);
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.3f\t%.3f\t", Median(program), Median(baseline));
    out << id << '\t' << buf << unit << '\t' << program.size() << '\t' << Join(program) << '\t' << Join(baseline)
        << '\t' << Join({Median(pairRatios)}) << '\n';
    if (!out) Fail("cannot write " + file);
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "bench: %s (error %lu)\n", what.c_str(), GetLastError());
    std::fflush(stderr);
    std::exit(2);
}

zorvanta::OptionChoices ChoicesA() {
    zorvanta::OptionChoices c;
    for (auto r : {zorvanta::Radio::SeasonEarly, zorvanta::Radio::StaticActivated, zorvanta::Radio::LightsOn,
                   zorvanta::Radio::Lod85})
        c.Check(r);
    return c;
}

zorvanta::OptionChoices ChoicesB() {
    zorvanta::OptionChoices c;
    for (auto r : {zorvanta::Radio::SeasonLate, zorvanta::Radio::StaticDeactivated, zorvanta::Radio::LightsOff,
                   zorvanta::Radio::Lod45})
        c.Check(r);
    return c;
}

std::string FsxCfgPath() {
    char appData[MAX_PATH];
    DWORD size = sizeof appData;
    if (RegGetValueA(HKEY_CURRENT_USER, "Volatile Environment", "APPDATA", RRF_RT_REG_SZ, nullptr, appData, &size) !=
        ERROR_SUCCESS)
        Fail("no APPDATA in HKCU\\Volatile Environment");
    return std::string(appData) + "\\Microsoft\\FSX\\FSX.cfg";
}

void PrepareInstallation(const std::string& folder, const zorvanta::OptionChoices& choices) {
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string scenery = folder + "Scenery\\";
    CreateDirectoryA(scenery.c_str(), nullptr);
    // Start from an empty Scenery folder: the names must be exactly those the choices want.
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((scenery + "*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA((scenery + found.cFileName).c_str());
        } while (FindNextFileA(h, &found));
        FindClose(h);
    }
    for (const zorvanta::SceneryFile& file : zorvanta::SceneryFiles()) {
        const bool active = zorvanta::ExpectedActive(file.activeWhen, choices).value_or(false);
        const std::string name = std::string(file.baseName) + (active ? ".bgl" : ".off");
        WriteBytes(scenery + name, std::string(4096, 'z') + name);
    }
    WriteBytes(folder + "config.ini", "[General]\r\nVersion=FSX\r\n");

    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, ProductKey().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        Fail("cannot create the product key");
    for (const zorvanta::StoredChoice& c : zorvanta::kStoredChoices) {
        const std::string text(choices[c.first] ? c.firstText : c.secondText);
        RegSetValueExA(key, std::string(c.valueName).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
    }
    RegCloseKey(key);

    // A simulator configuration of typical size with the terrain section in the middle.
    const std::string cfg = FsxCfgPath();
    std::string dir = cfg.substr(0, cfg.find_last_of('\\'));
    for (std::size_t p = dir.find('\\', 3); p != std::string::npos; p = dir.find('\\', p + 1))
        CreateDirectoryA(dir.substr(0, p).c_str(), nullptr);
    CreateDirectoryA(dir.c_str(), nullptr);
    std::string text = "[Main]\r\nUser Objects=Airplane, Helicopter\r\nSimObjectPaths.0=SimObjects\\Airplanes\r\n";
    for (int i = 0; i < 40; ++i) text += "[SECTION_" + std::to_string(i) + "]\r\nKEY_A=1\r\nKEY_B=some text\r\n";
    text += "[TERRAIN]\r\nLOD_RADIUS=" + std::string(choices[zorvanta::Radio::Lod85] ? "8.500000" : "4.500000") +
            "\r\nMESH_COMPLEXITY=100\r\nTEXTURE_RESOLUTION=29\r\n";
    for (int i = 40; i < 80; ++i) text += "[SECTION_" + std::to_string(i) + "]\r\nKEY_A=1\r\nKEY_B=some text\r\n";
    WriteBytes(cfg, text);
}

}  // namespace bench
