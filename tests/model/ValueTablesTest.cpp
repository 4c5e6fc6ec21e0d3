/*
 * Checks the model's constant tables against independent sources: closed formulas where one
 * exists, literal values elsewhere. The frequency grid and the Q table are recomputed entry by
 * entry, then spot-checked against literals, so a mistake in the formula used here cannot hide
 * behind itself. The tests only read globals and need no model fixture, so their order does not
 * matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "model/ValueTables.h"

namespace {

// The grid follows 1000 * 2^((k - 136) / 24), rounded to 0.1 Hz below 100 Hz and to whole
// hertz above, except at these fifteen indices, where the device's table holds other values.
const std::map<int, double> kGridExceptions = {
    {16, 31.3},    {72, 158},     {76, 179},     {99, 344},     {105, 409},
    {137, 1030},   {138, 1060},   {139, 1090},   {140, 1123},   {142, 1190},
    {182, 3776},   {192, 5000},   {217, 10374},  {222, 11987},  {240, 20000},
};

// The unrounded value picks the precision: k = 56 gives 99.21 and becomes 99.2, while k = 57 gives
// 102.1 and becomes 102.
double FormulaGridValue(int k)
{
    const double f = 1000.0 * std::pow(2.0, (k - 136) / 24.0);
    return f < 100.0 ? std::round(f * 10.0) / 10.0 : std::round(f);
}

TEST(FrequencyGrid, EveryEntryIsTheFormulaValueOrOneOfTheFifteenExceptions)
{
    // Slot 0 holds 0 rather than a grid point, so grid index k sits at k + 1 and the table needs
    // kGridPoints + 1 entries.
    EXPECT_EQ(g_FreqTable[0], 0.0);
    for (int k = 0; k < kGridPoints; ++k) {
        auto it = kGridExceptions.find(k);
        const double expected = it != kGridExceptions.end() ? it->second : FormulaGridValue(k);
        EXPECT_NEAR(g_FreqTable[k + 1], expected, 1e-9) << "grid index " << k;
    }
}

TEST(FrequencyGrid, KnownEntries)
{
    struct Case { int index; double hz; };
    const Case cases[] = {
        {0, 19.7}, {1, 20.3}, {9, 25.5}, {55, 96.4}, {56, 99.2}, {57, 102}, {136, 1000},
        {160, 2000}, {184, 4000}, {208, 8000}, {232, 16000}, {239, 19585}, {240, 20000},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(g_FreqTable[c.index + 1], c.hz) << "grid index " << c.index;
    // Starts at 1 to compare grid neighbours only, leaving out the zero in slot 0.
    for (int k = 1; k < kGridPoints; ++k)
        EXPECT_LT(g_FreqTable[k], g_FreqTable[k + 1]) << "grid must rise at " << k;
}

TEST(QTable, EntriesAreTheBandwidthFormulaRoundedToThreeDecimals)
{
    for (int i = 0; i < kQTableSize; ++i) {
        // p is the ratio of the band edges for a width of 0.05 + 0.01 * i octaves. Index 95 is one
        // octave: p = 2, q = sqrt(2) / 1, stored as 1.414.
        const double p = std::pow(2.0, 0.05 + 0.01 * i);
        const double q = std::sqrt(p) / (p - 1.0);
        EXPECT_NEAR(g_QTable[i], std::round(q * 1000.0) / 1000.0, 1e-12) << "index " << i;
    }
    struct Case { int index; double q; };
    const Case cases[] = {{0, 28.852}, {1, 24.043}, {2, 20.608}, {3, 18.031},
                          {94, 1.429}, {95, 1.414}, {294, 0.406}, {295, 0.404}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(g_QTable[c.index], c.q) << "index " << c.index;
}

TEST(DefaultBandFrequencies, TablesHoldTheDeviceDefaults)
{
    const int iso[kOutputBands] = {20, 25, 32, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630,
                                   800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000,
                                   12500, 16000, 20000};
    for (int i = 0; i < kOutputBands; ++i)
        EXPECT_EQ(g_IsoFreq[i], iso[i]) << i;
    // Neighbours are near an octave apart but not exact doublings (160, 317, 632), hence literals.
    const int input[kInputBands] = {40, 80, 160, 317, 632, 1261, 2515, 5018, 10000};
    for (int i = 0; i < kInputBands; ++i)
        EXPECT_EQ(g_InputEqFreq[i], input[i]) << i;
    EXPECT_EQ(g_EffectEqFreq[0], 100);
    EXPECT_EQ(g_EffectEqFreq[1], 1000);
    EXPECT_EQ(g_EffectEqFreq[2], 10000);
}

TEST(Constants, DelayStepAddressAndTitles)
{
    EXPECT_DOUBLE_EQ(g_SampleTimeMs, 0.020833333333333332);
    // One step is 1/48 ms, so 48 steps make a millisecond.
    EXPECT_DOUBLE_EQ(g_SampleTimeMs * 48.0, 1.0);
    EXPECT_EQ(g_DeviceAddress, 1);
    EXPECT_EQ(g_strTitle, "R4M-T");
    EXPECT_EQ(g_strTitlePrefix, "R4M-T:");
}

} // namespace
