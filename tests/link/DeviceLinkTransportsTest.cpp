// The real link against the device simulator, the same on all three transports: the
// worker thread, the transfer cycle, connection with identification, the full read,
// single changes, the level poll, batches, and the simulator's fault switches. The
// test thread plays the GUI thread: it delivers the link's notices back to it.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "link/DeviceLink.h"
#include "link/HidTransport.h"
#include "link/KTVDataLinkModel.h"
#include "link/Transport.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "tests/link/DeviceLinkFixture.h"

using namespace linktest;
using namespace linktest::device;
using Lock = std::lock_guard<std::recursive_mutex>;

namespace {

class DeviceLinkTest : public ::testing::TestWithParam<TransportKind> {
protected:
    void SetUp() override { f = std::make_unique<LinkFixture>(GetParam()); }
    void TearDown() override { f.reset(); }
    std::unique_ptr<LinkFixture> f;
};

std::string ParamName(const ::testing::TestParamInfo<TransportKind>& info) { return KindName(info.param); }

INSTANTIATE_TEST_SUITE_P(Transports, DeviceLinkTest,
                         ::testing::Values(TRANSPORT_USB_HID, TRANSPORT_NETWORK, TRANSPORT_COM_PORT), ParamName);

TEST_P(DeviceLinkTest, ConnectIdentifiesThenReadsEverythingAndGoesOnline)
{
    ASSERT_TRUE(f->ConnectOnline());
    const auto requests = f->sim.Requests();
    ASSERT_FALSE(requests.empty());
    // Identification first, before anything else is read or written.
    EXPECT_EQ(requests[0].command, devsim::kCommandRead);
    EXPECT_EQ(requests[0].block, devsim::kBlockSystem);
    EXPECT_EQ(requests[0].item, 4);
    // Nothing of the worker's own (no level poll) slips in before the check passed:
    // the full system read follows at once, item 52 first.
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[1].block, devsim::kBlockSystem);
    EXPECT_EQ(requests[1].item, 52);
    const auto state = f->sim.Snapshot();
    EXPECT_EQ(state.CountRequests(devsim::kCommandWrite), 0);
    EXPECT_EQ(state.CountRequests(devsim::kCommandRead, devsim::kBlockOutput), 6);
    EXPECT_EQ(state.CountRequests(devsim::kCommandRead, devsim::kBlockMusic), 1);
    EXPECT_EQ(state.CountRequests(devsim::kCommandRead, devsim::kBlockSystem, 0), 11);
    {
        Lock lock(g_csSendQueue);
        EXPECT_EQ(0, std::memcmp(g_DeviceImage + kOffMusicBlock, state.image.data() + kOffMusicBlock, kInputBlockSize));
        EXPECT_EQ(0, std::memcmp(g_DeviceImage + kOffOutBlock, state.image.data() + kOffOutBlock, 6 * kOutBlockSize));
        EXPECT_EQ(0, std::memcmp(g_GroupImages[6], state.groups[6].data(), 11)); // "SIM GROUP 7"
        EXPECT_EQ(0, std::memcmp(g_DelayField, state.delayField.data(), kDelayFieldSize));
        EXPECT_EQ(0, std::memcmp(g_SystemArea + kSysSerial, state.serial.data(), kSysSerialSize));
    }
    EXPECT_EQ(f->model.Loads(), 1);
    EXPECT_GE(f->model.Clears(), 1);
    EXPECT_EQ(f->notify.Events<LinkEvent::ImageRead>().size(), 1u);
    EXPECT_EQ(f->notify.Events<LinkEvent::ImageRead>().at(0).group, 0);
    EXPECT_EQ(g_bBulkTransfer.load(), 0);
    // 26 counted system reads and 7 block reads: the progress range ends at 32.
    EXPECT_EQ(f->link.GetBatchCounter(), 32);
}

TEST_P(DeviceLinkTest, EachChangeReachesTheDeviceAndTheLevelsArePolled)
{
    ASSERT_TRUE(f->ConnectOnline());
    for (int c = 0; c < kOutputChannels; ++c) {
        {
            Lock lock(g_csSendQueue);
            g_DeviceImage[OutBlockOffset(c) + 8 * 31 + 2] = static_cast<uint8_t>(0x30 + c);
        }
        f->model.RaiseChange(kBlockOutput, c, 31);
    }
    EXPECT_TRUE(f->sim.WaitFor(
        [](const devsim::CDevSimState& s) {
            for (int c = 0; c < 6; ++c)
                if (s.image[static_cast<size_t>(OutBlockOffset(c) + 8 * 31 + 2)] != 0x30 + c)
                    return false;
            return true;
        },
        kPatienceMs));
    // Idle: the level poll goes out and its values arrive.
    const int polls = f->sim.Snapshot().levelPolls;
    EXPECT_TRUE(f->sim.WaitFor([polls](const devsim::CDevSimState& s) { return s.levelPolls >= polls + 3; }, kPatienceMs));
    EXPECT_TRUE(f->Pump([&] { return f->notify.Count(WM_DEVICE_LEVELS) > 0; }));
}

TEST_P(DeviceLinkTest, DownloadAllPresetsWritesEveryGroupAndEndsTheBatch)
{
    ASSERT_TRUE(f->ConnectOnline());
    {
        Lock lock(g_csSendQueue);
        for (int g = 0; g < kDeviceGroupCount; ++g)
            for (int c = 0; c < kOutputChannels; ++c)
                g_GroupImages[g][OutBlockOffset(c) + 17] = static_cast<uint8_t>(g * 6 + c + 1);
    }
    f->sim.ClearLog();
    f->notify.Clear();
    f->link.DownloadAllPresets();
    EXPECT_EQ(g_bBulkTransfer.load(), 1);
    // 6 + 7 + 1 + 6 + 10 x 8 frames; the delay write is not counted and the last frame
    // keeps the counter.
    EXPECT_EQ(f->link.GetBatchCounter(), 98);
    ASSERT_TRUE(f->Pump([] { return g_bBulkTransfer.load() == 0; }));
    EXPECT_EQ(f->notify.Count(WM_DEVICE_BATCH_DONE), 1);
    const auto state = f->sim.Snapshot();
    for (int g = 0; g < kDeviceGroupCount; ++g)
        for (int c = 0; c < kOutputChannels; ++c)
            EXPECT_EQ(state.groups[static_cast<size_t>(g)][static_cast<size_t>(OutBlockOffset(c) + 17)], g * 6 + c + 1);
    EXPECT_GE(state.CountRequests(devsim::kCommandWrite), 100);
}

TEST_P(DeviceLinkTest, SaveAllPresetsReadsEveryGroupIntoTheStoredImages)
{
    ASSERT_TRUE(f->ConnectOnline());
    f->link.SaveAllPresetsFromDevice();
    ASSERT_TRUE(f->Pump([&] { return f->notify.Count(WM_DEVICE_GROUPS_READ) == 1 && g_bBulkTransfer == 0; }));
    const auto state = f->sim.Snapshot();
    Lock lock(g_csSendQueue);
    for (int g = 0; g < kDeviceGroupCount; ++g)
        EXPECT_EQ(0, std::memcmp(g_GroupImages[g] + kOffOutBlock, state.groups[static_cast<size_t>(g)].data() + kOffOutBlock,
                                 6 * kOutBlockSize))
            << "group " << g + 1;
}

TEST_P(DeviceLinkTest, ResendRequestsAreAnsweredByASecondSend)
{
    ASSERT_TRUE(f->ConnectOnline());
    f->sim.ClearLog();
    f->sim.ResendWhen([](const devsim::CDevSimRequest& r) { return r.IsWrite() && r.block == devsim::kBlockOutput; }, 2);
    for (int c = 1; c <= 2; ++c) {
        {
            Lock lock(g_csSendQueue);
            g_DeviceImage[OutBlockOffset(c) + 8 * 31 + 3] = static_cast<uint8_t>(0x60 + c);
        }
        f->model.RaiseChange(kBlockOutput, c, 31);
    }
    EXPECT_TRUE(f->sim.WaitFor(
        [](const devsim::CDevSimState& s) {
            return s.image[static_cast<size_t>(OutBlockOffset(1) + 8 * 31 + 3)] == 0x61
                && s.image[static_cast<size_t>(OutBlockOffset(2) + 8 * 31 + 3)] == 0x62;
        },
        kPatienceMs));
    EXPECT_EQ(f->sim.Snapshot().CountRequests(devsim::kCommandWrite, devsim::kBlockOutput), 4);
    PumpFor(f->link, f->notify, 100);
    EXPECT_TRUE(f->link.IsConnected());
    EXPECT_FALSE(f->Failed());
}

TEST_P(DeviceLinkTest, WrongIdentificationDisconnectsWithoutTouchingTheDevice)
{
    f->sim.SetIdText("EVIL-HOST1");
    f->Connect();
    // The GUI thread is slow to check the identification: the worker must wait for it
    // and ask the unchecked host nothing more meanwhile.
    ASSERT_TRUE(f->sim.WaitFor([](const devsim::CDevSimState& s) { return s.repliesSent >= 1; }, kPatienceMs));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(f->Pump([&] { return !f->link.IsConnected(); }));
    PumpFor(f->link, f->notify, 200);
    const auto state = f->sim.Snapshot();
    EXPECT_EQ(state.CountRequests(devsim::kCommandWrite), 0);
    EXPECT_EQ(state.requests.size(), 1u); // the identification read alone
    EXPECT_EQ(g_bOnline.load(), 0);
    EXPECT_FALSE(f->notify.HasAlert(LinkAlertKind::ConnectFailed));
    Lock lock(g_csSendQueue);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(g_SystemArea + kSysIdText), 12), std::string(12, ' '));
}

TEST_P(DeviceLinkTest, IdentificationReadAnsweredByAnythingElseEndsTheConnection)
{
    // A peer that acknowledges the read, or sends the data of another item, has not
    // identified itself: the link must not sit connected and silent.
    const struct {
        const char* what;
        std::vector<uint8_t> reply;
    } cases[] = {
        {"acknowledgement", devsim::CDevSim::BuildReply(devsim::kReplyAck, 1, 0, devsim::kBlockSystem, 4, 0, {})},
        {"levels", devsim::CDevSim::BuildReply(devsim::kReplyData, 1, 0, devsim::kBlockSystem, 3, 0,
                                               std::vector<uint8_t>(12, 0x10))},
    };
    // The device identified itself on an earlier connection: its text must not pass
    // for the answer of this one.
    ASSERT_TRUE(f->ConnectOnline());
    f->link.Disconnect();
    PumpFor(f->link, f->notify, 3 * f->link.Timings().disconnectPauseMs);
    f->notify.Clear();
    for (const auto& c : cases) {
        f->sim.SetReplyHook([&c](const devsim::CDevSimRequest& r,
                                 const std::vector<uint8_t>&) -> std::optional<std::vector<uint8_t>> {
            if (r.IsSystem() && r.item == kIdentificationItem)
                return c.reply;
            return std::nullopt;
        });
        f->sim.ClearLog();
        f->Connect();
        ASSERT_TRUE(f->Pump([&] { return f->notify.Count(WM_DEVICE_ID_READ) > 0 && !f->link.IsConnected(); }))
            << c.what;
        EXPECT_EQ(f->sim.Snapshot().CountRequests(devsim::kCommandWrite), 0) << c.what;
        EXPECT_EQ(g_bOnline.load(), 0) << c.what;
        f->sim.SetReplyHook(nullptr);
        PumpFor(f->link, f->notify, 3 * f->link.Timings().disconnectPauseMs);
        f->notify.Clear();
    }
}

TEST_P(DeviceLinkTest, ALateIdentificationNoticeDoesNotReadEverythingAgain)
{
    ASSERT_TRUE(f->ConnectOnline());
    f->link.HandleNotice(LinkEvent::IdentificationRead{});
    EXPECT_EQ(g_bOnline.load(), 1);
    Lock lock(g_csSendQueue);
    EXPECT_LE(f->link.Command().GetQueueCount(), 1); // at most the worker's own poll
}

TEST_P(DeviceLinkTest, WrongMajorVersionDisconnectsWithTheVersionMessage)
{
    f->sim.SetMajorVersion('2');
    f->Connect();
    ASSERT_TRUE(f->Pump([&] { return !f->link.IsConnected(); }));
    const auto mismatch = f->notify.Alerts(LinkAlertKind::VersionMismatch);
    ASSERT_EQ(mismatch.size(), 1u);
    EXPECT_EQ(mismatch[0].programDigit, '1');
    EXPECT_EQ(mismatch[0].deviceDigit, '2');
    EXPECT_EQ(f->sim.Snapshot().CountRequests(devsim::kCommandWrite), 0);
}

TEST_P(DeviceLinkTest, DeviceThatOnlyAsksForResendsEndsInConnectionFailure)
{
    ASSERT_TRUE(f->ConnectOnline());
    f->sim.SetResendAlways(true);
    ASSERT_TRUE(f->Pump([&] { return !f->link.IsConnected(); }));
    EXPECT_TRUE(f->Failed());
    EXPECT_EQ(g_bOnline.load(), 0);
}

TEST_P(DeviceLinkTest, RepliesDelayedWithinTheTimeOutsStillWork)
{
    f->sim.SetReplyDelayMs(30);
    ASSERT_TRUE(f->ConnectOnline());
    EXPECT_FALSE(f->Failed());
}

TEST_P(DeviceLinkTest, TheLockIsFreeWhileTheWorkerWaitsForAReply)
{
    ASSERT_TRUE(f->ConnectOnline());
    // The device holds its answer to a write until the test has taken the lock. A
    // worker that kept g_csSendQueue across its write or read would keep the test out
    // for as long as the device is held; nothing here depends on how fast anything runs.
    std::mutex gate;
    std::condition_variable wake;
    bool held = false, released = false;
    auto release = [&] {
        {
            std::lock_guard<std::mutex> lock(gate);
            released = true;
        }
        wake.notify_all();
    };
    // Whatever way the test ends, the device is let go and forgets the hook first.
    struct Cleanup {
        std::function<void()> run;
        ~Cleanup() { run(); }
    } cleanup{[&] {
        release();
        f->sim.SetReplyHook(nullptr);
    }};
    f->sim.SetReplyHook([&](const devsim::CDevSimRequest& r, const std::vector<uint8_t>&)
                            -> std::optional<std::vector<uint8_t>> {
        if (!r.IsWrite())
            return std::nullopt;
        std::unique_lock<std::mutex> lock(gate);
        held = true;
        wake.notify_all();
        wake.wait_for(lock, std::chrono::milliseconds(2 * kPatienceMs), [&] { return released; });
        return std::nullopt;
    });
    f->model.RaiseChange(kBlockOutput, 1, 31);
    {
        std::unique_lock<std::mutex> lock(gate);
        ASSERT_TRUE(wake.wait_for(lock, std::chrono::milliseconds(kPatienceMs), [&] { return held; }));
    }
    bool taken = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    while (!taken && std::chrono::steady_clock::now() < end) {
        if (g_csSendQueue.try_lock()) {
            taken = true;
            g_csSendQueue.unlock();
        } else {
            std::this_thread::yield();
        }
    }
    release();
    EXPECT_TRUE(taken);
    EXPECT_TRUE(f->sim.WaitFor([](const devsim::CDevSimState& s) { return s.CountRequests(devsim::kCommandWrite) >= 1; },
                               kPatienceMs));
}

TEST_P(DeviceLinkTest, SetterOfTheRealModelReachesTheDevice)
{
    CKTV_Data model;
    CKTVDataLinkModel adapter(model);
    f->link.SetModel(&adapter);
    ASSERT_TRUE(f->ConnectOnline());
    {
        Lock lock(g_csSendQueue);
        model.GetOutput(3)->SetGain(123);
    }
    std::vector<uint8_t> basic;
    ASSERT_TRUE(f->sim.WaitFor(
        [](const devsim::CDevSimState& s) {
            return s.CountRequests(devsim::kCommandWrite, devsim::kBlockOutput, 3) >= 1;
        },
        kPatienceMs));
    f->link.StopIo(TRUE);
    const auto state = f->sim.Snapshot();
    EXPECT_EQ(0, std::memcmp(g_DeviceImage + OutBlockOffset(3) + 8 * 31, state.image.data() + OutBlockOffset(3) + 8 * 31, 8));
    f->link.SetModel(&f->model);
}

TEST(DeviceLinkNotices, ViewModeAndListeningPositionFromTheDevice)
{
    LinkFixture f(TRANSPORT_USB_HID);
    uint8_t delays[kDelayFieldSize] = {};
    delays[kDelayCurrentPosition] = 9;
    f.sim.SetDelayField(delays);
    f.sim.SetViewMode(2);
    ASSERT_TRUE(f.ConnectOnline());
    EXPECT_EQ(g_nViewMode, 2);
    Lock lock(g_csSendQueue);
    EXPECT_EQ(g_DelayField[kDelayCurrentPosition], 3);
}

} // namespace
