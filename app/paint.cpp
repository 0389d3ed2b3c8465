#include "app/paint.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "app/gdi.h"
#include "app/layout.h"
#include "app/pictures.h"
#include "app/wrap.h"

namespace zorvanta::app {

void PaintBackground(HWND form, HBITMAP picture, const RECT& place) {
    PaintDC dc(form);
    if (picture)
        DrawBitmap(dc.get(), place.left, place.top, place.right - place.left, place.bottom - place.top, picture);
}

void PaintPanel(HWND panel, HBRUSH inside) {
    PaintDC dc(panel);
    RECT r;
    GetClientRect(panel, &r);
    const Row* row = RowOf(GetDlgCtrlID(panel));
    const bool raisedOutside = row && row->bevel == Bevel::RaisedLowered;
    DrawBevel(dc.get(), r, raisedOutside);
    DrawBevel(dc.get(), r, !raisedOutside);
    FillRect(dc.get(), &r, inside);
}

void EraseGroupBox(HWND groupBox, HDC dc, HBRUSH inside) {
    RECT r;
    GetClientRect(groupBox, &r);
    FillRect(dc, &r, inside);
}

void DrawGlyphButton(const DRAWITEMSTRUCT& item, HFONT font, HBITMAP glyph, int dpi) {
    HDC dc = item.hDC;
    RECT r = item.rcItem;
    const bool down = item.itemState & ODS_SELECTED;
    const bool focused = item.itemState & ODS_FOCUS;
    if (focused) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
    }
    if (down) {
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
        DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
    }

    const std::wstring caption = WindowText(item.hwndItem);
    const int length = static_cast<int>(caption.size());
    Selection selected(dc, font);
    SIZE text{};
    GetTextExtentPoint32W(dc, caption.c_str(), length, &text);
    const int size = Scale(kGlyphSize, dpi), spacing = Scale(kGlyphSpacing, dpi);
    const int shift = down ? Scale(1, dpi) : 0;
    const int width = item.rcItem.right - item.rcItem.left, height = item.rcItem.bottom - item.rcItem.top;
    const int x = (width - (size + spacing + text.cx)) / 2 + shift;
    if (glyph) DrawTransparent(dc, x, (height - size) / 2 + shift, size, size, glyph, kAbortGlyphKey);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    TextOutW(dc, x + size + spacing, (height - text.cy) / 2 + shift, caption.c_str(), length);

    if (focused && !(item.itemState & ODS_NOFOCUSRECT)) {
        RECT f = item.rcItem;
        InflateRect(&f, -Scale(4, dpi), -Scale(4, dpi));
        DrawFocusRect(dc, &f);
    }
}

std::vector<int> OwnLineStarts(HWND edit) {
    std::vector<int> starts;
    const auto lines = static_cast<int>(SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
    for (int i = 0; i < lines; ++i) starts.push_back(static_cast<int>(SendMessageW(edit, EM_LINEINDEX, i, 0)));
    return starts;
}

void PaintLines(HWND edit, const std::vector<int>& starts, COLORREF color) {
    const PaintDC paint(edit);
    HDC dc = paint.get();
    RECT client{}, area{};
    GetClientRect(edit, &client);
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    // A disabled box asks its parent for its colours as a static text does.
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(edit), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit)));
    FillRect(dc, &client, brush ? brush : GetSysColorBrush(COLOR_WINDOW));
    SetTextColor(dc, color);
    SetBkMode(dc, TRANSPARENT);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0));
    const HGDIOBJ old = SelectObject(dc, font);
    const std::wstring text = WindowText(edit);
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
    OwnedFont narrower;
    LOGFONTW logical{};
    if (widest > room && GetObjectW(font, sizeof logical, &logical)) {
        logical.lfWidth = metrics.tmAveCharWidth * room / widest;
        narrower = OwnedFont(CreateFontIndirectW(&logical));
        if (narrower) SelectObject(dc, narrower.get());
    }
    IntersectClipRect(dc, area.left, area.top, client.right, area.bottom);
    for (std::size_t i = 0; i < lines.size(); ++i)
        TextOutW(dc, area.left, area.top + static_cast<int>(i) * metrics.tmHeight, lines[i].data(),
                 static_cast<int>(lines[i].size()));
    SelectObject(dc, old);
}

}  // namespace zorvanta::app
