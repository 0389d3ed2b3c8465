#pragma once
// The window's pictures, built into the program: their bytes, and each picture at the size the
// display needs, from the drawn size that suits it best.
#include <windows.h>

#include <string_view>

#include "app/gdi.h"

namespace zorvanta::app {

// The abort glyph's see-through colour, as drawn in res/abort_glyph*.bmp (IDB_ABORT_GLYPH).
inline constexpr COLORREF kAbortGlyphKey = RGB(255, 0, 255);

// The bytes of a resource built into a module, as stored; empty when it is absent.
std::string_view ResourceBytes(HMODULE module, int id, LPCSTR type);

// A JPEG picture built into the program (RT_RCDATA); null when it cannot be decoded.
OwnedBitmap DecodeJpegResource(HINSTANCE instance, int id);
// A BMP picture built into the program (RT_BITMAP).
OwnedBitmap LoadBitmapResource(HINSTANCE instance, int id);

// The picture with the 1x resource id `id` at exactly width x height device pixels: of its drawn
// sizes (1x, 2x) the smallest at least that large, scaled down in the program's own code (box
// filter, deterministic, never StretchBlt); above the largest, that one scaled up alike. At a
// drawn size it is that picture as built in, pixel for pixel. Only the chosen size is decoded.
// The abort glyph keeps its see-through colour exact. Null for an unknown id or a size below 1.
OwnedBitmap LoadPicture(HINSTANCE instance, int id, int width, int height);

}  // namespace zorvanta::app
