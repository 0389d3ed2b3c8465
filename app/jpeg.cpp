#include "app/jpeg.h"

#include <climits>
#include <cstdlib>

#include "app/gdi.h"

namespace {

// The decoder writes its result straight into the bitmap that shows it: a second buffer and the
// copy into the bitmap would each pay for first writes to fresh pages. DecodeJpeg hands the
// bitmap's pixels to the decoder's one allocation of exactly the result's size; everything
// else goes to the heap. The window's thread is the only one that decodes.
struct Target {
    void* bits = nullptr;  // the bitmap's pixels, not yet handed out
    std::size_t size = 0;
    void* handedOut = nullptr;  // never freed: the bitmap owns it
};
Target target;

void* DecoderMalloc(std::size_t size) {
    if (target.bits && size == target.size) {
        target.handedOut = target.bits;
        target.bits = nullptr;
        return target.handedOut;
    }
    return std::malloc(size);
}

void DecoderFree(void* p) {
    if (p && p != target.handedOut) std::free(p);
}

[[maybe_unused]] void* DecoderRealloc(void* p, std::size_t size) {
    return p == target.handedOut ? nullptr : std::realloc(p, size);
}

}  // namespace

// Only what our embedded pictures need: JPEG from memory, no files, no other formats.
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_FAILURE_STRINGS
#define STBI_NO_THREAD_LOCALS
#define STBI_MAX_DIMENSIONS 8192
#define STBI_MALLOC(size) DecoderMalloc(size)
#define STBI_FREE(p) DecoderFree(p)
#define STBI_REALLOC(p, size) DecoderRealloc(p, size)
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace zorvanta::app {

HBITMAP DecodeJpeg(const void* data, std::size_t size) {
    if (!data || size == 0 || size > INT_MAX) return nullptr;
    int width = 0, height = 0, channels = 0;
    const auto* bytes = static_cast<const stbi_uc*>(data);
    if (!stbi_info_from_memory(bytes, static_cast<int>(size), &width, &height, &channels)) return nullptr;
    void* bits = nullptr;
    OwnedBitmap bitmap(CreateTopDownDib(width, height, bits));
    if (!bitmap || !bits) return nullptr;

    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Below the size of the decoder's own state a smaller allocation might match: such pictures
    // are decoded apart and copied.
    if (pixels * 4 > sizeof(stbi__jpeg)) target = {bits, pixels * 4, nullptr};
    int decodedWidth = 0, decodedHeight = 0;
    stbi_uc* rgba = stbi_load_from_memory(bytes, static_cast<int>(size), &decodedWidth, &decodedHeight, &channels, 4);
    const bool inPlace = rgba && rgba == target.handedOut;
    target = {};
    if (!rgba || decodedWidth != width || decodedHeight != height) {
        if (!inPlace) stbi_image_free(rgba);
        return nullptr;
    }
    // The decoder gives red, green, blue, alpha (opaque); the bitmap wants blue, green, red, alpha.
    auto* out = static_cast<stbi_uc*>(bits);
    for (std::size_t i = 0; i < pixels * 4; i += 4) {
        const stbi_uc red = rgba[i], blue = rgba[i + 2];
        out[i] = blue;
        out[i + 1] = rgba[i + 1];
        out[i + 2] = red;
        out[i + 3] = rgba[i + 3];
    }
    if (!inPlace) stbi_image_free(rgba);
    return bitmap.release();
}

bool JpegSize(const void* data, std::size_t size, int& width, int& height) {
    if (!data || size == 0 || size > INT_MAX) return false;
    int channels = 0;
    return stbi_info_from_memory(static_cast<const stbi_uc*>(data), static_cast<int>(size), &width, &height,
                                 &channels) != 0;
}

}  // namespace zorvanta::app
