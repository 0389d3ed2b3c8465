#pragma once
// GDI for the window: owned handles, device contexts for one scope, fonts, top-down DIB
// sections, and the drawing of bitmaps and bevels. No resources and no decoding: those are in
// pictures.* and jpeg.*.
#include <windows.h>

#include "platform/handles.h"

namespace zorvanta::app {

// A font, bitmap or brush, deleted with its owner.
using OwnedFont = zorvanta::win32::OwnedGdi<HFONT>;
using OwnedBitmap = zorvanta::win32::OwnedGdi<HBITMAP>;
using OwnedBrush = zorvanta::win32::OwnedGdi<HBRUSH>;

// An object selected into a device context for one scope.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    ~Selection() { SelectObject(dc_, old_); }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// A memory device context compatible with another one.
class MemoryDC {
public:
    explicit MemoryDC(HDC compatible) : dc_(CreateCompatibleDC(compatible)) {}
    ~MemoryDC() {
        if (dc_) DeleteDC(dc_);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

// BeginPaint and EndPaint around the painting of one WM_PAINT.
class PaintDC {
public:
    explicit PaintDC(HWND window) : window_(window), dc_(BeginPaint(window, &ps_)) {}
    ~PaintDC() { EndPaint(window_, &ps_); }
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT ps_{};
    HDC dc_;
};

// The header of a top-down 32-bit DIB: rows in reading order, no padding.
BITMAPINFO TopDownInfo(int width, int height);
// An empty top-down 32-bit DIB section and its pixels, or null.
HBITMAP CreateTopDownDib(int width, int height, void*& bits);

// face: the font's name, UTF-8.
OwnedFont MakeFont(int height, int weight, const char* face);
// The size of a one-line text (UTF-8) in a font, on the screen.
SIZE TextSize(HFONT font, const char* text);

// The top-left part of a bitmap, as it is.
void DrawBitmap(HDC dc, int x, int y, int width, int height, HBITMAP bitmap);
// The top-left part of a bitmap, leaving out the pixels of one colour.
void DrawTransparent(HDC dc, int x, int y, int width, int height, HBITMAP bitmap, COLORREF transparent);

// One bevel line pair, as a panel draws it, just inside r; r shrinks by it.
// Raised: light top and left, dark bottom and right. Lowered: the other way round.
void DrawBevel(HDC dc, RECT& r, bool raised);

}  // namespace zorvanta::app
