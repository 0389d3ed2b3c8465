// Not a test: the window's pixels of a given build, for comparing two builds at the default
// colours. For 96, 144 and 192 dpi it saves the window as started and after a left press on each
// radio button in turn, as <folder>/<dpi>-<step>.ppm; `cmp` or ImageMagick's
// `compare -metric AE` then counts the differing pixels of two folders.
//
//   pixel_capture <program.exe> <folder>      (Windows paths; run under Wine on the test display)
#include <windows.h>

#include <cstdio>
#include <string>

#include "app/control_ids.h"
#include "driver.h"

namespace {

bool SaveWindow(gui::App& app, const std::string& file) {
    const auto screen = gui::CaptureScreen();
    if (!screen) return false;
    const RECT r = app.MainScreenRect();
    const int w = r.right - r.left, h = r.bottom - r.top;
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    std::fprintf(out, "P6\n%d %d\n255\n", w, h);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const COLORREF c = screen->At(x, y);
            const unsigned char rgb[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
            std::fwrite(rgb, 1, 3, out);
        }
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pixel_capture <program.exe> <folder>\n");
        return 2;
    }
    const std::string folder = std::string(argv[2]) + "\\";
    const int radios[] = {
        IDC_RADIO_SEASON_EARLY,     IDC_RADIO_SEASON_LATE,        IDC_RADIO_LIGHTS_ON, IDC_RADIO_LIGHTS_OFF,
        IDC_RADIO_STATIC_ACTIVATED, IDC_RADIO_STATIC_DEACTIVATED, IDC_RADIO_LOD_85,    IDC_RADIO_LOD_45};
    int failures = 0;
    gui::MouseMove(0, 0);
    for (const DWORD dpi : {96u, 144u, 192u}) {
        const gui::DisplayScale scale(dpi);
        gui::Installation install("FSX");
        if (!CopyFileA(argv[1], install.Program().c_str(), FALSE)) return 1;
        gui::ProductKey key("FSX", {{"Season", REG_SZ, "late"},
                                    {"Static", REG_SZ, "false"},
                                    {"Lights", REG_SZ, "false"},
                                    {"LOD85", REG_SZ, "false"}});
        gui::App app(install.Program());
        if (!app.Main()) return 1;
        app.Settle();
        Sleep(300);
        const std::string prefix = folder + std::to_string(dpi) + "-";
        failures += !SaveWindow(app, prefix + "0-started.ppm");
        int step = 1;
        for (const int id : radios) {
            app.PostPress(id, 1);
            Sleep(200);
            failures += !SaveWindow(app, prefix + std::to_string(step++) + "-pressed-" + std::to_string(id) + ".ppm");
        }
        app.PostClick(IDC_BITBTN2);
        app.WaitExit(5000);
    }
    return failures == 0 ? 0 : 1;
}
