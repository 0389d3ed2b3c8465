#pragma once
// The window's design is in pixels at 96 dpi; at another dpi each length is scaled here. Plain
// arithmetic, so that the host build tests it.

namespace zorvanta {

inline constexpr int kDesignDpi = 96;

// A design length or position at dpi: length * dpi / 96, to the nearest pixel, halves away from
// zero (so a negative font height scales like its positive).
constexpr int Scale(int length, int dpi) {
    const long long product = static_cast<long long>(length) * dpi;
    const long long half = kDesignDpi / 2;
    return static_cast<int>((product >= 0 ? product + half : product - half) / kDesignDpi);
}

// A rectangle's edges at dpi. The edges scale, not the size, so that rectangles that touch or
// overlap at 96 dpi still do.
struct Edges {
    int left, top, right, bottom;
};
constexpr Edges ScaledEdges(int left, int top, int width, int height, int dpi) {
    return {Scale(left, dpi), Scale(top, dpi), Scale(left + width, dpi), Scale(top + height, dpi)};
}

}  // namespace zorvanta
