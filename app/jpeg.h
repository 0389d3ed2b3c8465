#pragma once
// The program's own JPEG pictures, decoded by a decoder built into the program: no codec DLL.
#include <windows.h>

#include <cstddef>

namespace zorvanta::app {

// A top-down 32-bit DIB section holding the picture, or null when the bytes are no JPEG
// this decoder reads.
HBITMAP DecodeJpeg(const void* data, std::size_t size);
// The picture's size from its headers alone, without decoding it; false when they are unreadable.
bool JpegSize(const void* data, std::size_t size, int& width, int& height);

}  // namespace zorvanta::app
