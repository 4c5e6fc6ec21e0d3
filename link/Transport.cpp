/*
 * Holds the program-wide transport settings and builds transports from them. CreateTransport pairs
 * the chosen class with a policy filled from the link timings, so the differences between USB,
 * network and serial reach the link as data. The USB case also needs the shared HID access object,
 * which is created on first use unless another one has been installed, and which a mutex guards.
 */
#include "link/Transport.h"

#include "link/HidTransport.h"
#include "link/HidapiAccess.h"
#include "link/SerialTransport.h"
#include "link/TcpTransport.h"

#include <mutex>

std::atomic<int> g_nTransport{TRANSPORT_USB_HID};
std::string g_strComPort = "NULL";
std::string g_strDeviceHost = kDefaultDeviceHost; // a setting, see TransportSettings.h
int g_nDevicePort = kDeviceTcpPort;

const char* TransportStatusText(TransportStatus status)
{
    // Without a default label a compiler can warn when a new status has no text; the return after
    // the switch covers values outside the enum.
    switch (status) {
    case TransportStatus::Ok: return "ok";
    case TransportStatus::Timeout: return "time-out";
    case TransportStatus::Gone: return "device gone";
    case TransportStatus::NotOpen: return "not open";
    case TransportStatus::NotFound: return "not found";
    case TransportStatus::Busy: return "busy";
    case TransportStatus::Error: return "error";
    }
    return "error";
}

bool IsOurDevice(const HidDeviceInfo& info)
{
    // The release number counts as well: a device with the right vendor and product but another
    // version is not ours.
    return info.vendorId == kDeviceVendorId && info.productId == kDeviceProductId
        && info.releaseNumber == kDeviceVersion;
}

namespace {

std::mutex g_accessLock;
std::shared_ptr<CHidDeviceAccess> g_hidAccess;

} // namespace

std::shared_ptr<CHidDeviceAccess> GetHidDeviceAccess()
{
    std::lock_guard<std::mutex> lock(g_accessLock);
    // Installing nullptr empties the pointer, so the next request comes through here and builds a
    // fresh hidapi access.
    if (!g_hidAccess)
        g_hidAccess = std::make_shared<CHidapiAccess>();
    // The caller gets its own shared reference, so an access replaced later lives on until its
    // last user lets go.
    return g_hidAccess;
}

void SetHidDeviceAccess(std::shared_ptr<CHidDeviceAccess> access)
{
    std::lock_guard<std::mutex> lock(g_accessLock);
    g_hidAccess = std::move(access);
}

std::unique_ptr<CTransport> CreateTransport(TransportKind kind, const CLinkTimings& timings)
{
    // Stays null for a kind outside the enum, and the caller then receives null.
    std::unique_ptr<CTransport> transport;
    TransportPolicy policy;
    switch (kind) {
    case TRANSPORT_USB_HID:
        transport = std::make_unique<CHidTransport>(GetHidDeviceAccess());
        policy.writeTimeoutMs = timings.usbWriteTimeoutMs;
        // USB has a single read time-out, so all three reply waits get the same value.
        policy.replyWaitMs = policy.replyWaitLongMs = policy.replyWaitFirmwareMs = timings.usbReadTimeoutMs;
        policy.silence = SilenceAction::Fail;
        policy.inputAsReports = true;
        break;
    case TRANSPORT_NETWORK:
        transport = std::make_unique<CTcpTransport>(g_strDeviceHost, g_nDevicePort, timings.netConnectTimeoutMs);
        policy.writeTimeoutMs = timings.netWriteTimeoutMs;
        policy.replyWaitMs = policy.replyWaitFirmwareMs = timings.netReplyWaitMs;
        policy.replyWaitLongMs = timings.netReplyWaitStep55Ms;
        policy.silence = SilenceAction::Reconnect;
        // Counts reconnects, not sends: 2 allows the first send plus two more after reconnecting.
        policy.tries = kTcpMaxRetries;
        policy.reconnectPauseMs = timings.disconnectPauseMs;
        policy.afterReconnectPauseMs = timings.reconnectPauseMs;
        policy.openMayWait = true;
        break;
    case TRANSPORT_COM_PORT:
        // No rate is passed, so the port runs at the default of 57600 baud.
        transport = std::make_unique<CSerialTransport>(g_strComPort);
        policy.writeTimeoutMs = timings.serialWriteTimeoutMs;
        policy.replyWaitMs = timings.serialReplyWaitMs;
        policy.replyWaitLongMs = timings.serialReplyWaitBatchEndMs;
        policy.replyWaitFirmwareMs = timings.serialReplyWaitFirmwareMs;
        policy.silence = SilenceAction::Resend;
        // Counts sends in all: 3 means the first one and two repeats.
        policy.tries = kSerialMaxTries;
        policy.badFrameIsSilence = true;
        break;
    }
    if (transport)
        transport->SetPolicy(policy);
    return transport;
}
