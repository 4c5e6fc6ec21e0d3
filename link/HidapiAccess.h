#pragma once
// The real HID device access: hidapi over hidraw, with the udev monitor for
// arrival and removal.

#include "link/DeviceMonitor.h"
#include "link/Transport.h"

class CHidapiAccess : public CHidDeviceAccess {
public:
    CHidapiAccess();
    ~CHidapiAccess() override;

    std::vector<HidDeviceInfo> Enumerate(uint16_t vendorId, uint16_t productId) override;
    // hidraw has no exclusive open of its own: an advisory lock on the node
    // keeps a second copy of the program (or a second connection) out.
    std::unique_ptr<CHidDeviceHandle> Open(const std::string& path, bool& busy) override;

    void SetChangeSink(CDeviceChangeSink* sink) override;
    int ChangeFd() const override { return m_monitor.Fd(); }
    void PollChanges() override { m_monitor.Poll(m_sink); }

private:
    CDeviceMonitor m_monitor;
    CDeviceChangeSink* m_sink = nullptr;
};
