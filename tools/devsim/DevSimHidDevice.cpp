/*
 * Carries requests and replies between HID reports and the simulator's engine. A write strips the
 * report ID, feeds the collector, runs each complete frame through the engine and queues the
 * replies as timed reports; a read waits for the front report to fall due. Handles carry the
 * generation in which they were opened, and every removal advances it, which cuts off older
 * handles. m_mutex guards the device's state and is released before calls into the simulator's
 * engine or the change sink, because those can lead back into this class.
 */
#include "tools/devsim/DevSimHidDevice.h"

#include <algorithm>
#include <cstring>

namespace devsim {

namespace {
constexpr uint16_t kForeignRelease = 0x0100;

// The whole report must repeat the two-byte pair, so a frame that merely contains the pair is not
// taken for a handshake.
bool IsHandshakeReport(const uint8_t* data)
{
    for (int i = 0; i < kReportDataSize; i += 2)
        if (data[i] != kHandshakeByte0 || data[i + 1] != kHandshakeByte1)
            return false;
    return true;
}
} // namespace

// Holds no state but its generation; the device decides on each call whether that is still the
// current one.
class CDevSimHidDevice::CHandle : public CHidDeviceHandle {
public:
    CHandle(CDevSimHidDevice& device, int generation) : m_device(device), m_nGeneration(generation) {}
    ~CHandle() override { m_device.HandleClosed(m_nGeneration); }
    int Write(const uint8_t* report, size_t length) override
    {
        return m_device.HandleWrite(m_nGeneration, report, length);
    }
    int ReadTimeout(uint8_t* data, size_t length, int timeoutMs) override
    {
        return m_device.HandleRead(m_nGeneration, data, length, timeoutMs);
    }

private:
    CDevSimHidDevice& m_device;
    const int m_nGeneration;
};

CDevSimHidDevice::CDevSimHidDevice(CDevSim& sim, std::string path) : m_sim(sim), m_strPath(std::move(path))
{
    m_bPlugged = sim.IsPlugged();
    m_nListener = sim.AddPlugListener([this](bool plugged) { OnPlug(plugged); });
}

// Waits for a plug notification running on another thread, so OnPlug is not called on a destroyed
// device.
CDevSimHidDevice::~CDevSimHidDevice()
{
    m_sim.RemovePlugListener(m_nListener);
}

HidDeviceInfo CDevSimHidDevice::Info() const
{
    std::lock_guard lock(m_mutex);
    return HidDeviceInfo{m_strPath, kUsbVendor, kUsbProduct, m_nRelease};
}

std::vector<HidDeviceInfo> CDevSimHidDevice::Enumerate(uint16_t vendorId, uint16_t productId)
{
    std::lock_guard lock(m_mutex);
    std::vector<HidDeviceInfo> list;
    if (!m_bPlugged || vendorId != kUsbVendor || productId != kUsbProduct)
        return list;
    if (m_bForeignSibling)
        list.push_back(HidDeviceInfo{m_strPath + "-other", kUsbVendor, kUsbProduct, kForeignRelease});
    list.push_back(HidDeviceInfo{m_strPath, kUsbVendor, kUsbProduct, m_nRelease});
    return list;
}

std::unique_ptr<CHidDeviceHandle> CDevSimHidDevice::Open(const std::string& path, bool& busy)
{
    std::lock_guard lock(m_mutex);
    busy = false;
    if (!m_bPlugged || path != m_strPath)
        return nullptr;
    // A handle left over from before an unplug does not make the device busy, since its generation
    // is no longer current.
    if (m_bHeldElsewhere || m_nOpenGeneration == m_nGeneration) {
        busy = true;
        return nullptr;
    }
    m_nOpenGeneration = m_nGeneration;
    // A new handle starts clean: neither half a request nor unread replies of the previous one
    // carry over.
    m_collector.Reset();
    m_reports.clear();
    return std::make_unique<CHandle>(*this, m_nGeneration);
}

void CDevSimHidDevice::SetChangeSink(CDeviceChangeSink* sink)
{
    std::lock_guard lock(m_sinkMutex);
    m_pSink = sink;
}

void CDevSimHidDevice::SetReleaseNumber(uint16_t release)
{
    std::lock_guard lock(m_mutex);
    m_nRelease = release;
}

void CDevSimHidDevice::SetForeignSibling(bool present)
{
    std::lock_guard lock(m_mutex);
    m_bForeignSibling = present;
}

void CDevSimHidDevice::SetHeldElsewhere(bool held)
{
    std::lock_guard lock(m_mutex);
    m_bHeldElsewhere = held;
}

int CDevSimHidDevice::ReportsWritten() const
{
    std::lock_guard lock(m_mutex);
    return m_nWritten;
}

int CDevSimHidDevice::ReportsRead() const
{
    std::lock_guard lock(m_mutex);
    return m_nRead;
}

void CDevSimHidDevice::SetRecordReports(bool on)
{
    std::lock_guard lock(m_mutex);
    m_bRecord = on;
    if (!on)
        m_written.clear();
}

std::vector<std::vector<uint8_t>> CDevSimHidDevice::WrittenReports() const
{
    std::lock_guard lock(m_mutex);
    return m_written;
}

bool CDevSimHidDevice::IsOpenByProgram() const
{
    std::lock_guard lock(m_mutex);
    return m_nOpenGeneration != 0 && m_nOpenGeneration == m_nGeneration;
}

void CDevSimHidDevice::OnPlug(bool plugged)
{
    HidDeviceInfo info;
    {
        std::lock_guard lock(m_mutex);
        m_bPlugged = plugged;
        if (!plugged) {
            // Only a removal advances the generation. A handle opened in generation 1 is dead from
            // the unplug on, and the replug leaves the number at 2, so it stays dead.
            ++m_nGeneration;
            m_reports.clear();
            m_collector.Reset();
        }
        info = HidDeviceInfo{m_strPath, kUsbVendor, kUsbProduct, m_nRelease};
    }
    // Wakes blocked readers, so that after a removal they return -1 at once instead of sitting out
    // their timeout.
    m_wake.notify_all();
    std::lock_guard lock(m_sinkMutex);
    if (!m_pSink)
        return;
    // Arrivals are only told for our device; a removal names the node that left.
    if (!plugged)
        m_pSink->OnDeviceChange(DeviceChange::Removal, info);
    else if (info.releaseNumber == kUsbRelease)
        m_pSink->OnDeviceChange(DeviceChange::Arrival, info);
}

int CDevSimHidDevice::HandleWrite(int generation, const uint8_t* report, size_t length)
{
    if (report == nullptr || length < 1)
        return -1;
    uint8_t data[kReportDataSize] = {};
    // The first byte is the report ID. A 33-byte report gives 32 data bytes; the collector gets
    // just those, not the zero padding.
    const size_t count = std::min<size_t>(length - 1, kReportDataSize);
    std::memcpy(data, report + 1, count);
    {
        std::lock_guard lock(m_mutex);
        if (!m_bPlugged || generation != m_nGeneration)
            return -1;
        ++m_nWritten;
        if (m_bRecord)
            m_written.emplace_back(report, report + length);
    }
    // Handshake reports count as written but bypass the collector, so one arriving between two
    // reports of a request leaves the partial frame intact.
    if (IsHandshakeReport(data)) {
        m_sim.NoteHandshakeReport();
        return static_cast<int>(length);
    }
    // The collector belongs to this device; the engine call takes the simulator's
    // mutex, never ours, so the two locks are not nested.
    std::vector<std::vector<uint8_t>> frames;
    {
        std::lock_guard lock(m_mutex);
        frames = m_collector.Feed(data, count);
    }
    // One starting time for all replies to this write, so their delays do not add up.
    const auto now = std::chrono::steady_clock::now();
    std::vector<CReport> reports;
    for (const auto& frame : frames) {
        for (const CDevSimOutput& out : m_sim.HandleFrame(frame)) {
            const auto due = now + std::chrono::milliseconds(out.delayMs);
            for (size_t at = 0; at < out.bytes.size(); at += kReportDataSize) {
                CReport r{};
                std::memcpy(r.data, out.bytes.data() + at, std::min<size_t>(kReportDataSize, out.bytes.size() - at));
                r.due = due;
                // Only the last report of a reply carries the reboot. For 130 bytes the reports
                // start at 0, 64 and 128, and just the third reaches the end; it holds 2 bytes and
                // 62 zeros.
                r.reboot = out.reboot && at + kReportDataSize >= out.bytes.size();
                reports.push_back(r);
            }
        }
    }
    {
        std::lock_guard lock(m_mutex);
        // The device may have been unplugged while the engine ran; replies to a dead handle must
        // not reach the next one.
        if (generation != m_nGeneration)
            return -1;
        m_reports.insert(m_reports.end(), reports.begin(), reports.end());
    }
    m_wake.notify_all();
    return static_cast<int>(length);
}

int CDevSimHidDevice::HandleRead(int generation, uint8_t* data, size_t length, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    bool reboot = false;
    int count = 0;
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (!m_bPlugged || generation != m_nGeneration)
                return -1;
            const auto now = std::chrono::steady_clock::now();
            // Checked before the deadline, so a timeout of 0 still returns a report that is ready.
            // Only the front counts: a report behind one with a longer delay waits for it, which
            // keeps replies in order.
            if (!m_reports.empty() && m_reports.front().due <= now)
                break;
            if (now >= deadline)
                return 0;
            auto until = deadline;
            // With a timeout of 100 ms and a report due in 30 ms, the wait ends after 30.
            if (!m_reports.empty())
                until = std::min(until, m_reports.front().due);
            m_wake.wait_until(lock, until);
        }
        const CReport r = m_reports.front();
        m_reports.pop_front();
        count = static_cast<int>(std::min<size_t>(length, kReportDataSize));
        std::memcpy(data, r.data, count);
        reboot = r.reboot;
        ++m_nRead;
    }
    // Must come after m_mutex is released: Reboot calls OnPlug on this same thread, which locks
    // it. The caller still gets this last report, and its next read fails unless the device was
    // opened anew.
    if (reboot)
        m_sim.Reboot();
    return count;
}

// Closing an old handle must not free the device under a newer one: if generation 1 closes while 2
// is open, nothing changes.
void CDevSimHidDevice::HandleClosed(int generation)
{
    std::lock_guard lock(m_mutex);
    if (m_nOpenGeneration == generation)
        m_nOpenGeneration = 0;
}

CDevSimHidScope::CDevSimHidScope(CDevSim& sim, CDeviceChangeSink* sink, std::string path)
    : m_device(std::make_shared<CDevSimHidDevice>(sim, std::move(path)))
{
    // The sink is set before the device is installed, so the program cannot find the device while
    // it has no sink.
    m_device->SetChangeSink(sink);
    SetHidDeviceAccess(m_device);
}

// Detaching first matters because others may still share the device and keep it alive after the
// scope, when the sink may be gone.
CDevSimHidScope::~CDevSimHidScope()
{
    m_device->SetChangeSink(nullptr);
    SetHidDeviceAccess(nullptr);
}

} // namespace devsim
