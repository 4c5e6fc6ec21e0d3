#pragma once
// Magnitude response of the device's digital filters on the 241-point frequency grid.
// The device runs its filters at 96 kHz as second-order sections (biquads); each kind of
// filter is designed here from its parameters and evaluated at every grid frequency in
// double precision. CFilter calls these after every change of its values.
//
// Responses are kept as power ratios |H|^2, not decibels: the gain of a chain of sections
// or filters is the product of their ratios, so a sum of dB curves costs one logarithm
// per grid point instead of one per section and point. Every section's ratio is held
// within +-300 dB, as the dB form always was.
//
// The grid's evaluation angles never change, so their sines and cosines are computed
// once; every other step follows the device's formulas in their own order, so that the
// ratios agree with a point-by-point evaluation bit for bit.

#include <cstdint>

#include "model/ValueTables.h"

// The loops over the grid are written once and built twice where the compiler can: as
// they stand, and for processors with AVX2 (wider vectors). Start-up switches to the wide
// copy when the processor has it; being ordinary code, not the loader's choice, it also
// works under the sanitizers, so their builds run both copies. Sums, products, quotients and comparisons
// round the same at every width (no contraction into fused operations: the build is ISO
// C++, and AVX2 brings no fused multiply-add), so both copies give the same bits, which
// the tests and the grid-loop benchmark check. GCC on x86-64.
//   R4M_LOOP_BODY: a loop's one body, inlined into each copy, so that it is compiled for
//     that copy's target;
//   R4M_WIDE_LOOPS: the attribute of the wide copy, where R4M_HAS_WIDE_LOOPS is 1.
#if defined(__GNUC__)
#define R4M_LOOP_BODY __attribute__((always_inline)) inline
#else
#define R4M_LOOP_BODY inline
#endif
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define R4M_HAS_WIDE_LOOPS 1
#define R4M_WIDE_LOOPS __attribute__((target("avx2")))
#else
#define R4M_HAS_WIDE_LOOPS 0
#define R4M_WIDE_LOOPS
#endif

// Whether this build has the wide copies and the processor runs them.
bool HasWideLoops();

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

// Arrays of power ratios run past the grid to a whole number of vector lanes, so that
// the arithmetic loops vectorise without a scalar tail; only 0..kGridPoints-1 are read.
inline constexpr int kPowerPoints = (kGridPoints + 3) / 4 * 4;

// Power ratio of one section at grid index i, by the device's formula (coefficients
// divided by a0 first), held within 1e-30 .. 1e30: an exact zero or pole on the grid
// (a crossover designed at 0 Hz) stays finite, and 0/0 counts as the zero.
double SectionPowerRatio(const CBiquad& section, int gridIndex);
// Gain in dB of a power ratio.
double PowerRatioToDb(double ratio);
// The same at every point: sets out[0..kPowerPoints) to the section's ratios, or
// multiplies them in.
void SectionPower(const CBiquad& section, double* out);
void MultiplySectionPower(const CBiquad& section, double* out);
// One copy of the response's loops over the grid, kPowerPoints points each.
struct CGridLoops {
    // out := the section's power ratios (multiply false), or out *= them.
    void (*sectionPoints)(const CBiquad& section, bool multiply, double* out);
    // product *= power.
    void (*multiply)(double* product, const double* power);
    // product *= a * b.
    void (*multiplyTwo)(double* product, const double* a, const double* b);
};
// The copy as written, the wide copy (nullptr where HasWideLoops is false), and the one
// the program uses.
const CGridLoops& PlainGridLoops();
const CGridLoops* WideGridLoops();
const CGridLoops& GridLoops();

// Sums the dB curves of several filters by multiplying their power ratios and taking one
// logarithm per grid point at the end. Whenever the product could leave the range of a
// double (each section may reach the +-300 dB clamp), its powers of two are split off
// exactly, so the sum is what adding the dB curves gives, whatever the filters.
class CPowerProduct {
public:
    CPowerProduct();
    // power: kPowerPoints ratios, each the product of `sections` section ratios; 0
    // sections: exactly 1 everywhere, skipped.
    void Multiply(const double* power, int sections);
    // The same for two filters at once.
    void Multiply(const double* a, int aSections, const double* b, int bSections);
    // The sum in dB at grid points 0..kGridPoints-1.
    void ToDb(double* dB) const;

private:
    void MakeRoom(int sections);
    void Renormalise();

    double m_Mantissa[kPowerPoints];
    int64_t m_Exponent[kPowerPoints] = {};
    double m_dDecades = 0.0; // how far the mantissas may be from 1, at most
};

// Filter designs. A section that the tables mark as absent is a unity section.
CBiquad PeakingSection(double centreHz, double gainDb, double bandwidthOctaves);
// type 1 low shelf, 2 high shelf; slope 0 or 1. Other values give a unity section.
CBiquad ShelfSection(int type, int slope, double f, double gainDb);

// Slope case of a crossover slope index: the index itself for 0..6, except that with the
// two-slope set (slopeSet 1) index 1 means 24 dB/oct. -1 when there is no case (OFF, or an
// index the tables do not hold): such a crossover passes everything.
int CrossoverCase(int slopeIndex, int slopeSet);

// The sections of a crossover, unity sections left out: fills out[0..n) and returns n, at
// most kCrossoverSectionsMax; 0 for a crossover type or case outside the tables.
int HighPassSections(int crossoverType, int slopeCase, double f, CBiquad* out);
int LowPassSections(int crossoverType, int slopeCase, double f, CBiquad* out);

// Fills out[0..kPowerPoints) with the crossover's power ratios, the product of its
// sections, and returns how many sections that is; a crossover type or case outside the
// tables gives 1 (0 dB) everywhere and 0 sections.
int HighPassPower(int crossoverType, int slopeCase, double f, double* out);
int LowPassPower(int crossoverType, int slopeCase, double f, double* out);
