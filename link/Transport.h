#pragma once
// One transport interface for the device link: USB HID (hidapi, or the
// simulator's in-process device behind the same device-access interface),
// a serial port and a TCP client all look the same to the link driver and the
// worker thread. The transport choice is made in one place, CreateTransport();
// the selector is set by the Connect paths and by the Link dialog's
// CTransportChoice (TransportChoice.h).
//
// Threads: Open and Close run on the GUI thread while no worker uses the
// transport (the worker is joined first); Write and Read run on the worker
// thread. IsOpen may be asked from either side.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "link/LinkTimings.h"

class CSendData;

// ---------------------------------------------------------------------------
// Transport selector and settings
// ---------------------------------------------------------------------------

// The values of the program-wide transport selector g_nTransport.
enum TransportKind : int {
    TRANSPORT_USB_HID = 0,
    TRANSPORT_NETWORK = 1,
    TRANSPORT_COM_PORT = 2,
};

extern std::atomic<int> g_nTransport;     // TransportKind, initially TRANSPORT_USB_HID
extern std::string g_strComPort;          // port the COM transport opens, initially "NULL"
extern std::string g_strDeviceHost;       // address of the Wi-Fi module (a setting)
extern int g_nDevicePort;                 // 8989

inline constexpr int kDeviceTcpPort = 8989;
// Compiled-in value of g_strDeviceHost: the Wi-Fi module's usual access-point address.
inline constexpr const char* kDefaultDeviceHost = "192.168.4.1";
inline constexpr int kSerialBaudRate = 57600;

// The device's compiled-in USB identifiers.
inline constexpr uint16_t kDeviceVendorId = 0x0483;
inline constexpr uint16_t kDeviceProductId = 0x5750;
inline constexpr uint16_t kDeviceVersion = 0x0200;

// USB HID reports: byte 0 is the report ID (always 0), bytes 1..64 carry data.
inline constexpr size_t kHidReportSize = 65;
inline constexpr size_t kHidDataSize = 64;

// ---------------------------------------------------------------------------
// The transport interface
// ---------------------------------------------------------------------------

enum class TransportStatus {
    Ok,
    Timeout,    // nothing (or not everything) moved within the time-out
    Gone,       // device removed or connection closed by the peer; the link is lost
    NotOpen,    // no device/port/connection is open
    NotFound,   // Open: no matching device, no such port, or the host refused
    Busy,       // Open: the device or port is held by another program
    Error,      // any other failure (bad argument, I/O error)
};

const char* TransportStatusText(TransportStatus status);

// What the link does when no complete reply came within the reply wait.
enum class SilenceAction {
    Fail,      // the connection is lost (USB)
    Resend,    // the frame goes again, `tries` sends in all (the serial line)
    Reconnect, // close, connect again and resend, `tries` reconnects per outage (network);
               // a connection the peer closed is reconnected the same way
};

// How the link drives a transport, chosen where the transport is created.
struct TransportPolicy {
    int writeTimeoutMs = 20;
    int replyWaitMs = 2000;         // the usual wait for a reply
    int replyWaitLongMs = 2000;     // serial: the last frame of a batch; network: step 55
    int replyWaitFirmwareMs = 2000; // serial: every frame during a firmware update
    SilenceAction silence = SilenceAction::Fail;
    int tries = 0;
    // USB: input comes as 65-byte reports (CKTVCommand::OnHidReport), and every
    // report restarts the wait, within the cycle limit.
    bool inputAsReports = false;
    // Serial: a frame that failed its check is answered like silence.
    bool badFrameIsSilence = false;
    int reconnectPauseMs = 0;       // network: after the close, and again after the connect
    int afterReconnectPauseMs = 0;
    // Network: Open may wait (a host that does not answer holds the connect for its
    // time-out), so the GUI thread has it done on a helper thread.
    bool openMayWait = false;
};

class CTransport {
public:
    virtual ~CTransport() = default;

    const TransportPolicy& Policy() const { return m_policy; }
    void SetPolicy(const TransportPolicy& policy) { m_policy = policy; }

    virtual TransportKind Kind() const = 0;

    // Opens the device, port or connection chosen at construction.
    virtual TransportStatus Open() = 0;
    // Idempotent.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // HID: `data` is one 65-byte output report (byte 0 the report ID 0, bytes
    // 1..64 the frame slice, as CSendData::NextUsbChunk leaves it); `length`
    // must be kHidReportSize. Serial and TCP: `data` is a whole command frame.
    // Ok only when every byte was written within timeoutMs. hidraw writes
    // block in the kernel until the report is out (or the USB stack gives up),
    // so the HID transport cannot cut a write short at timeoutMs.
    virtual TransportStatus Write(const uint8_t* data, size_t length, int timeoutMs) = 0;

    // Waits up to timeoutMs for input.
    // HID: one input report; the 64 data bytes land in buffer[1..64], buffer[0]
    //      is 0, `received` is kHidReportSize (capacity must be >= 65), which is
    //      what CKTVCommand::OnHidReport(65) expects.
    // Serial and TCP: whatever arrived, 1..capacity bytes, in buffer[0..].
    // Timeout with received 0 when nothing came; Gone when the device went away
    // (a HID read error, a closed socket, a vanished serial line).
    virtual TransportStatus Read(uint8_t* buffer, size_t capacity, size_t& received, int timeoutMs) = 0;

    // Drops input and output still pending (after a time-out, before a resend).
    virtual void Purge() {}

    // Sends one whole command frame within the policy's write time-out. USB cuts
    // it into 65-byte reports; the serial line first drops whatever input is
    // waiting (it answers an earlier send: left there, every later reply would
    // be taken for the frame before); TCP writes it as it is.
    virtual TransportStatus SendFrame(const uint8_t* frame, size_t length)
    {
        return Write(frame, length, m_policy.writeTimeoutMs);
    }
    // How long the reply to `head` is awaited.
    virtual int ReplyWaitMs(const CSendData& head, bool firmwareMode) const { return m_policy.replyWaitMs; }
    // Close, then open the same device, port or connection again.
    virtual TransportStatus Reopen()
    {
        Close();
        return Open();
    }
    // Whether a removed device node is this transport's device (USB only).
    virtual bool UsesDevice(const std::string& path) const { return false; }
    // Any thread: an Open that waits (the network's connect) gives up at once, now
    // and from now on; the transport is about to go.
    virtual void Interrupt() {}

    // For messages and logs: device path, port name or host:port.
    virtual std::string Describe() const = 0;

private:
    TransportPolicy m_policy;
};

// The one place where the transport is chosen: a transport for `kind` built
// from the settings above (g_strComPort, g_strDeviceHost, g_nDevicePort) and,
// for HID, the current HID device access, with its policy from the timings.
// Not yet open.
std::unique_ptr<CTransport> CreateTransport(TransportKind kind, const CLinkTimings& timings = {});

// ---------------------------------------------------------------------------
// HID device access: what the HID transport needs from hidapi. The real one is
// hidapi's hidraw backend; the simulator installs its in-process device here.
// ---------------------------------------------------------------------------

struct HidDeviceInfo {
    std::string path;           // hidapi path; for hidraw the device node, e.g. a /dev/hidrawN
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t releaseNumber = 0; // bcdDevice
};

bool IsOurDevice(const HidDeviceInfo& info); // vendor, product and version match

// One opened device. Used by one thread at a time.
class CHidDeviceHandle {
public:
    virtual ~CHidDeviceHandle() = default;
    // hid_write semantics: `report` starts with the report ID; returns the
    // bytes written, or -1 on error.
    virtual int Write(const uint8_t* report, size_t length) = 0;
    // hid_read_timeout semantics: the data bytes WITHOUT the report ID
    // (up to 64), 0 on time-out, -1 on error (the device is gone).
    virtual int ReadTimeout(uint8_t* data, size_t length, int timeoutMs) = 0;
};

enum class DeviceChange { Arrival, Removal };

// Receives arrivals and removals of our device. Called on the thread that
// polls the access (the GUI thread for the real device) or, for the
// simulator, on the thread that plugs or unplugs it.
class CDeviceChangeSink {
public:
    virtual ~CDeviceChangeSink() = default;
    virtual void OnDeviceChange(DeviceChange change, const HidDeviceInfo& device) = 0;
};

class CHidDeviceAccess {
public:
    virtual ~CHidDeviceAccess() = default;
    // Interfaces present with this vendor and product (any version), in
    // enumeration order.
    virtual std::vector<HidDeviceInfo> Enumerate(uint16_t vendorId, uint16_t productId) = 0;
    // Opens exclusively. Null with `busy` set when another program holds it.
    virtual std::unique_ptr<CHidDeviceHandle> Open(const std::string& path, bool& busy) = 0;

    // Arrival and removal. The sink is only told about our device (matched by
    // vendor, product and version on arrival; a removal carries the path of
    // the node that went away). nullptr stops the notices.
    virtual void SetChangeSink(CDeviceChangeSink* sink) = 0;
    // A descriptor that becomes readable when changes are pending (watch it
    // with a QSocketNotifier and call PollChanges), or -1 when the access
    // delivers its changes by itself.
    virtual int ChangeFd() const { return -1; }
    // Delivers pending changes to the sink, on the caller's thread. Non-blocking.
    virtual void PollChanges() {}
};

// The access the HID transport uses: hidapi unless another one was installed.
// Install before connecting (not while a worker reads). nullptr restores hidapi.
std::shared_ptr<CHidDeviceAccess> GetHidDeviceAccess();
void SetHidDeviceAccess(std::shared_ptr<CHidDeviceAccess> access);
