// The link over USB: a silent or removed device, a dropped item, corrupt replies, the
// worker started and stopped, the Connect button, the firmware request, and a removal
// judged by the firmware step of its moment.

#include <gtest/gtest.h>

#include <chrono>

#include "link/DeviceLink.h"
#include "link/HidTransport.h"
#include "link/Transport.h"
#include "tests/link/DeviceLinkFixture.h"

using namespace linktest;
using namespace linktest::device;

namespace {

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

} // namespace
