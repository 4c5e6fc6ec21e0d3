/*
 * Works out colours channel by channel in integers: scaled shades, a tab's fill, caption and
 * gradient colours, and the bands of a progress bar. The tab functions turn the look bits into a
 * base colour and mostly pass it through Darken or Lighten. No state is kept between calls, so
 * they may run in any order.
 */
#include "controls/ColourMath.h"

#include <algorithm>
#include <cstdlib>

ColourRef Darken(ColourRef c, double factor)
{
    if (factor >= 1)
        factor = 1;
    if (factor <= 0)
        factor = 0;
    return Rgb(static_cast<int>(RedOf(c) * factor), static_cast<int>(GreenOf(c) * factor),
               static_cast<int>(BlueOf(c) * factor));
}

ColourRef Lighten(ColourRef c, double factor)
{
    if (factor <= 1)
        factor = 1;
    // The cap matters because Rgb masks to eight bits: 200 at 1.4 comes to 280, which would wrap
    // to 24 without it.
    auto ch = [factor](int v) { return std::min(255, static_cast<int>(v * factor)); };
    return Rgb(ch(RedOf(c)), ch(GreenOf(c)), ch(BlueOf(c)));
}

namespace {
ColourRef BackOrFace(const TabColourContext& c)
{
    return c.backColour == kTabNoBackColour ? c.buttonFace : c.backColour;
}
} // namespace

ColourRef TabFillColour(const TabColourContext& c, bool selected)
{
    const bool coloured = c.lookFlags & kTabColoured;
    if (selected) {
        if (c.lookFlags & kTabSelectionColour)
            return coloured ? Lighten(Rgb(0, 0, 0), 1.9) : Lighten(c.buttonFace, 1.4);
        return c.buttonFace;
    }
    // Back tabs take this branch even with the custom look set; the back colour further down is
    // reached by a custom look without them.
    if ((c.lookFlags & kTabBackTabs) || !(c.lookFlags & kTabCustomLook)) {
        if (coloured)
            return c.lastItem == 3 ? Rgb(227, 228, 238) : Darken(Rgb(127, 168, 222), 0.9);
        return Darken(c.buttonFace, 0.9);
    }
    return BackOrFace(c);
}

ColourRef TabTextColour(bool selected)
{
    return selected ? Darken(Rgb(255, 0, 0), 0.9) : Darken(Rgb(255, 255, 255), 0.9);
}

ColourRef TabGradientEnd(const TabColourContext& c, bool selected)
{
    if (selected)
        return c.buttonFace;
    const bool useBack = (c.lookFlags & kTabColoured) && c.backColour != kTabNoBackColour;
    return Darken(useBack ? c.backColour : c.buttonFace, 0.7);
}

ColourRef TabGradientAt(ColourRef from, ColourRef to, int y, int h)
{
    if (h <= 0)
        return from;
    // Multiplying before dividing keeps the fraction: from 0 to 240, 5 pixels down a height of 20,
    // gives 240 * 5 / 20 = 60.
    auto ch = [y, h](int a, int b) { return a + (b - a) * y / h; };
    return Rgb(ch(RedOf(from), RedOf(to)), ch(GreenOf(from), GreenOf(to)), ch(BlueOf(from), BlueOf(to)));
}

ProgressPaint ProgressBands(ColourRef start, ColourRef end, int length, int lower, int upper, int position)
{
    ProgressPaint out;
    if (position <= lower || position > upper || upper == 0 || length <= 0)
        return out;
    const int filled = static_cast<int>(static_cast<double>(position) / upper * length);
    const int dR = RedOf(end) - RedOf(start);
    const int dG = GreenOf(end) - GreenOf(start);
    const int dB = BlueOf(end) - BlueOf(start);
    // One band per level of the channel that changes most, so neighbouring bands differ by about
    // one level. The 1 avoids a division by zero for equal colours, which get a single band.
    const int n = std::max({std::abs(dR), std::abs(dG), std::abs(dB), 1});
    const double size = static_cast<double>(length) / n;
    const double iR = static_cast<double>(dR) / n, iG = static_cast<double>(dG) / n, iB = static_cast<double>(dB) / n;
    out.backgroundFrom = length;
    for (int i = 0; i < n; ++i) {
        const int from = static_cast<int>(i * size);
        const int to = static_cast<int>((i + 1) * size);
        out.bands.push_back({from, to,
                             Rgb(static_cast<int>(RedOf(start) + i * iR), static_cast<int>(GreenOf(start) + i * iG),
                                 static_cast<int>(BlueOf(start) + i * iB))});
        // The band in which the fill ends is drawn whole: with four bands over 100 pixels and
        // filled at 30, the second band runs to 50 and the background starts there.
        if (filled < to) {
            out.backgroundFrom = to;
            break;
        }
    }
    return out;
}
