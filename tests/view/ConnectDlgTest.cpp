// The transport choice: its radios and port list, and Link making the choice the
// transport setting.

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "DlgTestSupport.h"
#include "controls/ButtonRadio.h"
#include "link/TransportSettings.h"
#include "view/dialogs/ConnectDlg.h"

namespace {

// Link writes the chosen port into g_strComPort, so the fixture copies the old name when it is
// built and puts it back when it goes.
class ConnectDlgTest : public dlgtest::ConnectedDialogTest {
protected:
    ~ConnectDlgTest() override { g_strComPort = m_port; }
    static std::vector<SerialPortInfo> TwoPorts()
    {
        return {{"/dev/ttyUSB0", "ttyUSB0", "USB Serial (ttyUSB0)", true, "USB Serial"},
                {"/dev/ttyS1", "ttyS1", "Serial Port (ttyS1)", false, "Serial Port"}};
    }
    std::string m_port = g_strComPort;
};

TEST_F(ConnectDlgTest, LinkWritesTheChosenTransportIntoTheSetting)
{
    struct Case {
        TransportKind kind;
        const char* stored;
        bool listEnabled;
    } cases[] = {{TRANSPORT_NETWORK, "1", false}, {TRANSPORT_COM_PORT, "2", true}, {TRANSPORT_USB_HID, "0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        CConnectDlg dialog(*session, TwoPorts());
        // The click lands six pixels from the left edge at half height; without a point QTest
        // would click the middle of the widget.
        QTest::mouseClick(dialog.Radio(c.kind), Qt::LeftButton, {}, QPoint(6, dialog.Radio(c.kind)->height() / 2));
        EXPECT_EQ(dialog.PortList()->isEnabled(), c.listEnabled);
        if (c.kind == TRANSPORT_COM_PORT) {
            // Setting the index from code does not emit activated, which Qt keeps for a choice
            // made by the user, so the test emits it as well.
            dialog.PortList()->setCurrentIndex(1);
            dialog.PortList()->activated(1);
        }
        QTest::mouseClick(dialog.LinkButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(session->TransportKind(), c.kind);
        EXPECT_EQ(ReadSetting(kNetworkSettingsKey, kTransportName), c.stored);
    }
    // The second case chose row 1. Its short name is kept, not the /dev path, and linking over USB
    // in the third case does not clear it.
    EXPECT_EQ(g_strComPort, "ttyS1");
}

TEST_F(ConnectDlgTest, OpensOnTheCurrentSettingWithNullForAMachineWithoutPorts)
{
    g_nTransport = TRANSPORT_NETWORK;
    g_bChinese = 1;
    // With no ports the list still gets one row, NULL, so it is never empty. It is disabled here
    // because the network is the current transport.
    CConnectDlg dialog(*session, {});
    EXPECT_TRUE(dialog.Radio(TRANSPORT_NETWORK)->isChecked());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("联机"));
    EXPECT_EQ(dialog.Radio(TRANSPORT_USB_HID)->text(), QStringLiteral("使用USB连接到设备"));
    ASSERT_EQ(dialog.PortList()->count(), 1);
    EXPECT_EQ(dialog.PortList()->itemText(0), QStringLiteral("NULL"));
    EXPECT_FALSE(dialog.PortList()->isEnabled());
}

} // namespace
