// The settings store and the device address setting.
#include "link/Transport.h"
#include "link/TransportSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Restores the global store and the transport settings after each test.
class TransportSettingsTest : public ::testing::Test {
protected:
    // An empty in-memory store keeps the tests away from the user's real settings.
    void SetUp() override { SetSettingsStore(std::make_shared<CMemorySettings>()); }
    void TearDown() override
    {
        SetSettingsStore(m_previous);
        g_strDeviceHost = m_host;
        g_nTransport = m_transport;
        g_strComPort = m_comPort;
    }

private:
    // The four members are initialised during construction, before SetUp swaps the store, so they
    // hold the state TearDown has to bring back.
    std::shared_ptr<CSettingsStore> m_previous = GetSettingsStore();
    std::string m_host = g_strDeviceHost;
    int m_transport = g_nTransport.load();
    std::string m_comPort = g_strComPort;
};

} // namespace

TEST_F(TransportSettingsTest, DeviceHostComesFromTheStoreWithTheCompiledInFallback)
{
    const struct {
        const char* stored; // nullptr: not stored at all
        const char* expected;
    } cases[] = {
        {nullptr, kDefaultDeviceHost},
        {"", kDefaultDeviceHost},
        {"10.1.2.3", "10.1.2.3"},
    };
    // A new store for each row keeps the value of an earlier one from showing through, so the
    // nullptr row really tests a missing entry. A stored empty string has to give the default just
    // as a missing one does.
    for (const auto& c : cases) {
        SetSettingsStore(std::make_shared<CMemorySettings>());
        if (c.stored)
            WriteSetting(kNetworkSettingsKey, kDeviceHostName, c.stored);
        // A value no row expects: if loading left the global alone in the fallback case, the
        // comparison would fail.
        g_strDeviceHost = "stale";
        LoadTransportSettings();
        EXPECT_EQ(g_strDeviceHost, c.expected) << (c.stored ? c.stored : "(missing)");
    }
    g_strDeviceHost = "127.0.0.1";
    SaveTransportSettings();
    // Reads the store directly, so the save is checked without relying on the load.
    EXPECT_EQ(ReadSetting(kNetworkSettingsKey, kDeviceHostName), "127.0.0.1");
}

TEST_F(TransportSettingsTest, TransportAndComPortAreLoadedAndSavedBesideTheHost)
{
    // Just "1" and "2" select something other than USB. Numbers out of range, an empty text and
    // digits followed by other characters ("1x" must not pass as 1) all fall back to USB.
    const struct {
        const char* stored; // nullptr: not stored at all
        int expected;
    } cases[] = {
        {nullptr, TRANSPORT_USB_HID}, {"1", TRANSPORT_NETWORK}, {"2", TRANSPORT_COM_PORT},
        {"3", TRANSPORT_USB_HID},     {"-1", TRANSPORT_USB_HID}, {"1x", TRANSPORT_USB_HID}, {"", TRANSPORT_USB_HID},
    };
    for (const auto& c : cases) {
        SetSettingsStore(std::make_shared<CMemorySettings>());
        if (c.stored)
            WriteSetting(kNetworkSettingsKey, kTransportName, c.stored);
        // One past the last selector, so it equals none of the expected values and each result
        // must come from the load.
        g_nTransport = TRANSPORT_COM_PORT + 1;
        LoadTransportSettings();
        EXPECT_EQ(g_nTransport.load(), c.expected) << (c.stored ? c.stored : "(missing)");
        // No row stores a port, so the load has to put the "NULL" placeholder there.
        EXPECT_EQ(g_strComPort, "NULL");
    }
    // Written into the store left by the last row, whose empty transport entry does not keep the
    // port from being loaded.
    WriteSetting(kNetworkSettingsKey, kComPortName, "/dev/ttyUSB1");
    LoadTransportSettings();
    EXPECT_EQ(g_strComPort, "/dev/ttyUSB1");

    g_nTransport = TRANSPORT_NETWORK;
    g_strComPort = "/dev/ttyS0";
    SaveTransportSettings();
    EXPECT_EQ(ReadSetting(kNetworkSettingsKey, kTransportName), "1");
    EXPECT_EQ(ReadSetting(kNetworkSettingsKey, kComPortName), "/dev/ttyS0");
}

TEST_F(TransportSettingsTest, QtStoreKeepsRegistryStyleKeysApart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // setPath works for the whole process and applies to QSettings objects created after it, so it
    // comes before the store is used. Both formats are redirected, so the files land in the
    // temporary directory whichever of the two is used.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());

    CQtSettingsStore store;
    // The doubled backslashes stand for single ones, so the keys look like registry paths. The
    // value contains a space, which must survive being written to the file and read back.
    store.Write("Software\\R4M-T.exe\\DspMcu", "Path", "/home/u/fw/dsp 1.bin");
    store.Write("Software\\R4M-T.exe\\DspMcu", "Name", "dsp 1.bin");
    store.Write("Software\\R4M-T.exe\\Network", "Host", "10.0.0.7");
    EXPECT_EQ(store.Read("Software\\R4M-T.exe\\DspMcu", "Path", ""), "/home/u/fw/dsp 1.bin");
    EXPECT_EQ(store.Read("Software\\R4M-T.exe\\DspMcu", "Name", ""), "dsp 1.bin");
    // "Host" exists under the Network key alone, so asking for it under the other key has to
    // return the caller's default.
    EXPECT_EQ(store.Read("Software\\R4M-T.exe\\DspMcu", "Host", "none"), "none");
    EXPECT_EQ(store.Read("Software\\R4M-T.exe\\Network", "Host", ""), "10.0.0.7");
    // The file sits where QSettings puts the organisation and application.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("R4M-T.exe/DspMcu.conf")));
    // A fresh store object reads what the first one wrote.
    EXPECT_EQ(CQtSettingsStore().Read("Software\\R4M-T.exe\\DspMcu", "Path", ""), "/home/u/fw/dsp 1.bin");
}
