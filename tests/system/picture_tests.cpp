// The built-in JPEG decoder on the program's own pictures, checked pixel by pixel against the
// system's decoder (GDI+, used here only as a reference), and on bytes that are no JPEG; the
// pictures at the display's scale, from the drawn size that suits it.
#include <windows.h>
#include <objidl.h>

#include <algorithm>
using std::max;
using std::min;
#include <gdiplus.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/gdi.h"
#include "app/jpeg.h"
#include "app/pictures.h"
#include "app/resample.h"
#include "app/resource.h"
#include "platform/handles.h"
#include "support/system_decoder.h"

namespace {

struct Resource {
    const BYTE* data = nullptr;
    DWORD size = 0;
};

Resource Picture(int id) {
    const std::string_view bytes = zorvanta::app::ResourceBytes(GetModuleHandleA(nullptr), id, RT_RCDATA);
    return {reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())};
}

// Top-down rows of 0x00RRGGBB.
struct Pixels {
    int width = 0, height = 0;
    std::vector<DWORD> argb;
};

// What the decoder's bitmap holds, read through GDI as any user of it would.
std::optional<Pixels> Read(HBITMAP bitmap) {
    BITMAP bm{};
    if (!GetObjectA(bitmap, sizeof bm, &bm)) return std::nullopt;
    Pixels p{bm.bmWidth, bm.bmHeight, std::vector<DWORD>(static_cast<std::size_t>(bm.bmWidth) * bm.bmHeight)};
    BITMAPINFO info = zorvanta::app::TopDownInfo(bm.bmWidth, bm.bmHeight);
    HDC dc = GetDC(nullptr);
    const int rows = GetDIBits(dc, bitmap, 0, bm.bmHeight, p.argb.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    if (rows != bm.bmHeight) return std::nullopt;
    for (DWORD& px : p.argb) px &= 0xFFFFFF;
    return p;
}

// The same bytes through GDI+.
std::optional<Pixels> Reference(const Resource& r) {
    const auto decoded = testenv::DecodeWithSystem(r.data, r.size);
    if (!decoded) return std::nullopt;
    return Pixels{decoded->width, decoded->height, {decoded->values.begin(), decoded->values.end()}};
}

class Decoder : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token_, &input, nullptr);
    }
    static void TearDownTestSuite() { Gdiplus::GdiplusShutdown(token_); }
    static ULONG_PTR token_;
};
ULONG_PTR Decoder::token_ = 0;

struct PictureCase {
    int id;
    const char* name;
    int width, height;
};

const PictureCase kPictures[] = {
    {IDR_BACKGROUND, "background", 787, 538},
    {IDR_PREVIEW_SEASON_EARLY_MCMURDO, "season early McMurdo", 200, 200},
    {IDR_PREVIEW_SEASON_EARLY_ZUCHELLI, "season early Zuchelli", 200, 200},
    {IDR_PREVIEW_SEASON_LATE_MCMURDO, "season late McMurdo", 200, 200},
    {IDR_PREVIEW_SEASON_LATE_ZUCHELLI, "season late Zuchelli", 200, 200},
    {IDR_PREVIEW_LIGHTS_ON, "lights on", 200, 144},
    {IDR_PREVIEW_LIGHTS_OFF, "lights off", 200, 144},
    {IDR_PREVIEW_LOD_85, "LOD 8.5", 200, 133},
    {IDR_PREVIEW_LOD_45, "LOD 4.5", 200, 133},
    {IDR_PREVIEW_STATIC_ON, "static on", 200, 129},
    {IDR_PREVIEW_STATIC_OFF, "static off", 200, 129},
};

}  // namespace

// Same size, upright, colours in the right channels: two decoders of the same baseline JPEG
// differ by rounding only.
TEST_F(Decoder, EveryBuiltInPictureDecodesAsTheSystemDecoderSeesIt) {
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.name);
        const Resource r = Picture(c.id);
        ASSERT_TRUE(r.data && r.size) << "no resource " << c.id;
        const zorvanta::win32::OwnedGdi<HBITMAP> bitmap(zorvanta::app::DecodeJpeg(r.data, r.size));
        ASSERT_TRUE(bitmap);
        DIBSECTION dib{};
        ASSERT_EQ(GetObjectA(bitmap.get(), sizeof dib, &dib), static_cast<int>(sizeof dib)) << "not a DIB section";
        EXPECT_EQ(dib.dsBmih.biWidth, c.width);
        EXPECT_EQ(std::abs(dib.dsBmih.biHeight), c.height);  // the sign is not reported alike everywhere
        EXPECT_TRUE(dib.dsBmih.biBitCount == 32 || dib.dsBmih.biBitCount == 24) << dib.dsBmih.biBitCount;
        const auto ours = Read(bitmap.get());
        const auto reference = Reference(r);
        ASSERT_TRUE(ours);
        ASSERT_TRUE(reference) << "the reference decoder failed";
        ASSERT_EQ(ours->width, reference->width);
        ASSERT_EQ(ours->height, reference->height);

        int worst = 0;
        long long total = 0;
        for (std::size_t i = 0; i < ours->argb.size(); ++i)
            for (int shift : {0, 8, 16}) {
                const int d = std::abs(static_cast<int>((ours->argb[i] >> shift) & 0xFF) -
                                       static_cast<int>((reference->argb[i] >> shift) & 0xFF));
                worst = std::max(worst, d);
                total += d;
            }
        EXPECT_LE(worst, 4) << "largest difference of one channel";
        EXPECT_LE(static_cast<double>(total) / (ours->argb.size() * 3.0), 0.25) << "mean difference per channel";
    }
}

TEST(DecoderInput, BytesThatAreNoJpegGiveNoBitmap) {
    const Resource background = Picture(IDR_BACKGROUND);
    ASSERT_TRUE(background.data && background.size > 1000);
    const std::string jpeg(reinterpret_cast<const char*>(background.data), background.size);
    std::string bmp(2, '\0');
    if (const auto stored = zorvanta::app::ResourceBytes(GetModuleHandleA(nullptr), IDB_CLOSE, RT_BITMAP);
        !stored.empty())
        bmp = std::string(stored);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"start marker only", jpeg.substr(0, 2)},
        {"cut inside the headers", jpeg.substr(0, 120)},
        {"a bitmap resource", bmp},
        {"a PNG signature", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"text", "not a picture at all"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const zorvanta::win32::OwnedGdi<HBITMAP> bitmap(zorvanta::app::DecodeJpeg(c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(bitmap.get(), nullptr);
    }
    EXPECT_EQ(zorvanta::app::DecodeJpeg(nullptr, 100), nullptr);
}

// The decoder writes into the bitmap it returns: a picture cut short, whatever it gives, leaves
// the next decode whole.
TEST(DecoderInput, ACutPictureLeavesTheNextDecodeWhole) {
    const Resource background = Picture(IDR_BACKGROUND);
    const Resource preview = Picture(IDR_PREVIEW_LOD_85);
    ASSERT_TRUE(background.data && preview.data);
    auto decode = [](const void* data, std::size_t size) {
        const zorvanta::win32::OwnedGdi<HBITMAP> bitmap(zorvanta::app::DecodeJpeg(data, size));
        return Read(bitmap.get());
    };
    const auto whole = decode(background.data, background.size);
    ASSERT_TRUE(whole);
    for (std::size_t cut : {background.size / 2, background.size - 2}) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        decode(background.data, cut);
        decode(preview.data, preview.size / 3);
        const auto again = decode(background.data, background.size);
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->argb == whole->argb) << "the next decode differs";
    }
}

namespace {

struct DrawnCase {
    int id, id2x;
    const char* name;
    int width, height;  // at 1x
    bool bmp;
};

const DrawnCase kDrawn[] = {
    {IDR_BACKGROUND, IDR_BACKGROUND_2X, "background", 787, 538, false},
    {IDB_CLOSE, IDB_CLOSE_2X, "close", 32, 30, true},
    {IDB_ABORT_GLYPH, IDB_ABORT_GLYPH_2X, "abort glyph", 16, 16, true},
    {IDR_PREVIEW_SEASON_EARLY_MCMURDO, IDR_PREVIEW_SEASON_EARLY_MCMURDO_2X, "season early McMurdo", 200, 200, false},
    {IDR_PREVIEW_SEASON_EARLY_ZUCHELLI, IDR_PREVIEW_SEASON_EARLY_ZUCHELLI_2X, "season early Zuchelli", 200, 200, false},
    {IDR_PREVIEW_SEASON_LATE_MCMURDO, IDR_PREVIEW_SEASON_LATE_MCMURDO_2X, "season late McMurdo", 200, 200, false},
    {IDR_PREVIEW_SEASON_LATE_ZUCHELLI, IDR_PREVIEW_SEASON_LATE_ZUCHELLI_2X, "season late Zuchelli", 200, 200, false},
    {IDR_PREVIEW_LIGHTS_ON, IDR_PREVIEW_LIGHTS_ON_2X, "lights on", 200, 144, false},
    {IDR_PREVIEW_LIGHTS_OFF, IDR_PREVIEW_LIGHTS_OFF_2X, "lights off", 200, 144, false},
    {IDR_PREVIEW_LOD_85, IDR_PREVIEW_LOD_85_2X, "LOD 8.5", 200, 133, false},
    {IDR_PREVIEW_LOD_45, IDR_PREVIEW_LOD_45_2X, "LOD 4.5", 200, 133, false},
    {IDR_PREVIEW_STATIC_ON, IDR_PREVIEW_STATIC_ON_2X, "static on", 200, 129, false},
    {IDR_PREVIEW_STATIC_OFF, IDR_PREVIEW_STATIC_OFF_2X, "static off", 200, 129, false},
};

constexpr DWORD kMagenta = 0xFF00FF;  // the glyph's see-through colour

// A drawn picture as the window loaded it before it knew scales.
zorvanta::app::OwnedBitmap AsBuiltIn(int id, bool bmp) {
    return bmp ? zorvanta::app::LoadBitmapResource(GetModuleHandleA(nullptr), id)
               : zorvanta::app::DecodeJpegResource(GetModuleHandleA(nullptr), id);
}

std::optional<Pixels> Load(int id, int width, int height) {
    const zorvanta::app::OwnedBitmap bitmap = zorvanta::app::LoadPicture(GetModuleHandleA(nullptr), id, width, height);
    if (!bitmap) return std::nullopt;
    return Read(bitmap.get());
}

// A drawn picture's pixels for the scaler, which its own tests check on small fixtures.
zorvanta::app::Pixels Drawn(int id, bool bmp) {
    const zorvanta::app::OwnedBitmap drawn = AsBuiltIn(id, bmp);
    const std::optional<Pixels> pixels = drawn ? Read(drawn.get()) : std::nullopt;
    if (!pixels) return {};
    return {pixels->width, pixels->height, {pixels->argb.begin(), pixels->argb.end()}};
}

std::vector<DWORD> Scaled(const zorvanta::app::Pixels& drawn, int width, int height, bool keyed) {
    const auto out =
        zorvanta::app::Resample(drawn, width, height, keyed ? std::optional<std::uint32_t>(kMagenta) : std::nullopt);
    return {out.values.begin(), out.values.end()};
}

}  // namespace

// At 100 % the window shows what it showed before scales existed; at 200 % the 2x drawings.
TEST(LoadPicture, AtADrawnSizeItIsThatDrawingPixelForPixel) {
    for (const DrawnCase& c : kDrawn) {
        for (int scale : {1, 2}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(scale) + "x");
            const auto got = Load(c.id, c.width * scale, c.height * scale);
            const zorvanta::app::OwnedBitmap drawn = AsBuiltIn(scale == 1 ? c.id : c.id2x, c.bmp);
            ASSERT_TRUE(got);
            ASSERT_TRUE(drawn);
            const auto want = Read(drawn.get());
            ASSERT_TRUE(want);
            EXPECT_EQ(got->width, c.width * scale);
            EXPECT_EQ(got->height, c.height * scale);
            EXPECT_EQ(want->width, c.width * scale) << "the drawn picture's own size";
            EXPECT_TRUE(got->argb == want->argb);
        }
    }
}

// 125 % and 150 % come from the 2x drawing scaled down, 250 % from it scaled up: never from
// the 1x one, which would be blurred.
TEST(LoadPicture, OtherSizesComeFromTheDrawingAboveThem) {
    struct Scale {
        const char* name;
        int num, den;
    };
    const Scale scales[] = {{"125 %", 5, 4}, {"150 %", 3, 2}, {"250 %", 5, 2}};
    for (const DrawnCase& c : kDrawn) {
        const zorvanta::app::Pixels drawn1x = Drawn(c.id, c.bmp), drawn2x = Drawn(c.id2x, c.bmp);
        ASSERT_EQ(drawn2x.width, 2 * c.width) << c.name;
        const bool keyed = c.id == IDB_ABORT_GLYPH;
        for (const Scale& s : scales) {
            SCOPED_TRACE(std::string(c.name) + " at " + s.name);
            const int width = c.width * s.num / s.den, height = c.height * s.num / s.den;
            const auto got = Load(c.id, width, height);
            ASSERT_TRUE(got);
            EXPECT_EQ(got->width, width);
            EXPECT_EQ(got->height, height);
            EXPECT_TRUE(got->argb == Scaled(drawn2x, width, height, keyed)) << "not the 2x drawing, scaled";
            EXPECT_FALSE(got->argb == Scaled(drawn1x, width, height, keyed)) << "the 1x drawing, scaled";
        }
    }
}

// The glyph is drawn in three reds on magenta; scaled, magenta stays where it is see-through and
// never tints a red pixel pink.
TEST(LoadPicture, TheGlyphKeepsItsSeeThroughColourApart) {
    for (int size : {12, 20, 24, 28, 40, 48}) {
        SCOPED_TRACE(size);
        const auto got = Load(IDB_ABORT_GLYPH, size, size);
        ASSERT_TRUE(got);
        int keyed = 0, red = 0;
        for (DWORD p : got->argb) {
            if (p == kMagenta) {
                ++keyed;
                continue;
            }
            ++red;
            const DWORD r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            ASSERT_TRUE(r >= 0x80 && g <= 0x60 && b <= 0x50) << std::hex << p;  // within (128,0,0)..(255,96,80)
        }
        EXPECT_EQ(got->argb.front(), kMagenta) << "top left corner";
        EXPECT_EQ(got->argb.back(), kMagenta) << "bottom right corner";
        EXPECT_GT(red, size * size / 5);
        EXPECT_GT(keyed, size * size / 3);
    }
}

TEST(LoadPicture, UnknownPicturesAndEmptySizesGiveNothing) {
    HINSTANCE self = GetModuleHandleA(nullptr);
    EXPECT_FALSE(zorvanta::app::LoadPicture(self, IDR_BACKGROUND, 0, 538));
    EXPECT_FALSE(zorvanta::app::LoadPicture(self, IDR_BACKGROUND, 787, -1));
    EXPECT_FALSE(zorvanta::app::LoadPicture(self, IDR_BACKGROUND_2X, 1574, 1076)) << "asked by its 1x id only";
    EXPECT_FALSE(zorvanta::app::LoadPicture(self, 4242, 10, 10));
    EXPECT_TRUE(zorvanta::app::LoadPicture(self, IDR_BACKGROUND, 1, 1)) << "one pixel is a size";
}
