#pragma once
// The display's scale. The design is in pixels at 96 dpi; the window draws itself at the dpi of
// the monitor it is on. The functions that tell it are newer than Windows 7: they are looked up
// at run time, never imported, and each falls back to what Windows 7 has.
#include <windows.h>

namespace zorvanta::app {

inline constexpr int kDesignDpi = 96;

// A design length or position at dpi: length * dpi / 96, to the nearest pixel, halves away from
// zero (so a negative font height scales like its positive).
constexpr int Scale(int length, int dpi) {
    const long long product = static_cast<long long>(length) * dpi;
    const long long half = kDesignDpi / 2;
    return static_cast<int>((product >= 0 ? product + half : product - half) / kDesignDpi);
}

// The dpi a window is drawn at: GetDpiForWindow (Windows 10 1607 on), else its monitor's
// (shcore, Windows 8.1 on), else the screen's logical pixels per inch.
int WindowDpi(HWND window);
// Each source on its own; 0 where the system lacks it.
int DpiOfWindow(HWND window);        // GetDpiForWindow
int DpiOfMonitor(HMONITOR monitor);  // GetDpiForMonitor, effective dpi, from shcore
int ScreenDpi();                     // GetDeviceCaps(LOGPIXELSX) of the screen

// The outer size of a window whose client area is width x height at dpi.
SIZE WindowSizeFor(int width, int height, DWORD style, DWORD exStyle, int dpi);

}  // namespace zorvanta::app
