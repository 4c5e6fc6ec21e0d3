// CFilter: values, frequency stepping, setters and their change flags.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "model/Conversions.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "tests/model/FilterTestSupport.h"

// ---------------------------------------------------------------- stepping

TEST_F(Filter, OnlineRiseOfAnOctaveOrMoreIsSteppedFallIsTakenAtOnce)
{
    // A rise is sent in doublings so that no frame jumps an octave or more beyond the last one:
    // 1000, 2000, 4000, then 5000 because 8000 would overshoot. The flag outlives the step that
    // reaches 5000, and only the next step, which finds nothing left to do, clears it.
    CFilter f;
    // With FALSE the sent frequency moves together with the target. Without this call stepping
    // would start from the constructed 20, not from 1000.
    f.SetFrequency(1000, FALSE);
    // The guard's destructor sets g_bOnline to 0 rather than to its earlier value, so an inner
    // guard would take an outer one offline.
    OnlineGuard online(1);
    f.SetFrequency(5000, TRUE);
    EXPECT_EQ(f.GetSentFrequency(), 1000);
    EXPECT_TRUE(f.IsChanged());
    std::vector<int> sent;
    for (int i = 0; i < 3; ++i) {
        f.StepSentFrequency(FALSE);
        sent.push_back(f.GetSentFrequency());
        EXPECT_TRUE(f.IsChanged());
    }
    EXPECT_EQ(sent, (std::vector<int>{2000, 4000, 5000}));
    f.StepSentFrequency(FALSE);
    EXPECT_FALSE(f.IsChanged());

    // The sent frequency stands at 5000 by now, so this is a fall and needs no steps. From 200 the
    // stepping limit is 400, which is why 399 is still taken directly.
    f.SetFrequency(200, TRUE);
    EXPECT_EQ(f.GetSentFrequency(), 200);
    f.SetFrequency(399, TRUE); // less than an octave up
    EXPECT_EQ(f.GetSentFrequency(), 399);
}

TEST_F(Filter, OfflineTheSentFrequencyFollowsAtOnceForBandsAndCrossovers)
{
    for (BOOL band : {TRUE, FALSE}) {
        CFilter f;
        f.SetIsBand(band);
        f.SetType(band ? CFilter::kPeaking : CFilter::kHighPass);
        f.SetFrequency(1000, FALSE);
        // More than two octaves up, yet nothing is stepped: a user change copies g_bOnline, here
        // 0, into the change flag, and the sent frequency goes straight to the target.
        f.SetFrequency(5000, TRUE);
        EXPECT_EQ(f.GetSentFrequency(), 5000) << "band " << band;
        EXPECT_FALSE(f.IsChanged());
    }
    // Online a crossover is stepped like a band.
    CFilter xo = MakeCrossover(CFilter::kHighPass, 1000, CFilter::kRoleFrontLeft);
    // Going online comes after the filter is built, so the crossover starts settled at 1000 and
    // only the change to 5000 is stepped.
    OnlineGuard online(1);
    xo.SetFrequency(5000, TRUE);
    EXPECT_EQ(xo.GetSentFrequency(), 1000);
    EXPECT_TRUE(xo.IsChanged());
}

TEST_F(Filter, ScanFromTwentyHertzToTwentyKilohertzSendsElevenFrames)
{
    // Nine doublings lead from 20 to 10240. The tenth would give 20480 and is cut to 20000, and
    // the eleventh repeats 20000 because the flag falls only in a step that finds the target
    // already reached.
    CFilter f;
    f.SetFrequency(20, FALSE);
    OnlineGuard online(1);
    f.SetFrequency(20000, TRUE);
    std::vector<int> frames;
    // The flag is tested before the step, so the step that clears it still adds a frame. The size
    // limit ends the loop should the flag never clear.
    while (f.IsChanged() && frames.size() < 20) { // the scan: step, then send the record
        f.StepSentFrequency(FALSE);
        frames.push_back(f.GetSentFrequency());
    }
    EXPECT_EQ(frames, (std::vector<int>{40, 80, 160, 320, 640, 1280, 2560, 5120, 10240, 20000, 20000}));
}

TEST_F(Filter, TypeLowPassStartsItsSentFrequencyAtTheTop)
{
    // Choosing low-pass keeps the target but moves the sent frequency to 20000, so the steps come
    // down by halves: 10000, 5000, 2500, 1250, then 1000 because 625 would undershoot. g_bOnline
    // is 0 throughout, so stepping itself does not depend on being online.
    CFilter f;
    f.SetFrequency(1000, FALSE);
    f.SetType(CFilter::kLowPass);
    EXPECT_EQ(f.GetFrequency(), 1000);
    EXPECT_EQ(f.GetSentFrequency(), 20000);
    std::vector<int> steps;
    for (int i = 0; i < 5; ++i) {
        f.StepSentFrequency(FALSE);
        steps.push_back(f.GetSentFrequency());
    }
    EXPECT_EQ(steps, (std::vector<int>{10000, 5000, 2500, 1250, 1000}));
}

TEST_F(Filter, ClearChangedEndsSteppingAndClearsTheFlag)
{
    CFilter f;
    f.SetFrequency(20, FALSE);
    OnlineGuard online(1);
    f.SetFrequency(20000, TRUE);
    f.StepSentFrequency(FALSE);
    ASSERT_EQ(f.GetSentFrequency(), 40);
    // Called in mid-scan, at 40 on the way to 20000, this settles the sent frequency on the target
    // as well as dropping the flag. If it dropped only the flag, the next step would carry on from
    // 40.
    f.ClearChanged();
    EXPECT_EQ(f.GetSentFrequency(), 20000);
    EXPECT_FALSE(f.IsChanged());
    f.StepSentFrequency(FALSE);
    EXPECT_FALSE(f.IsChanged());
}

TEST_F(Filter, StepNeverDividesByAZeroSentFrequency)
{
    CFilter f;
    f.SetFrequency(1000, FALSE);
    // A sent frequency of zero or below has no usable ratio to the target, and doubling it would
    // never get there, so one step goes straight to 1000.
    f.SetSentFrequency(0);
    f.StepSentFrequency(FALSE);
    EXPECT_EQ(f.GetSentFrequency(), 1000);
    f.SetSentFrequency(-3);
    f.StepSentFrequency(FALSE);
    EXPECT_EQ(f.GetSentFrequency(), 1000);
    // A zero target from an unchecked record settles at once as well.
    f.SetFrequency(0, TRUE);
    f.StepSentFrequency(FALSE);
    EXPECT_EQ(f.GetSentFrequency(), 0);
    EXPECT_FALSE(f.IsChanged());
}

// ---------------------------------------------------------------- setters and values

TEST_F(Filter, GainIndexSetsBypassAtExactlyZero)
{
    OnlineGuard online(1);
    CFilter f;
    // The filter already stands at 0 dB, but the call marks a change all the same: there is no
    // comparison with the old value.
    f.SetGainIndex(200);
    EXPECT_TRUE(f.IsBypassed());
    EXPECT_EQ(f.GetDeviceGain(), 200);
    EXPECT_TRUE(f.IsChanged());
    f.SetOff(TRUE);
    // Setting a gain also ends the off state, so the new value takes effect at once. Index 200 is
    // 0 dB and one index is 0.1 dB, which makes 230 equal to (230 - 200) / 10 = 3.0 dB.
    f.SetGainIndex(230);
    EXPECT_FALSE(f.IsBypassed());
    EXPECT_FALSE(f.IsOff());
    EXPECT_EQ(f.GetDeviceGain(), 230);
    struct Row {
        int index;
        int deviceGain;
    };
    // 199 and 201 sit right beside the bypass value and must not be drawn into it.
    for (Row r : {Row{0, 0}, Row{1, 1}, Row{199, 199}, Row{201, 201}, Row{399, 399}, Row{400, 400}}) {
        f.SetGainIndex(r.index);
        EXPECT_EQ(f.GetDeviceGain(), r.deviceGain) << r.index;
    }
}

TEST_F(Filter, BandwidthIndexAndQTexts)
{
    struct Row {
        int index;
        double bandwidth;
        const char* q;
    };
    // The bandwidth in octaves is 0.05 + index / 100, so index 95 gives 1.0. Q follows as
    // sqrt(2^N) / (2^N - 1) for N octaves: for N = 1 that is 1.414 / 1.
    const Row rows[] = {{15, 0.2, "7.208"}, {95, 1.0, "1.414"}, {295, 3.0, "0.404"}, {0, 0.05, "28.85"}};
    for (const Row& r : rows) {
        CFilter f;
        f.SetBandwidthIndex(r.index);
        EXPECT_NEAR(f.GetBandwidth(), r.bandwidth, 1e-12);
        EXPECT_EQ(f.GetBandwidthIndex(), r.index);
        EXPECT_EQ(f.FormatQ(), r.q);
    }
    // Bandwidths beyond the device's range never read outside the Q table.
    CFilter wide;
    // An index past either end gets the text of the nearest end, 295 or 0.
    wide.SetBandwidthIndex(4000);
    EXPECT_EQ(wide.FormatQ(), "0.404");
    wide.SetBandwidthIndex(-7);
    EXPECT_EQ(wide.FormatQ(), "28.85");
}

TEST_F(Filter, BypassRules)
{
    OnlineGuard online(1);
    CFilter zero; // 0 dB, bypassed
    zero.SetChanged(FALSE);
    // A band at 0 dB cannot be taken out of bypass. The call leaves the change flag alone too,
    // although the filter is online.
    zero.SetBypass(FALSE);
    EXPECT_TRUE(zero.IsBypassed());
    EXPECT_FALSE(zero.IsChanged());

    CFilter boosted;
    boosted.SetGainIndex(230);
    boosted.SetOff(TRUE);
    boosted.SetChanged(FALSE);
    boosted.SetBypass(FALSE); // clears off, then bypass
    EXPECT_FALSE(boosted.IsBypassed());
    EXPECT_TRUE(boosted.IsChanged());
    boosted.SetBypass(TRUE);
    EXPECT_TRUE(boosted.IsBypassed());
    // While bypassed the device is given 200, the index of 0 dB, whatever gain the filter holds.
    EXPECT_EQ(boosted.GetDeviceGain(), 200);
    EXPECT_DOUBLE_EQ(boosted.GetGain(), 3.0); // kept for when the band is switched on again
}

TEST_F(Filter, OffIsRememberedAndRestored)
{
    CFilter f;
    f.SetGainIndex(260);
    f.SetOff(TRUE);
    EXPECT_TRUE(f.IsBypassed());
    // Grid point 136 lies close to the constructed 1000 Hz, where the 6 dB boost peaks. Switched
    // off, the curve is exactly 0 there, and it must come back without the gain being set again.
    EXPECT_EQ(f.GetResponse()[136], 0.0);
    f.SetOff(FALSE);
    EXPECT_FALSE(f.IsBypassed());
    EXPECT_GT(f.GetResponse()[136], 5.0);
}

TEST_F(Filter, CopyFromTakesTheOthersTargetAsSentFrequency)
{
    CFilter other;
    other.SetFrequency(20, FALSE);
    other.SetGainIndex(150);
    other.SetBandwidthIndex(95);
    {
        // The inner scope leaves the source in mid-scan, with target 8000 and sent frequency 20,
        // and is offline again before the copy. Copying the 20 would make the new filter repeat a
        // scan that belongs to the other one.
        OnlineGuard online(1);
        other.SetFrequency(8000, TRUE);
    }
    ASSERT_EQ(other.GetSentFrequency(), 20);
    CFilter f;
    f.SetSlot(7);
    f.SetRole(CFilter::kRoleRear);
    f.CopyFrom(other);
    EXPECT_EQ(f.GetFrequency(), 8000);
    EXPECT_EQ(f.GetSentFrequency(), 8000);
    EXPECT_EQ(f.GetDeviceGain(), 150);
    EXPECT_EQ(f.GetBandwidthIndex(), 95);
    // Slot and role say where a filter belongs, so they stay with the receiver.
    EXPECT_EQ(f.GetSlot(), 7);
    EXPECT_EQ(f.GetRole(), CFilter::kRoleRear);
    EXPECT_EQ(f.GetResponse()[208], other.GetResponse()[208]);
}

TEST_F(Filter, ResetLeavesTheChangeFlag)
{
    OnlineGuard online(1);
    CFilter f;
    f.SetGainIndex(300);
    f.SetBandwidthIndex(100);
    ASSERT_TRUE(f.IsChanged());
    // Reset moves the sent frequency directly even online: 20 to 63 is more than an octave, yet no
    // steps follow. The bandwidth and bypass return to their constructed values, while a change
    // still waiting to be sent stays flagged.
    f.Reset(63);
    EXPECT_EQ(f.GetFrequency(), 63);
    EXPECT_EQ(f.GetSentFrequency(), 63);
    EXPECT_EQ(f.GetBandwidthIndex(), 15);
    EXPECT_TRUE(f.IsBypassed());
    EXPECT_TRUE(f.IsChanged());
}

// ---------------------------------------------------------------- construction and flags

TEST_F(Filter, ConstructionValues)
{
    const CFilter f;
    EXPECT_EQ(f.GetType(), CFilter::kPeaking);
    EXPECT_EQ(f.GetFrequency(), 1000);
    // The sent frequency starts at 20 and not at the target of 1000, so the two differ although no
    // change is flagged.
    EXPECT_EQ(f.GetSentFrequency(), 20);
    EXPECT_EQ(f.GetRole(), CFilter::kRoleGeneric);
    EXPECT_EQ(f.GetGain(), 0.0);
    EXPECT_TRUE(f.IsBypassFlag());
    EXPECT_FALSE(f.IsOff());
    EXPECT_DOUBLE_EQ(f.GetBandwidth(), 0.2);
    EXPECT_EQ(f.GetBandwidthIndex(), 15);
    // Type 2 with slope 2 is Butterworth at 24 dB/oct, which MakeCrossover relies on by setting
    // neither.
    EXPECT_EQ(f.GetCrossoverType(), 2);
    EXPECT_EQ(f.GetSlope(), 2);
    EXPECT_EQ(f.GetPlotWidth(), 0);
    EXPECT_EQ(f.GetPlotHeight(), 0);
    EXPECT_TRUE(f.IsBand());
    EXPECT_FALSE(f.IsChanged());
    EXPECT_EQ(f.GetSlopeSet(), 0);
    EXPECT_TRUE(f.IsGraphic());
    EXPECT_TRUE(f.GetLabel().empty());
    EXPECT_FALSE(f.HasSlider());
    const CFilter::HandleMarks& m = f.Marks();
    EXPECT_FALSE(m.bHandleHover || m.bLowHover || m.bHighHover || m.bHandleDrag || m.bLowDrag || m.bHighDrag);
    EXPECT_EQ(f.GetDeviceGain(), 200);
}

// A setter that marks the change copies the online flag into it (it may also clear it);
// the others leave the flag alone.
TEST_F(Filter, WhichSettersMarkTheChange)
{
    CFilter other;
    other.SetGainIndex(230);
    struct Row {
        const char* name;
        // A std::function is needed because the CopyFrom row captures a local, which a plain
        // function pointer cannot hold.
        std::function<void(CFilter&)> set;
        bool marks;
    };
    const Row rows[] = {
        {"SetFrequency user", [](CFilter& f) { f.SetFrequency(500, TRUE); }, true},
        {"SetFrequency taken", [](CFilter& f) { f.SetFrequency(500, FALSE); }, false},
        {"SetSentFrequency", [](CFilter& f) { f.SetSentFrequency(500); }, false},
        {"SetGainIndex", [](CFilter& f) { f.SetGainIndex(210); }, true},
        {"SetBandwidthIndex", [](CFilter& f) { f.SetBandwidthIndex(40); }, true},
        {"SetSlope flagged", [](CFilter& f) { f.SetSlope(1, TRUE); }, true},
        {"SetSlope unflagged", [](CFilter& f) { f.SetSlope(1, FALSE); }, false},
        {"SetCrossoverType flagged", [](CFilter& f) { f.SetCrossoverType(0, TRUE); }, true},
        {"SetCrossoverType unflagged", [](CFilter& f) { f.SetCrossoverType(0, FALSE); }, false},
        {"SetType", [](CFilter& f) { f.SetType(CFilter::kLowShelf); }, true},
        {"SetBypass", [](CFilter& f) { f.SetBypass(TRUE); }, true},
        {"SetOff", [](CFilter& f) { f.SetOff(TRUE); }, false},
        {"Reset", [](CFilter& f) { f.Reset(125); }, false},
        {"CopyFrom", [&](CFilter& f) { f.CopyFrom(other); }, false},
        {"SetGraphic", [](CFilter& f) { f.SetGraphic(FALSE); }, false},
        {"SetSlot", [](CFilter& f) { f.SetSlot(4); }, false},
        {"SetRole", [](CFilter& f) { f.SetRole(CFilter::kRoleEffect); }, false},
        {"SetSlopeSet", [](CFilter& f) { f.SetSlopeSet(1); }, false},
        {"SetIsBand", [](CFilter& f) { f.SetIsBand(FALSE); }, false},
    };
    for (const Row& r : rows) {
        for (int online : {0, 1}) {
            for (BOOL before : {FALSE, TRUE}) {
                // The filter is built offline and its flag set before g_bOnline gets the value
                // under test, so just the setter in the row can alter the flag.
                g_bOnline = 0;
                CFilter f = MakePeaking(1000, 260, FALSE);
                f.SetChanged(before);
                g_bOnline = online;
                r.set(f);
                // A marking setter used offline wipes a flag that was set: before TRUE and online
                // 0 give FALSE.
                const BOOL expected = r.marks ? static_cast<BOOL>(online) : before;
                EXPECT_EQ(f.IsChanged(), expected) << r.name << " online " << online << " before " << before;
            }
        }
    }
}

TEST_F(Filter, SettersRecomputeTheResponse)
{
    // A 1000 Hz high-pass, 24 dB/oct: about -3 dB Butterworth, -6 dB Linkwitz-Riley.
    CFilter hp = MakeCrossover(CFilter::kHighPass, 1000, CFilter::kRoleFrontLeft);
    EXPECT_NEAR(hp.GetResponse()[136], -3.0067, 1e-3);
    hp.SetCrossoverType(0, FALSE);
    EXPECT_NEAR(hp.GetResponse()[136], -5.9497, 1e-3);
    hp.SetSlope(CFilter::kSlopeOff, FALSE);
    EXPECT_EQ(hp.GetResponse()[136], 0.0);
    hp.SetSlope(0, FALSE); // LR 12 dB/oct: two first-order halves, -6.02 dB at the corner
    EXPECT_NEAR(hp.GetResponse()[136], -6.0206, 1e-3);
    hp.SetType(CFilter::kLowPass);
    // High-pass and low-pass halves mirror each other about the corner, so the level there stays
    // the same when the type changes.
    EXPECT_NEAR(hp.GetResponse()[136], -6.0206, 1e-3);
    EXPECT_LT(hp.GetResponse()[240], -20.0);
    // A working Linkwitz-Riley corner would show about -6 dB at its own frequency. The exact 0
    // shows that 20000 takes the filter out altogether.
    hp.SetFrequency(20000, FALSE); // a low-pass at the top end is flat
    EXPECT_EQ(hp.GetResponse()[240], 0.0);
    // The crossover handle follows the frequency.
    EXPECT_EQ(hp.GetHandleRect(), CRect(927, 360, 943, 376));
}

// The crossover slot hands every byte value to a filter unchecked: crossover type and
// slope index 0..255 with either slope set, at 0 Hz, inside and far above the grid. Nothing
// may read outside a table (the sanitizer build checks that) or give a non-finite value.
TEST_F(Filter, EveryCrossoverByteStaysInsideTheTables)
{
    // Counts combinations with a real curve, so the test cannot pass on responses that are all
    // flat.
    int computed = 0;
    for (int type : {CFilter::kHighPass, CFilter::kLowPass}) {
        for (int hz : {0, 1000, 65535}) {
            for (int slopeSet : {0, 1}) {
                CFilter f = MakeCrossover(type, hz, CFilter::kRoleFrontLeft);
                f.SetSlopeSet(slopeSet);
                for (int xo = 0; xo < 256; ++xo) {
                    for (int slope = 0; slope < 256; ++slope) {
                        f.SetCrossoverType(xo, FALSE);
                        f.SetSlope(slope, FALSE);
                        const double* r = f.GetResponse();
                        // Three crossover types and slopes 0 to 6 have a computed curve; slope 7
                        // is OFF.
                        const bool inTables = xo < 3 && slope < 7 && hz != 0 && hz != 65535;
                        if (inTables && r[120] != 0.0)
                            ++computed;
                        for (int i = 0; i < kGridPoints; i += 8)
                            ASSERT_TRUE(std::isfinite(r[i])) << type << " " << hz << " " << xo << " " << slope;
                        // Slopes up to 11 run past the last text of either slope set. The slope
                        // and label results are dropped because the calls matter here only for
                        // what they read.
                        if (hz == 1000 && slope < 12) {
                            const bool known = xo < 3;
                            ASSERT_EQ(!f.FormatCrossoverType().empty(), known) << xo;
                            (void)f.FormatCrossoverSlope();
                            (void)f.UpdateLabel();
                        }
                    }
                }
                // The polygon is compared after the byte loops, so it reflects the last pair, 255
                // and 255. Its point i belongs to response i - 1, and 10 is the top margin of the
                // 400 pixel plot.
                const CPoint* p = f.GetPolygon();
                for (int i = 1; i <= kGridPoints; ++i)
                    ASSERT_EQ(p[i].y, GainToPos(f.GetResponse()[i - 1], 400) + 10);
            }
        }
    }
    EXPECT_GT(computed, 0);
}
