/*
 * Converts between slider positions and thumb-centre pixels, both measured from the low margin
 * plus half a thumb. With track 200, thumb 20, margins 10 and range 0..100, the span is 160 and
 * position 50 lies at pixel 100.
 */
#include "controls/SliderGeometry.h"

#include <algorithm>

int SliderTravel::PosToPixel(int position) const
{
    const int range = maximum - minimum;
    const double frac = range != 0 ? static_cast<double>(Span()) * (position - minimum) / range : 0.0;
    return thumbLength / 2 + marginLow + static_cast<int>(frac);
}

int SliderTravel::PixelToPos(int pixel) const
{
    const int span = Span();
    if (span <= 0)
        return minimum;
    const double p = minimum + static_cast<double>(pixel - marginLow - thumbLength / 2) / span * (maximum - minimum);
    return static_cast<int>(p);
}

int SliderTravel::ClampPixel(int pixel) const
{
    const int lo = marginLow + thumbLength / 2;
    const int hi = trackLength - marginHigh - thumbLength / 2;
    // On a track too short for its thumb hi falls below lo; lo then wins.
    return std::max(lo, std::min(pixel, std::max(lo, hi)));
}
