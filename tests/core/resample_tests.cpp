// The pictures' scaler on small fixtures whose results are worked out by hand.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/resample.h"

namespace {

using zorvanta::app::Pixels;
using zorvanta::app::Resample;

constexpr std::uint32_t kKey = 0xFF00FF;  // magenta, as the glyph's see-through colour
constexpr std::uint32_t kRed = 0xDC1010;
constexpr std::uint32_t kDark = 0x800000;
constexpr std::uint32_t kLight = 0xFF6050;

// Up to 3 x 3 pixels each way; fixed arrays, since MinGW's GCC 12 misreads vectors in a table.
using Nine = std::array<std::uint32_t, 9>;
struct Fixture {
    int width, height;
    Nine values;
};
struct Case {
    const char* name;
    Fixture source;
    int width, height;
    std::optional<std::uint32_t> key;
    Nine expected;
};

// clang-format off
const Case kCases[] = {
    {"1:1 copies every byte, alpha too",
     {3, 2, {0xFF000000, 0x01020304, 0xFFFFFFFF, 0x00FF00FF, 0x7F807F80, 0x12345678}}, 3, 2, std::nullopt,
     {0xFF000000, 0x01020304, 0xFFFFFFFF, 0x00FF00FF, 0x7F807F80, 0x12345678}},
    {"2:1 averages each 2 x 2 block",
     {4, 2, {0xFF000000, 0xFF102030, 0xFF0000FF, 0xFF0000FF,  //
             0xFF204060, 0xFF306090, 0xFF000000, 0xFF000001}},
     2, 1, std::nullopt, {0xFF183048, 0xFF000080}},  // 0xFF+0xFF+0+1 = 511 / 4 = 127.75
    {"a half rounds up", {2, 1, {0x00000000, 0x01010101}}, 1, 1, std::nullopt, {0x01010101}},
    {"3:2 weighs the middle pixel by its halves",  // (2a + b) / 3 and (b + 2c) / 3
     {3, 1, {0xFF00001E, 0xFF00005A, 0xFF000096}}, 2, 1, std::nullopt, {0xFF000032, 0xFF000082}},
    {"3:2 in both directions",
     {3, 3, {0x000000, 0x000000, 0x000000,  //
             0x000000, 0x000090, 0x000000,  //
             0x000000, 0x000000, 0x000000}},
     2, 2, std::nullopt, {0x000010, 0x000010, 0x000010, 0x000010}},  // 0x90 * 1/3 * 1/3
    {"2:3 enlarges: ends copied, the middle between",
     {2, 1, {0xFF0000C8, 0xFF000064}}, 3, 1, std::nullopt, {0xFF0000C8, 0xFF000096, 0xFF000064}},
    {"one pixel fills any size", {1, 1, {0x80112233}}, 2, 3, std::nullopt,
     {0x80112233, 0x80112233, 0x80112233, 0x80112233, 0x80112233, 0x80112233}},
    {"without a key, magenta blends like any colour", {2, 1, {kKey, 0x000000}}, 1, 1, std::nullopt, {0x800080}},
    {"key: a block all keyed stays the key exactly", {2, 2, {kKey, kKey, kKey, kKey}}, 1, 1, kKey, {kKey}},
    {"key: mostly keyed is the key", {2, 2, {kKey, kKey, kKey, kRed}}, 1, 1, kKey, {kKey}},
    {"key: half keyed keeps the drawn colour, unblended", {2, 2, {kKey, kRed, kKey, kRed}}, 1, 1, kKey, {kRed}},
    {"key: the drawn pixels average among themselves",  // (0x80 + 0xDC + 0xFF) / 3 = 0xC9, ...
     {2, 2, {kKey, kDark, kRed, kLight}}, 1, 1, kKey, {0xC92520}},
    {"key: alpha does not hide the key", {2, 2, {0xFF000000 | kKey, 0x00000000 | kKey, kKey, kRed}}, 1, 1, kKey,
     {0x55000000 | kKey}},
    {"key: drawn colours that round onto the key step off it", {2, 1, {0xFE00FF, 0xFF00FE}}, 1, 1, kKey,
     {0xFF00FE}},
    {"key: 3:2 with a keyed border",  // top right: keyed 2 x 3 of 3 x 3 (a third of a pixel is 1)
     {3, 3, {kKey, kKey, kKey,  //
             kKey, kRed, kRed,  //
             kKey, kRed, kRed}},
     2, 2, kKey, {kKey, kKey, kKey, kRed}},
    {"key: enlarged 1:2, keyed and drawn pixels stay apart", {2, 1, {kKey, kRed}}, 4, 1, kKey,
     {kKey, kKey, kRed, kRed}},
};
// clang-format on

TEST(Resample, SmallFixtures) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Pixels source{c.source.width,
                            c.source.height,
                            {c.source.values.begin(), c.source.values.begin() + c.source.width * c.source.height}};
        const Pixels out = Resample(source, c.width, c.height, c.key);
        EXPECT_EQ(out.width, c.width);
        EXPECT_EQ(out.height, c.height);
        EXPECT_EQ(out.values, std::vector<std::uint32_t>(c.expected.begin(), c.expected.begin() + c.width * c.height));
    }
}

TEST(Resample, SizesItCannotMakeGiveNothing) {
    const Pixels two{2, 1, {1, 2}};
    struct Bad {
        const char* name;
        Pixels source;
        int width, height;
    };
    const Bad cases[] = {
        {"no width", two, 0, 1},
        {"negative height", two, 1, -1},
        {"empty source", Pixels{}, 2, 2},
        {"source shorter than its size", Pixels{2, 2, {1, 2, 3}}, 1, 1},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        const Pixels out = Resample(c.source, c.width, c.height);
        EXPECT_EQ(out.width, 0);
        EXPECT_EQ(out.height, 0);
        EXPECT_TRUE(out.values.empty());
    }
}

// A picture's size in the window: 787 down from the 2x background's 1574 at 150 %.
TEST(Resample, LargeRatiosKeepAPlainColourExact) {
    const Pixels plain{1574, 3, std::vector<std::uint32_t>(1574 * 3, 0xFF2A7FD4)};
    for (const int width : {1181, 787, 1967, 1}) {
        SCOPED_TRACE(width);
        const Pixels out = Resample(plain, width, 2);
        ASSERT_EQ(out.values.size(), static_cast<std::size_t>(width) * 2);
        for (std::uint32_t p : out.values) ASSERT_EQ(p, 0xFF2A7FD4u);
    }
}

}  // namespace
