#include "app/subclass.h"

namespace zorvanta::app {
namespace {

constexpr char kControlProc[] = "Zorvanta.ControlProc";
constexpr char kHandler[] = "Zorvanta.SubclassHandler";
constexpr char kData[] = "Zorvanta.SubclassData";

WNDPROC ControlProc(HWND control) { return reinterpret_cast<WNDPROC>(GetPropA(control, kControlProc)); }

LRESULT CALLBACK SubclassProc(HWND control, UINT msg, WPARAM wParam, LPARAM lParam) {
    const auto handler = reinterpret_cast<SubclassHandler>(GetPropA(control, kHandler));
    const auto data = reinterpret_cast<DWORD_PTR>(GetPropA(control, kData));
    const WNDPROC original = ControlProc(control);
    const LRESULT result = handler ? handler(control, msg, wParam, lParam, 0, data)
                                   : CallWindowProcW(original, control, msg, wParam, lParam);
    // The last message: give the control its own procedure back and drop the properties.
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        RemovePropA(control, kControlProc);
        RemovePropA(control, kHandler);
        RemovePropA(control, kData);
    }
    return result;
}

}  // namespace

bool Subclass(HWND control, SubclassHandler handler, DWORD_PTR data) {
    if (!control || !handler || GetPropA(control, kControlProc)) return false;
    const auto original = GetWindowLongPtrW(control, GWLP_WNDPROC);
    if (!original || !SetPropA(control, kControlProc, reinterpret_cast<HANDLE>(original)) ||
        !SetPropA(control, kHandler, reinterpret_cast<HANDLE>(handler)) ||
        !SetPropA(control, kData, reinterpret_cast<HANDLE>(data))) {
        RemovePropA(control, kControlProc);
        RemovePropA(control, kHandler);
        RemovePropA(control, kData);
        return false;
    }
    SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc));
    return true;
}

LRESULT CallControlProc(HWND control, UINT msg, WPARAM wParam, LPARAM lParam) {
    const WNDPROC original = ControlProc(control);
    return original ? CallWindowProcW(original, control, msg, wParam, lParam)
                    : DefWindowProcW(control, msg, wParam, lParam);
}

}  // namespace zorvanta::app
