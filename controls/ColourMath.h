#pragma once
// Colour arithmetic of the tab row and the progress bar, in 0x00BBGGRR colour values as
// the windows give them. Pure, so blends and bands are tested without painting.

#include <cstdint>
#include <vector>

using ColourRef = uint32_t; // 0x00BBGGRR

constexpr ColourRef Rgb(int r, int g, int b)
{
    return static_cast<ColourRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(ColourRef c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(ColourRef c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(ColourRef c) { return static_cast<int>((c >> 16) & 0xFF); }

ColourRef Darken(ColourRef c, double factor);
ColourRef Lighten(ColourRef c, double factor);

// The look bits of the tab row (one word for all rows).
enum TabLook : int {
    kTabCustomLook = 1,
    kTabColoured = 2,
    kTabSelectionColour = 4,
    kTabGradient = 8,
    kTabBackTabs = 16,
};
inline constexpr ColourRef kTabNoBackColour = 0xFFFFFFFFu; // -1: the button face

struct TabColourContext {
    int lookFlags = 0;
    ColourRef backColour = kTabNoBackColour;
    ColourRef buttonFace = Rgb(240, 240, 240);
    int lastItem = 3;
};
ColourRef TabFillColour(const TabColourContext& c, bool selected);
ColourRef TabTextColour(bool selected);
// End colour of the tab's vertical gradient.
ColourRef TabGradientEnd(const TabColourContext& c, bool selected);
// Colour of the gradient band starting y pixels down a tab h pixels high.
ColourRef TabGradientAt(ColourRef from, ColourRef to, int y, int h);

// The progress bar's gradient: bands along the bar, then the background beyond the fill.
struct ProgressBand {
    int from;   // first pixel along the bar
    int to;     // one past the last pixel
    ColourRef colour;
};
struct ProgressPaint {
    std::vector<ProgressBand> bands; // gradient bands drawn
    int backgroundFrom = 0;          // the background fills from here to the end
};
inline constexpr ColourRef kProgressBackground = Rgb(73, 72, 72);
// length: the bar's width (or height when vertical). A position not above lower, or above
// upper, paints background only (backgroundFrom 0, no bands).
ProgressPaint ProgressBands(ColourRef start, ColourRef end, int length, int lower, int upper, int position);
