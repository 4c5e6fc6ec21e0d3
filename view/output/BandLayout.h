#pragma once
// Where the band strip's controls sit on template 136 (dialog units of Arial 7) and which
// ids they carry: one description of a band column, and the x position of each of the
// 31 columns. The strip is built from this alone.

#include <array>

namespace band_layout {

inline constexpr int kBands = 31;

// Control families: first id (band b adds b), row and size in dialog units.
struct Row {
    int firstId;
    int y, w, h;
};
inline constexpr Row kNumber{5280, 7, 22, 8};
inline constexpr Row kFrequency{5200, 22, 21, 8};
inline constexpr Row kQ{4500, 34, 21, 8};
inline constexpr Row kGain{5000, 45, 21, 8};
inline constexpr Row kSlider{5100, 55, 20, 61};
inline constexpr Row kBypass{5320, 108, 16, 12};
// The hidden spins of the three edits.
inline constexpr int kFrequencySpinId = 5240;
inline constexpr int kQSpinId = 4540;
inline constexpr int kGainSpinId = 5040;
// Band 25's gain edit (id 5024) is one unit wider in the template.
inline constexpr int kWideGainBand = 24;

using Columns = std::array<int, kBands>;
// Frequency, Q and gain edits.
inline constexpr Columns kEditX{31,  56,  81,  107, 133, 158, 184, 209, 235, 259, 285,
                                310, 336, 361, 387, 412, 437, 463, 489, 514, 538, 564,
                                589, 615, 641, 666, 691, 717, 742, 767, 793};
inline constexpr Columns kSliderX{30,  55,  81,  107, 132, 157, 184, 209, 235, 259, 284,
                                  310, 336, 361, 387, 412, 437, 463, 489, 514, 538, 564,
                                  590, 616, 641, 666, 692, 717, 743, 768, 793};
inline constexpr Columns kNumberX{27,  54,  80,  106, 131, 156, 183, 208, 234, 258, 283,
                                  309, 335, 360, 386, 411, 436, 462, 488, 513, 537, 563,
                                  589, 615, 640, 665, 691, 716, 742, 767, 792};
inline constexpr Columns kBypassX{35,  60,  86,  112, 137, 162, 189, 214, 240, 264, 289,
                                  315, 341, 366, 392, 417, 442, 468, 494, 519, 543, 569,
                                  595, 621, 646, 671, 697, 722, 748, 773, 798};

// Value ranges of the band controls (device codes).
inline constexpr int kFrequencyMin = 20;
inline constexpr int kFrequencyMax = 20000;
inline constexpr int kQMax = 295;
inline constexpr int kGainMax = 400;

// Display kinds of the edits, and the gain edit's scale and offset (dB = code x 0.1 - 20).
inline constexpr int kFrequencyKind = 4;
inline constexpr int kQKind = 11;
inline constexpr int kGainKind = 10;
inline constexpr double kGainScale = 0.1;
inline constexpr double kGainOffset = 20.0;

// Skins: fader track and thumb, bypass button faces.
inline constexpr unsigned kTrackSkin = 217;
inline constexpr unsigned kThumbSkin = 218;
inline constexpr unsigned kThumbLitSkin = 219;
inline constexpr int kSliderMargins[4] = {7, 5, 1, 1};
inline constexpr unsigned kBypassSkins[6] = {8832, 8833, 8833, 8830, 8831, 8831};

} // namespace band_layout
