#pragma once
// Constant tables shared by the model, the controls and the files: the frequency grid,
// the Q table, the default band frequencies of each block kind and the delay step.

#include <string_view>

inline constexpr int kGridPoints = 241;      // grid indices 0..240
inline constexpr int kFreqTableSize = 242;   // entry 0 is not a grid point
inline constexpr int kGridIndex1000Hz = 136;
inline constexpr int kQTableSize = 296;
inline constexpr int kOutputBands = 31;
inline constexpr int kInputBands = 9;
inline constexpr int kEffectBands = 3;

// Frequency grid in Hz: entry 0 is 0.0, grid index k is entry k + 1 (19.7 Hz .. 20 kHz,
// about 1/24 octave apart). Kept as the device's table, not as a formula: fifteen entries
// differ from 1000 * 2^((k - 136) / 24).
extern const double g_FreqTable[kFreqTableSize];

// Q of the bandwidth 0.05 + 0.01 * i octaves, rounded to three decimals; index i is also
// the Q code of a band record.
extern const double g_QTable[kQTableSize];

// ISO third-octave centres of the 31 output bands (graphic mode and reset).
extern const int g_IsoFreq[kOutputBands];
// Default centres of the nine bands of an input block (mic and music alike).
extern const int g_InputEqFreq[kInputBands];
// Default centres of the three bands of the effect block.
extern const int g_EffectEqFreq[kEffectBands];

// One delay step in milliseconds: one sample at 48 kHz.
inline constexpr double g_SampleTimeMs = 1.0 / 48.0;
// Device address byte of every command frame.
inline constexpr int g_DeviceAddress = 1;

// Title texts. (The serial port name "NULL" while none is chosen lives with the link.)
inline constexpr std::string_view g_strTitle = "R4M-T";
inline constexpr std::string_view g_strTitlePrefix = "R4M-T:";

// Grid value of grid index k (0..240); indices outside are clamped to the grid.
double GridFreq(int gridIndex);
