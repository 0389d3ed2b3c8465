#pragma once
// The explanation box keeps the lines of the design at every dpi. Font widths do not scale
// exactly with the dpi, so a box scaled with its font would break its text elsewhere: away
// from 96 dpi the box's text is painted (paint.*) in the lines found here, those a box of the
// design's size and font makes.
#include <windows.h>

#include <string>
#include <vector>

namespace zorvanta::app {

// A window's text as it is, through the wide call.
std::wstring WindowText(HWND window);

// Where each line of a multi-line edit box starts, in characters.
std::vector<int> LineStarts(HWND edit);

// The line starts of the edit's text in a hidden box of the same class and styles at the
// design's size and font.
std::vector<int> DesignLineStarts(HWND edit, HFONT font, int width, int height);

}  // namespace zorvanta::app
