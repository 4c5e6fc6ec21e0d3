#include "model/FilterResponse.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// Constants as the device's maths stores them (not the exact values of 2 pi / 96000).
constexpr double kTwoPi = 6.2831852;
constexpr double kSampleRateHz = 96000.0;
constexpr double kDesignAnglePerHz = 6.544985e-05;
constexpr double kLn2 = 0.69314718;
// Stands in for a section's a0 when that comes out exactly 0, so that the division by a0
// stays finite.
constexpr double kZeroA0 = 1e-10;
// Power ratios of a section are held within +-300 dB: an exact zero on the grid (a
// crossover designed at 0 Hz) would otherwise give an infinite gain that no pixel
// conversion survives.
constexpr double kMinPowerRatio = 1e-30;
constexpr double kMaxPowerRatio = 1e30;

// Linkwitz-Riley and Butterworth: section parameter k per slope case; 0 marks a unity
// section. In cases 1, 3 and 5 the first value belongs to the first-order section.
constexpr double kLinkwitzRileyK[kCrossoverCases][kCrossoverSectionsMax] = {
    {1.0, 0, 0, 0},
    {1.0, 0.70422535211, 0, 0},
    {0.70422535211, 0.70422535211, 0, 0},
    {1.0, 0.62, 0.62, 0},
    {1.0, 0.5, 0.5, 0},
    {1.0, 0.453134315, 0.92592592593, 0.453134315},
    {0.92592592593, 0.373134315, 0.92592592593, 0.373134315},
};

constexpr double kButterworthK[kCrossoverCases][kCrossoverSectionsMax] = {
    {0.70422535, 0, 0, 0},
    {1.0, 0.5, 0, 0},
    {0.92592593, 0.38167939, 0, 0},
    {1.0, 0.8064616129, 0.3086417953, 0},
    {0.96153846, 0.70422535211, 0.2590673575, 0},
    {1.0, 0.90909090909, 0.625, 0.2222222222},
    {0.98039216, 0.83333333, 0.55555556, 0.1953125},
};

// Bessel high-pass: k per case and the divisor of the design frequency.
constexpr double kBesselHighPassK[kCrossoverCases][kCrossoverSectionsMax] = {
    {0.70422535, 0, 0, 0},
    {0.756, 0.72463768, 0, 0},
    {0.96153846, 0.61728395, 0, 0},
    {0.6656, 0.8928571428, 0.54347826, 0},
    {0.980392156, 0.819672131, 0.490196, 0},
    {0.5937, 0.943396226415, 0.757575757576, 0.4424778761},
    {0.98039216, 0.89285714, 0.70422535, 0.40650406},
};
constexpr double kBesselHighPassDivisor[kCrossoverCases] = {
    1.2683112435, 1.2854981442, 1.5006420029, 1.3854981442,
    1.5554981442, 1.5554981442, 1.679120141,
};

// Bessel low-pass: analog prototype sections 1 / (q s^2 + p s + 1) as (p, q); p = 0 marks
// a unity section, q = 0 a first-order one.
struct CPrototypeSection {
    double p;
    double q;
};
constexpr CPrototypeSection kBesselLowPass[kCrossoverCases][kCrossoverSectionsMax] = {
    {{1.0, 0.3333333333}, {0, 0}, {0, 0}, {0, 0}},
    {{0.5693712514, 0.154812441}, {0.430628846, 0}, {0, 0}, {0, 0}},
    {{0.369, 0.087858766}, {0.6278294896, 0.109408}, {0, 0}, {0, 0}},
    {{0.6656, 0}, {1.1402, 0.4128}, {0.6216, 0.3245}, {0, 0}},
    {{1.2217, 0.3887}, {0.9686, 0.3505}, {0.5131, 0.2756}, {0, 0}},
    {{0.5937, 0}, {1.0944, 0.3395}, {0.8304, 0.3011}, {0.4332, 0.2381}},
    {{0.117235677, 0.02064747}, {0.226516664, 0.0259273886}, {0.3067559, 0.0294683265},
     {0.3494916166, 0.031272257}},
};
constexpr double kBesselLowPassDivisor[kCrossoverCases] = {
    1.3616541287, 1.75567236868, 2.1139176749, 1.0, 1.0, 1.0, 3.17961723751,
};

// Shelves: design-frequency factor m and shelf slope S, by shelf (low, high) and slope.
struct CShelfParams {
    double m;
    double S;
};
constexpr CShelfParams kShelfParams[2][kShelfSlopes] = {
    {{2.0, 0.5}, {1.2727272727, 1.3}},
    {{0.4545454546, 0.5}, {0.76923076923, 1.3}},
};
constexpr int kTypeLowShelf = 1;
constexpr int kTypeHighShelf = 2;

bool HasFirstOrderSection(int slopeCase) { return slopeCase == 1 || slopeCase == 3 || slopeCase == 5; }

double NonZeroA0(double a0) { return a0 == 0 ? kZeroA0 : a0; }

// The padding points repeat the last grid point, so that they hold the same range of
// values as the grid itself and are never read back.
struct CGridTrig {
    double cosw[kPowerPoints];
    double sinw[kPowerPoints];
    CGridTrig()
    {
        for (int i = 0; i < kPowerPoints; ++i) {
            const double w = GridAngle(g_FreqTable[std::min(i, kGridPoints - 1) + 1]);
            cosw[i] = std::cos(w);
            sinw[i] = std::sin(w);
        }
    }
};

const CGridTrig& Trig()
{
    static const CGridTrig trig;
    return trig;
}

// Coefficients divided by a0, as the evaluation uses them.
struct CNormalised {
    double a1, a2, b0, b1, b2;
};

CNormalised Normalise(const CBiquad& s)
{
    return {s.a1 / s.a0, s.a2 / s.a0, s.b0 / s.a0, s.b1 / s.a0, s.b2 / s.a0};
}

// |numerator|^2 / |denominator|^2 of the section at angle w (cosine c, sine s).
R4M_LOOP_BODY double PowerRatio(const CNormalised& n, double c, double s)
{
    const double denRe = c + n.a1 + n.a2 * c;
    const double denIm = s - n.a2 * s;
    const double numRe = n.b0 * c + n.b1 + n.b2 * c;
    const double numIm = n.b0 * s - n.b2 * s;
    const double ratio = (numRe * numRe + numIm * numIm) / (denRe * denRe + denIm * denIm);
    const double low = ratio >= kMinPowerRatio ? ratio : kMinPowerRatio; // also catches 0/0
    return low > kMaxPowerRatio ? kMaxPowerRatio : low;
}

// ---- the loops over the grid, each body written once

// Plain arithmetic over every point, padding included, so that the loops vectorise (out
// never overlaps the grid's tables).
R4M_LOOP_BODY void SectionPointsBody(const CBiquad& section, bool multiply, double* __restrict out)
{
    const CGridTrig& trig = Trig();
    const CNormalised n = Normalise(section);
    if (multiply) {
        for (int i = 0; i < kPowerPoints; ++i)
            out[i] *= PowerRatio(n, trig.cosw[i], trig.sinw[i]);
    } else {
        for (int i = 0; i < kPowerPoints; ++i)
            out[i] = PowerRatio(n, trig.cosw[i], trig.sinw[i]);
    }
}

R4M_LOOP_BODY void MultiplyBody(double* __restrict product, const double* __restrict power)
{
    for (int i = 0; i < kPowerPoints; ++i)
        product[i] *= power[i];
}

R4M_LOOP_BODY void MultiplyTwoBody(double* __restrict product, const double* __restrict a,
                                   const double* __restrict b)
{
    for (int i = 0; i < kPowerPoints; ++i)
        product[i] *= a[i] * b[i];
}

// ---- the two copies of them

void PlainSectionPoints(const CBiquad& section, bool multiply, double* out)
{
    SectionPointsBody(section, multiply, out);
}
void PlainMultiply(double* product, const double* power) { MultiplyBody(product, power); }
void PlainMultiplyTwo(double* product, const double* a, const double* b) { MultiplyTwoBody(product, a, b); }

constexpr CGridLoops kPlainLoops = {PlainSectionPoints, PlainMultiply, PlainMultiplyTwo};

#if R4M_HAS_WIDE_LOOPS
R4M_WIDE_LOOPS void WideSectionPoints(const CBiquad& section, bool multiply, double* out)
{
    SectionPointsBody(section, multiply, out);
}
R4M_WIDE_LOOPS void WideMultiply(double* product, const double* power) { MultiplyBody(product, power); }
R4M_WIDE_LOOPS void WideMultiplyTwo(double* product, const double* a, const double* b)
{
    MultiplyTwoBody(product, a, b);
}

constexpr CGridLoops kWideLoops = {WideSectionPoints, WideMultiply, WideMultiplyTwo};
#endif

bool IsUnity(const CBiquad& s)
{
    return s.a0 == 1.0 && s.a1 == 0.0 && s.a2 == 0.0 && s.b0 == 1.0 && s.b1 == 0.0 && s.b2 == 0.0;
}

void Fill(double* out, double value)
{
    for (int i = 0; i < kPowerPoints; ++i)
        out[i] = value;
}

// Second-order high-pass or low-pass section of parameter k at design angle w0.
CBiquad SecondOrderSection(bool highPass, double k, double w0)
{
    CBiquad s;
    const double sinw0 = std::sin(w0);
    const double cosw0 = std::cos(w0);
    s.a0 = NonZeroA0(1 + k * sinw0);
    s.a1 = -2 * cosw0;
    s.a2 = 1 - k * sinw0;
    if (highPass) {
        s.b0 = (1 + cosw0) / 2;
        s.b1 = -(1 + cosw0);
    } else {
        s.b0 = (1 - cosw0) / 2;
        s.b1 = 1 - cosw0;
    }
    s.b2 = s.b0;
    return s;
}

CBiquad FirstOrderSection(bool highPass, double k, double t)
{
    CBiquad s;
    if (highPass) {
        s.a0 = NonZeroA0(k * t + 1);
        s.a1 = k * t - 1;
        s.b0 = 1;
        s.b1 = -1;
    } else {
        s.a0 = NonZeroA0(t + k);
        s.a1 = t - k;
        s.b0 = t;
        s.b1 = t;
    }
    s.a2 = 0;
    s.b2 = 0;
    return s;
}

// Linkwitz-Riley, Butterworth and the Bessel high-pass share the section layout.
int KSections(bool highPass, const double* k, int slopeCase, double f0, CBiquad* out)
{
    const double w0 = DesignAngle(f0);
    const double t = std::tan(w0 / 2);
    int n = 0;
    for (int j = 0; j < kCrossoverSectionsMax; ++j) {
        if (k[j] == 0)
            continue; // unity section: 0 dB
        out[n++] = (j == 0 && HasFirstOrderSection(slopeCase)) ? FirstOrderSection(highPass, k[j], t)
                                                               : SecondOrderSection(highPass, k[j], w0);
    }
    return n;
}

int BesselLowPassSections(int slopeCase, double f, CBiquad* out)
{
    const double w0 = DesignAngle(f / kBesselLowPassDivisor[slopeCase]);
    const double t = std::tan(w0 / 2);
    const double T = t * t;
    int n = 0;
    for (const CPrototypeSection& ps : kBesselLowPass[slopeCase]) {
        if (ps.p == 0)
            continue;
        CBiquad& s = out[n++];
        // A prototype at 0 Hz would make a0 zero; held finite like the other kinds.
        s.a0 = NonZeroA0(ps.p * t + T + ps.q);
        s.a1 = 2 * T - 2 * ps.q;
        s.a2 = T - ps.p * t + ps.q;
        s.b0 = T;
        s.b1 = 2 * T;
        s.b2 = T;
    }
    return n;
}

// The product of the sections' ratios; no section at all is 0 dB.
int SectionsPower(const CBiquad* sections, int count, double* out)
{
    if (count == 0) {
        Fill(out, 1.0);
        return 0;
    }
    SectionPower(sections[0], out);
    for (int j = 1; j < count; ++j)
        MultiplySectionPower(sections[j], out);
    return count;
}

bool IsCrossoverInTables(int crossoverType, int slopeCase)
{
    return crossoverType >= 0 && crossoverType < kCrossoverTypes && slopeCase >= 0 &&
           slopeCase < kCrossoverCases;
}

} // namespace

bool HasWideLoops()
{
#if R4M_HAS_WIDE_LOOPS
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
#else
    return false;
#endif
}

const CGridLoops& PlainGridLoops() { return kPlainLoops; }

const CGridLoops* WideGridLoops()
{
#if R4M_HAS_WIDE_LOOPS
    if (HasWideLoops())
        return &kWideLoops;
#endif
    return nullptr;
}

namespace {

// The copy in use: the plain one until start-up has asked the processor, without a guard
// on every call. The two give the same bits, so nothing computed before the switch (by
// another file's start-up) differs.
const CGridLoops* g_pGridLoops = &kPlainLoops;
[[maybe_unused]] const bool g_bGridLoopsChosen = [] {
    if (const CGridLoops* wide = WideGridLoops())
        g_pGridLoops = wide;
    return true;
}();

} // namespace

const CGridLoops& GridLoops() { return *g_pGridLoops; }

double GridAngle(double f) { return f * kTwoPi / kSampleRateHz; }

double DesignAngle(double f0) { return f0 * kDesignAnglePerHz; }

double GridCos(int i) { return Trig().cosw[i]; }

double GridSin(int i) { return Trig().sinw[i]; }

double SectionPowerRatio(const CBiquad& section, int gridIndex)
{
    const CGridTrig& trig = Trig();
    return PowerRatio(Normalise(section), trig.cosw[gridIndex], trig.sinw[gridIndex]);
}

double PowerRatioToDb(double ratio) { return 10.0 * std::log10(ratio); }

void SectionPower(const CBiquad& section, double* out)
{
    if (IsUnity(section)) {
        Fill(out, 1.0);
        return;
    }
    GridLoops().sectionPoints(section, false, out);
}

void MultiplySectionPower(const CBiquad& section, double* out)
{
    if (IsUnity(section))
        return;
    GridLoops().sectionPoints(section, true, out);
}

CBiquad PeakingSection(double centreHz, double gainDb, double bandwidthOctaves)
{
    const double w0 = DesignAngle(centreHz);
    const double A = std::pow(10.0, gainDb / 40);
    const double sinw0 = std::sin(w0);
    const double cosw0 = std::cos(w0);
    const double alpha = sinw0 * std::sinh(kLn2 * bandwidthOctaves * w0 / sinw0);
    CBiquad s;
    s.b0 = 1 + alpha * A;
    s.b1 = -2 * cosw0;
    s.b2 = 1 - alpha * A;
    s.a0 = NonZeroA0(1 + alpha / A);
    s.a1 = -2 * cosw0;
    s.a2 = 1 - alpha / A;
    return s;
}

CBiquad ShelfSection(int type, int slope, double f, double gainDb)
{
    if ((type != kTypeLowShelf && type != kTypeHighShelf) || slope < 0 || slope >= kShelfSlopes ||
        gainDb == 0)
        return {};
    const CShelfParams& p = kShelfParams[type - kTypeLowShelf][slope];
    const double w0 = DesignAngle(f) * p.m;
    const double A = std::pow(10.0, gainDb / 40);
    const double alpha = std::sin(w0) / 2 * std::sqrt((A + 1 / A) * (1 / p.S - 1) + 2);
    const double c = std::cos(w0);
    const double r = 2 * std::sqrt(A) * alpha;
    CBiquad s;
    if (type == kTypeLowShelf) {
        s.b0 = A * ((A + 1) - (A - 1) * c + r);
        s.b1 = 2 * A * ((A - 1) - (A + 1) * c);
        s.b2 = A * ((A + 1) - (A - 1) * c - r);
        s.a0 = (A + 1) + (A - 1) * c + r;
        s.a1 = -2 * ((A - 1) + (A + 1) * c);
        s.a2 = (A + 1) + (A - 1) * c - r;
    } else {
        s.b0 = A * ((A + 1) + (A - 1) * c + r);
        s.b1 = -2 * A * ((A - 1) + (A + 1) * c);
        s.b2 = A * ((A + 1) + (A - 1) * c - r);
        s.a0 = (A + 1) - (A - 1) * c + r;
        s.a1 = 2 * ((A - 1) - (A + 1) * c);
        s.a2 = (A + 1) - (A - 1) * c - r;
    }
    s.a0 = NonZeroA0(s.a0);
    return s;
}

int CrossoverCase(int slopeIndex, int slopeSet)
{
    if (slopeSet == 1 && slopeIndex == 1)
        return 2;
    if (slopeIndex < 0 || slopeIndex >= kCrossoverCases)
        return -1;
    return slopeIndex;
}

int HighPassSections(int crossoverType, int slopeCase, double f, CBiquad* out)
{
    if (!IsCrossoverInTables(crossoverType, slopeCase))
        return 0;
    switch (crossoverType) {
    case kCrossoverLinkwitzRiley:
        return KSections(true, kLinkwitzRileyK[slopeCase], slopeCase, f, out);
    case kCrossoverBessel:
        return KSections(true, kBesselHighPassK[slopeCase], slopeCase, f / kBesselHighPassDivisor[slopeCase],
                         out);
    default:
        return KSections(true, kButterworthK[slopeCase], slopeCase, f, out);
    }
}

int LowPassSections(int crossoverType, int slopeCase, double f, CBiquad* out)
{
    if (!IsCrossoverInTables(crossoverType, slopeCase))
        return 0;
    switch (crossoverType) {
    case kCrossoverLinkwitzRiley:
        return KSections(false, kLinkwitzRileyK[slopeCase], slopeCase, f, out);
    case kCrossoverBessel:
        return BesselLowPassSections(slopeCase, f, out);
    default:
        return KSections(false, kButterworthK[slopeCase], slopeCase, f, out);
    }
}

int HighPassPower(int crossoverType, int slopeCase, double f, double* out)
{
    CBiquad sections[kCrossoverSectionsMax];
    return SectionsPower(sections, HighPassSections(crossoverType, slopeCase, f, sections), out);
}

int LowPassPower(int crossoverType, int slopeCase, double f, double* out)
{
    CBiquad sections[kCrossoverSectionsMax];
    return SectionsPower(sections, LowPassSections(crossoverType, slopeCase, f, sections), out);
}
// A running product that starts in [1, 2) stays within 1e-300 .. 1e300, well inside the
// normal range of a double, for as many sections as this leaves room for; then its
// power of two is taken out. Each section moves it by at most kSectionDecadesMax.
constexpr double kProductDecadesMax = 300.0;
constexpr double kSectionDecadesMax = 30.0; // the +-300 dB clamp of a section
constexpr double kMantissaDecades = 0.31;   // log10 of 2, rounded up
constexpr double kDbPerOctave = 3.0102999566398120; // 10 log10(2)
constexpr uint64_t kMantissaBits = (uint64_t{1} << 52) - 1;
constexpr uint64_t kExponentOfOne = uint64_t{1023} << 52;
constexpr int kExponentShift = 52;
constexpr int64_t kExponentBias = 1023;

CPowerProduct::CPowerProduct() { Fill(m_Mantissa, 1.0); }

void CPowerProduct::MakeRoom(int sections)
{
    if (m_dDecades + kSectionDecadesMax * sections > kProductDecadesMax)
        Renormalise();
    m_dDecades += kSectionDecadesMax * sections;
}

void CPowerProduct::Multiply(const double* power, int sections)
{
    if (sections <= 0)
        return; // exactly 1 everywhere
    MakeRoom(sections);
    GridLoops().multiply(m_Mantissa, power);
}

// Two at once halve the passes over the product. Each factor stays within 1e+-120, so
// their product is exact enough and finite.
void CPowerProduct::Multiply(const double* a, int aSections, const double* b, int bSections)
{
    if (aSections <= 0 || bSections <= 0) {
        Multiply(a, aSections);
        Multiply(b, bSections);
        return;
    }
    MakeRoom(aSections + bSections);
    GridLoops().multiplyTwo(m_Mantissa, a, b);
}

// Every value is a positive normal double here, so its exponent field is its power of two:
// scaling by it is exact.
void CPowerProduct::Renormalise()
{
    for (int i = 0; i < kPowerPoints; ++i) {
        const uint64_t bits = std::bit_cast<uint64_t>(m_Mantissa[i]);
        m_Exponent[i] += static_cast<int64_t>(bits >> kExponentShift) - kExponentBias;
        m_Mantissa[i] = std::bit_cast<double>((bits & kMantissaBits) | kExponentOfOne);
    }
    m_dDecades = kMantissaDecades;
}

void CPowerProduct::ToDb(double* dB) const
{
    for (int i = 0; i < kGridPoints; ++i)
        dB[i] = PowerRatioToDb(m_Mantissa[i]) + kDbPerOctave * static_cast<double>(m_Exponent[i]);
}
