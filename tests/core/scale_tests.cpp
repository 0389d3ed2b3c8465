// The design's lengths at another display scale.
#include <gtest/gtest.h>

#include "core/scale.h"

namespace {

using zorvanta::Scale;
using zorvanta::ScaledEdges;

TEST(Scale, RoundsTheExactProductToTheNearestPixelHalvesAwayFromZero) {
    const struct {
        int length, dpi, expected;
    } cases[] = {
        // clang-format off
        // 96 dpi is the design as it stands.
        {787, 96, 787},  {538, 96, 538},   {0, 96, 0},       {-11, 96, -11},
        {0, 144, 0},     {1, 144, 2},      {787, 120, 984},  {538, 120, 673},  {787, 144, 1181},
        {538, 144, 807}, {787, 192, 1574}, {538, 192, 1076}, {13, 72, 10},     {505, 120, 631},
        // Halves go up: 11 * 1.5 = 16.5, 2 * 1.25 = 2.5, 5 * 1.5 = 7.5, 7 * 1.5 = 10.5.
        {11, 144, 17},   {2, 120, 3},      {5, 144, 8},      {7, 144, 11},
        // Font heights are negative: halves go away from zero there too.
        {-11, 144, -17}, {-13, 144, -20},  {-11, 120, -14},  {-13, 120, -16},  {-11, 192, -22},
        {-1, 144, -2},   {-5, 144, -8},
        // No overflow of the product for a long length.
        {100000000, 192, 200000000},
        // clang-format on
    };
    for (const auto& c : cases) EXPECT_EQ(Scale(c.length, c.dpi), c.expected) << c.length << " at " << c.dpi;
}

// Edges scale, not sizes: a width scaled on its own would move the right edge by the rounding.
TEST(Scale, ScalesEdgesNotSizes) {
    const struct {
        int left, top, width, height, dpi;
        int expectedLeft, expectedTop, expectedRight, expectedBottom;
    } cases[] = {
        {503, 153, 268, 70, 96, 503, 153, 771, 223},
        {503, 86, 267, 70, 144, 755, 129, 1155, 234},  // 755 + Scale(267) would give 1156
        {254, 153, 251, 70, 144, 381, 230, 758, 335},
        {16, 40, 233, 17, 120, 20, 50, 311, 71},
        {752, 2, 32, 30, 192, 1504, 4, 1568, 64},
        {1, 1, 1, 1, 144, 2, 2, 3, 3},  // sizes scaled apart would end at 4
    };
    for (const auto& c : cases) {
        const zorvanta::Edges e = ScaledEdges(c.left, c.top, c.width, c.height, c.dpi);
        EXPECT_EQ(e.left, c.expectedLeft) << c.left << " at " << c.dpi;
        EXPECT_EQ(e.top, c.expectedTop) << c.top << " at " << c.dpi;
        EXPECT_EQ(e.right, c.expectedRight) << c.left << "+" << c.width << " at " << c.dpi;
        EXPECT_EQ(e.bottom, c.expectedBottom) << c.top << "+" << c.height << " at " << c.dpi;
    }
}

}  // namespace
