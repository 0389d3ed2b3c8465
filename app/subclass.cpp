#include "app/subclass.h"

#include <algorithm>
#include <vector>

namespace zorvanta::app {
namespace {

// Every subclassed control with its own procedure, handler and data. A table in the program's
// memory, not window properties: under Wine each property lookup is a request to the server,
// and the table is read for every message of every subclassed control. Only the window's
// thread uses it.
struct Entry {
    HWND control;
    WNDPROC original;
    SubclassHandler handler;
    DWORD_PTR data;
};

std::vector<Entry>& Table() {
    static std::vector<Entry> table;
    return table;
}

const Entry* Find(HWND control) {
    for (const Entry& e : Table())
        if (e.control == control) return &e;
    return nullptr;
}

LRESULT CALLBACK SubclassProc(HWND control, UINT msg, WPARAM wParam, LPARAM lParam) {
    const Entry* found = Find(control);
    if (!found) return DefWindowProcW(control, msg, wParam, lParam);
    // A copy: the handler may subclass another control, which can move the table.
    const Entry entry = *found;
    const LRESULT result = entry.handler(control, msg, wParam, lParam, entry.data);
    // The last message: give the control its own procedure back and drop its entry, before a
    // new window can get the same handle.
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(entry.original));
        std::erase_if(Table(), [control](const Entry& e) { return e.control == control; });
    }
    return result;
}

}  // namespace

void Subclass(HWND control, SubclassHandler handler, DWORD_PTR data) {
    if (!control || !handler || Find(control)) return;
    const auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(control, GWLP_WNDPROC));
    if (!original) return;
    Table().push_back({control, original, handler, data});
    SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc));
}

LRESULT CallControlProc(HWND control, UINT msg, WPARAM wParam, LPARAM lParam) {
    const Entry* entry = Find(control);
    return entry ? CallWindowProcW(entry->original, control, msg, wParam, lParam)
                 : DefWindowProcW(control, msg, wParam, lParam);
}

}  // namespace zorvanta::app
