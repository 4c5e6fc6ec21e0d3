// Linked channels: what a setter copies to the channels that follow it, what stays
// on its own channel, the link flag on the frames, and copying a preset.

#include <gtest/gtest.h>

#include <vector>

#include "tests/model/ModelTestSupport.h"

namespace {

using namespace modeltest;

// Runs online because a change made offline may leave no flag, and the check for untouched
// channels would then pass without proving anything.
TEST_F(ModelFixture, UnlinkedSettersTouchNoOtherChannel)
{
    g_bOnline = 1;
    model->GetOutput(1)->SetGain(40);
    model->GetOutput(1)->SetLimiterThreshold(100);
    for (int c : {0, 2, 3, 4, 5}) {
        EXPECT_EQ(model->GetOutput(c)->GetGain(), 60) << c;
        EXPECT_EQ(model->GetOutput(c)->GetLimiterThreshold(), 300) << c;
        EXPECT_FALSE(model->GetOutput(c)->IsBasicChanged()) << c;
    }
}

TEST_F(ModelFixture, LinkedGainCopiesTheBasicItemButNotOnOffOrDelay)
{
    g_bOnline = 1;
    LinkChannel(1, 0);
    CKTV_OutData* ch1 = model->GetOutput(0);
    CKTV_OutData* ch2 = model->GetOutput(1);
    // On/off and delay are set on the receiver, phase and EQ mode on the sender, so each check
    // below shows whether a value was copied or left alone.
    ch1->SetOutputOn(1);
    ch1->SetDelay(48);
    ch2->SetPhase(1);
    ch2->SetEqMode(0);
    // The setup itself raised flags while online. They are cleared so the scan reports what the
    // gain change alone causes.
    ch1->SetBasicChanged(FALSE);
    ch2->SetBasicChanged(FALSE);
    ch2->SetGain(40);
    EXPECT_EQ(ch1->GetGain(), 40);
    EXPECT_EQ(ch1->GetPhase(), 1);
    EXPECT_EQ(ch1->GetEqMode(), 0);
    // The copied EQ mode has to reach the receiver's bands too, as each band carries its own
    // graphic flag.
    EXPECT_FALSE(ch1->GetBand(5)->IsGraphic());
    EXPECT_EQ(ch1->GetOutputOn(), 1);
    EXPECT_EQ(ch1->GetDelay(), 48);
    // Both channels report slot 31: the receiver must send its own basic item, since its values
    // changed as well.
    EXPECT_EQ(ScanAll(), (std::vector<Address>{{4, 0, 31}, {4, 1, 31}}));

    // A phase change alone stays on its channel.
    ch2->SetPhase(0);
    EXPECT_EQ(ch1->GetPhase(), 1);

    // Gain 0 sets gain off on every receiver.
    ch2->SetGain(0);
    EXPECT_TRUE(ch1->GetGainOff());
    EXPECT_EQ(ch1->FormatGain(), "-60.0dB");
}

TEST_F(ModelFixture, EqualEqModeLeavesTheReceiversBandsAlone)
{
    LinkChannel(1, 0);
    CKTV_OutData* ch1 = model->GetOutput(0);
    ch1->GetBand(4)->SetGraphic(FALSE); // out of step with the mode on purpose
    model->GetOutput(1)->SetGain(55);
    // Both channels are in the same EQ mode, so the copy must not rewrite the band flags; the band
    // set out of step stays that way.
    EXPECT_FALSE(ch1->GetBand(4)->IsGraphic());
}

TEST_F(ModelFixture, LinkedLimiterCopiesAllThreeAndOfflineClearsReceiverFlags)
{
    LinkChannel(4, 2);
    LinkChannel(5, 2);
    CKTV_OutData* ch3 = model->GetOutput(2);
    // Raised beforehand so the check below sees a flag being cleared, not one that was never set.
    model->GetOutput(4)->SetLimiterChanged(TRUE);
    ch3->SetLimiterAttack(20);
    for (int c : {4, 5}) {
        EXPECT_EQ(model->GetOutput(c)->GetLimiterAttack(), 20);
        EXPECT_EQ(model->GetOutput(c)->GetLimiterThreshold(), 300);
        EXPECT_EQ(model->GetOutput(c)->GetLimiterRelease(), 5);
        EXPECT_FALSE(model->GetOutput(c)->IsLimiterChanged()) << "offline copy clears the flag";
    }
    // Channel 3 lies between the linked ones but is not in their group, so it keeps the default
    // attack code.
    EXPECT_EQ(model->GetOutput(3)->GetLimiterAttack(), 106);
}

TEST_F(ModelFixture, LinkedFramesCarryTheLinkFlag)
{
    g_bOnline = 1;
    LinkChannel(1, 0);
    model->GetOutput(0)->GetBand(2)->SetGainIndex(250);
    model->GetOutput(0)->SetGain(50);
    // The basic item is handed out before the band although the band was changed first, so the
    // order follows the scan and not the order of the edits.
    auto basic = model->GetNextChangedCommand();
    ASSERT_EQ(AddressOf(*basic), (Address{4, 0, 31}));
    EXPECT_EQ(basic->GetData()[kFrameLink], 0) << "slot 31 never carries the link flag";
    auto band = model->GetNextChangedCommand();
    ASSERT_EQ(AddressOf(*band), (Address{4, 0, 2}));
    EXPECT_EQ(band->GetData()[kFrameLink], 1);
}

TEST_F(ModelFixture, ApplyPresetCopiesValuesButKeepsIdentity)
{
    CKTV_OutData* ch1 = model->GetOutput(0);
    CKTV_OutData* ch2 = model->GetOutput(1);
    ch1->SetGain(33);
    ch1->SetEqMode(0);
    ch1->SetLimiterThreshold(111);
    ch1->GetBand(7)->SetGainIndex(260);
    ch1->SetPhase(1);
    ch1->SetDelay(100);
    // Gain, EQ mode, limiter and bands are copied. Phase, delay, name and mix belong to the
    // channel's place in the system and stay, which is why phase and delay are given other values
    // on the source.
    ch2->ApplyPreset(*ch1);
    EXPECT_EQ(ch2->GetGain(), 33);
    EXPECT_EQ(ch2->GetEqMode(), 0);
    EXPECT_FALSE(ch2->GetBand(7)->IsGraphic());
    EXPECT_EQ(ch2->GetLimiterThreshold(), 111);
    EXPECT_EQ(ch2->GetBand(7)->GetDeviceGain(), 260);
    EXPECT_EQ(ch2->GetPhase(), 0);
    EXPECT_EQ(ch2->GetDelay(), 0);
    EXPECT_EQ(ch2->GetName(), "FR");
    EXPECT_EQ(ch2->GetMixB(), 1);
}

TEST_F(ModelFixture, ModelRootResetsLinksAndOutputPointers)
{
    // Made wrong on purpose, so the loop shows that building a model puts each channel back in its
    // own group. The same constructor points the global output table at the new object's channels.
    g_LinkGroup[3] = 0;
    CKTV_Data m;
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(g_LinkGroup[c], c);
        EXPECT_EQ(g_OutputChannels[c], m.GetOutput(c));
    }
}

} // namespace
