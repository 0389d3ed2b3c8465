#include "app/jpeg.h"

#include <climits>

#include "app/gdi.h"

// Only what our embedded pictures need: JPEG from memory, no files, no other formats.
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_FAILURE_STRINGS
#define STBI_NO_THREAD_LOCALS
#define STBI_MAX_DIMENSIONS 8192
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace zorvanta::app {

HBITMAP DecodeJpeg(const void* data, std::size_t size) {
    if (!data || size == 0 || size > INT_MAX) return nullptr;
    int width = 0, height = 0, channels = 0;
    stbi_uc* rgb = stbi_load_from_memory(static_cast<const stbi_uc*>(data), static_cast<int>(size), &width, &height,
                                         &channels, 3);
    if (!rgb) return nullptr;

    void* bits = nullptr;
    HBITMAP bitmap = CreateTopDownDib(width, height, bits);
    if (bitmap && bits) {
        auto* out = static_cast<BYTE*>(bits);
        const stbi_uc* in = rgb;
        const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        for (std::size_t i = 0; i < pixels; ++i, in += 3, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = 0xFF;  // opaque, should anything blend it
        }
    }
    stbi_image_free(rgb);
    return bitmap;
}

bool JpegSize(const void* data, std::size_t size, int& width, int& height) {
    if (!data || size == 0 || size > INT_MAX) return false;
    int channels = 0;
    return stbi_info_from_memory(static_cast<const stbi_uc*>(data), static_cast<int>(size), &width, &height,
                                 &channels) != 0;
}

}  // namespace zorvanta::app
