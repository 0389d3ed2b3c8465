#pragma once
// The explanation box keeps the lines of the design at every dpi. Font widths do not scale
// exactly with the dpi, so a box scaled with its font would break its text elsewhere: away
// from 96 dpi the box's text is painted here, in the lines a box of the design's size and font
// makes.
#include <windows.h>

#include <vector>

namespace zorvanta::app {

// Where each line of a multi-line edit box starts, in characters.
std::vector<int> LineStarts(HWND edit);

// The line starts of the edit's text in a hidden box of the same class and styles at the
// design's size and font.
std::vector<int> DesignLineStarts(HWND edit, HFONT font, int width, int height);

// Paints a disabled multi-line edit box (WM_PAINT) as it paints itself, but with its text
// broken at `starts`: the background its parent gives it, grey text, one line per font height
// from the top-left of its text area; lines below the box are cut off.
void PaintLines(HWND edit, const std::vector<int>& starts);

}  // namespace zorvanta::app
