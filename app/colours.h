#pragma once
// The window's design pairs fixed colours (white boxes, coloured group captions) with the
// system's window-text colour. Where the system's colours are not the ones that design was
// drawn for (a high-contrast scheme, a dark window colour, a window-text colour too pale on
// white) every text and its background come from the system's pair instead; the pictures stay.
#include <windows.h>

namespace zorvanta::app {

// The contrast ratio of two colours, 1 to 21: (L1 + 0.05) / (L2 + 0.05) of their relative
// luminances, the lighter one over the darker.
double ContrastRatio(COLORREF a, COLORREF b);

// The least contrast of a text against its background that reads well.
inline constexpr double kLeastContrast = 4.5;

// Whether the system's colours stand in for the design's: high contrast is on, or the window
// colour is not white, or the window-text colour has less than kLeastContrast against white.
bool SystemColoursWanted();

}  // namespace zorvanta::app
