// Each channel's own values: what construction gives every output and input, the
// texts the values read as, mixing, bypass, the flat curve, and the input and effect
// names.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/model/ModelTestSupport.h"

namespace {

using namespace modeltest;

// Expected values stand here as plain numbers rather than being read from the tables the
// constructor may use. Channels 0 to 4 run up to 20000 Hz, while channel 5 is cut at 500 Hz. Mix A
// and mix B swap between 1 and 50 from one channel to the next.
TEST_F(ModelFixture, ConstructionValuesPerChannel)
{
    struct Case { int channel; const char* name; CArgb colour; int role; int lowPass; int mixA; int mixB; };
    const Case cases[] = {
        {0, "FL", {255, 128, 64, 0}, 9, 20000, 1, 50},     {1, "FR", {255, 255, 0, 0}, 8, 20000, 50, 1},
        {2, "SL", {255, 255, 127, 39}, 7, 20000, 1, 50},   {3, "SR", {255, 255, 180, 0}, 9, 20000, 50, 1},
        {4, "Center", {255, 0, 255, 0}, 8, 20000, 1, 50},  {5, "ULF", {255, 0, 0, 255}, 7, 500, 50, 1},
    };
    for (const auto& c : cases) {
        CKTV_OutData* out = model->GetOutput(c.channel);
        EXPECT_EQ(out->GetName(), c.name);
        EXPECT_EQ(out->GetCurveColorPlus(), c.colour);
        EXPECT_EQ(out->GetBandCount(), 33);
        EXPECT_EQ(out->GetHighPass()->GetRole(), c.role);
        EXPECT_EQ(out->GetLowPass()->GetRole(), c.role);
        EXPECT_EQ(out->GetHighPass()->GetSlot(), 32);
        EXPECT_EQ(out->GetLowPass()->GetFrequency(), c.lowPass);
        EXPECT_EQ(out->GetMixA(), c.mixA);
        EXPECT_EQ(out->GetMixB(), c.mixB);
        // A mix value of 50 counts as off, so the odd channels start with mix A off.
        EXPECT_EQ(out->IsMixAOff(), c.mixA == 50);
        EXPECT_FALSE(out->IsNameChanged());
    }
    EXPECT_EQ(model->GetMicInput(0)->GetCurveColorPlus(), (CArgb{255, 255, 128, 51}));
    EXPECT_EQ(model->GetMusicInput(0)->GetCurveColorPlus(), (CArgb{255, 54, 121, 237}));
    EXPECT_EQ(model->GetEffect()->GetCurveColorPlus(), (CArgb{220, 255, 0, 0}));
    EXPECT_EQ(model->GetEffect()->GetHighPass()->GetRole(), 6);
    EXPECT_EQ(model->GetMusicInput(0)->GetInputIndex(), 2);
}

TEST_F(ModelFixture, OutputTexts)
{
    CKTV_OutData* out = model->GetOutput(0);
    struct AttackCase { uint8_t code; const char* text; };
    // The attack scale changes step at code 7. Codes 0 to 6 read as (code + 3) / 10 ms, from 0.3
    // to 0.9; from 7 on they read as code - 6 whole milliseconds, so 106 gives 100ms. The cases
    // sit on both sides of that change and at the ends.
    for (const auto& c : {AttackCase{0, "0.3ms"}, AttackCase{6, "0.9ms"}, AttackCase{7, "1ms"}, AttackCase{106, "100ms"}}) {
        out->SetLimiterAttack(c.code);
        EXPECT_EQ(out->FormatLimiterAttack(), c.text) << int(c.code);
    }
    struct ThresholdCase { int16_t code; const char* text; };
    // Thresholds are tenths of a dB above -30: 123 gives 12.3 - 30 = -17.7.
    for (const auto& c : {ThresholdCase{300, "0.0dBu"}, ThresholdCase{0, "-30.0dBu"}, ThresholdCase{123, "-17.7dBu"}}) {
        out->SetLimiterThreshold(c.code);
        EXPECT_EQ(out->FormatLimiterThreshold(), c.text) << c.code;
    }
    struct ReleaseCase { uint8_t index; const char* text; };
    // The factor is 2 to the power of index + 1, so index 5 gives 32. Index 6 lies past the last
    // text and must read as empty.
    for (const auto& c : {ReleaseCase{0, "Atk * 2"}, ReleaseCase{5, "Atk * 32"}, ReleaseCase{6, ""}}) {
        out->SetLimiterRelease(c.index);
        EXPECT_EQ(out->FormatLimiterRelease(), c.text) << int(c.index);
    }
    // The output gain reads as its index minus 60, in whole dB: 45 gives -15.0.
    out->SetGain(60);
    EXPECT_EQ(out->FormatGain(), "0.0dB");
    out->SetGain(45);
    EXPECT_EQ(out->FormatGain(), "-15.0dB");
    out->SetGain(0);
    EXPECT_EQ(out->GetGain(), 0);
    EXPECT_EQ(out->FormatGain(), "-60.0dB");
    out->StoreBasic(FALSE);
    // Gain 0 also switches the gain off, so this makes sure the stored 16-bit value is 0 as well
    // and not some marker for off.
    EXPECT_EQ(GetI16(g_DeviceImage + OutBlockOffset(0) + 250), 0);

    // The language is a global, so the test saves it and puts it back at the end for the tests
    // that follow.
    const int chinese = g_bChinese;
    g_bChinese = 0;
    out->SetPhase(1);
    out->SetOutputOn(0);
    EXPECT_EQ(out->FormatPhase(), "Pol-");
    EXPECT_EQ(out->FormatOutputOn(), "OFF");
    g_bChinese = 1;
    EXPECT_EQ(out->FormatPhase(), "反相");
    EXPECT_EQ(out->FormatOutputOn(), "静音");
    out->SetPhase(0);
    out->SetOutputOn(1);
    EXPECT_EQ(out->FormatPhase(), "正相");
    EXPECT_EQ(out->FormatOutputOn(), "开音");
    g_bChinese = chinese;
}

TEST_F(ModelFixture, StoreMixKeepsMixCAndDAndStoreToImageNeverTouchesSlot34)
{
    uint8_t* b = g_DeviceImage + OutBlockOffset(2);
    // Fills slots 33 to 35 at 8 bytes each with a pattern, so that any byte written afterwards
    // stands out. StoreMix may change the first two bytes, 264 and 265; the rest of slot 33 must
    // keep the pattern.
    std::memset(b + 264, 0x5C, 24);
    model->GetOutput(2)->StoreMix(FALSE);
    EXPECT_EQ(b[264], 1);
    EXPECT_EQ(b[265], 50);
    for (int i = 266; i < 272; ++i)
        EXPECT_EQ(b[i], 0x5C) << i;
    model->StoreToImage();
    // Slot 34 begins at 34 * 8 = 272. Even a store of the whole model has to leave its eight bytes
    // as they were.
    for (int i = 272; i < 280; ++i)
        EXPECT_EQ(b[i], 0x5C) << i;
}

TEST_F(ModelFixture, BypassAllBandsAndRestore)
{
    CKTV_OutData* out = model->GetOutput(0);
    // A fresh band is at 0 dB and already counts as bypassed, so one band at +5 dB is what makes
    // the all-bypassed answer false.
    out->GetBand(3)->SetGainIndex(250);
    EXPECT_FALSE(out->UpdateAllBypassed());
    // The result is 33, the whole list with both crossovers, although 30 of the 31 bands were flat
    // beforehand: it does not count just the filters whose state changed.
    EXPECT_EQ(out->BypassAllBands(TRUE), 33);
    EXPECT_TRUE(out->UpdateAllBypassed());
    out->BypassAllBands(FALSE);
    EXPECT_FALSE(out->UpdateAllBypassed());
    // The +5 dB band is active again, so bypassing has to keep each gain instead of overwriting it
    // with 0 dB.
    EXPECT_FALSE(out->GetBand(3)->IsBypassed());
}

TEST_F(ModelFixture, FlatChannelsLieOnTheZeroRow)
{
    // The rectangle starts at 0, 0, yet the expected points are shifted by 35 and 10, so the model
    // adds these margins itself. A caller that had already added them would shift the curve twice.
    model->SetGraphRect(CRect(0, 0, 900, 400));
    // Gain 10 is -50 dB. If it entered the curve, this channel would lie 500 rows lower than the
    // others.
    model->GetOutput(0)->SetGain(10); // gain takes no part in the curve
    model->GetOutput(0)->UpdateCurve();
    // Stops before channel 5, whose 500 Hz low-pass is not flat and is checked separately below.
    for (int c = 0; c < 5; ++c) {
        const CChannelCurve& curve = model->GetOutput(c)->GetCurve();
        EXPECT_EQ(curve.GetBaseline(), 210);
        for (int i = 0; i < kGridPoints; ++i) {
            EXPECT_EQ(curve.GetPoints()[i].y, 210) << "channel " << c << " point " << i;
            ASSERT_NEAR(curve.GetPointsF()[i].y, 210.0f, 0.05f);
        }
        EXPECT_EQ(curve.GetPoints()[136].x, 509 + 35);
        // 19.7 Hz comes to about -1.97 pixels, which is cut towards zero to -1, so the point lands
        // at 35 - 1 = 34.
        EXPECT_EQ(curve.GetPoints()[0].x, 34) << "19.7 Hz lies just left of the plot";
    }
    // CH6's 500 Hz Butterworth low-pass: about -3 dB at the 500 Hz grid point.
    const CChannelCurve& ulf = model->GetOutput(5)->GetCurve();
    // The margin of 1.5 rows is 0.15 dB.
    EXPECT_NEAR(ulf.GetPointsF()[112].y, 210.0 + 10.0 * 3.01, 1.5);
}

TEST_F(ModelFixture, InputBandsAndNames)
{
    CMIC_InData* mic = model->GetMicInput(0);
    CMusic_InData* music = model->GetMusicInput(0);
    const int freqs[9] = {40, 80, 160, 317, 632, 1261, 2515, 5018, 10000};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(mic->GetBand(i)->GetFrequency(), freqs[i]);
        EXPECT_EQ(music->GetBand(i)->GetSlot(), i);
    }
    EXPECT_EQ(mic->GetBand(0)->GetType(), CFilter::kLowShelf);
    EXPECT_EQ(mic->GetBand(8)->GetType(), CFilter::kHighShelf);
    EXPECT_EQ(music->GetBand(4)->GetType(), CFilter::kPeaking);
    EXPECT_EQ(music->GetHighPass()->GetSlot(), 10);
    EXPECT_EQ(music->GetLowPass()->GetFrequency(), 20000);
    // An input counts its nine bands without the crossovers, whereas an output's count of 33
    // includes them.
    EXPECT_EQ(music->GetBandCount(), 9);
    EXPECT_EQ(mic->GetBand(11), nullptr);

    mic->SetName("Microphone");
    EXPECT_EQ(mic->GetName(), "Micropho") << "the mic keeps the 8 bytes its block holds";
    // The mic takes its name as the bytes stand; the music input trims.
    std::memcpy(g_DeviceImage + kOffMicBlock + 104, " Mic A\0\0", 8);
    std::memcpy(g_DeviceImage + kOffMusicBlock + 104, " BGM  \0\0", 8);
    model->LoadFromImage(g_DeviceImage, -1);
    EXPECT_EQ(mic->GetName(), " Mic A");
    EXPECT_EQ(music->GetName(), "BGM");
}

TEST_F(ModelFixture, EffectBlockKeepsItsSevenCharacterName)
{
    uint8_t* fx = g_DeviceImage + kOffEffect;
    // Storing first fills the image with the model's own values, so the load that follows changes
    // the name and nothing else by accident.
    model->StoreToImage();
    std::memcpy(fx + 144, " Stage  ", 8);
    model->LoadFromImage(g_DeviceImage, 0);
    EXPECT_EQ(model->GetEffect()->GetName(), "Stage");
    model->StoreToImage();
    // The rest of the field is written as zeros, so no blanks or letters of the earlier, longer
    // text remain.
    EXPECT_EQ(Bytes(fx + 144, fx + 152), (Bytes{'S', 't', 'a', 'g', 'e', 0, 0, 0}));
    // A preset-file load leaves the object, and the next store writes it back.
    fx[129] = 3;
    model->LoadFromImage(g_DeviceImage, -1);
    model->StoreToImage();
    // The 3 written into the image by hand is gone: with -1 the effect object was not reloaded, so
    // it still held 84 and stored that.
    EXPECT_EQ(fx[129], 84);
}

} // namespace
