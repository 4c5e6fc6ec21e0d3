#pragma once
// The transport choice ("Link"): USB, the Wi-Fi module or a serial port, with the
// port list for the serial choice. Link (OK) makes the choice the transport setting.
// The main form offers no way here; the program opens it only where it is wired in.

#include "link/TransportChoice.h"
#include "view/dialogs/TuningDialog.h"

class CButtonRadio;
class CLinkSession;
class QComboBox;
class QPushButton;

inline constexpr int IDD_CONNECT = 144;
inline constexpr int IDC_CONNECT_USB = 1798;
inline constexpr int IDC_CONNECT_WIFI = 1799;
inline constexpr int IDC_CONNECT_COM = 1888;
inline constexpr int IDC_CONNECT_PORTS = 1896;

class CConnectDlg : public CTuningDialog {
    Q_OBJECT
public:
    // ports: the machine's serial ports (ListSerialPorts in the program).
    CConnectDlg(CLinkSession& session, const std::vector<SerialPortInfo>& ports,
                QWidget* parent = nullptr);

    void OnChoose(TransportKind kind);
    void OnOK();
    // True when Link changed the transport or the port.
    bool IsChanged() const { return m_bChanged; }

    CButtonRadio* Radio(TransportKind kind) const { return m_radios[kind]; }
    QComboBox* PortList() const { return m_pPorts; }
    QPushButton* LinkButton() const { return m_pLink; }

private:
    void CreateControls();
    void ShowChoice();

    CLinkSession& m_session;
    CTransportChoice m_choice;
    CButtonRadio* m_radios[3] = {};
    QComboBox* m_pPorts = nullptr;
    QPushButton* m_pLink = nullptr;
    bool m_bChanged = false;
};
