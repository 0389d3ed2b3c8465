#pragma once
// The display's scale as Windows tells it. The design is in pixels at 96 dpi (its arithmetic is
// in core/scale.h); the window draws itself at the dpi of the monitor it is on. The functions
// that tell it are newer than Windows 7: they are looked up at run time, never imported, and
// each falls back to what Windows 7 has.
#include <windows.h>

#include "core/scale.h"

namespace zorvanta::app {

// The dpi a window is drawn at: GetDpiForWindow (Windows 10 1607 on), else its monitor's
// (shcore, Windows 8.1 on), else the screen's logical pixels per inch.
int WindowDpi(HWND window);
// Each source on its own; 0 where the system lacks it.
int DpiOfWindow(HWND window);        // GetDpiForWindow
int DpiOfMonitor(HMONITOR monitor);  // GetDpiForMonitor, effective dpi, from shcore
int ScreenDpi();                     // GetDeviceCaps(LOGPIXELSX) of the screen

// A system metric (SM_*) at dpi: GetSystemMetricsForDpi (Windows 10 1607 on), else the
// screen's metric scaled from the screen's dpi.
int SystemMetricAt(int index, int dpi);

// The outer size of a window whose client area is width x height at dpi.
SIZE WindowSizeFor(int width, int height, DWORD style, DWORD exStyle, int dpi);

// The calls newer than Windows 7 that the functions above read, looked up once; a null entry is
// one the system lacks (GetDpiForMonitor's loads shcore on its first call, and fails without it).
// Wine has them all, so a test empties entries here to see the fallbacks.
struct DpiCalls {
    UINT(WINAPI* dpiForWindow)(HWND);                                         // GetDpiForWindow
    HRESULT(WINAPI* dpiForMonitor)(HMONITOR, int, UINT*, UINT*);              // GetDpiForMonitor
    int(WINAPI* systemMetricsForDpi)(int, UINT);                              // GetSystemMetricsForDpi
    BOOL(WINAPI* adjustWindowRectExForDpi)(RECT*, DWORD, BOOL, DWORD, UINT);  // AdjustWindowRectExForDpi
};
DpiCalls& Calls();

}  // namespace zorvanta::app
