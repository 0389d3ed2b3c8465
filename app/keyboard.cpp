#include "app/keyboard.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "app/Unit1.h"
#include "app/layout.h"

namespace zorvanta::app {
namespace {

HWND RadioHandle(const TForm1& form, Radio radio) { return form.*RadioRow(radio).member; }

// Close, Apply, then the checked button of each option group in the groups' tab order.
std::vector<HWND> TabStops(const TForm1& form) {
    std::vector<const Row*> order;
    for (const Row& row : kLayout)
        if (!row.parent && row.tabOrder >= 0 &&
            (row.kind == Kind::GroupBox || row.kind == Kind::PushButton || row.kind == Kind::GlyphButton))
            order.push_back(&row);
    std::stable_sort(order.begin(), order.end(), [](const Row* a, const Row* b) { return a->tabOrder < b->tabOrder; });

    std::vector<HWND> stops;
    for (const Row* row : order) {
        HWND h = form.*row->member;
        if (!IsWindowVisible(h) || !IsWindowEnabled(h)) continue;
        if (row->kind != Kind::GroupBox) {
            stops.push_back(h);
            continue;
        }
        // A group's stop is its checked button, or its first button when none is checked.
        HWND stop = nullptr;
        int firstTab = INT_MAX;
        for (const Row& radio : kLayout) {
            if (radio.kind != Kind::RadioButton || radio.parent != row->member) continue;
            HWND r = form.*radio.member;
            if (!IsWindowEnabled(r)) continue;
            if (SendMessageW(r, BM_GETCHECK, 0, 0) == BST_CHECKED) {
                stop = r;
                break;
            }
            if (radio.tabOrder < firstTab) {
                firstTab = radio.tabOrder;
                stop = r;
            }
        }
        if (stop) stops.push_back(stop);
    }
    return stops;
}

// Keyboard use shows the focus rectangle from then on, as in a dialog.
void FocusByKeyboard(const TForm1& form, HWND control) {
    HWND previous = GetFocus();
    Cues().showFocus(form.Handle());
    SetFocus(control);
    // A focus rectangle that was hidden when drawn cannot be taken away by inverting it again.
    if (previous && previous != control) InvalidateRect(previous, nullptr, TRUE);
    InvalidateRect(control, nullptr, TRUE);
}

void MoveFocus(const TForm1& form, bool forward) {
    const std::vector<HWND> stops = TabStops(form);
    if (stops.empty()) return;
    HWND focus = GetFocus();
    // An unchecked radio button with the focus stands at its group's place.
    if (const Row* row = RowOf(GetDlgCtrlID(focus));
        row && row->kind == Kind::RadioButton && std::find(stops.begin(), stops.end(), focus) == stops.end())
        focus = RadioHandle(form, Partner(row->radio));
    auto it = std::find(stops.begin(), stops.end(), focus);
    std::size_t next = 0;
    const std::size_t n = stops.size();
    if (it == stops.end())
        next = forward ? 0 : n - 1;
    else
        next = (static_cast<std::size_t>(it - stops.begin()) + (forward ? 1 : n - 1)) % n;
    FocusByKeyboard(form, stops[next]);
}

}  // namespace

KeyboardCues& Cues() {
    static KeyboardCues cues{
        [](HWND control) { return (SendMessageW(control, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) != 0; },
        [](HWND form) { SendMessageW(form, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0); },
    };
    return cues;
}

bool HandleKey(TForm1& form, const MSG& msg) {
    const HWND window = form.Handle();
    if (msg.message != WM_KEYDOWN || !window || (msg.hwnd != window && !IsChild(window, msg.hwnd))) return false;
    HWND focus = GetFocus();
    const Row* row = RowOf(GetDlgCtrlID(focus));
    switch (msg.wParam) {
        case VK_TAB:
            if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
            MoveFocus(form, GetKeyState(VK_SHIFT) >= 0);
            return true;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            // Within a radio pair the arrows go to the other button and check it, as in any radio group.
            if (row && row->kind == Kind::RadioButton) {
                HWND other = RadioHandle(form, Partner(row->radio));
                if (IsWindowEnabled(other)) {
                    form.CheckRadio(Partner(row->radio));
                    FocusByKeyboard(form, other);
                }
                return true;
            }
            return false;
        case VK_RETURN:
            // No default button: Enter presses only a focused push button.
            if (IsPushButton(row))
                SendMessageW(window, WM_COMMAND, MAKEWPARAM(row->id, BN_CLICKED), reinterpret_cast<LPARAM>(focus));
            return true;
        case VK_ESCAPE: return true;  // no cancel button
        default: return false;
    }
}

}  // namespace zorvanta::app
