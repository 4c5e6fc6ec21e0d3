#pragma once
// Arrival and removal of our HID device, from a libudev monitor on the hidraw
// subsystem. The GUI thread watches Fd() (a QSocketNotifier, see
// CDeviceMonitorNotifier) and calls Poll(). An arrival is matched by vendor,
// product and version, never by a remembered path: the node's name changes
// from one plug-in to the next.

#include "link/Transport.h"

#include <optional>
#include <string>

// The fields of one hidraw uevent that the matching looks at.
struct HidrawEvent {
    std::string action;     // "add", "remove", ...
    std::string devnode;    // the hidraw node
    std::string hidId;      // HID_ID of the hid parent, "BBBB:VVVVVVVV:PPPPPPPP" (hex)
    std::string bcdDevice;  // bcdDevice of the usb_device parent, hex, e.g. "0200"
};

struct HidrawChange {
    DeviceChange change;
    HidDeviceInfo device;
};

// Parses HID_ID into vendor and product; false when malformed.
bool ParseHidId(const std::string& hidId, uint16_t& vendorId, uint16_t& productId);
// Arrivals of our device (vendor, product and version) and every removal of a
// hidraw node (its identifiers may be unknown by then: 0). Nothing otherwise.
std::optional<HidrawChange> MatchHidrawEvent(const HidrawEvent& event);

struct udev;
struct udev_monitor;

class CDeviceMonitor {
public:
    CDeviceMonitor() = default;
    ~CDeviceMonitor();
    CDeviceMonitor(const CDeviceMonitor&) = delete;
    CDeviceMonitor& operator=(const CDeviceMonitor&) = delete;

    // False when udev is not available (no netlink in a container, say): the
    // program then simply does not connect by itself on plug-in.
    bool Start();
    void Stop();
    bool IsRunning() const { return m_monitor != nullptr; }
    int Fd() const;
    // Reads every pending event without blocking and tells the sink about the
    // ones that concern our device.
    void Poll(CDeviceChangeSink* sink);

private:
    struct udev* m_udev = nullptr;
    struct udev_monitor* m_monitor = nullptr;
};
