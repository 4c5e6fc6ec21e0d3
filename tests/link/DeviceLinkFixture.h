#pragma once
// What the end-to-end link tests share: one simulated device reachable over one
// transport (USB in-process, TCP loopback or a pseudo-terminal), and the real link to
// it with the test thread playing the GUI thread.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "link/DeviceLink.h"
#include "link/HidTransport.h"
#include "link/Transport.h"
#include "tests/link/LinkTestSupport.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimHidDevice.h"
#include "tools/devsim/DevSimPty.h"
#include "tools/devsim/DevSimTcpServer.h"

namespace linktest::device {

// How long a test waits for something that should happen. CI runs these under load
// and under the sanitizers, many times slower: a wait ends as soon as its condition
// holds, so a generous deadline costs nothing when all is well.
constexpr int kPatienceMs = 30000;

inline const char* KindName(TransportKind kind)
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

} // namespace linktest::device
