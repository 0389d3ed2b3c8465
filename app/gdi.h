#pragma once
// Drawing helpers of the window: owned GDI handles, pictures from the program's resources,
// fonts and bevels. Pictures are decoded and blitted only here.
#include <windows.h>

#include <utility>

namespace gdi {

// Owns a font, bitmap or brush and deletes it.
template <typename Handle>
class Owned {
public:
    Owned() = default;
    explicit Owned(Handle handle) : handle_(handle) {}
    ~Owned() { reset(); }
    Owned(Owned&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Owned& operator=(Owned&& other) noexcept {
        if (this != &other) reset(std::exchange(other.handle_, nullptr));
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void reset(Handle handle = nullptr) {
        if (handle_) DeleteObject(handle_);
        handle_ = handle;
    }

private:
    Handle handle_ = nullptr;
};

using OwnedFont = Owned<HFONT>;
using OwnedBitmap = Owned<HBITMAP>;
using OwnedBrush = Owned<HBRUSH>;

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

// A JPEG picture built into the program (RCDATA); null when it cannot be decoded.
OwnedBitmap DecodeJpegResource(HINSTANCE instance, int id);
// A BMP picture built into the program (BITMAP).
OwnedBitmap LoadBitmapResource(HINSTANCE instance, int id);

OwnedFont MakeFont(int height, int weight, const char* face);
// The size of a one-line text in a font, on the screen.
SIZE TextSize(HFONT font, const char* text);

// The top-left part of a bitmap, as it is.
void DrawBitmap(HDC dc, int x, int y, int width, int height, HBITMAP bitmap);
// The top-left part of a bitmap, leaving out the pixels of one colour.
void DrawTransparent(HDC dc, int x, int y, int width, int height, HBITMAP bitmap, COLORREF transparent);

// One bevel line pair, as a panel draws it, just inside r; r shrinks by it.
// Raised: light top and left, dark bottom and right. Lowered: the other way round.
void DrawBevel(HDC dc, RECT& r, bool raised);

}  // namespace gdi
