#pragma once
// Where the delay manager's controls stand (template 361, in dialog units of its System
// font). The dialog places its controls by it, and the skin generator draws the car,
// the channels' names and the frame of every edit around the same places.

#include <QRect>

#include "view/DialogUnits.h"

namespace delaylayout {

inline constexpr dlu::CBaseUnits kUnits = dlu::kSystemBaseUnits;
inline constexpr int kWidth = 270, kHeight = 228;
inline constexpr int kChannels = 6;
inline constexpr int kPositions = 4;

struct CPlace {
    int x, y;
};
// CH1..CH6: front left and right, rear left and right, centre at the top, sub at the bottom.
inline constexpr CPlace kEditPlaces[kChannels] = {{18, 87}, {212, 87}, {18, 148}, {212, 148}, {116, 41}, {158, 183}};
inline constexpr int kEditWidth = 41, kEditHeight = 12;
// The sub's spin is kept hidden; its edit alone shows the value.
inline constexpr CPlace kSpinPlaces[kChannels] = {{68, 102}, {253, 104}, {66, 164}, {254, 171}, {167, 51}, {0, 0}};
inline constexpr int kSpinWidth = 9, kSpinHeight = 14;
inline constexpr int kHiddenSpin = 5;
// Listening positions 1..4: the front left seat, the front centre, the front right seat,
// the rear centre.
inline constexpr CPlace kPositionPlaces[kPositions] = {{118, 108}, {134, 108}, {149, 108}, {134, 135}};
inline constexpr int kPositionFaceSize = 16; // pixels: the faces' own size

inline constexpr CPlace kOkPlace{139, 211}, kCancelPlace{204, 211}, kUnitPlace{201, 22};
inline constexpr CPlace kOpenPlace{9, 211}, kSavePlace{74, 211};

// The same places in pixels.
constexpr QRect EditRect(int channel)
{
    return dlu::Rect(kEditPlaces[channel].x, kEditPlaces[channel].y, kEditWidth, kEditHeight, kUnits);
}
constexpr QRect SpinRect(int channel)
{
    return dlu::Rect(kSpinPlaces[channel].x, kSpinPlaces[channel].y, kSpinWidth, kSpinHeight, kUnits);
}
constexpr QPoint Pixels(CPlace place) { return {dlu::X(place.x, kUnits), dlu::Y(place.y, kUnits)}; }
constexpr QRect PositionRect(int position)
{
    return {Pixels(kPositionPlaces[position]), QSize(kPositionFaceSize, kPositionFaceSize)};
}
constexpr QSize DialogSize() { return dlu::Size(kWidth, kHeight, kUnits); }

} // namespace delaylayout
