// The built-in JPEG decoder on the program's own pictures, checked pixel by pixel against the
// system's decoder (GDI+, used here only as a reference), and on bytes that are no JPEG.
#include <windows.h>
#include <objidl.h>
#include <shlwapi.h>

#include <algorithm>
using std::max;
using std::min;
#include <gdiplus.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/jpeg.h"
#include "app/resource.h"
#include "platform/handles.h"

namespace {

struct Resource {
    const BYTE* data = nullptr;
    DWORD size = 0;
};

Resource Picture(int id) {
    HMODULE self = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(self, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(10) /* RT_RCDATA */);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(self, found);
    return {static_cast<const BYTE*>(loaded ? LockResource(loaded) : nullptr), SizeofResource(self, found)};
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
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = bm.bmWidth;
    info.bmiHeader.biHeight = -bm.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = GetDC(nullptr);
    const int rows = GetDIBits(dc, bitmap, 0, bm.bmHeight, p.argb.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    if (rows != bm.bmHeight) return std::nullopt;
    for (DWORD& px : p.argb) px &= 0xFFFFFF;
    return p;
}

// The same bytes through GDI+.
std::optional<Pixels> Reference(const Resource& r) {
    IStream* stream = SHCreateMemStream(r.data, r.size);
    if (!stream) return std::nullopt;
    std::optional<Pixels> result;
    {
        Gdiplus::Bitmap picture(stream);
        Gdiplus::BitmapData data{};
        Gdiplus::Rect all(0, 0, static_cast<INT>(picture.GetWidth()), static_cast<INT>(picture.GetHeight()));
        if (picture.GetLastStatus() == Gdiplus::Ok &&
            picture.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppRGB, &data) == Gdiplus::Ok) {
            Pixels p{all.Width, all.Height, {}};
            for (int y = 0; y < all.Height; ++y) {
                const auto* row =
                    reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(data.Scan0) + y * data.Stride);
                for (int x = 0; x < all.Width; ++x) p.argb.push_back(row[x] & 0xFFFFFF);
            }
            picture.UnlockBits(&data);
            result = std::move(p);
        }
    }
    stream->Release();
    return result;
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
        const zorvanta::win32::OwnedGdi<HBITMAP> bitmap(zorvanta::DecodeJpeg(r.data, r.size));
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
    if (HRSRC found = FindResourceA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_CLOSE), MAKEINTRESOURCEA(2)))
        bmp = std::string(static_cast<const char*>(LockResource(LoadResource(GetModuleHandleA(nullptr), found))),
                          SizeofResource(GetModuleHandleA(nullptr), found));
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
        const zorvanta::win32::OwnedGdi<HBITMAP> bitmap(zorvanta::DecodeJpeg(c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(bitmap.get(), nullptr);
    }
    EXPECT_EQ(zorvanta::DecodeJpeg(nullptr, 100), nullptr);
}
