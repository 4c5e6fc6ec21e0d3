// Loading an image into the model: the limits the loader puts on what it reads, the
// records it refuses, which modes reload the effect block, and the change flags a
// load clears or keeps.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/model/ModelTestSupport.h"

namespace {

using namespace modeltest;

TEST_F(ModelFixture, LoaderLimitsCrossoversAndInputLevelsInTheImage)
{
    model->StoreToImage();
    uint8_t* ch2 = g_DeviceImage + OutBlockOffset(1);
    PutI16(ch2 + 256, 25000);
    PutI16(ch2 + 260, 0);
    PutI16(g_DeviceImage + kOffMusicBlock + 78, -5);
    PutI16(g_DeviceImage + kOffMicBlock + 78, 120);
    g_DeviceImage[kOffEffect + 139] = 250;
    model->LoadFromImage(g_DeviceImage, 0);
    EXPECT_EQ(GetI16(ch2 + 256), 20000);
    EXPECT_EQ(GetI16(ch2 + 260), 20);
    EXPECT_EQ(model->GetOutput(1)->GetHighPass()->GetFrequency(), 20000);
    EXPECT_EQ(model->GetOutput(1)->GetLowPass()->GetFrequency(), 20);
    EXPECT_EQ(model->GetMusicInput(0)->GetGain(), 40);
    EXPECT_EQ(model->GetMicInput(0)->GetGain(), 90);
    EXPECT_EQ(model->GetEffect()->GetParameter(139), 100);
}

// The crossover fields are u16: the limits apply to the unsigned value, so a corrupt
// high-pass of 40000 Hz is lowered and a corrupt low-pass of 40000 Hz is not taken for a
// negative frequency and crushed to 20 Hz.
TEST_F(ModelFixture, CrossoverLimitsReadTheFieldsUnsigned)
{
    struct Case { unsigned highIn; unsigned lowIn; unsigned highOut; unsigned lowOut; };
    const Case cases[] = {
        {20000, 20, 20000, 20},   {20001, 19, 20000, 20},     {32767, 0, 20000, 20},
        {32768, 32768, 20000, 32768}, {40000, 40000, 20000, 40000}, {0xFFFF, 0xFFFF, 20000, 0xFFFF},
        {0, 20000, 0, 20000},     {150, 9000, 150, 9000},
    };
    model->StoreToImage();
    uint8_t* ch3 = g_DeviceImage + OutBlockOffset(2);
    for (const auto& c : cases) {
        PutU16(ch3 + 256, c.highIn);
        PutU16(ch3 + 260, c.lowIn);
        model->LoadFromImage(g_DeviceImage, -1);
        EXPECT_EQ(GetU16(ch3 + 256), c.highOut) << c.highIn;
        EXPECT_EQ(GetU16(ch3 + 260), c.lowOut) << c.lowIn;
        EXPECT_EQ(model->GetOutput(2)->GetHighPass()->GetFrequency(), static_cast<int>(c.highOut)) << c.highIn;
        EXPECT_EQ(model->GetOutput(2)->GetLowPass()->GetFrequency(), static_cast<int>(c.lowOut)) << c.lowIn;
    }
}

TEST_F(ModelFixture, OnlyDeviceModesReloadTheEffectBlock)
{
    model->StoreToImage();
    g_DeviceImage[kOffEffect + 128] = 77;
    struct Case { int mode; int expected; };
    for (const Case c : {Case{-1, 20}, Case{5, 20}, Case{0, 77}}) {
        CKTV_Data m;
        m.LoadFromImage(g_DeviceImage, c.mode);
        EXPECT_EQ(m.GetEffect()->GetParameter(128), c.expected) << "mode " << c.mode;
    }
    CKTV_Data m;
    m.LoadFromImage(g_DeviceImage, 10);
    EXPECT_EQ(m.GetEffect()->GetParameter(128), 77);
}

TEST_F(ModelFixture, LoadingClearsCrossoverFlagsAndKeepsItemFlags)
{
    g_bOnline = 1;
    CKTV_OutData* ch1 = model->GetOutput(0);
    ch1->SetGain(50);
    ch1->GetHighPass()->SetFrequency(400, TRUE);
    ASSERT_TRUE(ch1->GetHighPass()->IsChanged());
    model->StoreToImage();
    g_bOnline = 0;
    model->LoadFromImage(g_DeviceImage, 0);
    EXPECT_FALSE(ch1->GetHighPass()->IsChanged());
    EXPECT_TRUE(ch1->IsBasicChanged());
}

// A refused record gives the band its construction values, not what an earlier image
// left in it: the same image always loads into the same model.
TEST_F(ModelFixture, ImpossibleBandRecordIsRefusedCountedAndGivesTheConstructionBand)
{
    model->StoreToImage();
    const Bytes fresh = Image();
    // First a sound image with edited bands.
    PutBandRecord(g_DeviceImage + OutBlockOffset(2) + 8 * 4, 5000, 700, 40, 1, 0);
    PutBandRecord(g_DeviceImage + kOffMusicBlock + 8 * 1, 3000, 450, 60, 0, 0);
    PutBandRecord(g_DeviceImage + kOffMicBlock + 8 * 0, 700, 500, 80, 1, 2);
    PutBandRecord(g_DeviceImage + kOffEffect + 8 * 2, 4000, 420, 90, 0, 0);
    ASSERT_EQ(model->LoadFromImage(g_DeviceImage, 0), 0);
    ASSERT_EQ(model->GetOutput(2)->GetBand(4)->GetFrequency(), 5000);

    struct Case { int offset; const char* what; };
    const Case cases[] = {
        {OutBlockOffset(2) + 8 * 4, "output band, Q code beyond the table"},
        {kOffMusicBlock + 8 * 1, "music band, type 9"},
        {kOffMicBlock + 8 * 0, "mic low shelf, gain code 0"},
        {kOffEffect + 8 * 2, "effect band, slope 200"},
    };
    PutBandRecord(g_DeviceImage + cases[0].offset, 500, 700, 400, 0, 0);
    PutBandRecord(g_DeviceImage + cases[1].offset, 500, 700, 10, 0, 9);
    PutBandRecord(g_DeviceImage + cases[2].offset, 0, 0, 0, 0, 0);
    PutBandRecord(g_DeviceImage + cases[3].offset, 500, 700, 10, 200, 0);
    EXPECT_EQ(model->LoadFromImage(g_DeviceImage, 0), 4);
    EXPECT_EQ(model->GetOutput(2)->GetBand(4)->GetFrequency(), 50);
    EXPECT_TRUE(model->GetOutput(2)->GetBand(4)->IsBypassed());
    EXPECT_EQ(model->GetMicInput(0)->GetBand(0)->GetType(), CFilter::kLowShelf);
    model->StoreToImage();
    for (const auto& c : cases)
        EXPECT_EQ(Bytes(g_DeviceImage + c.offset, g_DeviceImage + c.offset + 8),
                  Bytes(fresh.data() + c.offset, fresh.data() + c.offset + 8))
            << c.what;
}

TEST_F(ModelFixture, InputLoadClearsCrossoverFlagsKeepsItemFlags)
{
    g_bOnline = 1;
    CMusic_InData* music = model->GetMusicInput(0);
    CMIC_InData* mic = model->GetMicInput(0);
    music->GetHighPass()->SetFrequency(300, TRUE);
    mic->GetLowPass()->SetFrequency(3000, TRUE);
    music->SetItem11Changed(TRUE);
    model->StoreToImage();
    model->LoadFromImage(g_DeviceImage, -1);
    EXPECT_FALSE(music->GetHighPass()->IsChanged());
    EXPECT_FALSE(mic->GetLowPass()->IsChanged());
    EXPECT_TRUE(music->IsItem11Changed());
    // Slot 10 carried the sent frequency, which had not yet started stepping up.
    EXPECT_EQ(music->GetHighPass()->GetFrequency(), 20);
    EXPECT_EQ(music->GetHighPass()->GetSentFrequency(), 20);
}

} // namespace
