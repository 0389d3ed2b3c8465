#include "app/pictures.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#include "app/jpeg.h"
#include "app/layout.h"
#include "app/resample.h"
#include "app/resource.h"

namespace gdi {
namespace {

enum class Format { Jpeg, Bmp };

// Every picture's drawn sizes, smallest first.
struct PictureSet {
    int drawn[2];  // resource ids at 1x and 2x
    Format format;
    bool keyed;  // drawn with kGlyphTransparent as its see-through colour
};

constexpr PictureSet kPictureSets[] = {
    {{IDR_BACKGROUND, IDR_BACKGROUND_2X}, Format::Jpeg, false},
    {{IDB_CLOSE, IDB_CLOSE_2X}, Format::Bmp, false},
    {{IDB_ABORT_GLYPH, IDB_ABORT_GLYPH_2X}, Format::Bmp, true},
    {{IDR_PREVIEW_SEASON_EARLY_MCMURDO, IDR_PREVIEW_SEASON_EARLY_MCMURDO_2X}, Format::Jpeg, false},
    {{IDR_PREVIEW_SEASON_EARLY_ZUCHELLI, IDR_PREVIEW_SEASON_EARLY_ZUCHELLI_2X}, Format::Jpeg, false},
    {{IDR_PREVIEW_SEASON_LATE_MCMURDO, IDR_PREVIEW_SEASON_LATE_MCMURDO_2X}, Format::Jpeg, false},
    {{IDR_PREVIEW_SEASON_LATE_ZUCHELLI, IDR_PREVIEW_SEASON_LATE_ZUCHELLI_2X}, Format::Jpeg, false},
    {{IDR_PREVIEW_LIGHTS_ON, IDR_PREVIEW_LIGHTS_ON_2X}, Format::Jpeg, false},
    {{IDR_PREVIEW_LIGHTS_OFF, IDR_PREVIEW_LIGHTS_OFF_2X}, Format::Jpeg, false},
    {{IDR_PREVIEW_LOD_85, IDR_PREVIEW_LOD_85_2X}, Format::Jpeg, false},
    {{IDR_PREVIEW_LOD_45, IDR_PREVIEW_LOD_45_2X}, Format::Jpeg, false},
    {{IDR_PREVIEW_STATIC_ON, IDR_PREVIEW_STATIC_ON_2X}, Format::Jpeg, false},
    {{IDR_PREVIEW_STATIC_OFF, IDR_PREVIEW_STATIC_OFF_2X}, Format::Jpeg, false},
};

std::string_view Resource(HINSTANCE instance, int id, Format format) {
    return ResourceBytes(instance, id, MAKEINTRESOURCEA(format == Format::Jpeg ? 10 /* RT_RCDATA */ : 2 /* RT_BITMAP */));
}

// A drawn picture's size from its header, without decoding it.
std::optional<SIZE> DrawnSize(std::string_view bytes, Format format) {
    if (bytes.empty()) return std::nullopt;
    if (format == Format::Jpeg) {
        int width = 0, height = 0;
        if (!zorvanta::JpegSize(bytes.data(), bytes.size(), width, height)) return std::nullopt;
        return SIZE{width, height};
    }
    // A bitmap resource starts with its info header.
    BITMAPINFOHEADER header{};
    if (bytes.size() < sizeof header) return std::nullopt;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (header.biSize < sizeof header) return std::nullopt;
    return SIZE{header.biWidth, std::abs(header.biHeight)};
}

// The picture's pixels as top-down 0xAARRGGBB.
zorvanta::picture::Pixels ReadPixels(HBITMAP bitmap) {
    BITMAP bm{};
    if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm)) return {};
    zorvanta::picture::Pixels p{bm.bmWidth, bm.bmHeight,
                                std::vector<std::uint32_t>(static_cast<std::size_t>(bm.bmWidth) * bm.bmHeight)};
    BITMAPINFO info = zorvanta::TopDownInfo(bm.bmWidth, bm.bmHeight);
    HDC dc = GetDC(nullptr);
    const int rows = GetDIBits(dc, bitmap, 0, static_cast<UINT>(bm.bmHeight), p.values.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    return rows == bm.bmHeight ? p : zorvanta::picture::Pixels{};
}

OwnedBitmap FromPixels(const zorvanta::picture::Pixels& p) {
    if (p.values.empty()) return {};
    void* bits = nullptr;
    OwnedBitmap bitmap(zorvanta::CreateTopDownDib(p.width, p.height, bits));
    if (!bitmap || !bits) return {};
    std::memcpy(bits, p.values.data(), p.values.size() * sizeof p.values[0]);
    return bitmap;
}

}  // namespace

OwnedBitmap LoadPicture(HINSTANCE instance, int id, int width, int height) {
    if (width < 1 || height < 1) return {};
    const PictureSet* set = nullptr;
    for (const PictureSet& s : kPictureSets)
        if (s.drawn[0] == id) set = &s;
    if (!set) return {};

    int chosen = 0;
    std::string_view chosenBytes;
    std::optional<SIZE> chosenSize;
    for (int drawn : set->drawn) {
        const std::string_view bytes = Resource(instance, drawn, set->format);
        const std::optional<SIZE> size = DrawnSize(bytes, set->format);
        if (!size) continue;
        chosen = drawn;
        chosenBytes = bytes;
        chosenSize = size;
        if (size->cx >= width && size->cy >= height) break;
    }
    if (!chosenSize) return {};

    const bool asDrawn = chosenSize->cx == width && chosenSize->cy == height;
    if (set->format == Format::Jpeg) {
        OwnedBitmap decoded(zorvanta::DecodeJpeg(chosenBytes.data(), chosenBytes.size()));
        if (asDrawn || !decoded) return decoded;
        return FromPixels(zorvanta::picture::Resample(ReadPixels(decoded.get()), width, height));
    }
    if (asDrawn) return LoadBitmapResource(instance, chosen);
    // As a DIB section, so that its pixels come back in the colours it was drawn in.
    const OwnedBitmap loaded(
        static_cast<HBITMAP>(LoadImageA(instance, MAKEINTRESOURCEA(chosen), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    std::optional<std::uint32_t> key;
    if (set->keyed)
        key = (std::uint32_t{GetRValue(layout::kGlyphTransparent)} << 16) |
              (std::uint32_t{GetGValue(layout::kGlyphTransparent)} << 8) | GetBValue(layout::kGlyphTransparent);
    return FromPixels(zorvanta::picture::Resample(ReadPixels(loaded.get()), width, height, key));
}

}  // namespace gdi
