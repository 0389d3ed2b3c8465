#pragma once
// Scaling of the program's pictures in its own code, so that every Windows and Wine shows the
// same pixels. Standard C++ only: the host build tests it natively.
#include <cstdint>
#include <optional>
#include <vector>

namespace zorvanta::app {

// Top-down rows of 32-bit pixels 0xAARRGGBB, as a 32-bit DIB holds them.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> values;
};

// The picture at width x height through an area (box) filter: each new pixel averages the old
// pixels under it, weighted by how much of each it covers, every byte rounded to the nearest
// (halves up). 1:1 copies, 2:1 averages 2 x 2 pixels; enlarging uses the same rule.
// With a key colour (0xRRGGBB, alpha ignored) the key stays see-through and never blends into
// drawn pixels: a new pixel is the key where more than half of it lies on keyed pixels, and
// otherwise the average of the drawn pixels under it alone, never equal to the key.
// Empty when either size is not positive or the source holds no pixels.
Pixels Resample(const Pixels& source, int width, int height, std::optional<std::uint32_t> key = std::nullopt);

}  // namespace zorvanta::app
