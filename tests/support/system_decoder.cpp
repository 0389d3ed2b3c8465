#include "support/system_decoder.h"

#include <windows.h>
#include <objidl.h>
#include <shlwapi.h>

#include <algorithm>
using std::max;
using std::min;
#include <gdiplus.h>

namespace testenv {

std::optional<zorvanta::app::Pixels> DecodeWithSystem(const void* data, std::size_t size) {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return std::nullopt;
    std::optional<zorvanta::app::Pixels> result;
    if (IStream* stream = SHCreateMemStream(static_cast<const BYTE*>(data), static_cast<UINT>(size))) {
        {
            Gdiplus::Bitmap picture(stream);
            Gdiplus::BitmapData locked{};
            Gdiplus::Rect all(0, 0, static_cast<INT>(picture.GetWidth()), static_cast<INT>(picture.GetHeight()));
            if (picture.GetLastStatus() == Gdiplus::Ok &&
                picture.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppRGB, &locked) == Gdiplus::Ok) {
                zorvanta::app::Pixels p{all.Width, all.Height, {}};
                for (int y = 0; y < all.Height; ++y) {
                    const auto* row =
                        reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.Scan0) + y * locked.Stride);
                    for (int x = 0; x < all.Width; ++x) p.values.push_back(row[x] & 0xFFFFFF);
                }
                picture.UnlockBits(&locked);
                result = std::move(p);
            }
        }
        stream->Release();
    }
    Gdiplus::GdiplusShutdown(token);
    return result;
}

}  // namespace testenv
