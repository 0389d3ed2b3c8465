#include "gdi.h"

#include <objidl.h>
#include <shlwapi.h>

#include <algorithm>

// The GDI+ headers use unqualified min and max.
using std::max;
using std::min;
#include <gdiplus.h>

namespace gdi {

GdiplusSession::GdiplusSession() {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token_, &input, nullptr);
}

GdiplusSession::~GdiplusSession() { Gdiplus::GdiplusShutdown(token_); }

OwnedBitmap DecodeJpegResource(HINSTANCE instance, int id) {
    HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(10) /* RT_RCDATA */);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(instance, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return {};
    IStream* stream = SHCreateMemStream(static_cast<const BYTE*>(data), SizeofResource(instance, found));
    if (!stream) return {};
    HBITMAP bitmap = nullptr;
    {
        Gdiplus::Bitmap picture(stream);
        if (picture.GetLastStatus() == Gdiplus::Ok) picture.GetHBITMAP(Gdiplus::Color(255, 255, 255), &bitmap);
    }
    stream->Release();
    return OwnedBitmap(bitmap);
}

OwnedBitmap LoadBitmapResource(HINSTANCE instance, int id) {
    return OwnedBitmap(static_cast<HBITMAP>(LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, 0)));
}

OwnedFont MakeFont(int height, int weight, const char* face) {
    return OwnedFont(CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face));
}

SIZE TextSize(HFONT font, const char* text) {
    SIZE size{};
    HDC dc = GetDC(nullptr);
    {
        Selection selected(dc, font);
        GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
    }
    ReleaseDC(nullptr, dc);
    return size;
}

void DrawBitmap(HDC dc, int x, int y, int width, int height, HBITMAP bitmap) {
    MemoryDC mem(dc);
    Selection selected(mem.get(), bitmap);
    BitBlt(dc, x, y, width, height, mem.get(), 0, 0, SRCCOPY);
}

void DrawTransparent(HDC dc, int x, int y, int width, int height, HBITMAP bitmap, COLORREF transparent) {
    MemoryDC mem(dc);
    Selection selected(mem.get(), bitmap);
    TransparentBlt(dc, x, y, width, height, mem.get(), 0, 0, width, height, transparent);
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

}  // namespace gdi
