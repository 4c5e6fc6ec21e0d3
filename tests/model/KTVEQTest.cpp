// CKTVEQ: the band lists of each block kind, the summed curve and the band records.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "model/Bytes.h"
#include "model/Conversions.h"
#include "model/CrossoverSlot.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTVEQ.h"
#include "model/ValueTables.h"

namespace {

// Flat 0 dB lies at row 210, the plot's top 10 plus half of its 400 rows, and one dB takes 10
// rows. Those two numbers give the expected rows in the tests below.
const CRect kPlot(35, 10, 935, 410); // 900 x 400
// Rows of any value still lie within a few thousand plots of the plot.
constexpr int kCurveRowLimit = 1000000;

using Record = std::array<uint8_t, CKTVEQ::kRecordSize>;

// Packs a record by hand instead of asking the class for one, so the byte layout is tested against
// a second source. Words are low byte first: frequency in bytes 0 and 1, gain code in 2 and 3, Q
// code in 4 and 5, then slope and type. 1000 Hz is 0x03E8 and becomes E8 03. The gain code is the
// filter's gain index plus 400, so 600 is 0 dB and 630 is +3 dB.
Record MakeRecord(int frequency, int gainCode, int qCode, int slope, int type)
{
    return {static_cast<uint8_t>(frequency & 0xFF), static_cast<uint8_t>(frequency >> 8),
            static_cast<uint8_t>(gainCode & 0xFF),  static_cast<uint8_t>(gainCode >> 8),
            static_cast<uint8_t>(qCode & 0xFF),     static_cast<uint8_t>(qCode >> 8),
            static_cast<uint8_t>(slope),            static_cast<uint8_t>(type)};
}

// Copies the bytes out, so that a record taken before a load can still be compared after it,
// whatever happens to the memory behind the pointer. The index must lie in the list: BandRecord
// returns null outside it, and this helper does not check.
Record RecordOf(CKTVEQ& eq, int i)
{
    Record r{};
    const uint8_t* p = eq.BandRecord(i);
    std::copy(p, p + CKTVEQ::kRecordSize, r.begin());
    return r;
}

// Everything a loader can leave different in a filter: values, flags, geometry, curve.
void ExpectSameFilter(const CFilter& a, const CFilter& b)
{
    EXPECT_EQ(a.GetType(), b.GetType());
    EXPECT_EQ(a.GetFrequency(), b.GetFrequency());
    EXPECT_EQ(a.GetSentFrequency(), b.GetSentFrequency());
    EXPECT_EQ(a.GetGain(), b.GetGain());
    EXPECT_EQ(a.IsBypassFlag(), b.IsBypassFlag());
    EXPECT_EQ(a.IsOff(), b.IsOff());
    EXPECT_EQ(a.GetBandwidth(), b.GetBandwidth());
    EXPECT_EQ(a.GetSlope(), b.GetSlope());
    EXPECT_EQ(a.GetCrossoverType(), b.GetCrossoverType());
    EXPECT_EQ(a.IsChanged(), b.IsChanged());
    EXPECT_EQ(a.GetHandleRect(), b.GetHandleRect());
    EXPECT_EQ(a.GetLowBandwidthRect(), b.GetLowBandwidthRect());
    EXPECT_EQ(a.GetHighBandwidthRect(), b.GetHighBandwidthRect());
    EXPECT_EQ(a.GetLabelRect(), b.GetLabelRect());
    // Polygon point i + 1 belongs to grid point i, hence the shifted index. ASSERT ends the helper
    // at the first differing point instead of reporting each one; it returns from the helper
    // alone, so the calling test goes on. Values are compared exactly, because both filters should
    // have run the same arithmetic.
    for (int i = 0; i < kGridPoints; ++i) {
        ASSERT_EQ(a.GetResponse()[i], b.GetResponse()[i]) << i;
        ASSERT_EQ(a.GetPolygon()[i + 1], b.GetPolygon()[i + 1]) << i;
    }
}

} // namespace

// The online flag is a global that changes how frequencies are sent and flagged. It is cleared on
// both sides of each test, so a test that sets it cannot alter the next one, even when an
// assertion ends it early.
class KTVEQ : public ::testing::Test {
protected:
    void SetUp() override { g_bOnline = 0; }
    void TearDown() override { g_bOnline = 0; }
};

TEST_F(KTVEQ, OutputListHoldsBandsThenHighPassThenLowPass)
{
    for (int lowPass : {20000, 500}) {
        CKTVEQ eq;
        // The first argument is the index of the last band, not a count: 30 gives 31 bands, and
        // with the two crossovers the list holds 33. The second is the slot number both crossovers
        // receive.
        eq.BuildOutputBands(30, 32, CFilter::kRoleRear, 20, lowPass);
        ASSERT_EQ(eq.GetSize(), 33);
        for (int i = 0; i < 31; ++i) {
            const CFilter* f = eq.GetAt(i);
            EXPECT_EQ(f->GetFrequency(), g_IsoFreq[i]);
            EXPECT_EQ(f->GetSentFrequency(), g_IsoFreq[i]);
            EXPECT_EQ(f->GetSlot(), i);
            EXPECT_EQ(f->GetType(), CFilter::kPeaking);
            EXPECT_TRUE(f->IsBypassed());
            EXPECT_TRUE(f->IsGraphic());
            EXPECT_TRUE(f->IsBand());
            EXPECT_EQ(f->GetBandwidthIndex(), 15);
            EXPECT_FALSE(f->IsChanged());
        }
        const CFilter* hp = eq.GetHighPass();
        const CFilter* lp = eq.GetLowPass();
        EXPECT_EQ(hp, eq.GetAt(31));
        EXPECT_EQ(lp, eq.GetAt(32));
        EXPECT_EQ(eq.GetAt(33), nullptr);
        EXPECT_EQ(eq.GetAt(-1), nullptr);
        for (const CFilter* xo : {hp, lp}) {
            // Slot and list position part ways here. The high-pass sits at position 31 and the
            // low-pass at 32, yet both report slot 32, because one device slot holds the pair.
            EXPECT_EQ(xo->GetSlot(), 32);
            EXPECT_EQ(xo->GetRole(), CFilter::kRoleRear);
            EXPECT_FALSE(xo->IsBand());
            EXPECT_EQ(xo->GetCrossoverType(), 2);
            EXPECT_EQ(xo->GetSlope(), 2);
            EXPECT_EQ(xo->GetSlopeSet(), 0);
            EXPECT_FALSE(xo->IsChanged());
        }
        EXPECT_EQ(hp->GetType(), CFilter::kHighPass);
        EXPECT_EQ(hp->GetFrequency(), 20);
        EXPECT_EQ(lp->GetType(), CFilter::kLowPass);
        EXPECT_EQ(lp->GetFrequency(), lowPass);
        EXPECT_EQ(lp->GetSentFrequency(), lowPass);
    }
}

TEST_F(KTVEQ, InputAndEffectLists)
{
    CKTVEQ mic;
    // 8 is again the last index, so nine bands plus two crossovers make 11. Unlike the output
    // list, the two end bands are shelves with slope 0, and the crossovers use slope set 1.
    mic.BuildMicBands(8, 10, 20000);
    ASSERT_EQ(mic.GetSize(), 11);
    EXPECT_EQ(mic.GetAt(0)->GetType(), CFilter::kLowShelf);
    EXPECT_EQ(mic.GetAt(0)->GetSlope(), 0);
    EXPECT_EQ(mic.GetAt(8)->GetType(), CFilter::kHighShelf);
    EXPECT_EQ(mic.GetAt(8)->GetSlope(), 0);
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(mic.GetAt(i)->GetType(), CFilter::kPeaking) << i;
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(mic.GetAt(i)->GetFrequency(), g_InputEqFreq[i]);
    for (CFilter* xo : {mic.GetHighPass(), mic.GetLowPass()}) {
        EXPECT_EQ(xo->GetSlot(), 10);
        EXPECT_EQ(xo->GetSlopeSet(), 1);
        EXPECT_EQ(xo->GetSlope(), 0);
        EXPECT_EQ(xo->GetRole(), CFilter::kRoleGeneric);
        EXPECT_EQ(xo->GetCrossoverType(), 2);
    }
    EXPECT_EQ(mic.GetHighPass()->GetFrequency(), 20);
    EXPECT_EQ(mic.GetLowPass()->GetFrequency(), 20000);

    CKTVEQ music;
    music.BuildMusicBands(8, 10, 20000);
    EXPECT_EQ(music.GetSize(), 11);

    CKTVEQ effect;
    effect.BuildEffectBands(2, 8, 20000);
    ASSERT_EQ(effect.GetSize(), 5);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(effect.GetAt(i)->GetFrequency(), g_EffectEqFreq[i]);
    for (CFilter* xo : {effect.GetHighPass(), effect.GetLowPass()}) {
        EXPECT_EQ(xo->GetRole(), CFilter::kRoleEffect);
        EXPECT_EQ(xo->GetSlot(), 8);
        EXPECT_EQ(xo->GetSlopeSet(), 1);
        EXPECT_EQ(xo->GetSlope(), 2);
    }

    // More bands than the default-frequency table holds are not built.
    CKTVEQ big;
    // Asks for ten bands where the effect table has three default frequencies. The size stays at
    // 5, three bands and two crossovers, so the builder cuts the request down rather than reading
    // past the table.
    big.BuildEffectBands(9, 8, 20000);
    EXPECT_EQ(big.GetSize(), 5);
}

TEST_F(KTVEQ, CurveSumsEveryFilterCrossoversIncluded)
{
    CKTVEQ eq;
    eq.BuildOutputBands(30, 32, CFilter::kRoleFrontLeft, 20, 20000);
    eq.SetGraphRect(kPlot);
    eq.UpdateCurve();
    for (int i = 0; i < kGridPoints; ++i) {
        // With all bands bypassed and the crossovers at 20 Hz and 20000 Hz the sum is 0 dB at
        // every grid point, the end points included, so the crossovers must count as flat at those
        // limits.
        ASSERT_EQ(eq.GetCurve()[i].y, 210) << "a fresh list is flat at " << i;
        ASSERT_FLOAT_EQ(eq.GetCurveF()[i].y, 210.0f);
    }
    // Point 136 is 1000 Hz. On a logarithmic axis of three decades from 20 Hz it lies at 900 *
    // log10(50) / 3 = 509.69. The integer curve drops the fraction before the plot's left edge of
    // 35 is added, while the float curve keeps it.
    EXPECT_EQ(eq.GetCurve()[136].x, 35 + 509);
    EXPECT_NEAR(eq.GetCurveF()[136].x, 35 + 509.69, 0.01);

    // CH6: a 500 Hz Butterworth 24 dB/oct low-pass is about 3 dB down at 500 Hz.
    CKTVEQ sub;
    sub.BuildOutputBands(30, 32, CFilter::kRoleRear, 20, 500);
    sub.SetGraphRect(kPlot);
    sub.UpdateCurve();
    // The grid has 24 points to the octave, so 500 Hz lies 24 points below the 1000 Hz point at
    // 136.
    const int i500 = 112;
    EXPECT_NEAR(sub.GetCurveF()[i500].y, 210 + 10 * 3.0067, 0.01);
    // 3.0067 dB down is 30.067 rows below 210, which gives 240.067 and the integer row 240.
    EXPECT_EQ(sub.GetCurve()[i500].y, 240);

    // A +6 dB band at 1000 Hz adds to the low-pass there.
    sub.GetAt(17)->SetGainIndex(260);
    sub.UpdateCurve();
    // Two terms are enough, since the other bands are still bypassed and the high-pass at 20 Hz is
    // flat. The low-pass response is negative here. Rows grow downward, so the sum is subtracted
    // from 210.
    const double expected = sub.GetAt(17)->GetResponse()[136] + sub.GetLowPass()->GetResponse()[136];
    EXPECT_NEAR(sub.GetCurveF()[136].y, 210 - 10 * expected, 1e-3);

    // Rows are GainToPos and GainToPosF of the sum, crossovers included.
    sub.GetHighPass()->SetFrequency(300, FALSE);
    // Index 20 is -18 dB, (20 - 200) / 10. With the raised high-pass, the boosted band and the
    // low-pass, the sum now has several non-zero terms to get wrong.
    sub.GetAt(3)->SetGainIndex(20);
    sub.UpdateCurve();
    for (int i = 0; i < kGridPoints; ++i) {
        // Adds the responses in list order and in double, because the comparisons below are exact
        // and another order could differ in the last bits. The 10 added to each row is the top of
        // the plot.
        double sum = 0;
        for (int k = 0; k < sub.GetSize(); ++k)
            sum += sub.GetAt(k)->GetResponse()[i];
        ASSERT_EQ(sub.GetCurve()[i].y, GainToPos(sum, 400) + 10) << i;
        ASSERT_EQ(sub.GetCurveF()[i].y, static_cast<float>(GainToPosF(sum, 400) + 10)) << i;
    }
}

TEST_F(KTVEQ, BandRecordLayout)
{
    CKTVEQ eq;
    eq.BuildOutputBands(30, 32, CFilter::kRoleFrontLeft, 20, 20000);
    CFilter* band = eq.GetAt(17); // 1000 Hz
    band->SetGainIndex(230);
    EXPECT_EQ(RecordOf(eq, 17), MakeRecord(1000, 630, 15, 2, 0));
    // An off band is stored with gain code 600, which is 0 dB, although the filter had index 230.
    // The bytes therefore cannot tell an off band from a flat one, as the case with index 200
    // shows.
    band->SetOff(TRUE);
    EXPECT_EQ(RecordOf(eq, 17), MakeRecord(1000, 600, 15, 2, 0));
    band->SetOff(FALSE);
    band->SetGainIndex(200);
    EXPECT_EQ(RecordOf(eq, 17), MakeRecord(1000, 600, 15, 2, 0));
    EXPECT_EQ(eq.BandRecord(40), nullptr);
}

TEST_F(KTVEQ, LoadBandRecord)
{
    struct Row {
        Record record;
        int deviceGain;
        BOOL bypassed;
        int bandwidthIndex;
        int type;
    };
    // Device gain is the code minus 400: 400 gives 0, 800 gives 400, and 600 gives 200, the one
    // value that reads as bypassed. The rows take in both gain limits, both Q limits and the types
    // peaking, low shelf and high shelf.
    const Row rows[] = {
        {MakeRecord(1000, 600, 15, 2, 0), 200, TRUE, 15, 0},
        {MakeRecord(63, 400, 95, 2, 0), 0, FALSE, 95, 0},
        {MakeRecord(12500, 800, 295, 1, 2), 400, FALSE, 295, 2},
        {MakeRecord(40, 660, 0, 0, 1), 260, FALSE, 0, 1},
    };
    for (const Row& r : rows) {
        CKTVEQ eq;
        eq.BuildOutputBands(30, 32, CFilter::kRoleFrontLeft, 20, 20000);
        ASSERT_TRUE(eq.LoadBandRecord(r.record.data(), 5));
        const CFilter* f = eq.GetAt(5);
        EXPECT_EQ(f->GetDeviceGain(), r.deviceGain);
        EXPECT_EQ(f->IsBypassed(), r.bypassed);
        EXPECT_EQ(f->GetBandwidthIndex(), r.bandwidthIndex);
        EXPECT_EQ(f->GetType(), r.type);
        EXPECT_FALSE(f->IsChanged());
        // Offline there is no device to step towards, so the sent frequency follows the loaded one
        // at once and the band is left unflagged.
        EXPECT_EQ(f->GetSentFrequency(), f->GetFrequency());
        EXPECT_EQ(RecordOf(eq, 5), r.record) << "a loaded record is stored back unchanged";
    }
}

// Loading stores the values and computes once; the filter must end exactly as the five
// setters, one after the other, leave it: online and offline, from a band that was off,
// elsewhere or already flagged, and for crossovers in their slot.
TEST_F(KTVEQ, LoadingComputesOnceAndEndsAsTheSettersOneAfterTheOther)
{
    const Record records[] = {
        MakeRecord(8000, 630, 15, 2, 0),   // a rise of many octaves
        MakeRecord(20, 600, 295, 0, 0),    // a fall, bypassed
        MakeRecord(20000, 800, 0, 1, 2),   // high shelf at the top
        MakeRecord(40, 401, 100, 0, 1),    // low shelf
        MakeRecord(1000, 500, 15, 6, 4),   // a low-pass in a band slot
        MakeRecord(0, 700, 15, 7, 3),      // no frequency at all
    };
    const int band = 9; // 500 Hz before loading
    for (int online : {0, 1}) {
        // Start 0 is the freshly built band, start 1 one with +6 dB that is switched off, and
        // start 2 one moved from 500 Hz to 125 Hz while online. A loader that forgets to reset the
        // off state or a flag would differ from the setters in one of them.
        for (int start = 0; start < 3; ++start) {
            for (const Record& r : records) {
                SCOPED_TRACE(testing::Message() << "online " << online << " start " << start << " f "
                                                << GetU16(r.data()) << " type " << int(r[7]));
                CKTVEQ loaded, stepped;
                for (CKTVEQ* eq : {&loaded, &stepped}) {
                    eq->BuildOutputBands(30, 32, CFilter::kRoleFrontLeft, 20, 20000);
                    eq->SetGraphRect(kPlot);
                    CFilter* f = eq->GetAt(band);
                    if (start == 1) {
                        f->SetGainIndex(260);
                        f->SetOff(TRUE);
                    } else if (start == 2) {
                        g_bOnline = 1;
                        f->SetFrequency(125, TRUE);
                    }
                }
                // Set after both lists are prepared, because start 2 switches the flag on for its
                // own setup. The load and the setters must see the same value, or their sent
                // frequencies would differ for a reason unrelated to loading.
                g_bOnline = online;
                ASSERT_TRUE(loaded.LoadBandRecord(r.data(), band));
                CFilter* f = stepped.GetAt(band);
                // The setters recompute after each value, so this path passes through states the
                // loader never shows. The frequency comes late and one StepSentFrequency call
                // closes the sequence; the loader has to reach the same sent frequency and changed
                // flag in its single pass.
                f->SetGainIndex(GetU16(r.data() + 2) - 400);
                f->SetBandwidthIndex(GetU16(r.data() + 4));
                f->SetSlope(r[6], TRUE);
                f->SetType(r[7]);
                f->SetFrequency(GetU16(r.data()), TRUE);
                f->StepSentFrequency(FALSE);
                ExpectSameFilter(*loaded.GetAt(band), *f);
            }
        }
    }
    // Each half of a slot is four bytes: the frequency low byte first, the crossover type, then
    // the slope. The high-pass comes first. 0x40, 0x1F is 0x1F40, or 8000 Hz, and 0x20, 0x4E is
    // 20000 Hz.
    const uint8_t slots[][8] = {
        {0xE8, 0x03, 0, 6, 0x40, 0x1F, 1, 3}, // 1000 Hz LR 48, 8000 Hz Bessel 30
        {20, 0, 2, 7, 0x20, 0x4E, 2, 2},      // flat at both ends
        {0, 0, 9, 12, 0, 0, 1, 5},            // nothing the tables hold
    };
    for (int online : {0, 1}) {
        for (const auto& slot : slots) {
            CKTVEQ loaded, stepped;
            for (CKTVEQ* eq : {&loaded, &stepped}) {
                eq->BuildOutputBands(30, 32, CFilter::kRoleFrontRight, 20, 20000);
                eq->SetGraphRect(kPlot);
            }
            g_bOnline = online;
            LoadCrossoverSlot(loaded.GetHighPass(), loaded.GetLowPass(), slot);
            // k picks the filter and its half of the slot together: bytes 0 to 3 for the
            // high-pass, bytes 4 to 7 for the low-pass.
            for (int k = 0; k < 2; ++k) {
                CFilter* f = k == 0 ? stepped.GetHighPass() : stepped.GetLowPass();
                const uint8_t* p = slot + 4 * k;
                f->SetFrequency(GetU16(p), FALSE);
                f->SetCrossoverType(p[2], FALSE);
                f->SetSlope(p[3], FALSE);
                f->StepSentFrequency(FALSE);
            }
            ExpectSameFilter(*loaded.GetHighPass(), *stepped.GetHighPass());
            ExpectSameFilter(*loaded.GetLowPass(), *stepped.GetLowPass());
        }
    }
}

TEST_F(KTVEQ, LoadWhileOnlineKeepsSteppingARise)
{
    CKTVEQ eq;
    eq.BuildOutputBands(30, 32, CFilter::kRoleFrontLeft, 20, 20000);
    g_bOnline = 1;
    const Record r = MakeRecord(8000, 630, 15, 2, 0);
    ASSERT_TRUE(eq.LoadBandRecord(r.data(), 0)); // band 0 was at 20 Hz
    const CFilter* f = eq.GetAt(0);
    EXPECT_EQ(f->GetFrequency(), 8000);
    // A rise is sent in steps while online. From 20 Hz the load makes one step, a doubling to 40
    // Hz, while the filter itself already holds 8000 Hz. The flag stays set because the sent value
    // has not reached the target.
    EXPECT_EQ(f->GetSentFrequency(), 40);
    EXPECT_TRUE(f->IsChanged());
}

TEST_F(KTVEQ, RecordsOutsideTheDeviceRangesAreRefused)
{
    const Record rows[] = {
        MakeRecord(1000, 630, 15, 2, 5),   // type above 4
        MakeRecord(1000, 630, 296, 2, 0),  // Q code past the table
        MakeRecord(1000, 630, 65535, 2, 0),
        MakeRecord(1000, 399, 15, 2, 0),   // gain below -20 dB
        MakeRecord(1000, 801, 15, 2, 0),   // gain above +20 dB
        MakeRecord(1000, 630, 15, 8, 0),   // slope past every table
    };
    for (const Record& bad : rows) {
        CKTVEQ eq;
        eq.BuildOutputBands(30, 32, CFilter::kRoleFrontLeft, 20, 20000);
        // The bad records carry 1000 Hz, which band 3 does not have. A loader that stored the
        // frequency before finding the bad field would show up here, so every field must be
        // checked before the first is written.
        const Record before = RecordOf(eq, 3);
        EXPECT_FALSE(eq.LoadBandRecord(bad.data(), 3));
        EXPECT_EQ(RecordOf(eq, 3), before);
        EXPECT_EQ(eq.GetAt(3)->GetFrequency(), 40);
    }
    CKTVEQ eq;
    eq.BuildOutputBands(30, 32, CFilter::kRoleFrontLeft, 20, 20000);
    const Record good = MakeRecord(1000, 630, 15, 2, 0);
    // The list has 33 entries, so 33 is the first index past the end. The record itself is valid,
    // which leaves the index as the sole reason for refusal.
    EXPECT_FALSE(eq.LoadBandRecord(good.data(), 33));
    EXPECT_FALSE(eq.LoadBandRecord(nullptr, 0));

    // A zero frequency is taken, and neither the curve nor the handles see a logarithm of 0.
    const Record zero = MakeRecord(0, 630, 15, 2, 0);
    ASSERT_TRUE(eq.LoadBandRecord(zero.data(), 3));
    eq.SetGraphRect(kPlot);
    eq.UpdateCurve();
    EXPECT_EQ(eq.GetAt(3)->GetFrequency(), 0);
    // The handle's left side is 8 pixels left of the plot's edge at 35, so a filter at 0 Hz is
    // drawn at the left edge instead of at minus infinity.
    EXPECT_EQ(eq.GetAt(3)->GetHandleRect().left, 27);
    for (int i = 0; i < kGridPoints; ++i)
        ASSERT_TRUE(std::isfinite(eq.GetCurveF()[i].y));
}

TEST_F(KTVEQ, CopyValuesCopiesEveryFilter)
{
    CKTVEQ a;
    a.BuildOutputBands(30, 32, CFilter::kRoleFrontLeft, 20, 20000);
    CKTVEQ b;
    b.BuildOutputBands(30, 32, CFilter::kRoleFrontRight, 20, 20000);
    // One change of each sort: a band gain, a crossover frequency and a crossover slope. The loop
    // then compares 33 records, so it covers the two crossovers at positions 31 and 32 as well.
    a.GetAt(4)->SetGainIndex(170);
    a.GetHighPass()->SetFrequency(80, TRUE);
    a.GetLowPass()->SetSlope(4, FALSE);
    b.CopyValues(a);
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(RecordOf(b, i), RecordOf(a, i)) << i;
    EXPECT_EQ(b.GetHighPass()->GetFrequency(), 80);
    EXPECT_EQ(b.GetLowPass()->GetSlope(), 4);
    // Values travel and identity stays: the target remains the front right channel's filter after
    // copying from the front left.
    EXPECT_EQ(b.GetHighPass()->GetRole(), CFilter::kRoleFrontRight);
}

// Every value of every byte of a band record, on top of records of each kind: a record
// the device can write is taken and stored back byte for byte; any other is refused and
// changes nothing; and neither reads outside a table (the sanitizer build checks that)
// nor puts a non-finite value into the curve, the texts or the geometry.
TEST_F(KTVEQ, EveryByteOfEveryRecordIsTakenExactlyOrRefused)
{
    const Record bases[] = {
        MakeRecord(1000, 630, 15, 2, 0),  // peaking
        MakeRecord(40, 660, 95, 0, 1),    // low shelf
        MakeRecord(10000, 540, 295, 1, 2), // high shelf
        MakeRecord(500, 600, 0, 7, 4),    // bypassed, low-pass type
    };
    CKTVEQ out;
    out.BuildOutputBands(30, 32, CFilter::kRoleFrontLeft, 20, 20000);
    out.SetGraphRect(kPlot);
    CKTVEQ mic;
    mic.BuildMicBands(8, 10, 20000);
    mic.SetGraphRect(kPlot);
    int taken = 0;
    int refused = 0;
    for (const Record& base : bases) {
        for (int offset = 0; offset < CKTVEQ::kRecordSize; ++offset) {
            for (int value = 0; value < 256; ++value) {
                Record r = base;
                r[static_cast<size_t>(offset)] = static_cast<uint8_t>(value);
                const int gainCode = r[2] | r[3] << 8;
                const int qCode = r[4] | r[5] << 8;
                // States the accepted ranges independently of the loader. The byte swept may be
                // half of a word: with the base gain 630, which is 0x0276, a high byte of 2
                // passes, while 1 gives 374 and 3 gives 886, both refused.
                const bool valid = r[7] <= 4 && r[6] <= 7 && qCode <= 295 && gainCode >= 400 && gainCode <= 800;
                for (CKTVEQ* eq : {&out, &mic}) {
                    // Keeps the index within 0 to 8, the bands the microphone list has, so the
                    // same number is valid in both lists and the crossovers are left out.
                    const int band = value % 9;
                    const Record before = RecordOf(*eq, band);
                    const bool loaded = eq->LoadBandRecord(r.data(), band);
                    ASSERT_EQ(loaded, valid) << offset << " = " << value;
                    if (loaded) {
                        ++taken;
                        ASSERT_EQ(RecordOf(*eq, band), r) << offset << " = " << value;
                    } else {
                        ++refused;
                        ASSERT_EQ(RecordOf(*eq, band), before) << offset << " = " << value;
                    }
                    CFilter* f = eq->GetAt(band);
                    eq->UpdateCurve();
                    for (int i = 0; i < kGridPoints; ++i) {
                        ASSERT_TRUE(std::isfinite(f->GetResponse()[i])) << offset << " = " << value;
                        ASSERT_TRUE(std::isfinite(eq->GetCurveF()[i].y));
                        ASSERT_GE(f->GetPolygon()[i + 1].y, -kCurveRowLimit);
                        ASSERT_LE(f->GetPolygon()[i + 1].y, kCurveRowLimit);
                    }
                    for (int lang : {0, 1}) {
                        // Both languages are tried because each may look its text up in another
                        // table. Most results are discarded, as the calls are there to run the
                        // lookups with whatever type, slope and Q the record left behind.
                        g_bChinese = lang;
                        (void)f->FormatFrequency();
                        (void)f->FormatGain();
                        ASSERT_FALSE(f->FormatQ().empty());
                        (void)f->FormatCrossoverType();
                        (void)f->FormatShelfSlope();
                        (void)f->FormatCrossoverSlope();
                        (void)f->FormatType();
                        (void)f->UpdateLabel();
                    }
                    // The fixture resets the online flag but not the language, so the loop puts it
                    // back itself.
                    g_bChinese = 0;
                    const CPoint c = f->GetHandleRect().CenterPoint();
                    f->BeginDrag(c);
                    // The offsets run from -25 to 24 across and -15 to 14 down, so drags go in all
                    // directions. They come after the checks on purpose: the next load on this
                    // band starts from a dragged filter, not from a tidy one.
                    f->DragBand(c + CPoint(value % 50 - 25, value % 30 - 15));
                    // DragBandwidth depends on which handle is marked as held. The mark is set for
                    // this one call and cleared again, so the crossover drag and later rounds do
                    // not start with a handle still held.
                    f->Marks().bLowDrag = TRUE;
                    f->DragBandwidth(c + CPoint(-40, 0));
                    f->Marks().bLowDrag = FALSE;
                    f->DragCrossover(c + CPoint(value - 128, 0), 1000);
                }
            }
        }
    }
    // Guards against a sweep that checks nothing on one side. The two frequency bytes accept every
    // value, which alone gives 2 * 256 * 4 bases * 2 lists = 4096 loads; the type byte refuses 251
    // values, giving 2008 refusals.
    EXPECT_GT(taken, 1000);
    EXPECT_GT(refused, 1000);
}

// Every device gain code and every Q code survives a load and a store.
TEST_F(KTVEQ, EveryGainAndQCodeRoundTrips)
{
    CKTVEQ eq;
    eq.BuildOutputBands(30, 32, CFilter::kRoleFrontLeft, 20, 20000);
    for (int gainCode = 400; gainCode <= 800; ++gainCode) {
        const Record r = MakeRecord(2500, gainCode, 40, 2, 0);
        ASSERT_TRUE(eq.LoadBandRecord(r.data(), 22));
        ASSERT_EQ(RecordOf(eq, 22), r) << gainCode;
        // Of the 401 codes, 600 alone means bypassed. The comparison with 0 turns the BOOL into a
        // bool, so both sides have the same type.
        ASSERT_EQ(eq.GetAt(22)->IsBypassed() != 0, gainCode == 600) << gainCode;
    }
    for (int qCode = 0; qCode <= 295; ++qCode) {
        const Record r = MakeRecord(2500, 610, qCode, 2, 0);
        ASSERT_TRUE(eq.LoadBandRecord(r.data(), 22));
        ASSERT_EQ(RecordOf(eq, 22), r) << qCode;
        // Q codes are bandwidths in steps of 0.01 starting at 0.05: code 15 is 0.20 and code 295
        // is 3.00.
        ASSERT_NEAR(eq.GetAt(22)->GetBandwidth(), 0.05 + 0.01 * qCode, 1e-12);
    }
}

TEST_F(KTVEQ, ASingleInputBandEndsAsTheHighShelf)
{
    // The first band is the low shelf and the last the high shelf; with one band the
    // last rule comes second and wins.
    struct Row {
        // Passed to the builder as the index of the last band, so 0 means one band and 2 means
        // three.
        int count;
        std::vector<int> types;
    };
    const Row rows[] = {
        {0, {2}},
        {1, {1, 2}},
        {2, {1, 0, 2}},
    };
    for (const Row& r : rows) {
        CKTVEQ eq;
        eq.BuildMusicBands(r.count, 10, 20000);
        ASSERT_EQ(eq.GetSize(), static_cast<int>(r.types.size()) + 2);
        for (size_t i = 0; i < r.types.size(); ++i) {
            EXPECT_EQ(eq.GetAt(static_cast<int>(i))->GetType(), r.types[i]) << r.count << " band " << i;
            // Shelves start at slope 0 and peaking bands at 2. In the one-band row this also shows
            // that the shelf slope survives the second rule.
            EXPECT_EQ(eq.GetAt(static_cast<int>(i))->GetSlope(), r.types[i] == 0 ? 2 : 0);
        }
    }
}
