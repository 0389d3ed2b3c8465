#pragma once
// Subclassing a control without comctl32: the control's own window procedure, the handler and
// its data are kept in a table of the program's own, and one shared procedure passes each
// message on to the handler, with the control's data. One handler per control. For the window's
// thread only.
#include <windows.h>

namespace zorvanta::app {

using SubclassHandler = LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM, DWORD_PTR);

// Puts the handler in front of the control's window procedure until the control is destroyed.
// A control already subclassed keeps its first handler and data; a null control or handler is
// left alone.
void Subclass(HWND control, SubclassHandler handler, DWORD_PTR data);

// The control's own window procedure, for what the handler passes on.
LRESULT CallControlProc(HWND control, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace zorvanta::app
