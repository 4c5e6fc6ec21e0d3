#pragma once
// Magnitude response of the device's digital filters on the 241-point frequency grid.
// The device runs its filters at 96 kHz as second-order sections (biquads); each kind of
// filter is designed here from its parameters and evaluated at every grid frequency in
// double precision. CFilter calls these after every change of its values.
//
// The grid's evaluation angles never change, so their sines and cosines are computed
// once; every other step follows the device's formulas in their own order, so that the
// results agree with a point-by-point evaluation bit for bit.

#include "model/ValueTables.h"

// One section H(z) = (b0 + b1 z^-1 + b2 z^-2) / (a0 + a1 z^-1 + a2 z^-2).
struct CBiquad {
    double a0 = 1.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
};

// Crossover kinds (the crossover type of a filter).
inline constexpr int kCrossoverLinkwitzRiley = 0;
inline constexpr int kCrossoverBessel = 1;
inline constexpr int kCrossoverButterworth = 2;
inline constexpr int kCrossoverTypes = 3;

// Slope cases of a crossover: 12, 18, 24, 30, 36, 42, 48 dB/oct.
inline constexpr int kCrossoverCases = 7;
inline constexpr int kCrossoverSectionsMax = 4;
// Shelf slope indices: 6 and 12 dB/oct.
inline constexpr int kShelfSlopes = 2;

// Evaluation angle of a grid frequency and design angle of a filter frequency, with the
// constants the device's maths uses.
double GridAngle(double f);
double DesignAngle(double f0);

// Sine and cosine of the evaluation angle of grid index i (0..240).
double GridCos(int i);
double GridSin(int i);

// Gain in dB of one section at grid index i, by the device's formula (coefficients
// divided by a0 first). Exact zeros and poles on the grid are held to finite limits.
double SectionGainDb(const CBiquad& section, int gridIndex);
// The same at every grid point: fills out[0..240], or adds to it.
void SectionResponse(const CBiquad& section, double* out);
void AddSectionResponse(const CBiquad& section, double* out);

// Filter designs. A section that the tables mark as absent is a unity section.
CBiquad PeakingSection(double centreHz, double gainDb, double bandwidthOctaves);
// type 1 low shelf, 2 high shelf; slope 0 or 1. Other values give a unity section.
CBiquad ShelfSection(int type, int slope, double f, double gainDb);

// Slope case of a crossover slope index: the index itself for 0..6, except that with the
// two-slope set (slopeSet 1) index 1 means 24 dB/oct. -1 when there is no case (OFF, or an
// index the tables do not hold): such a crossover passes everything.
int CrossoverCase(int slopeIndex, int slopeSet);

// Fills out[0..240] with the crossover's response; a crossover type or case outside the
// tables gives 0 dB everywhere.
void HighPassResponse(int crossoverType, int slopeCase, double f, double* out);
void LowPassResponse(int crossoverType, int slopeCase, double f, double* out);
