// The change scan the worker runs: the level poll when nothing changed, the fixed
// order of what it sends, stepped frequencies, offline edits that send nothing, and
// the scan running against the setters on another thread.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/model/ModelTestSupport.h"

namespace {

using namespace modeltest;

// An idle scan still returns a frame, addressed 9, 3, 0, so a caller tells idle from pending work
// by the address. Asking three times shows that handing out the poll uses nothing up.
TEST_F(ModelFixture, NothingChangedGivesTheLevelPoll)
{
    for (int i = 0; i < 3; ++i) {
        auto d = model->GetNextChangedCommand();
        ASSERT_TRUE(d);
        EXPECT_EQ(AddressOf(*d), kPoll);
        EXPECT_EQ(d->GetData()[kFrameCommand], kCmdRead);
    }
}

TEST_F(ModelFixture, ScanFollowsTheFixedOrder)
{
    g_bOnline = 1;
    CKTV_OutData* ch1 = model->GetOutput(0);
    CKTV_OutData* ch4 = model->GetOutput(3);
    // Raised in an order unlike the scan's.
    ch4->SetGain(40);
    ch1->GetBand(20)->SetGainIndex(230);
    ch1->GetBand(3)->SetGainIndex(210);
    ch1->SetLimiterAttack(9);
    ch1->GetLowPass()->SetFrequency(15000, TRUE);
    ch1->SetNameChanged(TRUE);
    ch1->SetMixChanged(TRUE);
    ch1->SetPhase(1);
    model->GetMusicInput(0)->SetItem11Changed(TRUE);
    model->GetMusicInput(0)->SetGain(70);
    g_bDelayFieldPending = 1;

    // An output slot number times 8 is its byte offset in the channel block: name 36 (288), basic
    // 31 (248), crossovers 32 (256), mix 33 (264), limiter 35 (280). Bands follow by index, so 3
    // goes before 20 though 20 was edited first. The low-pass falls from 20000 to 15000 Hz and
    // takes a single frame.
    const std::vector<Address> want = {
        kDelayField, {3, 2, 9}, {3, 2, 11},
        {4, 0, 36}, {4, 0, 31}, {4, 0, 32}, {4, 0, 33}, {4, 0, 35}, {4, 0, 3}, {4, 0, 20},
        {4, 3, 31},
    };
    EXPECT_EQ(ScanAll(), want);
    EXPECT_FALSE(g_bDelayFieldPending.load());
}

TEST_F(ModelFixture, ScanWritesTheSlotIntoTheLiveImageBeforeFraming)
{
    g_bOnline = 1;
    CKTV_OutData* ch3 = model->GetOutput(2);
    ch3->SetGain(47);
    auto d = model->GetNextChangedCommand();
    ASSERT_EQ(AddressOf(*d), (Address{4, 2, 31}));
    // StoreToImage is not called here, so the 47 reached the image on the way to the frame. Slot
    // 31 starts at byte 248 and the gain is its second 16-bit word.
    EXPECT_EQ(GetI16(g_DeviceImage + OutBlockOffset(2) + 250), 47);
    EXPECT_EQ(std::memcmp(d->GetData() + 14, g_DeviceImage + OutBlockOffset(2) + 248, 8), 0);
    EXPECT_EQ(d->GetLength(), 24);
}

TEST_F(ModelFixture, ASteppingBandHoldsBackLaterItems)
{
    g_bOnline = 1;
    CKTV_OutData* ch1 = model->GetOutput(0);
    CFilter* band = ch1->GetBand(0); // 20 Hz
    band->SetFrequency(20000, TRUE);
    model->GetOutput(1)->SetGain(10);
    std::vector<int> sent;
    std::vector<Address> order;
    for (int i = 0; i < 20; ++i) {
        auto d = model->GetNextChangedCommand();
        const Address a = AddressOf(*d);
        if (a == kPoll)
            break;
        order.push_back(a);
        if (a == Address{4, 0, 0})
            sent.push_back(GetU16(d->GetData() + 14));
    }
    // Each step doubles the sent frequency until 20480 would pass the target and is cut to 20000;
    // the target then goes out once more. These 11 frames and CH2's gain frame stay under the
    // loop's limit of 20.
    const std::vector<int> steps = {40, 80, 160, 320, 640, 1280, 2560, 5120, 10240, 20000, 20000};
    EXPECT_EQ(sent, steps);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back(), (Address{4, 1, 31})) << "CH2 waits until CH1's band has arrived";
}

TEST_F(ModelFixture, OfflineSettersChangeValuesAndClearFlags)
{
    g_bOnline = 1;
    CKTV_OutData* ch1 = model->GetOutput(0);
    ch1->SetGain(30);
    ASSERT_TRUE(ch1->IsBasicChanged());
    g_bOnline = 0;
    ch1->SetDelay(96);
    // Gain and delay share the basic item and its flag, so the offline delay edit also withdraws
    // the gain edit that was waiting to be sent.
    EXPECT_FALSE(ch1->IsBasicChanged());
    EXPECT_EQ(ch1->GetDelay(), 96);
    EXPECT_TRUE(ScanAll().empty());
}

// Clearing every flag also ends every frequency that was still stepping,
// so the first scan after connecting sends nothing stale.
TEST_F(ModelFixture, ClearChangedAllEndsSteppingAndClearsEveryFlag)
{
    g_bOnline = 1;
    CKTV_OutData* ch2 = model->GetOutput(1);
    ch2->GetBand(0)->SetFrequency(16000, TRUE);
    ch2->GetHighPass()->SetFrequency(2000, TRUE);
    ch2->GetLowPass()->SetType(4); // sent frequency 20000, target stays
    model->GetMicInput(0)->GetBand(1)->SetFrequency(10000, TRUE);
    model->GetEffect()->GetFilter(0)->SetFrequency(10000, TRUE);
    ch2->SetLimiterRelease(1);
    model->GetMusicInput(0)->SetSwitch(1);
    // Guards the test itself: had the band already arrived at 16000 Hz, the later check that
    // stepping has ended would prove nothing.
    ASSERT_NE(ch2->GetBand(0)->GetSentFrequency(), 16000);

    model->ClearChangedAll();

    auto everyFilter = [&](auto&& check) {
        for (int c = 0; c < 6; ++c)
            for (int i = 0; i < model->GetOutput(c)->GetBandCount(); ++i)
                check(*model->GetOutput(c)->GetBand(i));
        for (int i = 0; i < 11; ++i) {
            check(*model->GetMicInput(0)->GetBand(i));
            check(*model->GetMusicInput(0)->GetBand(i));
        }
        for (int i = 0; i < 5; ++i)
            check(*model->GetEffect()->GetFilter(i));
    };
    everyFilter([](const CFilter& f) {
        EXPECT_FALSE(f.IsChanged());
        EXPECT_EQ(f.GetSentFrequency(), f.GetFrequency());
    });
    EXPECT_FALSE(ch2->IsLimiterChanged());
    EXPECT_FALSE(model->GetMusicInput(0)->IsBasicChanged());
    EXPECT_TRUE(ScanAll().empty()) << "nothing is sent after the flags were cleared";
}

// Offline, a crossover's sent frequency follows its target at once, so
// the slot that a preset save stores carries the edit.
TEST_F(ModelFixture, OfflineCrossoverEditReachesTheStoredSlot)
{
    CKTV_OutData* ch1 = model->GetOutput(0);
    ch1->GetHighPass()->SetFrequency(2000, TRUE); // from 20 Hz: several octaves up
    ch1->GetLowPass()->SetFrequency(8000, TRUE);
    model->StoreToImage();
    EXPECT_EQ(GetU16(g_DeviceImage + OutBlockOffset(0) + 256), 2000);
    EXPECT_EQ(GetU16(g_DeviceImage + OutBlockOffset(0) + 260), 8000);
}

TEST_F(ModelFixture, OnlineCrossoverRiseIsSteppedAndSlot32CarriesTheSentFrequency)
{
    g_bOnline = 1;
    CKTV_OutData* ch1 = model->GetOutput(0);
    ch1->GetHighPass()->SetFrequency(200, TRUE);
    std::vector<int> sent;
    for (int i = 0; i < 10; ++i) {
        auto d = model->GetNextChangedCommand();
        if (AddressOf(*d) != Address{4, 0, 32})
            break;
        sent.push_back(GetU16(d->GetData() + 14));
    }
    // 20 Hz doubles to 40, 80 and 160; 320 would overshoot, so 200 goes out, then 200 again before
    // the scan moves on.
    EXPECT_EQ(sent, (std::vector<int>{40, 80, 160, 200, 200}));
}

TEST_F(ModelFixture, MusicGainZeroIsWhatSlot9Carries)
{
    g_bOnline = 1;
    CMusic_InData* music = model->GetMusicInput(0);
    g_DeviceImage[kOffMusicBlock + 72] = 0x11;
    g_DeviceImage[kOffMusicBlock + 74] = 0x22;
    music->SetGain(0);
    music->SetSwitch(1);
    auto d = model->GetNextChangedCommand();
    ASSERT_TRUE(d);
    EXPECT_EQ(AddressOf(*d), (Address{3, 2, 9}));
    const Bytes slot(d->GetData() + 14, d->GetData() + 22);
    // Slot 9 covers block bytes 72 to 79, with the switch at 75 and the gain at 78. A fresh model
    // has gain 60, so the zeros at the end come from the edit, and both edits share one frame.
    EXPECT_EQ(slot, (Bytes{0x11, 0, 0x22, 1, 0, 0, 0, 0})) << "bytes 72 and 74 stay as the image held them";
    EXPECT_TRUE(ScanAll().empty());
}

// The worker scans while the GUI thread edits; both go through the program-wide lock.
TEST_F(ModelFixture, ScanAndSettersRunConcurrently)
{
    g_bOnline = 1;
    std::atomic<bool> stop{false};
    std::atomic<int> frames{0};
    std::thread worker([&] {
        while (!stop) {
            auto d = model->GetNextChangedCommand();
            if (d && AddressOf(*d) != kPoll)
                ++frames;
        }
    });
    CKTV_OutData* ch1 = model->GetOutput(0);
    LinkChannel(1, 0);
    for (int i = 0; i < 2000; ++i) {
        ch1->SetGain(static_cast<int16_t>(i % 120));
        ch1->SetLimiterAttack(static_cast<uint8_t>(i % 50));
        // The band setter runs under the caller's lock, while the two channel setters above are
        // called without it. The guard ends with each pass, which gives the worker its turns.
        std::lock_guard<std::recursive_mutex> lock(g_csSendQueue);
        ch1->GetBand(i % 31)->SetGainIndex(i % 400);
    }
    // Waits until the worker has sent what is pending on both linked channels. Holding the lock
    // over the whole look keeps the flags from changing halfway; releasing it each round lets the
    // worker go on. The worker may be stopped only after this loop, or the flags would stay up.
    while (true) {
        std::lock_guard<std::recursive_mutex> lock(g_csSendQueue);
        bool pending = false;
        for (int c = 0; c < 2; ++c) {
            CKTV_OutData* out = model->GetOutput(c);
            pending = pending || out->IsBasicChanged() || out->IsLimiterChanged();
            for (int k = 0; k < 31; ++k)
                pending = pending || out->GetBand(k)->IsChanged();
        }
        if (!pending)
            break;
    }
    stop = true;
    worker.join();
    EXPECT_GT(frames.load(), 0);
    std::lock_guard<std::recursive_mutex> lock(g_csSendQueue);
    // The last pass has i = 1999, and 1999 % 120 is 79, so CH2's slot must hold 79 although the
    // loop set the gain on CH1 alone.
    EXPECT_EQ(GetI16(g_DeviceImage + OutBlockOffset(1) + 250), ch1->GetGain()) << "the last gain reached CH2's slot";
}

} // namespace
