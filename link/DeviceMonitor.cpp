#include "link/DeviceMonitor.h"

#include <charconv>
#include <libudev.h>

namespace {

bool ParseHex(const std::string& text, size_t begin, size_t end, uint32_t& value)
{
    if (begin >= end || end > text.size())
        return false;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    auto [ptr, ec] = std::from_chars(first, last, value, 16);
    return ec == std::errc() && ptr == last;
}

std::string Text(const char* value)
{
    return value ? std::string(value) : std::string();
}

} // namespace

bool ParseHidId(const std::string& hidId, uint16_t& vendorId, uint16_t& productId)
{
    const size_t first = hidId.find(':');
    if (first == std::string::npos)
        return false;
    const size_t second = hidId.find(':', first + 1);
    if (second == std::string::npos)
        return false;
    uint32_t bus = 0, vendor = 0, product = 0;
    if (!ParseHex(hidId, 0, first, bus) || !ParseHex(hidId, first + 1, second, vendor)
        || !ParseHex(hidId, second + 1, hidId.size(), product))
        return false;
    if (vendor > 0xFFFF || product > 0xFFFF)
        return false;
    vendorId = static_cast<uint16_t>(vendor);
    productId = static_cast<uint16_t>(product);
    return true;
}

std::optional<HidrawChange> MatchHidrawEvent(const HidrawEvent& event)
{
    if (event.devnode.empty())
        return std::nullopt;
    HidrawChange result{DeviceChange::Arrival, {}};
    result.device.path = event.devnode;
    uint16_t vendor = 0, product = 0;
    const bool known = ParseHidId(event.hidId, vendor, product);
    uint32_t version = 0;
    const bool versionKnown = ParseHex(event.bcdDevice, 0, event.bcdDevice.size(), version) && version <= 0xFFFF;
    if (known) {
        result.device.vendorId = vendor;
        result.device.productId = product;
    }
    if (versionKnown)
        result.device.releaseNumber = static_cast<uint16_t>(version);

    if (event.action == "remove") {
        result.change = DeviceChange::Removal;
        return result;
    }
    if (event.action == "add" && known && versionKnown && IsOurDevice(result.device))
        return result;
    return std::nullopt;
}

CDeviceMonitor::~CDeviceMonitor()
{
    Stop();
}

bool CDeviceMonitor::Start()
{
    if (m_monitor)
        return true;
    m_udev = udev_new();
    if (!m_udev)
        return false;
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (!m_monitor || udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) < 0
        || udev_monitor_enable_receiving(m_monitor) < 0) {
        Stop();
        return false;
    }
    return true;
}

void CDeviceMonitor::Stop()
{
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    m_monitor = nullptr;
    if (m_udev)
        udev_unref(m_udev);
    m_udev = nullptr;
}

int CDeviceMonitor::Fd() const
{
    return m_monitor ? udev_monitor_get_fd(m_monitor) : -1;
}

void CDeviceMonitor::Poll(CDeviceChangeSink* sink)
{
    if (!m_monitor)
        return;
    // The monitor's socket does not block: receive returns null once drained.
    while (struct udev_device* device = udev_monitor_receive_device(m_monitor)) {
        HidrawEvent event;
        event.action = Text(udev_device_get_action(device));
        event.devnode = Text(udev_device_get_devnode(device));
        if (struct udev_device* hid = udev_device_get_parent_with_subsystem_devtype(device, "hid", nullptr))
            event.hidId = Text(udev_device_get_property_value(hid, "HID_ID"));
        if (struct udev_device* usb = udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device"))
            event.bcdDevice = Text(udev_device_get_sysattr_value(usb, "bcdDevice"));
        udev_device_unref(device);
        if (const std::optional<HidrawChange> change = MatchHidrawEvent(event); change && sink)
            sink->OnDeviceChange(change->change, change->device);
    }
}
