#pragma once
// The one numbering of the delay display unit in g_nDelayUnit, which the main form and
// the delay manager share: 0 ms, 1 cm, 2 inches, the same numbers as the numeric edits'
// display kinds for delays. Delays are samples at 48 kHz, 0..960 (20 ms).

#include "model/ValueTables.h"

inline constexpr int kDelayUnitMs = 0;
inline constexpr int kDelayUnitCm = 1;
inline constexpr int kDelayUnitInch = 2;
inline constexpr int kDelayUnits = 3;

inline constexpr int kDelayMaxSteps = 960;
inline constexpr int kListenPositionCount = 4;

// Sound travels 0.346 m in one millisecond.
inline constexpr double kCmPerMs = 0.346 * 100;
inline constexpr double kInchPerMs = 0.346 * 3.28 * 12;

// The unit read back safely: anything outside 0..2 reads as ms.
constexpr int ValidDelayUnit(int unit) { return unit >= 0 && unit < kDelayUnits ? unit : kDelayUnitMs; }
// A listening position from the device or a file, limited to 0..3.
constexpr int ValidListenPosition(int position)
{
    return position < 0 ? 0 : (position >= kListenPositionCount ? kListenPositionCount - 1 : position);
}

// 960 steps read as exactly 20 ms.
constexpr double DelayStepsToMs(int steps) { return steps == kDelayMaxSteps ? 20.0 : steps * g_SampleTimeMs; }
