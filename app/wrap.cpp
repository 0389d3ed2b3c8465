#include "app/wrap.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "app/gdi.h"

namespace zorvanta::app {
namespace {

std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace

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
    SetWindowTextW(ruler, TextOf(edit).c_str());
    std::vector<int> starts = LineStarts(ruler);
    DestroyWindow(ruler);
    return starts;
}

void PaintLines(HWND edit, const std::vector<int>& starts) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(edit, &ps);
    RECT client{}, area{};
    GetClientRect(edit, &client);
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    // A disabled box asks its parent for its colours as a static text does.
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(edit), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit)));
    FillRect(dc, &client, brush ? brush : GetSysColorBrush(COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0));
    const HGDIOBJ old = SelectObject(dc, font);
    const std::wstring text = TextOf(edit);
    std::vector<std::wstring_view> lines;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const auto from = static_cast<std::size_t>(starts[i]);
        const std::size_t to = i + 1 < starts.size() ? static_cast<std::size_t>(starts[i + 1]) : text.size();
        if (from >= to || to > text.size()) break;
        lines.push_back(std::wstring_view(text).substr(from, to - from));
    }
    // A line wider than the box in this font is drawn a little narrower, never cut at the side.
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int room = client.right - area.left;
    int widest = 0;
    for (std::wstring_view line : lines) {
        while (!line.empty() && line.back() == L' ') line.remove_suffix(1);
        SIZE size{};
        GetTextExtentPoint32W(dc, line.data(), static_cast<int>(line.size()), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    gdi::OwnedFont narrower;
    LOGFONTW logical{};
    if (widest > room && GetObjectW(font, sizeof logical, &logical)) {
        logical.lfWidth = metrics.tmAveCharWidth * room / widest;
        narrower = gdi::OwnedFont(CreateFontIndirectW(&logical));
        if (narrower) SelectObject(dc, narrower.get());
    }
    IntersectClipRect(dc, area.left, area.top, client.right, area.bottom);
    for (std::size_t i = 0; i < lines.size(); ++i)
        TextOutW(dc, area.left, area.top + static_cast<int>(i) * metrics.tmHeight, lines[i].data(),
                 static_cast<int>(lines[i].size()));
    SelectObject(dc, old);
    EndPaint(edit, &ps);
}

}  // namespace zorvanta::app
