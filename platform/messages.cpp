#include "platform/messages.h"

#include "core/product.h"
#include "platform/wide.h"

namespace zorvanta::win32 {

// Owned by the window once it shows. Before that (an error at start-up) an owned box would
// have no taskbar button and could open behind other programs' windows: it stands alone then,
// in front of all windows, and keeps the hidden window disabled until it is closed.
int Win32Messages::Box(const std::string& text, UINT flags) {
    const HWND owner = owner_ && IsWindowVisible(owner_) ? owner_ : nullptr;
    flags |= MB_SETFOREGROUND;
    if (!owner) flags |= MB_TASKMODAL | MB_TOPMOST;
    return MessageBoxW(owner, Wide(text).c_str(), Wide(kApplicationTitle).c_str(), flags);
}

void Win32Messages::Show(const std::string& text, MessageKind kind) {
    UINT flags = MB_OK;
    if (kind == MessageKind::Information) flags |= MB_ICONINFORMATION;
    if (kind == MessageKind::Warning) flags |= MB_ICONWARNING;
    if (kind == MessageKind::Error) flags |= MB_ICONSTOP;
    Box(text, flags);
}

bool Win32Messages::AskRetry(const std::string& text) { return Box(text, MB_RETRYCANCEL | MB_ICONWARNING) == IDRETRY; }

// A box closed otherwise (Escape, the close button) is a Cancel.
Answer Win32Messages::AskCancelTryContinue(const std::string& text) {
    switch (Box(text, MB_CANCELTRYCONTINUE | MB_ICONWARNING)) {
        case IDTRYAGAIN: return Answer::TryAgain;
        case IDCONTINUE: return Answer::Continue;
        default: return Answer::Cancel;
    }
}

}  // namespace zorvanta::win32
