#pragma once
// The window's keyboard: Tab and Shift+Tab through its stops in the design's tab order, the
// arrows within a radio pair, Enter on a focused push button, and Escape, which does nothing.
//
// Hand-rolled rather than IsDialogMessage with WS_EX_CONTROLPARENT on the form and the group
// boxes: IsDialogMessage takes the Tab order from the controls' z-order, and the design fixes
// that order for painting (later controls lie above earlier ones), not for Tab, which runs
// Close, Apply, Season, LOD, Lights, Static; and it turns Enter and Escape into IDOK and
// IDCANCEL commands, where this window has neither a default nor a cancel button.
#include <windows.h>

class TForm1;

namespace zorvanta::app {

// Handles a key of the form or one of its controls; true when the message was used up.
bool HandleKey(TForm1& form, const MSG& msg);

// The keyboard cues: whether a control draws its focus rectangle. Windows hides it in a window
// the mouse started until the keyboard is used; Wine never hides it, so a test puts its own
// state here to see the hidden path.
struct KeyboardCues {
    bool (*focusHidden)(HWND control);  // the control's UI state says to hide it
    void (*showFocus)(HWND form);       // the keyboard was used: show it from now on
};
// Windows' own (WM_QUERYUISTATE and WM_CHANGEUISTATE) unless a test set others.
KeyboardCues& Cues();

}  // namespace zorvanta::app
