// The transport choice, the device identifiers and the pure parts of the
// hidraw monitor and the serial port naming.
#include "link/DeviceMonitor.h"
#include "link/PortList.h"
#include "link/SerialPortName.h"
#include "link/SerialTransport.h"
#include "link/TcpTransport.h"
#include "link/Transport.h"

#include <gtest/gtest.h>

#include "tests/link/LinkTestSupport.h"

// CreateTransport takes no address: the transport it returns describes the port, host and port
// number held in the globals at that time, so these are set first.
TEST(TransportChoice, SelectorPicksTheTransport)
{
    linktest::CLinkGlobalsGuard globals;
    g_strComPort = "ttyS7";
    g_strDeviceHost = "127.0.0.1";
    g_nDevicePort = kDeviceTcpPort;
    const struct {
        TransportKind kind;
        std::string describe;
    } cases[] = {
        {TRANSPORT_NETWORK, "127.0.0.1:8989"},
        {TRANSPORT_COM_PORT, "ttyS7"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CTransport> transport = CreateTransport(c.kind);
        ASSERT_TRUE(transport);
        EXPECT_EQ(transport->Kind(), c.kind);
        EXPECT_EQ(transport->Describe(), c.describe);
        // Creating a transport must not connect or open anything; that is left to Open.
        EXPECT_FALSE(transport->IsOpen());
    }
    // Checked outside the table because it has no expected description there.
    std::unique_ptr<CTransport> usb = CreateTransport(TRANSPORT_USB_HID);
    ASSERT_TRUE(usb);
    EXPECT_EQ(usb->Kind(), TRANSPORT_USB_HID);
    EXPECT_EQ(kDeviceTcpPort, 8989);
}

TEST(TransportChoice, UnopenedTransportsRefuseIo)
{
    for (TransportKind kind : {TRANSPORT_USB_HID, TRANSPORT_NETWORK, TRANSPORT_COM_PORT}) {
        std::unique_ptr<CTransport> transport = CreateTransport(kind);
        uint8_t buffer[kHidReportSize] = {};
        // Any non-zero value will do: it shows that a refused Read still reports zero bytes.
        size_t received = 7;
        EXPECT_EQ(transport->Write(buffer, sizeof buffer, 10), TransportStatus::NotOpen) << kind;
        EXPECT_EQ(transport->Read(buffer, sizeof buffer, received, 10), TransportStatus::NotOpen) << kind;
        EXPECT_EQ(received, 0u);
        transport->Close(); // harmless when nothing is open
    }
}

TEST(DeviceIdentity, OnlyVendorProductAndVersionTogetherMatch)
{
    // Each refused row differs from the matching one in a single number, by one, so leaving out
    // any of the three comparisons would make a row fail.
    const struct {
        uint16_t vendor, product, version;
        bool ours;
    } cases[] = {
        {0x0483, 0x5750, 0x0200, true},
        {0x0483, 0x5750, 0x0201, false},
        {0x0483, 0x5751, 0x0200, false},
        {0x0484, 0x5750, 0x0200, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsOurDevice({"/dev/hidraw0", c.vendor, c.product, c.version}), c.ours)
            << std::hex << c.vendor << ":" << c.product << " v" << c.version;
}

TEST(HidrawMonitor, ParsesHidId)
{
    uint16_t vendor = 0, product = 0;
    // The text has three hexadecimal fields, of which the second and third are the vendor and
    // product. They are written with eight digits but have to fit into 16 bits.
    EXPECT_TRUE(ParseHidId("0003:00000483:00005750", vendor, product));
    EXPECT_EQ(vendor, 0x0483);
    EXPECT_EQ(product, 0x5750);
    // Covers missing and empty fields, a digit that is not hexadecimal and a fourth field. The
    // vendor 00010483 is too large for 16 bits; cut down it would read 0x0483 and pass for the
    // right device, so it must be refused.
    for (const char* bad : {"", "0003", "0003:00000483", "0003:00000483:", "0003:0000X483:00005750",
                            "0003:00010483:00005750", "0003:00000483:00005750:1"})
        EXPECT_FALSE(ParseHidId(bad, vendor, product)) << bad;
}

TEST(HidrawMonitor, ArrivalMatchesByIdentifiersNotByPath)
{
    // In the rows that are not reported the change value is a filler, since it is compared only
    // when there is a result.
    const struct {
        HidrawEvent event;
        bool reported;
        DeviceChange change;
    } cases[] = {
        // A new node name for our device still counts.
        {{"add", "/dev/hidraw9", "0003:00000483:00005750", "0200"}, true, DeviceChange::Arrival},
        {{"add", "/dev/hidraw3", "0003:00000483:00005750", "0201"}, false, DeviceChange::Arrival},
        {{"add", "/dev/hidraw3", "0003:0000046D:0000C52B", "1201"}, false, DeviceChange::Arrival},
        {{"add", "/dev/hidraw3", "0003:00000483:00005750", ""}, false, DeviceChange::Arrival},
        {{"add", "/dev/hidraw3", "", "0200"}, false, DeviceChange::Arrival},
        {{"change", "/dev/hidraw3", "0003:00000483:00005750", "0200"}, false, DeviceChange::Arrival},
        {{"add", "", "0003:00000483:00005750", "0200"}, false, DeviceChange::Arrival},
        // Removals are passed on with their path; the parents may already be gone.
        {{"remove", "/dev/hidraw3", "", ""}, true, DeviceChange::Removal},
        {{"remove", "/dev/hidraw3", "0003:00000483:00005750", "0200"}, true, DeviceChange::Removal},
    };
    for (const auto& c : cases) {
        const std::optional<HidrawChange> change = MatchHidrawEvent(c.event);
        // A fatal check, so the optional is known to agree with the row before its contents are
        // looked at.
        ASSERT_EQ(change.has_value(), c.reported) << c.event.action << " " << c.event.hidId;
        if (change) {
            EXPECT_EQ(change->change, c.change);
            EXPECT_EQ(change->device.path, c.event.devnode);
        }
    }
    const std::optional<HidrawChange> arrival = MatchHidrawEvent({"add", "/dev/hidraw9", "0003:00000483:00005750", "0200"});
    ASSERT_TRUE(arrival);
    // The identifiers must be carried over from the event's text into the device record, so that
    // the same check used elsewhere accepts it.
    EXPECT_TRUE(IsOurDevice(arrival->device));
}

TEST(HidrawMonitor, StartsOrDeclinesWithoutHarm)
{
    // Containers often have no udev netlink; either way nothing blocks.
    CDeviceMonitor monitor;
    // Either result passes. What is tested is that IsRunning and Fd agree with it, so a failed
    // start must leave no descriptor behind.
    const bool started = monitor.Start();
    EXPECT_EQ(monitor.IsRunning(), started);
    EXPECT_EQ(monitor.Fd() >= 0, started);
    // Runs with no callback and, where the start failed, with no descriptor; it has to return in
    // both cases.
    monitor.Poll(nullptr);
    // Stop is called whether or not the start worked, and the descriptor must read -1 afterwards.
    monitor.Stop();
    EXPECT_EQ(monitor.Fd(), -1);
}

TEST(SerialNaming, PortNamesMapToDevicePaths)
{
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"NULL", ""},
        {"", ""},
        {"ttyUSB0", "/dev/ttyUSB0"},
        {"/dev/pts/4", "/dev/pts/4"},
        {"\\\\.\\ttyS1", "/dev/ttyS1"},
        // List entries are friendly names; the port they name is opened.
        {"USB-Serial Controller (ttyUSB0)", "/dev/ttyUSB0"},
        {"\\\\.\\USB-Serial Controller (ttyUSB0)", "/dev/ttyUSB0"},
        {"ttyS0 (ttyS0)", "/dev/ttyS0"},
        {"\\\\.\\NULL", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SerialDevicePath(c.name), c.path) << c.name;
}

TEST(SerialNaming, FriendlyNameEndsInThePortName)
{
    // The last pair of parentheses counts, so "Port (a) (ttyS0)" gives ttyS0 and not a. With no
    // pair, an unclosed one or an empty one, the whole text is returned unchanged.
    const struct {
        const char* friendly;
        const char* name;
    } cases[] = {
        {"USB-Serial Controller (ttyUSB0)", "ttyUSB0"},
        {"Port (a) (ttyS0)", "ttyS0"},
        {"ttyS3", "ttyS3"},
        {"Broken (", "Broken ("},
        {"Empty ()", "Empty ()"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PortNameFromFriendlyName(c.friendly), c.name) << c.friendly;
}

TEST(SerialNaming, ListedPortsAreConsistent)
{
    // Depends on the machine: with no ports the loop has nothing to check and the test passes. For
    // each listed port the friendly name has to lead back to its port name, as that is how a
    // chosen list entry is turned into a device.
    for (const SerialPortInfo& port : ListSerialPorts(false)) {
        EXPECT_FALSE(port.devicePath.empty());
        EXPECT_EQ(PortNameFromFriendlyName(port.friendlyName), port.portName);
    }
}
