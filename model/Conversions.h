#pragma once
// Conversions between decibels, hertz and plot pixels, the searches of the frequency grid
// and the Q table, the fixed-length text fields of the device image, and locale-free
// number texts. Stateless apart from the tables they read.
//
// Pixel rows count from the top of the plot, columns from its left edge; callers add their
// own margins. Integer results truncate toward zero.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Types.h"

// Row of a gain: +20 dB is row 0, -20 dB is row `height`; rounded to the nearest row.
int GainToPos(double dB, int height);
double GainToPosF(double dB, int height);
// Column of a frequency: 20 Hz is column 0, a decade spans width div 3 columns.
// Frequencies below 1 Hz are taken as 1 Hz so that the logarithm stays finite.
int FreqToPos(double f, int width);
double FreqToPosF(double f, int width);
// Gain of a row, moved half a decibel away from zero (the band drag quantises it).
// A plot without height yields 0 dB.
double PosToGain(int row, int height);
// Frequency of a column, 20 .. 20000 Hz, truncated to whole hertz. A plot narrower than
// three pixels yields 20 Hz.
int PosToFreq(int column, int width);

// Nearest grid index 0..240 (a tie goes to the upper point).
int FreqToIndex(double f);
// Widest bandwidth step whose Q does not exceed q: the first index 0..294 with
// q >= g_QTable[i], else 295.
int QToIndex(double q);

// Text of a zero-padded field: up to the first zero byte, at most n - 1 bytes, trimmed.
std::string FixedToString(const uint8_t* field, int n);
// The same over at most n bytes (fields that the device fills to the last byte).
std::string FixedToStringN(const uint8_t* field, int n);

enum class FixedTextStatus { Ok, TooLong };

// Writes text followed by zero bytes, n bytes in all, when the text has fewer than n
// bytes, so the field keeps a terminating zero. A longer text leaves the field as it was,
// raises the length message and returns TooLong.
FixedTextStatus StringToFixed(uint8_t* field, int n, std::string_view text);
// Counterpart of FixedToStringN: accepts up to n bytes, so every text that
// FixedToStringN reads can be stored back; shorter texts are zero-padded.
FixedTextStatus StringToFixedN(uint8_t* field, int n, std::string_view text);

// TRUE when the text is empty after trimming white space at both ends.
BOOL IsBlank(std::string_view text);

// TRUE when the first `length` bytes of `name` equal those of another name field: with
// bGroups the stored groups 1..10 except group own + 1, else the effect-group records of
// groups 21..40 except record own. `length` is limited to the 16-byte field. Trailing
// spaces and zero bytes are alike (the device pads with spaces, a typed name with
// zeros); leading spaces still make another name.
BOOL IsNameUsed(int own, const uint8_t* name, BOOL bGroups, int length);

// Number texts in the "C" notation whatever the process locale is: `decimals` digits
// after the point, as printf's "%0.Nf" gives them in the C locale.
std::string FormatFixed(double value, int decimals);
// Parses a decimal number ("-3.5", "1e3"); leading and trailing white space is allowed,
// anything else makes it fail, and so do "inf", "nan" and numbers beyond a double.
std::optional<double> ParseNumber(std::string_view text);
