// The real link against the device simulator, on all three transports: the worker
// thread, the transfer cycle, connection with identification, the full read, single
// changes, the level poll, batches, and the simulator's fault switches. The test
// thread plays the GUI thread: it delivers the link's notices back to it.

#include <gtest/gtest.h>

#include <atomic>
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
#include "link/SerialTransport.h"
#include "link/TcpTransport.h"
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

// How long a test waits for something that should happen. CI runs these under load
// and under the sanitizers, many times slower: a wait ends as soon as its condition
// holds, so a generous deadline costs nothing when all is well.
constexpr int kPatienceMs = 30000;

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
        link.SetTimings(QuickTimings());
    }
    ~LinkFixture()
    {
        link.StopIo(TRUE);
        link.CloseByTransport();
        if (hid) {
            hid->SetChangeSink(nullptr);
        }
    }

    // Connects the way the program does on this transport.
    void Connect()
    {
        if (m_kind == TRANSPORT_USB_HID) {
            link.OnAutoConnect();
        } else {
            g_nTransport = m_kind;
            link.ConnectByTransport();
            // The network's connect ends on the GUI thread's next turn (Opened).
            PumpUntil(link, notify, [this] { return link.IsConnected() || Failed(); });
        }
    }
    bool Pump(const std::function<bool()>& done, int ms = kPatienceMs) { return PumpUntil(link, notify, done, ms); }
    bool ConnectOnline()
    {
        Connect();
        const bool online = Pump([] { return g_bOnline.load() == 1; });
        PumpFor(link, notify, 50); // what the last reply posted after the image
        return online;
    }
    bool Failed() const
    {
        return notify.HasAlert(LinkAlertKind::ConnectFailed);
    }

    TransportKind m_kind;
    devsim::CDevSim sim;
    std::shared_ptr<devsim::CDevSimHidDevice> hid;
    std::unique_ptr<devsim::CDevSimTcpServer> tcp;
    std::unique_ptr<devsim::CDevSimPty> pty;
    CLinkGlobalsGuard globals; // after the simulator: the installed access lets go of it first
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

// A Chinese name stored in a device group is what the group list shows after the
// next connection: the group dialog puts the name's GBK bytes into the group's image
// and the live name and stores, and the full read after connecting reads every
// group's name back from the device.
TEST(DeviceLinkBulk, ChineseGroupNameComesBackWholeAfterAReconnect)
{
    const std::string bass = "\xB5\xCD\xD2\xF4"; // "低音" in GBK
    LinkFixture f(TRANSPORT_USB_HID);
    ASSERT_TRUE(f.ConnectOnline());
    {
        Lock lock(g_csSendQueue);
        uint8_t field[kNameSize] = {};
        std::memcpy(field, bass.data(), bass.size());
        std::memcpy(g_GroupImages[3] + kOffName, field, kNameSize);
        std::memcpy(g_DeviceImage + kOffName, field, kNameSize);
    }
    f.link.SendPresetToDevice(4, TRUE);
    ASSERT_TRUE(f.Pump([] { return g_bBulkTransfer.load() == 0; }));
    const auto stored = f.sim.Snapshot().groups[3];
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(stored.data() + kOffName), bass.size()), bass);

    f.link.OnConnectButton(); // connected: this disconnects
    {
        Lock lock(g_csSendQueue);
        std::memset(g_GroupImages[3] + kOffName, 0, kNameSize); // only the device may tell it now
    }
    ASSERT_TRUE(f.ConnectOnline());
    Lock lock(g_csSendQueue);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_GroupImages[3] + kOffName), 13),
              bass + std::string(13 - bass.size(), ' '));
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

TEST(DeviceLinkBulk, BlockReadsCarryTheStoreFlagTheDeviceEchoes)
{
    // The byte on the wire: 'w' (0x77) where the reply is to land in a stored group image
    // or where group 0 is read into the live image; 0 where a group is recalled into the
    // live settings.
    LinkFixture f(TRANSPORT_USB_HID);
    ASSERT_TRUE(f.ConnectOnline());
    auto blockReads = [&f] {
        std::vector<std::pair<int, int>> groupAndSlot;
        for (const auto& r : f.sim.Requests())
            if (r.IsRead() && !r.IsSystem())
                groupAndSlot.emplace_back(r.group, r.slot);
        f.sim.ClearLog();
        return groupAndSlot;
    };
    using Reads = std::vector<std::pair<int, int>>;
    EXPECT_EQ(blockReads(), Reads(7, {0, 0x77}));

    f.link.ReadPresetFromDevice(4);
    ASSERT_TRUE(f.Pump([] { return g_bOnline.load() == 1 && g_bBulkTransfer.load() == 0; }));
    EXPECT_EQ(blockReads(), Reads(7, {4, 0}));

    f.link.SaveAllPresetsFromDevice();
    ASSERT_TRUE(f.Pump([&] { return f.notify.Count(WM_DEVICE_GROUPS_READ) == 1 && g_bBulkTransfer == 0; }));
    Reads expected;
    for (int g = 1; g <= kDeviceGroupCount; ++g)
        expected.insert(expected.end(), 7, {g, 0x77});
    EXPECT_EQ(blockReads(), expected);
}

// A removal during steps 54 and 255 is the device restarting into its loader. The step
// that counts is the one of the moment the device left, however long the GUI thread
// takes to handle the notice.
TEST(DeviceLinkHid, RemovalIsJudgedByTheFirmwareStepOfItsMoment)
{
    struct Case {
        bool firmwareMode;
        int stepAtRemoval;
        int stepWhenHandled;
        bool disconnects;
    };
    const Case cases[] = {
        {true, FW_STEP_ENTER, FW_STEP_DSP_ERASE, false},   // the update went on meanwhile
        {true, FW_STEP_HANDSHAKE, FW_STEP_MCU_DATA, false},
        {true, FW_STEP_DSP_ERASE, FW_STEP_ENTER, true},    // a real unplug mid-update
        {true, FW_STEP_DSP_DATA, FW_STEP_DSP_DATA, true},
        {false, FW_STEP_HANDSHAKE, FW_STEP_HANDSHAKE, true}, // the step an earlier update left
        {false, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.stepAtRemoval << " then " << c.stepWhenHandled);
        LinkFixture f(TRANSPORT_USB_HID);
        ASSERT_TRUE(f.ConnectOnline());
        auto* hid = dynamic_cast<CHidTransport*>(f.link.Transport());
        ASSERT_NE(hid, nullptr);
        HidDeviceInfo removed;
        removed.path = hid->DevicePath();
        f.link.SetFirmwareMode(c.firmwareMode);
        f.link.SetFirmwareStep(c.stepAtRemoval);
        f.notify.Clear();
        f.link.OnDeviceChange(DeviceChange::Removal, removed);
        f.link.SetFirmwareStep(c.stepWhenHandled);
        LinkNotice notice;
        bool handled = false;
        while (!handled && f.notify.Pop(notice, kPatienceMs)) {
            f.link.HandleNotice(notice);
            handled = std::holds_alternative<LinkEvent::DeviceChanged>(notice);
        }
        ASSERT_TRUE(handled);
        EXPECT_EQ(f.link.IsConnected(), !c.disconnects);
        EXPECT_EQ(f.Failed(), c.disconnects);
        f.link.SetFirmwareMode(false);
        f.link.SetFirmwareStep(0);
    }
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
        kPatienceMs));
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
    ASSERT_TRUE(f.Pump([&] { return !f.link.IsConnected(); }));
    // The whole reply wait first (less the margin of the cycle's start).
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(f.link.Timings().usbReadTimeoutMs - 100));
    EXPECT_TRUE(f.Failed());
    EXPECT_FALSE(f.link.HasIoThread());
}

TEST(DeviceLinkHid, DroppedItemEndsInConnectionFailure)
{
    LinkFixture f(TRANSPORT_USB_HID);
    f.sim.DropItem(64);
    f.Connect();
    ASSERT_TRUE(f.Pump([&] { return !f.link.IsConnected(); }));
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
    ASSERT_TRUE(f.sim.WaitForRequests(20, kPatienceMs));
    f.sim.Unplug();
    ASSERT_TRUE(f.Pump([&] { return !f.link.IsConnected(); }));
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
    ASSERT_TRUE(f.Pump([&] { return !f.link.IsConnected(); }));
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

    // Within the disconnect pause both wait on a timer; the button's replaces the other.
    f.sim.Unplug();
    f.notify.Clear();
    f.link.OnAutoConnect();
    PumpFor(f.link, f.notify, 3 * f.link.Timings().disconnectPauseMs);
    EXPECT_FALSE(f.link.IsConnected());
    EXPECT_TRUE(f.notify.All().empty()) << "an absent device is no news to auto-connect";
    f.link.OnConnectButton();
    EXPECT_TRUE(f.Pump([&] { return f.Failed(); }));
    EXPECT_EQ(f.notify.Alerts(LinkAlertKind::ConnectFailed).size(), 1u);
}

TEST(DeviceLinkHid, EmptyDataReplyAsksForAFirmwareUpdate)
{
    LinkFixture f(TRANSPORT_USB_HID);
    f.sim.SetNeedsFirmware(true);
    f.Connect();
    ASSERT_TRUE(f.Pump([&] { return f.notify.HasAlert(LinkAlertKind::NeedsFirmware); }));
    EXPECT_FALSE(f.link.IsConnected());
}

TEST(DeviceLinkSerial, SilentDeviceGetsThreeTriesThenFailure)
{
    LinkFixture f(TRANSPORT_COM_PORT);
    ASSERT_TRUE(f.ConnectOnline());
    f.sim.SetSilent(true);
    ASSERT_TRUE(f.Pump([&] { return !f.link.IsConnected(); }));
    EXPECT_TRUE(f.Failed());
    // The requests that went unanswered at the end of the log are the tries of the one
    // frame in flight (a poll answered just before the silence comes before them).
    const auto requests = f.sim.Requests();
    int unanswered = 0;
    for (auto r = requests.rbegin(); r != requests.rend() && r->reply == 0; ++r)
        ++unanswered;
    EXPECT_EQ(unanswered, 3);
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
    f.sim.ClearLog();
    f.sim.CorruptReplies(1);
    f.model.RaiseChange(kBlockOutput, 0, 31);
    // The frame whose reply was spoilt goes out again, and the link goes on past it.
    ASSERT_TRUE(f.sim.WaitFor(
        [](const devsim::CDevSimState& s) {
            bool written = false;
            for (const auto& r : s.requests) {
                if (written && r.reply != 0)
                    return true;
                written = written || (r.IsWrite() && r.block == devsim::kBlockOutput && r.reply == 0x51);
            }
            return false;
        },
        kPatienceMs));
    PumpFor(f.link, f.notify, 100);
    EXPECT_TRUE(f.link.IsConnected());
    EXPECT_FALSE(f.Failed());
}

TEST(DeviceLinkSerial, AReplyThatCameAfterItsTimeOutIsNotTakenForTheNextFrame)
{
    LinkFixture f(TRANSPORT_COM_PORT);
    // The identification read is answered late: after its time-out, while its second
    // try waits, so the first answer is taken for the second try. The second try's own
    // answer (a resend request here) then comes while the link waits for the GUI
    // thread's identification check, and lies on the line when the next frame goes out.
    f.sim.SetReplyDelayMs(f.link.Timings().serialReplyWaitMs * 3 / 2);
    std::atomic<int> idReads{0};
    f.sim.SetReplyHook([&](const devsim::CDevSimRequest& r,
                           const std::vector<uint8_t>&) -> std::optional<std::vector<uint8_t>> {
        if (r.IsSystem() && r.item == 4 && ++idReads == 2)
            return devsim::CDevSim::BuildReply(devsim::kReplyResend, 1, r.group, r.block, r.item, r.slot, {});
        return std::nullopt;
    });
    f.Connect(); // notices stay undelivered: the check waits
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    while (f.pty->RepliesWritten() < 2 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(f.pty->RepliesWritten(), 2);
    ASSERT_EQ(idReads.load(), 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // through the line discipline
    f.sim.SetReplyDelayMs(0);

    ASSERT_TRUE(f.Pump([] { return g_bOnline.load() == 1; }));
    // The stale resend request would have rewound the first frame of the full read
    // (the view mode, item 52), and every reply after it would have been one off.
    const auto requests = f.sim.Requests();
    int idTries = 0, viewModeReads = 0;
    for (const auto& r : requests) {
        idTries += r.IsSystem() && r.item == 4;
        viewModeReads += r.IsSystem() && r.item == 52;
    }
    EXPECT_EQ(idTries, 2);
    EXPECT_EQ(viewModeReads, 1);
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
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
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
    ASSERT_TRUE(f.Pump([&] { return !f.link.IsConnected(); }));
    EXPECT_EQ(f.notify.Count(WM_DEVICE_NET_TIMEOUT), 3);
    EXPECT_TRUE(f.Failed());
}

// With CloseConnectionWhen the Wi-Fi module drops its client on the matching frames;
// the device itself stays on and takes the next connection.
bool AnyFrame(const devsim::CDevSimRequest&) { return true; }

TEST(DeviceLinkTcp, ConnectionClosedByTheModuleIsReconnectedAndGoesOn)
{
    LinkFixture f(TRANSPORT_NETWORK);
    ASSERT_TRUE(f.ConnectOnline());
    const int accepted = f.tcp->ConnectionsAccepted();
    f.sim.CloseConnectionWhen(AnyFrame, 1);
    const int polls = f.sim.Snapshot().levelPolls;
    ASSERT_TRUE(f.Pump([&] { return f.tcp->ConnectionsAccepted() > accepted && f.sim.Snapshot().levelPolls > polls + 2; }));
    EXPECT_EQ(f.notify.Count(WM_DEVICE_NET_TIMEOUT), 1);
    EXPECT_EQ(f.notify.Count(WM_DEVICE_FAILURE), 0);
    EXPECT_TRUE(f.link.IsConnected());
    EXPECT_FALSE(f.Failed());
}

TEST(DeviceLinkTcp, ModuleThatAlwaysClosesIsGivenUpAfterTwoReconnects)
{
    LinkFixture f(TRANSPORT_NETWORK);
    ASSERT_TRUE(f.ConnectOnline());
    const int accepted = f.tcp->ConnectionsAccepted();
    f.notify.Clear();
    f.sim.CloseConnectionWhen(AnyFrame, 1000);
    ASSERT_TRUE(f.Pump([&] { return !f.link.IsConnected(); }));
    PumpFor(f.link, f.notify, 50);
    EXPECT_EQ(f.tcp->ConnectionsAccepted(), accepted + kTcpMaxRetries);
    // Each time-out carries the reconnects made before it.
    std::vector<int> retries;
    for (const auto& e : f.notify.Events<LinkEvent::NetTimeout>())
        retries.push_back(e.reconnects);
    EXPECT_EQ(retries, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(f.Failed());
}

TEST(DeviceLinkTcp, FailureCarriesTheReconnectsMadeSoFar)
{
    LinkFixture f(TRANSPORT_NETWORK);
    ASSERT_TRUE(f.ConnectOnline());
    f.notify.Clear();
    // One drop, reconnected; then a device that only asks for resends.
    f.sim.CloseConnectionWhen(AnyFrame, 1);
    f.sim.SetResendAlways(true);
    ASSERT_TRUE(f.Pump([&] { return !f.link.IsConnected(); }));
    const auto failures = f.notify.Events<LinkEvent::ConnectionLost>();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].transport, TRANSPORT_NETWORK);
    EXPECT_EQ(failures[0].reconnects, 1);
    EXPECT_EQ(f.notify.Count(WM_DEVICE_NET_TIMEOUT), 1);
    EXPECT_TRUE(f.Failed());
}

} // namespace
