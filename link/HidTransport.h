#pragma once
// USB HID transport: finds our device among the HID interfaces of the
// current device access (hidapi, or the simulator), opens it exclusively and
// moves 65-byte reports. A read error means the device has gone; the
// connection then hears of the removal from the device monitor as well.

#include "link/Transport.h"

#include <mutex>

// Whether our device (vendor, product and version) is among the interfaces of the
// access now; looks only, opens nothing.
bool IsOurDevicePresent(CHidDeviceAccess& access);

class CHidTransport : public CTransport {
public:
    explicit CHidTransport(std::shared_ptr<CHidDeviceAccess> access = GetHidDeviceAccess());
    ~CHidTransport() override;

    TransportKind Kind() const override { return TRANSPORT_USB_HID; }
    // The search of OpenUsbDevice: the interfaces with our vendor and product
    // in enumeration order; the first whose version matches is opened.
    // NotFound when none matches, Busy when it is held by another program.
    TransportStatus Open() override;
    void Close() override;
    bool IsOpen() const override { return m_bOpen.load(); }
    TransportStatus Write(const uint8_t* data, size_t length, int timeoutMs) override;
    TransportStatus Read(uint8_t* buffer, size_t capacity, size_t& received, int timeoutMs) override;
    // Drops the input reports that are already waiting (the purge of the
    // receive side after a read time-out). Output cannot be taken back: a
    // report is out once Write returned.
    void Purge() override;
    // The frame as 65-byte reports: report ID 0, then 64 frame bytes, the last
    // one padded with zeros.
    TransportStatus SendFrame(const uint8_t* frame, size_t length) override;
    // Close, then search and open again (the device restarts during the
    // firmware update).
    TransportStatus Reopen() override;
    // The path compared without regard to case.
    bool UsesDevice(const std::string& path) const override;
    std::string Describe() const override { return DevicePath(); }

    // The remembered device path: the interface the last search examined
    // last, which is the opened device's after a successful search.
    std::string DevicePath() const;
    // Set once a read or write failed because the device went away.
    bool IsGone() const { return m_bGone.load(); }

    CHidDeviceAccess& Access() const { return *m_access; }

private:
    std::shared_ptr<CHidDeviceAccess> m_access;
    std::unique_ptr<CHidDeviceHandle> m_device;
    mutable std::mutex m_pathLock;
    std::string m_strDevicePath;
    std::atomic<bool> m_bOpen{false};
    std::atomic<bool> m_bGone{false};
};
