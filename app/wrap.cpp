#include "app/wrap.h"

namespace zorvanta::app {

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::vector<int> LineStarts(HWND edit) {
    std::vector<int> starts;
    const auto lines = static_cast<int>(SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
    for (int i = 0; i < lines; ++i) starts.push_back(static_cast<int>(SendMessageW(edit, EM_LINEINDEX, i, 0)));
    return starts;
}

std::vector<int> DesignLineStarts(HWND edit, HFONT font, int width, int height) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(edit, GWL_STYLE)) & ~WS_VISIBLE;
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(edit, GWL_EXSTYLE));
    // A sibling that is never shown: measured and gone.
    HWND ruler = CreateWindowExW(exStyle, L"EDIT", nullptr, style, 0, 0, width, height, GetParent(edit), nullptr,
                                 reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(edit, GWLP_HINSTANCE)), nullptr);
    if (!ruler) return {};
    SendMessageW(ruler, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SetWindowTextW(ruler, WindowText(edit).c_str());
    std::vector<int> starts = LineStarts(ruler);
    DestroyWindow(ruler);
    return starts;
}

}  // namespace zorvanta::app
