#pragma once
// The device dialog: change the device number the program addresses, or connect to one
// of the devices the link found. It only returns the choice.

#include "view/dialogs/TuningDialog.h"

class CButtonRadio;
class CLinkSession;
class QComboBox;
class QPushButton;

inline constexpr int IDD_DEVICE = 214;

class CDeviceDlg : public CTuningDialog {
    Q_OBJECT
public:
    static constexpr int kDeviceNumbers = 250;

    explicit CDeviceDlg(CLinkSession& session, QWidget* parent = nullptr);

    int Mode() const { return m_nMode; }                 // 0 change the device number, 1 connect
    int DeviceNumber() const { return m_nDeviceNumber; } // 1..250
    int FoundDevice() const { return m_nFoundDevice; }   // 0 when none was found

    QComboBox* NumberList() const { return m_pNumbers; }
    QComboBox* FoundList() const { return m_pFound; }
    CButtonRadio* ChangeRadio() const { return m_pChange; }
    CButtonRadio* ConnectRadio() const { return m_pConnect; }
    QPushButton* OkButton() const { return m_pOk; }

private:
    void FillLists(CLinkSession& session);
    void OnOK();

    QComboBox* m_pNumbers = nullptr;
    QComboBox* m_pFound = nullptr;
    CButtonRadio* m_pChange = nullptr;
    CButtonRadio* m_pConnect = nullptr;
    QPushButton* m_pOk = nullptr;
    int m_nMode = 0;
    int m_nDeviceNumber = 1;
    int m_nFoundDevice = 0;
};
