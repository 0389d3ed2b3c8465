#pragma once
// The window's pictures at the size the display needs, from the drawn size that suits it best.
#include <windows.h>

#include "app/gdi.h"

namespace gdi {

// The picture with the 1x resource id `id` at exactly width x height device pixels: of its drawn
// sizes (1x, 2x) the smallest at least that large, scaled down in the program's own code (box
// filter, deterministic, never StretchBlt); above the largest, that one scaled up alike. At a
// drawn size it is that picture as built in, pixel for pixel. Only the chosen size is decoded.
// The abort glyph keeps its see-through colour exact. Null for an unknown id or a size below 1.
OwnedBitmap LoadPicture(HINSTANCE instance, int id, int width, int height);

}  // namespace gdi
