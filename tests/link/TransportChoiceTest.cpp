// The transport-choice dialog's state: what it shows and what OK changes.
#include "link/TransportChoice.h"
#include "link/TransportSettings.h"

#include <gtest/gtest.h>

namespace {

// Runs each test on an empty in-memory store, so no user settings are read or written, and puts
// the globals and the former store back afterwards.
class TransportChoiceTest : public ::testing::Test {
protected:
    void SetUp() override { SetSettingsStore(std::make_shared<CMemorySettings>()); }
    void TearDown() override
    {
        g_nTransport = m_transport;
        g_strComPort = m_port;
        SetSettingsStore(m_store);
    }
    const std::vector<SerialPortInfo> ports{
        {"/dev/ttyS0", "ttyS0", "ttyS0 (ttyS0)", false, ""},
        {"/dev/ttyUSB0", "ttyUSB0", "USB-Serial (ttyUSB0)", true, "USB-Serial"},
    };

private:
    // These initialisers save the old state while the fixture is constructed, which is before
    // SetUp replaces the store.
    int m_transport = g_nTransport.load();
    std::string m_port = g_strComPort;
    std::shared_ptr<CSettingsStore> m_store = GetSettingsStore();
};

} // namespace

TEST_F(TransportChoiceTest, ShowsTheCurrentChoiceAndPort)
{
    g_nTransport = TRANSPORT_COM_PORT;
    g_strComPort = "ttyUSB0";
    CTransportChoice choice;
    choice.Init(ports);
    EXPECT_EQ(choice.Choice(), TRANSPORT_COM_PORT);
    EXPECT_TRUE(choice.IsPortListEnabled());
    EXPECT_EQ(choice.PortEntries(), (std::vector<std::string>{"ttyS0 (ttyS0)", "USB-Serial (ttyUSB0)"}));
    // The remembered port name matches the second entry, hence index 1, although the list shows
    // friendly names.
    EXPECT_EQ(choice.PortSelection(), 1);
    choice.Choose(TRANSPORT_NETWORK);
    EXPECT_FALSE(choice.IsPortListEnabled());
}

TEST_F(TransportChoiceTest, NoPortsShowNull)
{
    g_nTransport = 7; // never a valid selector: shown as USB
    CTransportChoice choice;
    choice.Init({});
    EXPECT_EQ(choice.Choice(), TRANSPORT_USB_HID);
    EXPECT_EQ(choice.PortEntries(), std::vector<std::string>{"NULL"});
    choice.Choose(TRANSPORT_COM_PORT);
    // The list holds the single entry "NULL", so index 3 is out of range and the selection stays
    // at 0.
    choice.SelectPort(3); // ignored
    EXPECT_EQ(choice.PortSelection(), 0);
    EXPECT_TRUE(choice.Accept());
    EXPECT_EQ(g_strComPort, "NULL"); // the COM transport then reports the port not found
}

TEST_F(TransportChoiceTest, OkWritesTheSelectorAndReportsAChange)
{
    g_nTransport = TRANSPORT_USB_HID;
    g_strComPort = "NULL";
    CTransportChoice choice;
    choice.Init(ports);
    // The stored port "NULL" is not in the list, yet with USB chosen this does not count as a
    // change.
    EXPECT_FALSE(choice.Accept()); // nothing changed

    choice.Choose(TRANSPORT_COM_PORT);
    choice.SelectPort(1);
    EXPECT_TRUE(choice.Accept());
    EXPECT_EQ(g_nTransport.load(), TRANSPORT_COM_PORT);
    EXPECT_EQ(g_strComPort, "ttyUSB0"); // the port name, not the friendly name
    EXPECT_EQ(ReadSetting(kNetworkSettingsKey, kTransportName), "2"); // saved for the next start
    EXPECT_EQ(ReadSetting(kNetworkSettingsKey, kComPortName), "ttyUSB0");

    // The same object is used after an Accept, so the comparison is now against the settings just
    // written. The transport stays the COM port, and the port alone makes the difference.
    choice.SelectPort(0);
    EXPECT_TRUE(choice.Accept()); // another port is a change too
    EXPECT_EQ(g_strComPort, "ttyS0");

    // Choosing the network keeps the remembered port.
    choice.Choose(TRANSPORT_NETWORK);
    // The selector moves from COM to network, which is the change; the port name must come through
    // untouched.
    EXPECT_TRUE(choice.Accept());
    EXPECT_EQ(g_nTransport.load(), TRANSPORT_NETWORK);
    EXPECT_EQ(g_strComPort, "ttyS0");
}

TEST_F(TransportChoiceTest, TextsFollowTheLanguage)
{
    EXPECT_STREQ(GetTransportChoiceTexts(false).caption, "Link");
    EXPECT_STREQ(GetTransportChoiceTexts(true).caption, "联机");
    EXPECT_STREQ(GetTransportChoiceTexts(true).wifi, "使用WIFI无线连接到设备");
    EXPECT_STREQ(GetTransportChoiceTexts(false).com, "Use the COM connect to the device");
}
