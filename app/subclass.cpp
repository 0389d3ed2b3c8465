#include "app/subclass.h"

namespace zorvanta::app {
namespace {

constexpr wchar_t kControlProc[] = L"Zorvanta.ControlProc";
constexpr wchar_t kHandler[] = L"Zorvanta.SubclassHandler";
constexpr wchar_t kData[] = L"Zorvanta.SubclassData";

WNDPROC ControlProc(HWND control) { return reinterpret_cast<WNDPROC>(GetPropW(control, kControlProc)); }

LRESULT CALLBACK SubclassProc(HWND control, UINT msg, WPARAM wParam, LPARAM lParam) {
    const auto handler = reinterpret_cast<SubclassHandler>(GetPropW(control, kHandler));
    const auto data = reinterpret_cast<DWORD_PTR>(GetPropW(control, kData));
    const WNDPROC original = ControlProc(control);
    const LRESULT result = handler ? handler(control, msg, wParam, lParam, 0, data)
                                   : CallWindowProcW(original, control, msg, wParam, lParam);
    // The last message: give the control its own procedure back and drop the properties.
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        RemovePropW(control, kControlProc);
        RemovePropW(control, kHandler);
        RemovePropW(control, kData);
    }
    return result;
}

}  // namespace

bool Subclass(HWND control, SubclassHandler handler, DWORD_PTR data) {
    if (!control || !handler || GetPropW(control, kControlProc)) return false;
    const auto original = GetWindowLongPtrW(control, GWLP_WNDPROC);
    if (!original || !SetPropW(control, kControlProc, reinterpret_cast<HANDLE>(original)) ||
        !SetPropW(control, kHandler, reinterpret_cast<HANDLE>(handler)) ||
        !SetPropW(control, kData, reinterpret_cast<HANDLE>(data))) {
        RemovePropW(control, kControlProc);
        RemovePropW(control, kHandler);
        RemovePropW(control, kData);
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
