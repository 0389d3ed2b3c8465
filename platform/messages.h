#pragma once
// Message boxes behind core's Messages.
#include <windows.h>

#include <string>

#include "core/platform.h"

namespace zorvanta::win32 {

// Message boxes captioned with the application title, owned by the main window once it shows.
class Win32Messages final : public Messages {
public:
    void SetOwner(HWND owner) { owner_ = owner; }
    void Show(const std::string& text, MessageKind kind) override;
    bool AskRetry(const std::string& text) override;
    Answer AskCancelTryContinue(const std::string& text) override;

private:
    int Box(const std::string& text, UINT flags);
    HWND owner_ = nullptr;
};

}  // namespace zorvanta::win32
