// Response values checked against independently computed numbers: the analog prototype of
// each design evaluated at the prewarped frequency (every section here is a bilinear
// transform prewarped at its design angle), and textbook corner values.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "model/Conversions.h"
#include "model/Filter.h"
#include "model/FilterResponse.h"
#include "model/Globals.h"
#include "model/KTVEQ.h"
#include "model/ValueTables.h"

namespace {

constexpr int kIndex1000Hz = 136;
constexpr int kIndex2000Hz = 160;
constexpr int kIndex500Hz = 112;

// Analog frequency of grid point i for a section designed at f0: tan(w/2) / tan(w0/2).
double Omega(int i, double f0)
{
    const double w = g_FreqTable[i + 1] * 6.2831852 / 96000.0;
    const double w0 = f0 * 6.544985e-05;
    return std::tan(w / 2) / std::tan(w0 / 2);
}

double Db(double power) { return 10.0 * std::log10(power); }

// Analog sections: second order s^2 / (s^2 + 2k s + 1) and 1 / (...), first order
// s / (s + k) and 1 / (1 + k s).
double HighPass2(double k, double o) { return Db(o * o * o * o / ((1 - o * o) * (1 - o * o) + 4 * k * k * o * o)); }
double LowPass2(double k, double o) { return Db(1 / ((1 - o * o) * (1 - o * o) + 4 * k * k * o * o)); }
double HighPass1(double k, double o) { return Db(o * o / (o * o + k * k)); }
double LowPass1(double k, double o) { return Db(1 / (1 + k * k * o * o)); }

struct CKCase {
    int slopeCase;
    std::vector<double> k;
};

const std::vector<CKCase> kLinkwitzRiley = {
    {0, {1.0}},
    {1, {1.0, 0.70422535211}},
    {2, {0.70422535211, 0.70422535211}},
    {3, {1.0, 0.62, 0.62}},
    {4, {1.0, 0.5, 0.5}},
    {5, {1.0, 0.453134315, 0.92592592593, 0.453134315}},
    {6, {0.92592592593, 0.373134315, 0.92592592593, 0.373134315}},
};
const std::vector<CKCase> kButterworth = {
    {0, {0.70422535}},
    {1, {1.0, 0.5}},
    {2, {0.92592593, 0.38167939}},
    {3, {1.0, 0.8064616129, 0.3086417953}},
    {4, {0.96153846, 0.70422535211, 0.2590673575}},
    {5, {1.0, 0.90909090909, 0.625, 0.2222222222}},
    {6, {0.98039216, 0.83333333, 0.55555556, 0.1953125}},
};
const std::vector<CKCase> kBesselHigh = {
    {0, {0.70422535}},
    {1, {0.756, 0.72463768}},
    {2, {0.96153846, 0.61728395}},
    {3, {0.6656, 0.8928571428, 0.54347826}},
    {4, {0.980392156, 0.819672131, 0.490196}},
    {5, {0.5937, 0.943396226415, 0.757575757576, 0.4424778761}},
    {6, {0.98039216, 0.89285714, 0.70422535, 0.40650406}},
};
const double kBesselHighDivisor[7] = {1.2683112435, 1.2854981442, 1.5006420029, 1.3854981442,
                                      1.5554981442, 1.5554981442, 1.679120141};

bool FirstOrder(int c) { return c == 1 || c == 3 || c == 5; }

double KSections(bool high, const CKCase& c, int i, double f0)
{
    const double o = Omega(i, f0);
    double sum = 0;
    for (size_t j = 0; j < c.k.size(); ++j) {
        if (j == 0 && FirstOrder(c.slopeCase))
            sum += high ? HighPass1(c.k[j], o) : LowPass1(c.k[j], o);
        else
            sum += high ? HighPass2(c.k[j], o) : LowPass2(c.k[j], o);
    }
    return sum;
}

struct CProto {
    double p, q;
};
const std::vector<std::vector<CProto>> kBesselLow = {
    {{1.0, 0.3333333333}},
    {{0.5693712514, 0.154812441}, {0.430628846, 0}},
    {{0.369, 0.087858766}, {0.6278294896, 0.109408}},
    {{0.6656, 0}, {1.1402, 0.4128}, {0.6216, 0.3245}},
    {{1.2217, 0.3887}, {0.9686, 0.3505}, {0.5131, 0.2756}},
    {{0.5937, 0}, {1.0944, 0.3395}, {0.8304, 0.3011}, {0.4332, 0.2381}},
    {{0.117235677, 0.02064747}, {0.226516664, 0.0259273886}, {0.3067559, 0.0294683265},
     {0.3494916166, 0.031272257}},
};
const double kBesselLowDivisor[7] = {1.3616541287, 1.75567236868, 2.1139176749, 1.0, 1.0, 1.0,
                                     3.17961723751};

CFilter MakeCrossover(int type, int crossoverType, int slope, int f, int slopeSet = 0)
{
    CFilter filter;
    filter.SetType(type);
    filter.SetIsBand(FALSE);
    filter.SetSlopeSet(slopeSet);
    filter.SetCrossoverType(crossoverType, FALSE);
    filter.SetSlope(slope, FALSE);
    filter.SetFrequency(f, FALSE);
    return filter;
}

CFilter MakeBand(int type, int f, double gainDb, int bandwidthIndex, int slope = 0)
{
    CFilter filter;
    filter.SetType(type);
    filter.SetSlope(slope, FALSE);
    filter.SetFrequency(f, FALSE);
    filter.SetBandwidthIndex(bandwidthIndex);
    filter.SetGainIndex(static_cast<int>(std::lround((gainDb + 20) * 10)));
    return filter;
}

void ExpectAllPoints(const double* actual, auto expected, double tol)
{
    for (int i = 0; i < kGridPoints; ++i)
        ASSERT_NEAR(actual[i], expected(i), tol) << "grid index " << i;
}

constexpr double kProtoTol = 1e-6; // dB; the digital sections are exact bilinear images

const double kShelfM[2][2] = {{2.0, 1.2727272727}, {0.4545454546, 0.76923076923}};
const double kShelfS[2] = {0.5, 1.3};

// ---- the curves as they have always been computed: each section's gain in dB at each
// point (its power ratio held within 1e-30 .. 1e30, a zero a0 replaced by 1e-10), summed.

struct CRefSection {
    double a0, a1, a2, b0, b1, b2;
};

double Guard(double a0) { return a0 == 0 ? 1e-10 : a0; }

double RefSectionDb(const CRefSection& s, int i)
{
    const double w = g_FreqTable[i + 1] * 6.2831852 / 96000;
    const double c = std::cos(w), sn = std::sin(w);
    const double a1 = s.a1 / s.a0, a2 = s.a2 / s.a0, b0 = s.b0 / s.a0, b1 = s.b1 / s.a0, b2 = s.b2 / s.a0;
    const double dr = c + a1 + a2 * c, di = sn - a2 * sn;
    const double nr = b0 * c + b1 + b2 * c, ni = b0 * sn - b2 * sn;
    double ratio = (nr * nr + ni * ni) / (dr * dr + di * di);
    if (!(ratio >= 1e-30))
        ratio = 1e-30;
    if (ratio > 1e30)
        ratio = 1e30;
    return 20 * std::log10(std::sqrt(ratio));
}

std::vector<CRefSection> RefCrossoverSections(bool high, int xo, int slopeCase, double f)
{
    std::vector<CRefSection> out;
    if (xo < 0 || xo > 2 || slopeCase < 0 || slopeCase > 6)
        return out;
    if (!high && xo == 1) {
        const double w0 = f / kBesselLowDivisor[slopeCase] * 6.544985e-05;
        const double t = std::tan(w0 / 2), T = t * t;
        for (const CProto& p : kBesselLow[slopeCase])
            out.push_back({Guard(p.p * t + T + p.q), 2 * T - 2 * p.q, T - p.p * t + p.q, T, 2 * T, T});
        return out;
    }
    const auto& table = xo == 0 ? kLinkwitzRiley : xo == 1 ? kBesselHigh : kButterworth;
    const double f0 = xo == 1 ? f / kBesselHighDivisor[slopeCase] : f;
    const double w0 = f0 * 6.544985e-05;
    const double t = std::tan(w0 / 2), sw = std::sin(w0), cw = std::cos(w0);
    const std::vector<double>& k = table[static_cast<size_t>(slopeCase)].k;
    for (size_t j = 0; j < k.size(); ++j) {
        if (j == 0 && FirstOrder(slopeCase))
            out.push_back(high ? CRefSection{Guard(k[j] * t + 1), k[j] * t - 1, 0, 1, -1, 0}
                               : CRefSection{Guard(t + k[j]), t - k[j], 0, t, t, 0});
        else
            out.push_back(high ? CRefSection{Guard(1 + k[j] * sw), -2 * cw, 1 - k[j] * sw, (1 + cw) / 2, -(1 + cw), (1 + cw) / 2}
                               : CRefSection{Guard(1 + k[j] * sw), -2 * cw, 1 - k[j] * sw, (1 - cw) / 2, 1 - cw, (1 - cw) / 2});
    }
    return out;
}

std::vector<CRefSection> RefSections(const CFilter& f)
{
    const int type = f.GetType();
    const int fr = f.GetFrequency();
    if (type <= 2 && f.IsBypassed())
        return {};
    const double A = std::pow(10.0, f.GetGain() / 40);
    if (type == 0) {
        const double w0 = GridFreq(FreqToIndex(fr)) * 6.544985e-05;
        const double al = std::sin(w0) * std::sinh(0.69314718 * f.GetBandwidth() * w0 / std::sin(w0));
        return {{Guard(1 + al / A), -2 * std::cos(w0), 1 - al / A, 1 + al * A, -2 * std::cos(w0), 1 - al * A}};
    }
    if (type == 1 || type == 2) {
        const int slope = f.GetSlope();
        if (slope < 0 || slope > 1 || f.GetGain() == 0)
            return {};
        const double w0 = fr * 6.544985e-05 * kShelfM[type - 1][slope];
        const double al = std::sin(w0) / 2 * std::sqrt((A + 1 / A) * (1 / kShelfS[slope] - 1) + 2);
        const double c = std::cos(w0), r = 2 * std::sqrt(A) * al;
        if (type == 1)
            return {{Guard((A + 1) + (A - 1) * c + r), -2 * ((A - 1) + (A + 1) * c), (A + 1) + (A - 1) * c - r,
                     A * ((A + 1) - (A - 1) * c + r), 2 * A * ((A - 1) - (A + 1) * c), A * ((A + 1) - (A - 1) * c - r)}};
        return {{Guard((A + 1) - (A - 1) * c + r), 2 * ((A - 1) - (A + 1) * c), (A + 1) - (A - 1) * c - r,
                 A * ((A + 1) + (A - 1) * c + r), -2 * A * ((A - 1) + (A + 1) * c), A * ((A + 1) + (A - 1) * c - r)}};
    }
    const int slope = f.GetSlope();
    if ((type == 3 && fr == 20) || (type == 4 && fr == 20000) || slope == 7)
        return {};
    const int slopeCase = f.GetSlopeSet() == 1 && slope == 1 ? 2 : slope;
    return RefCrossoverSections(type == 3, f.GetCrossoverType(), slopeCase, fr);
}

double RefFilterDb(const CFilter& f, int i)
{
    double sum = 0;
    for (const CRefSection& s : RefSections(f))
        sum += RefSectionDb(s, i);
    return sum;
}

// Every filter a channel can hold at the edges of its ranges, and a little inside them.
std::vector<CFilter> EdgeFilters()
{
    std::vector<CFilter> filters;
    for (int type : {3, 4})
        for (int xo = 0; xo < 3; ++xo)
            for (int slopeSet : {0, 1})
                for (int slope = 0; slope <= 7; ++slope)
                    for (int f : {0, 20, 21, 63, 1000, 19999, 20000})
                        filters.push_back(MakeCrossover(type, xo, slope, f, slopeSet));
    for (int f : {0, 20, 21, 1000, 19999, 20000})
        for (double gain : {-20.0, -0.1, 0.0, 0.1, 20.0})
            for (int bandwidthIndex : {0, 295})
                filters.push_back(MakeBand(0, f, gain, bandwidthIndex));
    for (int type : {1, 2})
        for (int slope : {0, 1})
            for (int f : {20, 1000, 2000, 20000})
                for (double gain : {-20.0, 0.0, 0.1, 20.0})
                    filters.push_back(MakeBand(type, f, gain, 15, slope));
    return filters;
}

constexpr double kUnchangedTol = 1e-9; // dB

} // namespace

class FilterResponse : public ::testing::Test {
protected:
    void SetUp() override { g_bOnline = 0; }
};

// ---- textbook corner values

TEST_F(FilterResponse, CrossoverCornerValues)
{
    struct Row {
        const char* name;
        int type, crossoverType, slope;
        double expectedDb, tol;
    };
    const Row rows[] = {
        {"LR12 HP is -6.02 dB at its corner", 3, 0, 0, -6.0206, 1e-3},
        {"LR12 LP is -6.02 dB at its corner", 4, 0, 0, -6.0206, 1e-3},
        {"LR24 HP (k = 0.704) about -6 dB", 3, 0, 2, -5.9497, 1e-3},
        {"BW18 HP is the true third-order -3.01 dB", 3, 2, 1, -3.0103, 1e-3},
        {"BW18 LP is the true third-order -3.01 dB", 4, 2, 1, -3.0103, 1e-3},
        {"BW24 HP about -3 dB", 3, 2, 2, -3.0067, 1e-3},
        {"BW24 LP about -3 dB", 4, 2, 2, -3.0067, 1e-3},
        {"Bessel12 LP -3 dB at its corner", 4, 1, 0, -3.0113, 1e-3},
        {"Bessel24 LP near -3 dB", 4, 1, 2, -2.9616, 1e-3},
        {"Bessel48 LP -3 dB at its corner", 4, 1, 6, -3.0123, 1e-3},
    };
    for (const Row& r : rows) {
        const CFilter f = MakeCrossover(r.type, r.crossoverType, r.slope, 1000);
        EXPECT_NEAR(f.GetResponse()[kIndex1000Hz], r.expectedDb, r.tol) << r.name;
    }
}

TEST_F(FilterResponse, CrossoverAsymptoticSlopes)
{
    // Far below a high-pass corner each octave loses 6 dB per order.
    const int slopesDb[7] = {12, 18, 24, 30, 36, 42, 48};
    for (int s = 0; s < 7; ++s) {
        for (int xo = 0; xo < 3; ++xo) {
            const CFilter f = MakeCrossover(3, xo, s, 5000);
            // Grid indices 57 and 33: 102 Hz and 51.1 Hz, an octave apart, far below 5 kHz.
            const double d = f.GetResponse()[57] - f.GetResponse()[33];
            EXPECT_NEAR(d, slopesDb[s], 0.35) << "slope case " << s << " type " << xo;
        }
    }
}

// ---- every grid point against the analog prototype

TEST_F(FilterResponse, LinkwitzRileyAndButterworthMatchPrototypes)
{
    for (int type : {3, 4}) {
        for (int xo : {0, 2}) {
            const auto& table = xo == 0 ? kLinkwitzRiley : kButterworth;
            for (const CKCase& c : table) {
                for (int f0 : {63, 1000, 8000}) {
                    const CFilter f = MakeCrossover(type, xo, c.slopeCase, f0);
                    SCOPED_TRACE(testing::Message() << "type " << type << " xo " << xo << " case "
                                                    << c.slopeCase << " f0 " << f0);
                    ExpectAllPoints(
                        f.GetResponse(), [&](int i) { return KSections(type == 3, c, i, f0); },
                        kProtoTol);
                }
            }
        }
    }
}

TEST_F(FilterResponse, BesselMatchesPrototypes)
{
    for (const CKCase& c : kBesselHigh) {
        const double f0 = 1000 / kBesselHighDivisor[c.slopeCase];
        const CFilter f = MakeCrossover(3, 1, c.slopeCase, 1000);
        SCOPED_TRACE(c.slopeCase);
        ExpectAllPoints(f.GetResponse(), [&](int i) { return KSections(true, c, i, f0); }, kProtoTol);
    }
    for (int s = 0; s < 7; ++s) {
        const double f0 = 1000 / kBesselLowDivisor[s];
        const CFilter f = MakeCrossover(4, 1, s, 1000);
        SCOPED_TRACE(s);
        ExpectAllPoints(
            f.GetResponse(),
            [&](int i) {
                const double o = Omega(i, f0);
                double sum = 0;
                for (const CProto& p : kBesselLow[s])
                    sum += Db(1 / ((1 - p.q * o * o) * (1 - p.q * o * o) + p.p * p.p * o * o));
                return sum;
            },
            kProtoTol);
    }
}

TEST_F(FilterResponse, PeakingMatchesPrototypeAndPeaksAtItsGain)
{
    struct Row {
        int f;
        double gainDb;
        int bandwidthIndex;
        int expectedCentreIndex;
    };
    const Row rows[] = {
        {1000, 6.0, 15, kIndex1000Hz},
        {1000, -6.0, 15, kIndex1000Hz},
        {1010, 12.0, 95, kIndex1000Hz}, // designed at the nearest grid point
        {1015, -3.0, 95, 137},          // a tie goes to the upper point, 1030 Hz
        {63, 20.0, 295, 40}, // 62.5 Hz is nearer than 64.3 Hz
        {16000, -20.0, 0, 232},
    };
    for (const Row& r : rows) {
        const CFilter f = MakeBand(0, r.f, r.gainDb, r.bandwidthIndex);
        const double fc = g_FreqTable[r.expectedCentreIndex + 1];
        const double bw = 0.05 + 0.01 * r.bandwidthIndex;
        const double w0 = fc * 6.544985e-05;
        const double an = std::sinh(0.69314718 * bw * w0 / std::sin(w0));
        const double A = std::pow(10.0, r.gainDb / 40);
        SCOPED_TRACE(testing::Message() << r.f << " Hz " << r.gainDb << " dB");
        EXPECT_NEAR(f.GetResponse()[r.expectedCentreIndex], r.gainDb, 1e-4);
        ExpectAllPoints(
            f.GetResponse(),
            [&](int i) {
                const double o = Omega(i, fc);
                const double a = (1 - o * o) * (1 - o * o);
                return Db((a + 4 * an * an * A * A * o * o) / (a + 4 * an * an * o * o / (A * A)));
            },
            kProtoTol);
    }
    // A narrow band leaves the ends of the grid alone.
    const CFilter narrow = MakeBand(0, 1000, 6.0, 15);
    EXPECT_NEAR(narrow.GetResponse()[0], 0.0, 0.01);
    EXPECT_NEAR(narrow.GetResponse()[240], 0.0, 0.01);
}

TEST_F(FilterResponse, ShelvesMatchPrototypeWithHalfGainAtDesignFrequency)
{
    for (int type : {1, 2}) {
        for (int slope : {0, 1}) {
            for (double gain : {-12.0, -6.0, 3.0, 6.0, 15.0}) {
                const CFilter f = MakeBand(type, 1000, gain, 15, slope);
                const double f0 = 1000 * 6.544985e-05 * kShelfM[type - 1][slope] / 6.544985e-05;
                const double A = std::pow(10.0, gain / 40);
                const double invQ = std::sqrt((A + 1 / A) * (1 / kShelfS[slope] - 1) + 2);
                SCOPED_TRACE(testing::Message() << "type " << type << " slope " << slope << " gain " << gain);
                ExpectAllPoints(
                    f.GetResponse(),
                    [&](int i) {
                        const double o = Omega(i, f0);
                        const double mid = A * invQ * invQ * o * o; // (sqrt(A) o / Q)^2
                        const double lowFactor = (A - o * o) * (A - o * o) + mid;
                        const double highFactor = (1 - A * o * o) * (1 - A * o * o) + mid;
                        return type == 1 ? Db(A * A * lowFactor / highFactor)
                                         : Db(A * A * highFactor / lowFactor);
                    },
                    1e-5);
            }
        }
    }
    // Low shelf +6 dB, 6 dB/oct at 1000 Hz: designed at 2000 Hz, where it has half its gain.
    const CFilter low = MakeBand(1, 1000, 6.0, 15, 0);
    EXPECT_NEAR(low.GetResponse()[kIndex2000Hz], 3.0, 1e-3);
    EXPECT_GT(low.GetResponse()[0], 5.0);
    EXPECT_NEAR(low.GetResponse()[240], 0.0, 0.2);
    // High shelf 12 dB/oct at 1000 Hz is designed at 769 Hz: half gain there, full gain on top.
    const CFilter high = MakeBand(2, 1000, -6.0, 15, 1);
    EXPECT_NEAR(high.GetResponse()[0], 0.0, 0.01);
    EXPECT_NEAR(high.GetResponse()[240], -6.0, 0.1);
}

TEST_F(FilterResponse, FlatCases)
{
    struct Row {
        const char* name;
        CFilter filter;
    };
    CFilter offBand = MakeBand(0, 1000, 6.0, 15);
    offBand.SetOff(TRUE);
    CFilter bypassedShelf = MakeBand(1, 1000, 6.0, 15);
    bypassedShelf.SetBypass(TRUE);
    const Row rows[] = {
        {"high-pass at 20 Hz", MakeCrossover(3, 2, 2, 20)},
        {"low-pass at 20000 Hz", MakeCrossover(4, 0, 6, 20000)},
        {"high-pass slope OFF", MakeCrossover(3, 2, 7, 1000)},
        {"low-pass slope OFF", MakeCrossover(4, 1, 7, 1000)},
        {"off band keeps its gain but is flat", offBand},
        {"bypassed shelf", bypassedShelf},
        {"shelf at exactly 0 dB", MakeBand(1, 1000, 0.0, 15)},
        {"crossover type outside the tables", MakeCrossover(3, 9, 2, 1000)},
        {"slope index outside the tables", MakeCrossover(4, 2, 12, 1000)},
        {"negative slope index", MakeCrossover(3, 2, -1, 1000)},
        {"shelf slope outside the tables", MakeBand(2, 1000, 6.0, 15, 5)},
    };
    for (const Row& r : rows) {
        for (int i = 0; i < kGridPoints; ++i)
            ASSERT_EQ(r.filter.GetResponse()[i], 0.0) << r.name << " at " << i;
    }
}

TEST_F(FilterResponse, TwoSlopeSetReadsIndexOneAs24dB)
{
    const CFilter twoSet = MakeCrossover(3, 2, 1, 1000, 1);
    const CFilter full24 = MakeCrossover(3, 2, 2, 1000, 0);
    const CFilter twoSet12 = MakeCrossover(3, 2, 0, 1000, 1);
    const CFilter full12 = MakeCrossover(3, 2, 0, 1000, 0);
    for (int i = 0; i < kGridPoints; ++i) {
        ASSERT_EQ(twoSet.GetResponse()[i], full24.GetResponse()[i]);
        ASSERT_EQ(twoSet12.GetResponse()[i], full12.GetResponse()[i]);
    }
}

TEST_F(FilterResponse, ZeroFrequencyStaysFinite)
{
    // Unchecked records can carry 0 Hz; no response or pixel may become infinite or NaN.
    for (int type : {3, 4}) {
        for (int xo = 0; xo < 3; ++xo) {
            for (int s = 0; s < 7; ++s) {
                const CFilter f = MakeCrossover(type, xo, s, 0);
                for (int i = 0; i < kGridPoints; ++i)
                    ASSERT_TRUE(std::isfinite(f.GetResponse()[i])) << type << xo << s << i;
            }
        }
    }
    const CFilter shelf = MakeBand(1, 0, 6.0, 15);
    const CFilter peak = MakeBand(0, 0, 6.0, 15);
    for (int i = 0; i < kGridPoints; ++i) {
        ASSERT_TRUE(std::isfinite(shelf.GetResponse()[i]));
        ASSERT_TRUE(std::isfinite(peak.GetResponse()[i]));
    }
}

// The grid's sines and cosines are computed once; the result must equal evaluating the
// section formula with the angle computed afresh at each point.
TEST_F(FilterResponse, PrecomputedGridAnglesGiveTheFormulasExactly)
{
    const CBiquad sections[] = {
        PeakingSection(1000, 6, 0.2),
        ShelfSection(1, 1, 300, -9),
        ShelfSection(2, 0, 5000, 4.5),
        {1.07, -1.9, 0.93, 0.98, -1.96, 0.98},
    };
    for (const CBiquad& s : sections) {
        for (int i = 0; i < kGridPoints; ++i) {
            const double w = g_FreqTable[i + 1] * 6.2831852 / 96000;
            const double a1 = s.a1 / s.a0, a2 = s.a2 / s.a0, b0 = s.b0 / s.a0, b1 = s.b1 / s.a0,
                         b2 = s.b2 / s.a0;
            const double dr = std::cos(w) + a1 + a2 * std::cos(w);
            const double di = std::sin(w) - a2 * std::sin(w);
            const double nr = b0 * std::cos(w) + b1 + b2 * std::cos(w);
            const double ni = b0 * std::sin(w) - b2 * std::sin(w);
            const double expected = (nr * nr + ni * ni) / (dr * dr + di * di);
            ASSERT_EQ(SectionPowerRatio(s, i), expected) << i;
        }
        double all[kPowerPoints];
        SectionPower(s, all);
        for (int i = 0; i < kGridPoints; ++i)
            ASSERT_EQ(all[i], SectionPowerRatio(s, i)) << i;
    }
}

// ---- the power-ratio form gives today's curves

TEST_F(FilterResponse, EveryFilterAtTheRangeEdgesGivesTodaysCurve)
{
    for (const CFilter& f : EdgeFilters()) {
        SCOPED_TRACE(testing::Message() << "type " << f.GetType() << " xo " << f.GetCrossoverType() << " set "
                                        << f.GetSlopeSet() << " slope " << f.GetSlope() << " f "
                                        << f.GetFrequency() << " gain " << f.GetGain() << " bw "
                                        << f.GetBandwidth());
        ExpectAllPoints(f.GetResponse(), [&](int i) { return RefFilterDb(f, i); }, kUnchangedTol);
    }
}

TEST_F(FilterResponse, ClampAndA0GuardHoldAsBefore)
{
    // A 48 dB/oct Butterworth low-pass designed at 0 Hz has a zero at every grid point:
    // each of its four sections is held at -300 dB.
    const CFilter zero = MakeCrossover(4, 2, 6, 0);
    for (int i = 0; i < kGridPoints; ++i)
        ASSERT_NEAR(zero.GetResponse()[i], -1200.0, 1e-9) << i;
    // A Bessel low-pass of 30 dB/oct at 0 Hz: its first-order section has a0 = 0, which
    // becomes 1e-10; every section then has a zero numerator and is held at -300 dB.
    const CFilter bessel = MakeCrossover(4, 1, 3, 0);
    for (int i = 0; i < kGridPoints; ++i)
        ASSERT_NEAR(bessel.GetResponse()[i], -900.0, 1e-9) << i;
}

// A channel's sum: every filter of the edge table in turn on an output list, and lists so
// full of clamped sections that their product leaves the range of a double many times
// over. Changing one filter again and again (a drag), several at once, or none must give
// the sum afresh each time.
TEST_F(FilterResponse, ChannelSumIsTodaysSumWhateverChanges)
{
    const std::vector<CFilter> edges = EdgeFilters();
    CKTVEQ eq;
    eq.BuildOutputBands(30, 32, CFilter::kRoleFrontLeft, 20, 20000);
    const auto expectSum = [&](const char* what) {
        double dB[kGridPoints];
        eq.ChannelResponse(dB);
        for (int i = 0; i < kGridPoints; ++i) {
            double sum = 0;
            for (int k = 0; k < eq.GetSize(); ++k)
                sum += RefFilterDb(*eq.GetAt(k), i);
            ASSERT_NEAR(dB[i], sum, kUnchangedTol) << what << " at grid index " << i;
        }
    };
    expectSum("fresh list");
    // One filter after another, each kept: every step changes one filter only.
    for (size_t e = 0; e < edges.size(); e += 7) {
        *eq.GetAt(static_cast<int>(e % 31)) = edges[e];
        expectSum("one filter changed");
    }
    // The same filter changed repeatedly, as a drag does.
    for (int f : {900, 1000, 1100, 1000}) {
        eq.GetLowPass()->SetSlope(6, FALSE);
        eq.GetLowPass()->SetFrequency(f, FALSE);
        expectSum("low-pass dragged");
    }
    expectSum("nothing changed");
    // Every filter held at the clamp: 31 bands at 0 Hz (-300 dB each) and two crossovers
    // of -1200 dB, far beyond what one double holds.
    for (int k = 0; k < 31; ++k)
        *eq.GetAt(k) = MakeBand(0, 0, 6.0, 15);
    *eq.GetHighPass() = MakeCrossover(4, 2, 6, 0);
    *eq.GetLowPass() = MakeCrossover(4, 2, 6, 0);
    expectSum("every filter at the clamp");
    eq.GetAt(3)->SetGainIndex(300);
    eq.GetAt(3)->SetFrequency(1000, FALSE);
    expectSum("one band back from the clamp");
}

// ---- the two copies of the loops over the grid

// Where the processor has wider vectors the program runs their copy of the loops; it must
// give the plain copy's bits for every section a channel can hold, one filter's sections
// multiplied together, and filters multiplied into a channel one and two at a time, so
// that no curve depends on the machine it is drawn on.
TEST_F(FilterResponse, WideLoopsGiveThePlainLoopsBits)
{
    const CGridLoops* wide = WideGridLoops();
    if (!wide)
        GTEST_SKIP() << "no wide copy in this build or on this processor";
    const CGridLoops& plain = PlainGridLoops();
    EXPECT_EQ(&GridLoops(), wide) << "the program runs the wide copy where there is one";
    const auto same = [](const double* a, const double* b) { return std::memcmp(a, b, sizeof(double) * kPowerPoints) == 0; };

    double plainSection[kPowerPoints], wideSection[kPowerPoints];
    double plainFilter[kPowerPoints], wideFilter[kPowerPoints];
    double previous[kPowerPoints];
    double plainChannel[kPowerPoints], wideChannel[kPowerPoints];
    std::fill_n(previous, kPowerPoints, 1.0);
    int sections = 0;
    for (const CFilter& f : EdgeFilters()) {
        SCOPED_TRACE(testing::Message() << "type " << f.GetType() << " xo " << f.GetCrossoverType() << " slope "
                                        << f.GetSlope() << " f " << f.GetFrequency() << " gain " << f.GetGain());
        std::fill_n(plainFilter, kPowerPoints, 1.0);
        std::fill_n(wideFilter, kPowerPoints, 1.0);
        for (const CRefSection& r : RefSections(f)) {
            const CBiquad s{r.a0, r.a1, r.a2, r.b0, r.b1, r.b2};
            plain.sectionPoints(s, false, plainSection);
            wide->sectionPoints(s, false, wideSection);
            ASSERT_TRUE(same(plainSection, wideSection));
            plain.sectionPoints(s, true, plainFilter);
            wide->sectionPoints(s, true, wideFilter);
            ASSERT_TRUE(same(plainFilter, wideFilter));
            ++sections;
        }
        std::copy_n(previous, kPowerPoints, plainChannel);
        std::copy_n(previous, kPowerPoints, wideChannel);
        plain.multiply(plainChannel, plainFilter);
        wide->multiply(wideChannel, plainFilter);
        ASSERT_TRUE(same(plainChannel, wideChannel));
        plain.multiplyTwo(plainChannel, previous, plainFilter);
        wide->multiplyTwo(wideChannel, previous, plainFilter);
        ASSERT_TRUE(same(plainChannel, wideChannel));
        std::copy_n(plainFilter, kPowerPoints, previous);
    }
    EXPECT_GT(sections, 500);
}
