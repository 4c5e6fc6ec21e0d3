// The real link against the device simulator, on all three transports: the worker
// thread, the transfer cycle, connection with identification, the full read, single
// changes, the level poll, batches, and the simulator's fault switches. The test
// thread plays the GUI thread: it delivers the link's notices back to it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "link/DeviceLink.h"
#include "link/HidTransport.h"
#include "link/KTVDataLinkModel.h"
#include "link/SerialTransport.h"
#include "link/Transport.h"
#include "model/Bytes.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "tests/link/LinkTestSupport.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimHidDevice.h"
#include "tools/devsim/DevSimPty.h"
#include "tools/devsim/DevSimTcpServer.h"

using namespace linktest;
using Lock = std::lock_guard<std::recursive_mutex>;

namespace {

const char* KindName(TransportKind kind)
{
    switch (kind) {
    case TRANSPORT_USB_HID: return "Hid";
    case TRANSPORT_NETWORK: return "Tcp";
    case TRANSPORT_COM_PORT: return "Serial";
    }
    return "?";
}

// One simulated device reachable over one transport, and a link to it.
class LinkFixture {
public:
    explicit LinkFixture(TransportKind kind) : m_kind(kind)
    {
        InitDefaultData();
        g_bChinese = 0;
        g_bOnline = 0;
        g_bBulkTransfer = 0;
        switch (kind) {
        case TRANSPORT_USB_HID:
            hid = std::make_shared<devsim::CDevSimHidDevice>(sim);
            SetHidDeviceAccess(hid);
            hid->SetChangeSink(&link);
            break;
        case TRANSPORT_NETWORK:
            tcp = std::make_unique<devsim::CDevSimTcpServer>(sim);
            EXPECT_TRUE(tcp->Start(0));
            g_strDeviceHost = "127.0.0.1";
            g_nDevicePort = tcp->Port();
            break;
        case TRANSPORT_COM_PORT:
            pty = std::make_unique<devsim::CDevSimPty>(sim);
            EXPECT_TRUE(pty->Start());
            g_strComPort = pty->SlavePath();
            break;
        }
        link.SetNotify(&notify);
        link.SetModel(&model);
    }
    ~LinkFixture()
    {
        link.StopIo(TRUE);
        link.CloseByTransport();
        if (hid) {
            hid->SetChangeSink(nullptr);
            SetHidDeviceAccess(nullptr);
        }
        g_nTransport = TRANSPORT_USB_HID;
        g_bChinese = 1;
    }

    // Connects the way the program does on this transport.
    void Connect()
    {
        if (m_kind == TRANSPORT_USB_HID) {
            link.OnAutoConnect();
        } else {
            g_nTransport = m_kind;
            link.ConnectByTransport();
        }
    }
    bool Pump(const std::function<bool()>& done, int ms = 8000) { return PumpUntil(link, notify, done, ms); }
    bool ConnectOnline()
    {
        Connect();
        const bool online = Pump([] { return g_bOnline.load() == 1; });
        PumpFor(link, notify, 50); // what the last reply posted after the image
        return online;
    }
    bool Failed() const
    {
        return notify.HasStatusText(LINK_STATUS_AUTO_CLOSE_BOX, "Connection failure!")
            || notify.HasStatusText(LINK_STATUS_MESSAGE_BOX, "Connection failure!");
    }

    TransportKind m_kind;
    devsim::CDevSim sim;
    std::shared_ptr<devsim::CDevSimHidDevice> hid;
    std::unique_ptr<devsim::CDevSimTcpServer> tcp;
    std::unique_ptr<devsim::CDevSimPty> pty;
    CRecordingNotify notify;
    CFakeLinkModel model;
    CDeviceLink link; // last: stops before the simulator goes
};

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
    EXPECT_EQ(f->notify.Count(WM_DEVICE_IMAGE_READ, 0), 1);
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
        3000));
    // Idle: the level poll goes out and its values arrive.
    const int polls = f->sim.Snapshot().levelPolls;
    EXPECT_TRUE(f->sim.WaitFor([polls](const devsim::CDevSimState& s) { return s.levelPolls >= polls + 3; }, 3000));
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
    ASSERT_TRUE(f->Pump([] { return g_bBulkTransfer.load() == 0; }, 15000));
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
    ASSERT_TRUE(f->Pump([&] { return f->notify.Count(WM_DEVICE_GROUPS_READ, 10) == 1 && g_bBulkTransfer == 0; }, 15000));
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
        3000));
    EXPECT_EQ(f->sim.Snapshot().CountRequests(devsim::kCommandWrite, devsim::kBlockOutput), 4);
    PumpFor(f->link, f->notify, 100);
    EXPECT_TRUE(f->link.IsConnected());
    EXPECT_FALSE(f->Failed());
}

TEST_P(DeviceLinkTest, WrongIdentificationDisconnectsWithoutTouchingTheDevice)
{
    f->sim.SetIdText("EVIL-HOST1");
    f->Connect();
    ASSERT_TRUE(f->Pump([&] { return !f->link.IsConnected(); }));
    PumpFor(f->link, f->notify, 200);
    const auto state = f->sim.Snapshot();
    EXPECT_EQ(state.CountRequests(devsim::kCommandWrite), 0);
    EXPECT_EQ(state.requests.size(), 1u); // the identification read alone
    EXPECT_EQ(g_bOnline.load(), 0);
    EXPECT_FALSE(f->notify.HasStatusText(LINK_STATUS_MESSAGE_BOX, "Connection failure!"));
    Lock lock(g_csSendQueue);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(g_SystemArea + kSysIdText), 12), std::string(12, ' '));
}

TEST_P(DeviceLinkTest, WrongMajorVersionDisconnectsWithTheVersionMessage)
{
    f->sim.SetMajorVersion('2');
    f->Connect();
    ASSERT_TRUE(f->Pump([&] { return !f->link.IsConnected(); }));
    EXPECT_TRUE(f->notify.HasStatusText(
        LINK_STATUS_MESSAGE_BOX, " If software version is lower than the device version, only the software at version, "
                                 "R4M-T-V2.01 to R4M-T-V2.99, can be connected with this device."));
    EXPECT_EQ(f->sim.Snapshot().CountRequests(devsim::kCommandWrite), 0);
}

TEST_P(DeviceLinkTest, DeviceThatOnlyAsksForResendsEndsInConnectionFailure)
{
    ASSERT_TRUE(f->ConnectOnline());
    f->sim.SetResendAlways(true);
    ASSERT_TRUE(f->Pump([&] { return !f->link.IsConnected(); }, 10000));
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
    f->sim.SetReplyDelayMs(300);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto worst = std::chrono::steady_clock::duration::zero();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
    while (std::chrono::steady_clock::now() < end) {
        const auto t0 = std::chrono::steady_clock::now();
        { Lock lock(g_csSendQueue); }
        worst = std::max(worst, std::chrono::steady_clock::now() - t0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_LT(worst, std::chrono::milliseconds(50));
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
        3000));
    f->link.StopIo(TRUE);
    const auto state = f->sim.Snapshot();
    EXPECT_EQ(0, std::memcmp(g_DeviceImage + OutBlockOffset(3) + 8 * 31, state.image.data() + OutBlockOffset(3) + 8 * 31, 8));
    f->link.SetModel(&f->model);
}

TEST(DeviceLinkBulk, StorePresetIntoADeviceGroupEndsOnTheLastBlock)
{
    LinkFixture f(TRANSPORT_USB_HID);
    ASSERT_TRUE(f.ConnectOnline());
    {
        Lock lock(g_csSendQueue);
        g_DeviceImage[OutBlockOffset(5) + 40] = 0x5C;
    }
    f.sim.ClearLog();
    f.notify.Clear();
    f.link.SendPresetToDevice(3, TRUE);
    EXPECT_EQ(f.model.m_nStores, 1);
    ASSERT_TRUE(f.Pump([] { return g_bBulkTransfer.load() == 0; }));
    const auto state = f.sim.Snapshot();
    EXPECT_EQ(state.requests.size() - static_cast<size_t>(state.CountRequests(devsim::kCommandRead)), 8u);
    for (const auto& r : state.requests) {
        if (r.IsWrite()) {
            EXPECT_EQ(r.group, 3);
        }
    }
    EXPECT_EQ(state.groups[2][static_cast<size_t>(OutBlockOffset(5) + 40)], 0x5C);
    EXPECT_EQ(f.notify.Count(WM_DEVICE_BATCH_DONE), 1);
}

TEST(DeviceLinkBulk, RecallOfADeviceGroupLoadsTheLiveSettings)
{
    LinkFixture f(TRANSPORT_USB_HID);
    ASSERT_TRUE(f.ConnectOnline());
    const int loads = f.model.Loads();
    f.link.ReadPresetFromDevice(4);
    EXPECT_EQ(g_bOnline.load(), 0);
    ASSERT_TRUE(f.Pump([] { return g_bOnline.load() == 1 && g_bBulkTransfer.load() == 0; }));
    EXPECT_EQ(f.model.Loads(), loads + 1);
    EXPECT_EQ(f.link.GetBatchCounter(), 6);
    const auto state = f.sim.Snapshot();
    Lock lock(g_csSendQueue);
    EXPECT_EQ(0, std::memcmp(g_DeviceImage + kOffOutBlock, state.groups[3].data() + kOffOutBlock, 6 * kOutBlockSize));
}

TEST(DeviceLinkBulk, LinkedChannelCopyIsSentMutedAndEndsOnItsBlock)
{
    LinkFixture f(TRANSPORT_USB_HID);
    ASSERT_TRUE(f.ConnectOnline());
    f.sim.ClearLog();
    f.link.SetLinkButtons(false, false, true, false);
    f.link.SendChannelBlockMuted(2); // not the last of CH3/CH4: no batch
    EXPECT_EQ(g_bBulkTransfer.load(), 0);
    f.link.SendChannelBlockMuted(3);
    EXPECT_EQ(g_bBulkTransfer.load(), 1);
    ASSERT_TRUE(f.Pump([] { return g_bBulkTransfer.load() == 0; }));
    ASSERT_TRUE(f.sim.WaitFor(
        [](const devsim::CDevSimState& s) { return s.CountRequests(devsim::kCommandWrite, devsim::kBlockOutput, 3) == 3; },
        2000));
    // Basic slot off, the block, the basic slot back on.
    std::vector<int> slots;
    for (const auto& r : f.sim.Requests())
        if (r.IsWrite() && r.item == 3)
            slots.push_back(r.payload.size() == 8 ? r.slot : -1);
    EXPECT_EQ(slots, (std::vector<int>{31, -1, 31}));
    EXPECT_TRUE(f.model.m_on[3]);
}

// ---------------------------------------------------------------------------
// Per-transport behaviour
// ---------------------------------------------------------------------------

TEST(DeviceLinkHid, SilentDeviceEndsInConnectionFailure)
{
    LinkFixture f(TRANSPORT_USB_HID);
    ASSERT_TRUE(f.ConnectOnline());
    f.sim.SetSilent(true);
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(f.Pump([&] { return !f.link.IsConnected(); }, 6000));
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(1900));
    EXPECT_TRUE(f.Failed());
    EXPECT_FALSE(f.link.HasIoThread());
}

TEST(DeviceLinkHid, DroppedItemEndsInConnectionFailure)
{
    LinkFixture f(TRANSPORT_USB_HID);
    f.sim.DropItem(64);
    f.Connect();
    ASSERT_TRUE(f.Pump([&] { return !f.link.IsConnected(); }, 8000));
    EXPECT_TRUE(f.Failed());
    EXPECT_EQ(g_bOnline.load(), 0);
}

TEST(DeviceLinkHid, UnplugMidBatchDisconnectsAndReplugConnectsAgain)
{
    LinkFixture f(TRANSPORT_USB_HID);
    ASSERT_TRUE(f.ConnectOnline());
    f.sim.SetReplyDelayMs(5);
    f.sim.ClearLog();
    f.link.DownloadAllPresets();
    ASSERT_TRUE(f.sim.WaitForRequests(20, 5000));
    f.sim.Unplug();
    ASSERT_TRUE(f.Pump([&] { return !f.link.IsConnected(); }, 5000));
    PumpFor(f.link, f.notify, 100);
    EXPECT_TRUE(f.Failed());
    EXPECT_EQ(g_bBulkTransfer.load(), 0);
    EXPECT_EQ(g_bOnline.load(), 0);

    // Plugged back in: the arrival connects by itself.
    f.sim.SetReplyDelayMs(0);
    f.sim.Replug();
    EXPECT_TRUE(f.Pump([] { return g_bOnline.load() == 1; }));
}

TEST(DeviceLinkHid, CorruptReplyOverUsbIsDroppedAndTheReadTimesOut)
{
    LinkFixture f(TRANSPORT_USB_HID);
    ASSERT_TRUE(f.ConnectOnline());
    f.sim.CorruptReplies(1);
    ASSERT_TRUE(f.Pump([&] { return !f.link.IsConnected(); }, 6000));
    EXPECT_TRUE(f.Failed());
}

TEST(DeviceLinkHid, StartAndStopIo)
{
    LinkFixture f(TRANSPORT_USB_HID);
    ASSERT_TRUE(f.ConnectOnline());
    EXPECT_TRUE(f.link.HasIoThread());
    // With a worker running, StartIo only touches the flags.
    f.link.StartIo();
    EXPECT_TRUE(f.link.IsEventSet(IO_EVENT_DATA));
    EXPECT_FALSE(f.link.IsEventSet(IO_EVENT_FIRMWARE));
    f.link.StopIo(TRUE);
    f.link.StopIo(TRUE); // idempotent
    EXPECT_FALSE(f.link.HasIoThread());
    EXPECT_FALSE(f.link.IsConnected());
    for (int e = 0; e < CEventSet::kCount; ++e)
        EXPECT_FALSE(f.link.IsEventSet(static_cast<IoEvent>(e)));
    // A new start makes a new worker with exactly one event.
    f.link.StartIo();
    EXPECT_TRUE(f.link.HasIoThread());
    EXPECT_TRUE(f.link.IsEventSet(IO_EVENT_DATA));
    EXPECT_FALSE(f.link.IsEventSet(IO_EVENT_QUIT));
    f.link.StopIo(FALSE);
    EXPECT_FALSE(f.link.HasIoThread());
}

TEST(DeviceLinkHid, ConnectButtonTogglesAndNoDeviceFailsQuietlyOnAutoConnect)
{
    LinkFixture f(TRANSPORT_USB_HID);
    f.link.OnConnectButton();
    ASSERT_TRUE(f.Pump([] { return g_bOnline.load() == 1; }));
    f.link.OnConnectButton();
    EXPECT_FALSE(f.link.IsConnected());
    EXPECT_EQ(g_bOnline.load(), 0);

    f.sim.Unplug();
    f.notify.Clear();
    f.link.OnAutoConnect();
    EXPECT_FALSE(f.link.IsConnected());
    EXPECT_TRUE(f.notify.All().empty());
    f.link.OnConnectButton();
    EXPECT_TRUE(f.Failed());
}

TEST(DeviceLinkHid, EmptyDataReplyAsksForAFirmwareUpdate)
{
    LinkFixture f(TRANSPORT_USB_HID);
    f.sim.SetNeedsFirmware(true);
    f.Connect();
    ASSERT_TRUE(f.Pump([&] { return f.notify.HasStatusText(LINK_STATUS_MESSAGE_BOX, "Please Update the Firmware!"); }));
    EXPECT_FALSE(f.link.IsConnected());
}

TEST(DeviceLinkSerial, SilentDeviceGetsThreeTriesThenFailure)
{
    LinkFixture f(TRANSPORT_COM_PORT);
    ASSERT_TRUE(f.ConnectOnline());
    f.sim.ClearLog();
    f.sim.SetSilent(true);
    ASSERT_TRUE(f.Pump([&] { return !f.link.IsConnected(); }, 8000));
    EXPECT_TRUE(f.notify.HasStatusText(LINK_STATUS_MESSAGE_BOX, "Connection failure!"));
    EXPECT_EQ(f.sim.RequestCount(), 3);
}

TEST(DeviceLinkSerial, ClearingTheQueueMakesThePortForgetItsCommand)
{
    LinkFixture f(TRANSPORT_COM_PORT);
    ASSERT_TRUE(f.ConnectOnline());
    f.sim.SetSilent(true); // the poll in flight stays the port's current command
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    f.link.StopIo(FALSE);
    auto* serial = dynamic_cast<CSerialTransport*>(f.link.Transport());
    ASSERT_NE(serial, nullptr);
    ASSERT_NE(serial->CurrentCommand(), nullptr);
    f.link.Command().ClearQueue();
    EXPECT_EQ(serial->CurrentCommand(), nullptr);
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

TEST(DeviceLinkSerial, CorruptReplyIsAnsweredByASecondSend)
{
    LinkFixture f(TRANSPORT_COM_PORT);
    ASSERT_TRUE(f.ConnectOnline());
    f.sim.CorruptReplies(1);
    f.model.RaiseChange(kBlockOutput, 0, 31);
    PumpFor(f.link, f.notify, 400);
    EXPECT_TRUE(f.link.IsConnected());
    EXPECT_FALSE(f.Failed());
}

TEST(DeviceLinkTcp, MissingReplyReconnectsAndGoesOn)
{
    LinkFixture f(TRANSPORT_NETWORK);
    ASSERT_TRUE(f.ConnectOnline());
    const int accepted = f.tcp->ConnectionsAccepted();
    f.sim.DropItem(3); // the next level poll is never answered
    // Not delivered yet: the reconnect must find the device answering again.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (f.notify.Count(WM_DEVICE_NET_TIMEOUT) == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(f.notify.Count(WM_DEVICE_NET_TIMEOUT), 1);
    f.sim.DropItem(3, false);
    const int polls = f.sim.Snapshot().levelPolls;
    ASSERT_TRUE(f.Pump([&] { return f.tcp->ConnectionsAccepted() > accepted && f.sim.Snapshot().levelPolls > polls + 2; }));
    EXPECT_TRUE(f.link.IsConnected());
    EXPECT_FALSE(f.Failed());
}

TEST(DeviceLinkTcp, HostThatNeverAnswersIsGivenUpAfterTwoReconnects)
{
    LinkFixture f(TRANSPORT_NETWORK);
    ASSERT_TRUE(f.ConnectOnline());
    f.sim.ClearLog();
    f.sim.SetSilent(true);
    ASSERT_TRUE(f.Pump([&] { return !f.link.IsConnected(); }, 15000));
    EXPECT_EQ(f.notify.Count(WM_DEVICE_NET_TIMEOUT), 3);
    EXPECT_TRUE(f.notify.HasStatusText(LINK_STATUS_MESSAGE_BOX, "Connection failure!"));
}

} // namespace
