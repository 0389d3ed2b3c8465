#pragma once
// What the window paints itself: the background picture, the preview panels, the group boxes'
// white inside, the Close button with its glyph, and the explanation box's lines away from
// 96 dpi.
#include <windows.h>

#include <vector>

namespace zorvanta::app {

// The form: its background picture at its place (WM_PAINT).
void PaintBackground(HWND form, HBITMAP picture, const RECT& place);

// A preview panel: filled with `inside` (the design's white), with its two bevels, as its design
// row says (WM_PAINT).
void PaintPanel(HWND panel, HBRUSH inside);

// A group box: `inside` (the design's white) inside (WM_ERASEBKGND).
void EraseGroupBox(HWND groupBox, HDC dc, HBRUSH inside);

// The Close button (owner-drawn): a push button with the glyph left of its caption, both
// centred together; pressed, they shift by a pixel (at 96 dpi).
void DrawGlyphButton(const DRAWITEMSTRUCT& item, HFONT font, HBITMAP glyph, int dpi);

// A disabled multi-line edit box (WM_PAINT) as it paints itself, but with its text broken at
// `starts`: the background its parent gives it, text in `color` (the box's own grey), one line
// per font height from the top-left of its text area; lines below the box are cut off.
void PaintLines(HWND edit, const std::vector<int>& starts, COLORREF color);

// Where the box's own lines start, as it breaks its text.
std::vector<int> OwnLineStarts(HWND edit);

}  // namespace zorvanta::app
