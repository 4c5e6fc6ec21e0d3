#include "link/HidTransport.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// A device that keeps sending must not keep a purge going for ever.
constexpr int kMaxPurgedReports = 256;

} // namespace

bool IsOurDevicePresent(CHidDeviceAccess& access)
{
    const std::vector<HidDeviceInfo> interfaces = access.Enumerate(kDeviceVendorId, kDeviceProductId);
    return std::any_of(interfaces.begin(), interfaces.end(), IsOurDevice);
}

CHidTransport::CHidTransport(std::shared_ptr<CHidDeviceAccess> access)
    : m_access(access ? std::move(access) : GetHidDeviceAccess())
{
}

CHidTransport::~CHidTransport()
{
    Close();
}

TransportStatus CHidTransport::Open()
{
    Close();
    const std::vector<HidDeviceInfo> interfaces = m_access->Enumerate(kDeviceVendorId, kDeviceProductId);
    for (const HidDeviceInfo& info : interfaces) {
        {
            std::lock_guard<std::mutex> lock(m_pathLock);
            m_strDevicePath = info.path;
        }
        if (!IsOurDevice(info))
            continue;
        // The first matching interface decides: when it cannot be opened the
        // search ends, as a second copy of the device is not expected.
        bool busy = false;
        std::unique_ptr<CHidDeviceHandle> device = m_access->Open(info.path, busy);
        if (!device)
            return busy ? TransportStatus::Busy : TransportStatus::Error;
        m_device = std::move(device);
        m_bGone = false;
        m_bOpen = true;
        return TransportStatus::Ok;
    }
    return TransportStatus::NotFound;
}

void CHidTransport::Close()
{
    m_bOpen = false;
    m_device.reset();
}

TransportStatus CHidTransport::Reopen()
{
    Close();
    return Open();
}

std::string CHidTransport::DevicePath() const
{
    std::lock_guard<std::mutex> lock(m_pathLock);
    return m_strDevicePath;
}

TransportStatus CHidTransport::Write(const uint8_t* data, size_t length, int timeoutMs)
{
    if (!m_bOpen || !m_device)
        return TransportStatus::NotOpen;
    if (data == nullptr || length != kHidReportSize)
        return TransportStatus::Error;
    const int written = m_device->Write(data, length);
    if (written < 0) {
        m_bGone = true;
        return TransportStatus::Gone;
    }
    return static_cast<size_t>(written) == length ? TransportStatus::Ok : TransportStatus::Timeout;
}

TransportStatus CHidTransport::Read(uint8_t* buffer, size_t capacity, size_t& received, int timeoutMs)
{
    received = 0;
    if (!m_bOpen || !m_device)
        return TransportStatus::NotOpen;
    if (buffer == nullptr || capacity < kHidReportSize)
        return TransportStatus::Error;
    // hidapi hands back the data without the report ID; the driver expects the
    // whole input report, report ID in byte 0.
    uint8_t data[kHidDataSize] = {};
    const int count = m_device->ReadTimeout(data, sizeof data, timeoutMs);
    if (count < 0) {
        m_bGone = true;
        return TransportStatus::Gone;
    }
    if (count == 0)
        return TransportStatus::Timeout;
    std::memset(buffer, 0, kHidReportSize);
    std::memcpy(buffer + 1, data, static_cast<size_t>(count) < kHidDataSize ? static_cast<size_t>(count) : kHidDataSize);
    received = kHidReportSize;
    return TransportStatus::Ok;
}

void CHidTransport::Purge()
{
    if (!m_bOpen || !m_device)
        return;
    uint8_t data[kHidDataSize];
    for (int i = 0; i < kMaxPurgedReports; ++i) {
        const int count = m_device->ReadTimeout(data, sizeof data, 0);
        if (count < 0) {
            m_bGone = true;
            return;
        }
        if (count == 0)
            return;
    }
}

TransportStatus CHidTransport::SendFrame(const uint8_t* frame, size_t length)
{
    // A report that did not go out in time is not worth the rest of the frame's
    // wait: the reply time-out deals with it. A device that went away ends it.
    uint8_t report[kHidReportSize];
    TransportStatus result = TransportStatus::Ok;
    for (size_t at = 0; at < length; at += kHidDataSize) {
        std::memset(report, 0, sizeof report);
        const size_t n = std::min(kHidDataSize, length - at);
        std::memcpy(report + 1, frame + at, n);
        const TransportStatus status = Write(report, sizeof report, Policy().writeTimeoutMs);
        if (status == TransportStatus::Gone || status == TransportStatus::NotOpen)
            return status;
        if (status != TransportStatus::Ok)
            result = status;
    }
    return result;
}

bool CHidTransport::UsesDevice(const std::string& path) const
{
    const std::string mine = DevicePath();
    return mine.size() == path.size()
        && std::equal(mine.begin(), mine.end(), path.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
