// The link session as the windows see it: settings in, signals out, against the
// simulator over USB and TCP.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "link/FirmwareUpdate.h"
#include "link/LinkSession.h"
#include "link/TransportSettings.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "platform/Settings.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimHidDevice.h"
#include "tools/devsim/DevSimTcpServer.h"
#include "tests/link/EventLoopWait.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/link/UnansweringHost.h"

namespace {

using linktest::kPatienceMs;
using linktest::SpinUntil;

// An application for the queued notices, and the globals a session touches,
// restored however a test ends.
class LinkSessionTest : public ::testing::Test {
protected:
    LinkSessionTest()
    {
        static int argc = 1;
        static char name[] = "test_link";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            m_app = std::make_unique<QCoreApplication>(argc, argv);
        SetSettingsStore(std::make_shared<CMemorySettings>());
        InitDefaultData();
    }

    linktest::CLinkGlobalsGuard globals; // first: restored last
    devsim::CDevSim sim;

private:
    std::unique_ptr<QCoreApplication> m_app;
};

// The device holds the program's default image as the model leaves it (the loader
// limits a few values); the live image starts cleared, so only a read fills it.
void GiveTheDeviceTheDefaultImage(devsim::CDevSim& sim)
{
    CKTV_Data().LoadFromImage(g_DeviceImage, 0);
    sim.SetImage(g_DeviceImage);
    std::memset(g_DeviceImage + kOffMusicBlock, 0, kInputBlockSize);
    std::memset(g_DeviceImage + kOffOutBlock, 0, 6 * kOutBlockSize);
}

void ExpectLiveImageIsTheDevices(const devsim::CDevSim& sim)
{
    const auto state = sim.Snapshot();
    EXPECT_EQ(0, std::memcmp(g_DeviceImage + kOffMusicBlock, state.image.data() + kOffMusicBlock, kInputBlockSize));
    EXPECT_EQ(0, std::memcmp(g_DeviceImage + kOffOutBlock, state.image.data() + kOffOutBlock, 6 * kOutBlockSize));
}

TEST_F(LinkSessionTest, NetworkSettingAutoConnectsOverTcpAndReadsTheWholeImage)
{
    devsim::CDevSimTcpServer tcp(sim);
    ASSERT_TRUE(tcp.Start(0));
    WriteSetting(kNetworkSettingsKey, kTransportName, "1");
    WriteSetting(kNetworkSettingsKey, kDeviceHostName, "127.0.0.1");
    LoadTransportSettings();
    g_nDevicePort = tcp.Port(); // the simulator listens where it can
    GiveTheDeviceTheDefaultImage(sim);

    CKTV_Data model;
    CLinkSession session(model, linktest::QuickTimings());
    QSignalSpy connected(&session, &CLinkSession::connectionChanged);
    QSignalSpy image(&session, &CLinkSession::imageRead);
    QSignalSpy done(&session, &CLinkSession::batchDone);
    QSignalSpy alerts(&session, &CLinkSession::alert);
    EXPECT_EQ(session.TransportKind(), TRANSPORT_NETWORK);
    session.AutoConnect();
    ASSERT_TRUE(SpinUntil([&] { return !image.isEmpty() && g_bOnline.load() == 1; }));
    EXPECT_EQ(tcp.ConnectionsAccepted(), 1);
    ASSERT_FALSE(connected.isEmpty());
    EXPECT_TRUE(connected.first().at(0).toBool());
    EXPECT_EQ(image.first().at(0).toInt(), 0);
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(session.Identification().substr(0, 7), "MNQZ-AV");
    ExpectLiveImageIsTheDevices(sim);
    // The model was loaded from what arrived.
    EXPECT_EQ(model.GetOutput(3)->GetOutputOn(), g_DeviceImage[OutBlockOffset(3) + 248] != 0);
}

TEST_F(LinkSessionTest, UsbConnectButtonTogglesAndAnAbsentDeviceGivesTheSelfClosingAlert)
{
    devsim::CDevSimHidScope usb(sim);
    CKTV_Data model;
    CLinkSession session(model, linktest::QuickTimings());
    QSignalSpy connected(&session, &CLinkSession::connectionChanged);
    QSignalSpy alerts(&session, &CLinkSession::alert);

    session.ConnectButton();
    ASSERT_TRUE(SpinUntil([&] { return g_bOnline.load() == 1; }));
    session.ConnectButton();
    EXPECT_FALSE(session.IsConnected());
    ASSERT_TRUE(SpinUntil([&] { return !connected.isEmpty() && !connected.last().at(0).toBool(); }));

    sim.Unplug();
    session.AutoConnect(); // quiet
    SpinUntil([] { return false; }, 50);
    EXPECT_TRUE(alerts.isEmpty());
    session.ConnectButton();
    ASSERT_TRUE(SpinUntil([&] { return !alerts.isEmpty(); }));
    const auto alert = alerts.first().at(0).value<LinkAlert>();
    EXPECT_EQ(alert.kind, LinkAlertKind::ConnectFailed);
    EXPECT_EQ(alert.transport, TRANSPORT_USB_HID);
}

TEST_F(LinkSessionTest, TransportChoiceIsSavedInTheSettings)
{
    CKTV_Data model;
    CLinkSession session(model, linktest::QuickTimings());
    session.SetTransportKind(TRANSPORT_COM_PORT);
    EXPECT_EQ(ReadSetting(kNetworkSettingsKey, kTransportName), "2");
    session.SetTransportKind(7); // not a transport: nothing changes
    EXPECT_EQ(session.TransportKind(), TRANSPORT_COM_PORT);
    EXPECT_EQ(ReadSetting(kNetworkSettingsKey, kTransportName), "2");
}

// ---- The window stays responsive ------------------------------------------------

// A small valid firmware file: a microcontroller image only.
std::string WriteMicrocontrollerImage(const QTemporaryDir& dir)
{
    const std::string path = dir.filePath("mcu.bin").toStdString();
    std::vector<uint8_t> file = {'W', 'M', 'C', 'U'};
    file.resize(400, 0x5A);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return path;
}

// The longest the GUI thread's event loop went without running a 5 ms timer while
// `busy` held.
int LongestStallMs(const std::function<bool()>& busy, int limitMs)
{
    QTimer tick;
    QElapsedTimer since;
    int longest = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, static_cast<int>(since.restart()));
    });
    since.start();
    tick.start(5);
    QElapsedTimer clock;
    clock.start();
    while (busy() && clock.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    longest = std::max(longest, static_cast<int>(since.elapsed()));
    return longest;
}

// Waits for the one alert of a connect that failed over `transport`, the GUI thread's
// event loop running on all the while.
void ExpectConnectFailedWhileTheLoopRuns(QSignalSpy& alerts, int transport)
{
    const int stall = LongestStallMs([&] { return alerts.isEmpty(); }, kPatienceMs);
    ::testing::Test::RecordProperty("longest_stall_ms", stall);
    EXPECT_LT(stall, 50);
    ASSERT_EQ(alerts.size(), 1);
    const auto alert = alerts.first().at(0).value<LinkAlert>();
    EXPECT_EQ(alert.kind, LinkAlertKind::ConnectFailed);
    EXPECT_EQ(alert.transport, transport);
}

TEST_F(LinkSessionTest, EventLoopRunsOnDuringANetworkReconnect)
{
    devsim::CDevSimTcpServer tcp(sim);
    ASSERT_TRUE(tcp.Start(0));
    g_nTransport = TRANSPORT_NETWORK;
    g_strDeviceHost = "127.0.0.1";
    g_nDevicePort = tcp.Port();
    CLinkTimings timings = linktest::QuickTimings();
    timings.netReplyWaitMs = 200;
    timings.disconnectPauseMs = 200; // the close and the connect are apart by these
    timings.reconnectPauseMs = 300;
    CKTV_Data model;
    CLinkSession session(model, timings);
    session.AutoConnect();
    ASSERT_TRUE(SpinUntil([] { return g_bOnline.load() == 1; }));

    sim.SetSilent(true);
    const int stall = LongestStallMs([&] { return tcp.ConnectionsAccepted() < 2; }, kPatienceMs);
    EXPECT_EQ(tcp.ConnectionsAccepted(), 2) << "the module was connected again";
    RecordProperty("longest_stall_ms", stall);
    EXPECT_LT(stall, 50);
    sim.SetSilent(false);
    EXPECT_TRUE(SpinUntil([&] { return sim.Snapshot().levelPolls > 0 && session.IsConnected(); }));
}

TEST_F(LinkSessionTest, NetworkConnectToAHostThatDoesNotAnswerLeavesTheEventLoopRunning)
{
    linktest::CUnansweringHost host;
    ASSERT_NE(host.Port(), 0);
    host.MakeTheDevicesAddress();
    CLinkTimings timings = linktest::QuickTimings();
    timings.netConnectTimeoutMs = 400;
    CKTV_Data model;
    CLinkSession session(model, timings);
    QSignalSpy alerts(&session, &CLinkSession::alert);
    QElapsedTimer press;
    press.start();
    session.ConnectButton();
    EXPECT_LT(press.elapsed(), 50) << "the connect runs on a helper thread";
    ExpectConnectFailedWhileTheLoopRuns(alerts, TRANSPORT_NETWORK);
    EXPECT_FALSE(session.IsConnected());
}

// The program closes (the session goes) while a network connect is under way: the
// connect ends with the session, whether it still waits for the host or has given
// up with its notice not yet delivered, and nothing of it is left running.
TEST_F(LinkSessionTest, ClosingDuringANetworkConnectEndsTheConnect)
{
    linktest::CUnansweringHost host;
    ASSERT_NE(host.Port(), 0);
    host.MakeTheDevicesAddress();
    const int fillers = linktest::ConnectingSockets(host.Port());
    struct Case {
        const char* what;
        int connectTimeoutMs;
        int closeAfterMs; // the event loop does not run meanwhile
    } cases[] = {
        {"the connect still waits", 10000, 100},
        {"the connect gave up, its notice undelivered", 20, 300},
    };
    for (const Case& c : cases) {
        CLinkTimings timings = linktest::QuickTimings();
        timings.netConnectTimeoutMs = c.connectTimeoutMs;
        CKTV_Data model;
        auto session = std::make_unique<CLinkSession>(model, timings);
        session->ConnectButton();
        QThread::msleep(static_cast<unsigned long>(c.closeAfterMs));
        session.reset();
        EXPECT_EQ(linktest::ConnectingSockets(host.Port()), fillers) << c.what;
    }
}

// A session over the in-process USB device, which is unplugged, and a firmware file.
struct UpdateRig {
    UpdateRig(devsim::CDevSim& sim, int reconnectMs) : usb(sim)
    {
        path = WriteMicrocontrollerImage(dir);
        CFirmwareTimings t;
        t.reconnectMs = reconnectMs;
        t.reconnectIntervalMs = 20;
        t.handshakeMs = 20;
        t.afterHandshakeMs = 10;
        session.Firmware().SetTimings(t);
        sim.Unplug();
    }
    devsim::CDevSimHidScope usb;
    QTemporaryDir dir;
    std::string path;
    CKTV_Data model;
    CLinkSession session{model, linktest::QuickTimings()};
};

TEST_F(LinkSessionTest, EventLoopRunsOnWhileTheFirmwareUpdateLooksForAnAbsentDevice)
{
    UpdateRig rig(sim, 500);
    QSignalSpy alerts(&rig.session, &CLinkSession::alert);
    ASSERT_TRUE(rig.session.Firmware().OnUpdate(rig.path).started) << "waiting for the device";
    ExpectConnectFailedWhileTheLoopRuns(alerts, TRANSPORT_USB_HID);
    EXPECT_FALSE(rig.session.IsFirmwareMode());
    EXPECT_FALSE(rig.session.Firmware().IsLookingForDevice());
    EXPECT_EQ(sim.Firmware().handshakeReports, 0);
}

TEST_F(LinkSessionTest, FirmwareUpdateStartsWhenTheDeviceComesWhileItIsLookedFor)
{
    UpdateRig rig(sim, 3000);
    ASSERT_TRUE(rig.session.Firmware().OnUpdate(rig.path).started);
    SpinUntil([] { return false; }, 100);
    EXPECT_TRUE(rig.session.Firmware().IsLookingForDevice());
    sim.Replug();
    ASSERT_TRUE(SpinUntil([&] { return sim.Firmware().handshakeReports > 0; }));
    EXPECT_FALSE(rig.session.Firmware().IsLookingForDevice());
    rig.session.Firmware().OnCancel();
}

} // namespace
