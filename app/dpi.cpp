#include "app/dpi.h"

#include "platform/system_dll.h"

namespace zorvanta::app {
namespace {

using win32::Export;
using win32::LoadSystemDll;

HMODULE User32() { return GetModuleHandleA("user32.dll"); }

// MONITOR_DPI_TYPE's MDT_EFFECTIVE_DPI: the dpi the user chose for the monitor.
constexpr int kEffectiveDpi = 0;

// shcore is loaded on the first call, which the window makes only where GetDpiForWindow is missing.
HRESULT WINAPI DpiForMonitorFromShcore(HMONITOR monitor, int type, UINT* x, UINT* y) {
    // Loaded once and kept: it is a system DLL the window may ask again on every move.
    static const auto get =
        Export<HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*)>(LoadSystemDll("shcore.dll"), "GetDpiForMonitor");
    return get ? get(monitor, type, x, y) : E_NOTIMPL;
}

}  // namespace

DpiCalls& Calls() {
    static DpiCalls calls{
        Export<UINT(WINAPI*)(HWND)>(User32(), "GetDpiForWindow"),
        DpiForMonitorFromShcore,
        Export<int(WINAPI*)(int, UINT)>(User32(), "GetSystemMetricsForDpi"),
        Export<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>(User32(), "AdjustWindowRectExForDpi"),
    };
    return calls;
}

int DpiOfWindow(HWND window) {
    const auto get = Calls().dpiForWindow;
    return get && window ? static_cast<int>(get(window)) : 0;
}

int DpiOfMonitor(HMONITOR monitor) {
    const auto get = Calls().dpiForMonitor;
    UINT x = 0, y = 0;
    return get && monitor && SUCCEEDED(get(monitor, kEffectiveDpi, &x, &y)) ? static_cast<int>(x) : 0;
}

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi;
}

int WindowDpi(HWND window) {
    if (const int dpi = DpiOfWindow(window)) return dpi;
    // Only where GetDpiForWindow is missing: shcore is not loaded for nothing.
    if (const int dpi = DpiOfMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY))) return dpi;
    const int dpi = ScreenDpi();
    return dpi > 0 ? dpi : kDesignDpi;
}

int SystemMetricAt(int index, int dpi) {
    const auto forDpi = Calls().systemMetricsForDpi;
    if (forDpi) return forDpi(index, static_cast<UINT>(dpi));
    const int screen = ScreenDpi();
    return MulDiv(GetSystemMetrics(index), dpi, screen > 0 ? screen : kDesignDpi);
}

SIZE WindowSizeFor(int width, int height, DWORD style, DWORD exStyle, int dpi) {
    const auto adjustForDpi = Calls().adjustWindowRectExForDpi;
    RECT r{0, 0, width, height};
    if (!(adjustForDpi && adjustForDpi(&r, style, FALSE, exStyle, static_cast<UINT>(dpi))))
        AdjustWindowRectEx(&r, style, FALSE, exStyle);
    return {r.right - r.left, r.bottom - r.top};
}

}  // namespace zorvanta::app
