#pragma once
// The state behind the transport-choice dialog ("Link"): which transport the
// Connect path uses and which serial port the COM choice opens. The dialog
// widget only shows this and forwards its radios, list and OK button; the
// choice itself lands in g_nTransport and g_strComPort here and nowhere else.

#include "link/PortList.h"
#include "link/Transport.h"

#include <string>
#include <vector>

struct TransportChoiceTexts {
    const char* caption;
    const char* usb;
    const char* wifi;
    const char* com;
    const char* ok;
};

const TransportChoiceTexts& GetTransportChoiceTexts(bool bChinese);

inline constexpr const char* kNoSerialPort = "NULL";

class CTransportChoice {
public:
    // The radio from g_nTransport and the list from the given ports (the
    // dialog passes ListSerialPorts(FALSE)); "NULL" when there is none. The
    // entry of g_strComPort is selected when it is listed.
    void Init(const std::vector<SerialPortInfo>& ports);

    TransportKind Choice() const { return m_choice; }
    const std::vector<std::string>& PortEntries() const { return m_entries; }
    int PortSelection() const { return m_nSelection; }
    bool IsPortListEnabled() const { return m_choice == TRANSPORT_COM_PORT; }

    void Choose(TransportKind kind) { m_choice = kind; }
    // Out-of-range indices are ignored.
    void SelectPort(int index);

    // OK: writes the choice into the transport selector (and the chosen port
    // into g_strComPort for the COM choice); true when either changed, and then
    // both are saved in the settings store.
    bool Accept();

private:
    TransportKind m_choice = TRANSPORT_USB_HID;
    std::vector<std::string> m_entries;  // friendly names, shown in the list
    std::vector<std::string> m_portNames;
    int m_nSelection = 0;
};
