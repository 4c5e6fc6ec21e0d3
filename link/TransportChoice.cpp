/*
 * Backs the dialog that chooses between USB, network and serial. Init copies the current selector
 * and the port list into working members, SelectPort changes the port there, and Accept writes the
 * result to the global settings, saving them only if something changed. Until Accept runs, the
 * globals keep their old values.
 */
#include "link/TransportChoice.h"

#include "link/TransportSettings.h"

namespace {

const TransportChoiceTexts kEnglish{
    "Link",
    "Use the USB connect to the device",
    "Use the WIFI connect to the device",
    "Use the COM connect to the device",
    "Link",
};

const TransportChoiceTexts kChinese{
    "联机",
    "使用USB连接到设备",
    "使用WIFI无线连接到设备",
    "使用COM连接到设备",
    "Link",
};

bool IsTransportKind(int value)
{
    return value == TRANSPORT_USB_HID || value == TRANSPORT_NETWORK || value == TRANSPORT_COM_PORT;
}

} // namespace

const TransportChoiceTexts& GetTransportChoiceTexts(bool bChinese)
{
    return bChinese ? kChinese : kEnglish;
}

void CTransportChoice::Init(const std::vector<SerialPortInfo>& ports)
{
    const int selector = g_nTransport.load();
    // The selector is a plain int, so it is checked before the cast; an unknown value falls back
    // to USB.
    m_choice = IsTransportKind(selector) ? static_cast<TransportKind>(selector) : TRANSPORT_USB_HID;
    m_entries.clear();
    m_portNames.clear();
    m_nSelection = 0;
    for (const SerialPortInfo& port : ports) {
        // The stored port may be a bare name or a device path, so both are compared. Without a
        // match the first entry stays selected.
        if (port.portName == g_strComPort || port.devicePath == g_strComPort)
            m_nSelection = static_cast<int>(m_entries.size());
        m_entries.push_back(port.friendlyName);
        m_portNames.push_back(port.portName);
    }
    // The placeholder goes into both lists, keeping them equally long and index 0 valid.
    if (m_entries.empty()) {
        m_entries.push_back(kNoSerialPort);
        m_portNames.push_back(kNoSerialPort);
    }
}

void CTransportChoice::SelectPort(int index)
{
    // An index outside the list, such as -1 for no selection, leaves the earlier choice in place.
    if (index >= 0 && index < static_cast<int>(m_entries.size()))
        m_nSelection = index;
}

bool CTransportChoice::Accept()
{
    // The exchange stores the new kind and returns the old one, so one step both applies and
    // compares.
    bool changed = g_nTransport.exchange(m_choice) != m_choice;
    // The port is taken over only when serial is chosen; otherwise the stored one survives.
    if (m_choice == TRANSPORT_COM_PORT && !m_portNames.empty()) {
        const std::string& port = m_portNames[static_cast<size_t>(m_nSelection)];
        changed = changed || port != g_strComPort;
        g_strComPort = port;
    }
    if (changed)
        SaveTransportSettings();
    return changed;
}
