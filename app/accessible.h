#pragma once
// What a screen reader is told about a control beyond what its window class tells: a control
// answers WM_GETOBJECT with an object of its own, which keeps the class's standard object for
// everything not written here. oleacc is loaded from the system folder on the first request,
// never at start-up.
#include <windows.h>

#include <optional>
#include <string>

namespace zorvanta::app {

struct AccessibleFacts {
    std::wstring name;           // empty: the class's (its window text)
    std::wstring value;          // empty: the class's
    std::wstring description;    // empty: the class's
    long role = 0;               // ROLE_SYSTEM_*; 0: the class's
    std::wstring defaultAction;  // empty: the class's
    // The default action: this message is posted to `target` (the call returns at once, as the
    // standard button's does); 0: the class's own action.
    UINT actionMessage = 0;
    HWND target = nullptr;
};

// The answer to WM_GETOBJECT for the control's client object; nothing for other objects, or
// when oleacc cannot be had (the control's class answers then).
std::optional<LRESULT> AnswerGetObject(HWND control, WPARAM wParam, LPARAM lParam, const AccessibleFacts& facts);

}  // namespace zorvanta::app
