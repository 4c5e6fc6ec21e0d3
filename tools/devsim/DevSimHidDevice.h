#pragma once
// The simulator as a USB HID device inside the program's process: a
// CHidDeviceAccess that the HID transport uses in place of hidapi.
//
//   devsim::CDevSim sim;
//   auto hid = std::make_shared<devsim::CDevSimHidDevice>(sim);
//   SetHidDeviceAccess(hid);        // before connecting; SetHidDeviceAccess(nullptr) after
//   ... the program connects over TRANSPORT_USB_HID as to a real device ...
//   sim.Unplug(); sim.Replug();     // removal and arrival reach the change sink
//
// Reports written by the program go through the device's own collector into the
// engine; replies come back as 64-byte input reports, zero-padded, one frame
// starting in each report, each report ready when the engine's delay has passed.
// A handle opened before an unplug stays dead (reads and writes fail with -1) even
// after the replug, as a hidraw node does; the program must open the device again.
// After the reply to firmware step 54 has been read, the device reboots: it leaves
// the bus and comes back after CDevSim::SetRebootMs.
//
// The CDevSim must outlive this object; handles must not outlive this object (the
// HID transport keeps its access alive, so that holds when it is used through it).

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "link/Transport.h"
#include "tools/devsim/DevSim.h"

namespace devsim {

class CDevSimHidDevice : public CHidDeviceAccess {
public:
    explicit CDevSimHidDevice(CDevSim& sim, std::string path = "devsim:hid0");
    ~CDevSimHidDevice() override;

    std::vector<HidDeviceInfo> Enumerate(uint16_t vendorId, uint16_t productId) override;
    std::unique_ptr<CHidDeviceHandle> Open(const std::string& path, bool& busy) override;
    void SetChangeSink(CDeviceChangeSink* sink) override;

    // The release number the device reports (another one is not ours: 0x0200).
    void SetReleaseNumber(uint16_t release);
    // List a second interface with our vendor and product but release 0x0100 before ours.
    void SetForeignSibling(bool present);
    // Another program holds the device: Open fails with busy.
    void SetHeldElsewhere(bool held);
    std::string Path() const { return m_strPath; }
    HidDeviceInfo Info() const;
    // Reports the program wrote and read over all handles.
    int ReportsWritten() const;
    int ReportsRead() const;
    bool IsOpenByProgram() const;
    // Keep every output report the program writes, report ID first, as it came
    // (off by default: long runs would pile them up).
    void SetRecordReports(bool on);
    std::vector<std::vector<uint8_t>> WrittenReports() const;

private:
    class CHandle;
    friend class CHandle;
    struct CReport {
        uint8_t data[kReportDataSize];
        std::chrono::steady_clock::time_point due;
        bool reboot;
    };

    void OnPlug(bool plugged);
    int HandleWrite(int generation, const uint8_t* report, size_t length);
    int HandleRead(int generation, uint8_t* data, size_t length, int timeoutMs);
    void HandleClosed(int generation);

    CDevSim& m_sim;
    const std::string m_strPath;
    int m_nListener = 0;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    CDevSimCollector m_collector;
    std::deque<CReport> m_reports;
    uint16_t m_nRelease = kUsbRelease;
    bool m_bForeignSibling = false;
    bool m_bHeldElsewhere = false;
    bool m_bPlugged = true;
    int m_nGeneration = 1;   // advances with every removal: older handles are dead
    int m_nOpenGeneration = 0; // generation of the open handle, 0 when none is open
    int m_nWritten = 0;
    int m_nRead = 0;
    bool m_bRecord = false;
    std::vector<std::vector<uint8_t>> m_written;

    // Held while the sink is told about a change, so that SetChangeSink(nullptr)
    // returns only once no call into the old sink is running. Recursive: the sink
    // may enumerate and open from inside the call.
    std::recursive_mutex m_sinkMutex;
    CDeviceChangeSink* m_pSink = nullptr;
};

// Installs a simulated HID device as the program's device access for the lifetime of
// the scope, and hands the program's change sink to it:
//   devsim::CDevSim sim;
//   devsim::CDevSimHidScope usb(sim, &link);   // link: the CDeviceChangeSink (CDeviceLink)
//   link.OnAutoConnect();                      // finds and opens the simulated device
// The destructor detaches the sink and restores hidapi; stop the link's worker first.
class CDevSimHidScope {
public:
    explicit CDevSimHidScope(CDevSim& sim, CDeviceChangeSink* sink = nullptr, std::string path = "devsim:hid0");
    ~CDevSimHidScope();
    CDevSimHidScope(const CDevSimHidScope&) = delete;
    CDevSimHidScope& operator=(const CDevSimHidScope&) = delete;
    CDevSimHidDevice& Device() { return *m_device; }
    std::shared_ptr<CDevSimHidDevice> Shared() { return m_device; }

private:
    std::shared_ptr<CDevSimHidDevice> m_device;
};

} // namespace devsim
