#include "bench_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>

#include "support/installation.h"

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

void PrepareInstallation(const std::string& folder, const zorvanta::OptionChoices& choices) {
    // A simulator configuration of typical size with the terrain section in the middle.
    std::string cfg = "[Main]\r\nUser Objects=Airplane, Helicopter\r\nSimObjectPaths.0=SimObjects\\Airplanes\r\n";
    for (int i = 0; i < 40; ++i) cfg += "[SECTION_" + std::to_string(i) + "]\r\nKEY_A=1\r\nKEY_B=some text\r\n";
    cfg += "[TERRAIN]\r\nLOD_RADIUS=" + std::string(choices[zorvanta::Radio::Lod85] ? "8.500000" : "4.500000") +
           "\r\nMESH_COMPLEXITY=100\r\nTEXTURE_RESOLUTION=29\r\n";
    for (int i = 40; i < 80; ++i) cfg += "[SECTION_" + std::to_string(i) + "]\r\nKEY_A=1\r\nKEY_B=some text\r\n";
    testenv::InstallationSetup setup;
    setup.edition = "FSX";
    setup.scenery = testenv::HealthySceneryNames(choices);
    setup.productKey = testenv::StoredValues(choices);
    setup.fsxCfg = cfg;
    setup.folder = folder;
    try {
        const testenv::Installation installation(setup);
    } catch (const std::exception& e) {
        Fail(e.what());
    }
}

}  // namespace bench
