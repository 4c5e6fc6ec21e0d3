// The link over the network: a missing reply or a closed connection reconnects and
// goes on, a host that never answers or always closes is given up after two
// reconnects, and the failure counts them.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "link/DeviceLink.h"
#include "link/HidTransport.h"
#include "link/TcpTransport.h"
#include "link/Transport.h"
#include "tests/link/DeviceLinkFixture.h"

using namespace linktest;
using namespace linktest::device;

namespace {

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
