#pragma once
// Pixel maps of the bitmap slider along its travel axis (y for the vertical faders):
// the thumb centre of a position and the position of a pixel. Pure, so that the maps
// are tested without a window.

struct SliderTravel {
    int trackLength = 0;  // track height (vertical) or width
    int thumbLength = 0;  // thumb height or width
    int marginLow = 0;    // top (or left) margin
    int marginHigh = 0;   // bottom (or right) margin
    int minimum = 0;
    int maximum = 100;

    int Span() const { return trackLength - marginLow - marginHigh - thumbLength; }
    // Thumb centre of a position; the division is done in floating point, then truncated.
    int PosToPixel(int position) const;
    // Position of a thumb-centre pixel (not clamped into the range).
    int PixelToPos(int pixel) const;
    // Drag pixels are held within the thumb's travel.
    int ClampPixel(int pixel) const;
};
