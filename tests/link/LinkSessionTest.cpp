// The link session as the windows see it: settings in, signals out, against the
// simulator over USB and TCP.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <cstring>
#include <functional>
#include <memory>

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
#include "tests/link/LinkTestSupport.h"

namespace {

constexpr int kPatienceMs = 5000;

CLinkTimings ShortTimings()
{
    CLinkTimings t;
    t.ioWaitMs = 100;
    t.usbReadTimeoutMs = 200;
    t.netWriteTimeoutMs = 200;
    t.cycleLimitMs = 300;
    t.disconnectPauseMs = 10;
    t.reconnectPauseMs = 10;
    return t;
}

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

    // Runs the event loop until `done` holds.
    static bool SpinUntil(const std::function<bool()>& done, int ms = kPatienceMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > ms)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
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
    CLinkSession session(model, ShortTimings());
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
    CLinkSession session(model, ShortTimings());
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
    CLinkSession session(model, ShortTimings());
    session.SetTransportKind(TRANSPORT_COM_PORT);
    EXPECT_EQ(ReadSetting(kNetworkSettingsKey, kTransportName), "2");
    session.SetTransportKind(7); // not a transport: nothing changes
    EXPECT_EQ(session.TransportKind(), TRANSPORT_COM_PORT);
    EXPECT_EQ(ReadSetting(kNetworkSettingsKey, kTransportName), "2");
}

} // namespace
