#include "app/pictures.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#include "app/jpeg.h"
#include "app/resample.h"
#include "app/resource.h"

namespace zorvanta::app {
namespace {

enum class Format { Jpeg, Bmp };

// Every picture's drawn sizes, smallest first.
struct PictureSet {
    int drawn[2];  // resource ids at 1x and 2x
    Format format;
    std::optional<COLORREF> key;  // its see-through colour, if it has one
};

constexpr PictureSet kPictureSets[] = {
    {{IDR_BACKGROUND, IDR_BACKGROUND_2X}, Format::Jpeg, std::nullopt},
    {{IDB_CLOSE, IDB_CLOSE_2X}, Format::Bmp, std::nullopt},
    {{IDB_ABORT_GLYPH, IDB_ABORT_GLYPH_2X}, Format::Bmp, kAbortGlyphKey},
    {{IDR_PREVIEW_SEASON_EARLY_MCMURDO, IDR_PREVIEW_SEASON_EARLY_MCMURDO_2X}, Format::Jpeg, std::nullopt},
    {{IDR_PREVIEW_SEASON_EARLY_ZUCHELLI, IDR_PREVIEW_SEASON_EARLY_ZUCHELLI_2X}, Format::Jpeg, std::nullopt},
    {{IDR_PREVIEW_SEASON_LATE_MCMURDO, IDR_PREVIEW_SEASON_LATE_MCMURDO_2X}, Format::Jpeg, std::nullopt},
    {{IDR_PREVIEW_SEASON_LATE_ZUCHELLI, IDR_PREVIEW_SEASON_LATE_ZUCHELLI_2X}, Format::Jpeg, std::nullopt},
    {{IDR_PREVIEW_LIGHTS_ON, IDR_PREVIEW_LIGHTS_ON_2X}, Format::Jpeg, std::nullopt},
    {{IDR_PREVIEW_LIGHTS_OFF, IDR_PREVIEW_LIGHTS_OFF_2X}, Format::Jpeg, std::nullopt},
    {{IDR_PREVIEW_LOD_85, IDR_PREVIEW_LOD_85_2X}, Format::Jpeg, std::nullopt},
    {{IDR_PREVIEW_LOD_45, IDR_PREVIEW_LOD_45_2X}, Format::Jpeg, std::nullopt},
    {{IDR_PREVIEW_STATIC_ON, IDR_PREVIEW_STATIC_ON_2X}, Format::Jpeg, std::nullopt},
    {{IDR_PREVIEW_STATIC_OFF, IDR_PREVIEW_STATIC_OFF_2X}, Format::Jpeg, std::nullopt},
};

std::string_view Resource(HINSTANCE instance, int id, Format format) {
    return ResourceBytes(instance, id, format == Format::Jpeg ? RT_RCDATA : RT_BITMAP);
}

// A drawn picture's size from its header, without decoding it.
std::optional<SIZE> DrawnSize(std::string_view bytes, Format format) {
    if (bytes.empty()) return std::nullopt;
    if (format == Format::Jpeg) {
        int width = 0, height = 0;
        if (!JpegSize(bytes.data(), bytes.size(), width, height)) return std::nullopt;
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
Pixels ReadPixels(HBITMAP bitmap) {
    BITMAP bm{};
    if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm)) return {};
    Pixels p{bm.bmWidth, bm.bmHeight, std::vector<std::uint32_t>(static_cast<std::size_t>(bm.bmWidth) * bm.bmHeight)};
    BITMAPINFO info = TopDownInfo(bm.bmWidth, bm.bmHeight);
    HDC dc = GetDC(nullptr);
    const int rows = GetDIBits(dc, bitmap, 0, static_cast<UINT>(bm.bmHeight), p.values.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    return rows == bm.bmHeight ? p : Pixels{};
}

OwnedBitmap FromPixels(const Pixels& p) {
    if (p.values.empty()) return {};
    void* bits = nullptr;
    OwnedBitmap bitmap(CreateTopDownDib(p.width, p.height, bits));
    if (!bitmap || !bits) return {};
    std::memcpy(bits, p.values.data(), p.values.size() * sizeof p.values[0]);
    return bitmap;
}

}  // namespace

std::string_view ResourceBytes(HMODULE module, int id, LPCSTR type) {
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), type);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    return data ? std::string_view(static_cast<const char*>(data), SizeofResource(module, found)) : std::string_view();
}

OwnedBitmap DecodeJpegResource(HINSTANCE instance, int id) {
    const std::string_view bytes = ResourceBytes(instance, id, RT_RCDATA);
    if (bytes.empty()) return {};
    return OwnedBitmap(DecodeJpeg(bytes.data(), bytes.size()));
}

OwnedBitmap LoadBitmapResource(HINSTANCE instance, int id) {
    return OwnedBitmap(static_cast<HBITMAP>(LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, 0)));
}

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
        OwnedBitmap decoded(DecodeJpeg(chosenBytes.data(), chosenBytes.size()));
        if (asDrawn || !decoded) return decoded;
        return FromPixels(Resample(ReadPixels(decoded.get()), width, height));
    }
    if (asDrawn) return LoadBitmapResource(instance, chosen);
    // As a DIB section, so that its pixels come back in the colours it was drawn in.
    const OwnedBitmap loaded(
        static_cast<HBITMAP>(LoadImageA(instance, MAKEINTRESOURCEA(chosen), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    std::optional<std::uint32_t> key;
    if (set->key)
        key = (std::uint32_t{GetRValue(*set->key)} << 16) | (std::uint32_t{GetGValue(*set->key)} << 8) |
              GetBValue(*set->key);
    return FromPixels(Resample(ReadPixels(loaded.get()), width, height, key));
}

}  // namespace zorvanta::app
