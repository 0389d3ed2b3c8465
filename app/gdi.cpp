#include "app/gdi.h"

#include <algorithm>
#include <string>

#include "platform/wide.h"

namespace zorvanta::app {

BITMAPINFO TopDownInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down, as the decoder delivers the rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;  // no row padding
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

HBITMAP CreateTopDownDib(int width, int height, void*& bits) {
    const BITMAPINFO info = TopDownInfo(width, height);
    bits = nullptr;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

OwnedFont MakeFont(int height, int weight, const char* face) {
    return OwnedFont(CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                 zorvanta::win32::Wide(face).c_str()));
}

SIZE TextSize(HFONT font, const char* text) {
    SIZE size{};
    HDC dc = GetDC(nullptr);
    {
        Selection selected(dc, font);
        const std::wstring wide = zorvanta::win32::Wide(text);
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    }
    ReleaseDC(nullptr, dc);
    return size;
}

namespace {

// Never more than the bitmap holds: a picture smaller than its place leaves the rest undrawn.
void ClipToBitmap(HBITMAP bitmap, int& width, int& height) {
    BITMAP bm{};
    if (!GetObjectW(bitmap, sizeof bm, &bm)) return;
    width = std::min(width, static_cast<int>(bm.bmWidth));
    height = std::min(height, static_cast<int>(bm.bmHeight));
}

}  // namespace

void DrawBitmap(HDC dc, int x, int y, int width, int height, HBITMAP bitmap) {
    ClipToBitmap(bitmap, width, height);
    MemoryDC mem(dc);
    Selection selected(mem.get(), bitmap);
    BitBlt(dc, x, y, width, height, mem.get(), 0, 0, SRCCOPY);
}

void DrawTransparent(HDC dc, int x, int y, int width, int height, HBITMAP bitmap, COLORREF transparent) {
    ClipToBitmap(bitmap, width, height);
    MemoryDC mem(dc);
    Selection selected(mem.get(), bitmap);
    GdiTransparentBlt(dc, x, y, width, height, mem.get(), 0, 0, width, height, transparent);
}

void DrawBevel(HDC dc, RECT& r, bool raised) {
    HBRUSH topLeft = GetSysColorBrush(raised ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
    HBRUSH bottomRight = GetSysColorBrush(raised ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
    RECT line{r.left, r.top, r.right - 1, r.top + 1};
    FillRect(dc, &line, topLeft);
    line = {r.left, r.top, r.left + 1, r.bottom - 1};
    FillRect(dc, &line, topLeft);
    line = {r.right - 1, r.top, r.right, r.bottom};
    FillRect(dc, &line, bottomRight);
    line = {r.left, r.bottom - 1, r.right, r.bottom};
    FillRect(dc, &line, bottomRight);
    InflateRect(&r, -1, -1);
}

}  // namespace zorvanta::app
