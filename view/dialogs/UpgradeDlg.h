#pragma once
// The firmware dialog: the file (path, Browse), Update, Quit, and the progress bar and
// status line that the link's firmware events drive. Update stays disabled from the
// press until the update has ended or failed, so a second press can never start a
// second update while the file is checked or the device reconnects. Quit and the close
// box end a running update first ("The firmware update failed").
// The transport radios and the port list are kept hidden: updates go over USB.

#include <memory>

#include "link/LinkEvents.h"
#include "view/dialogs/TuningDialog.h"

class CButtonRadio;
class CGradientProgressCtrl;
class CLinkSession;
class CSxGroupBox;
class CTransparentStatic;
class IFileChooser;
class QComboBox;
class QLineEdit;
class QPushButton;

inline constexpr int IDD_UPGRADE = 270;
inline constexpr int IDC_FIRMWARE_PROGRESS = 1414;
inline constexpr int IDC_FIRMWARE_STATUS = 1886;
inline constexpr int IDC_FIRMWARE_UPDATE = 1881;
inline constexpr int IDC_FIRMWARE_PATH = 1882;
inline constexpr int IDC_FIRMWARE_BROWSE = 1883;
inline constexpr int IDC_FIRMWARE_QUIT = 1891;

class CUpgradeDlg : public CTuningDialog {
    Q_OBJECT
public:
    // Browse asks the chooser (the program's file dialog when none is given; a given
    // one must outlive the dialog).
    explicit CUpgradeDlg(CLinkSession& session, QWidget* parent = nullptr, IFileChooser* chooser = nullptr);
    ~CUpgradeDlg() override;

    void OnUpdate();
    void OnBrowse();
    void OnCancel();

    QLineEdit* PathEdit() const { return m_pPath; }
    QPushButton* UpdateButton() const { return m_pUpdate; }
    QPushButton* BrowseButton() const { return m_pBrowse; }
    QPushButton* QuitButton() const { return m_pQuit; }
    CGradientProgressCtrl* Progress() const { return m_pProgress; }
    CTransparentStatic* StatusLine() const { return m_pStatus; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override; // the close box and Quit

private:
    void CreateControls();
    void ApplyTexts();
    void FillPortList();
    void ConnectSession();
    void OnStatus(FirmwareStatusText text);
    void OnEnded();
    // An update runs, or waits for the device to come back for it.
    bool IsUpdating() const;
    // Ends a running update as failed (Quit and the close box).
    void EndRunningUpdate();

    CLinkSession& m_session;
    std::unique_ptr<IFileChooser> m_ownChooser;
    IFileChooser& m_chooser;
    CSxGroupBox* m_pFileGroup = nullptr;
    CTransparentStatic* m_pFileLabel = nullptr;
    QLineEdit* m_pPath = nullptr;
    QPushButton* m_pBrowse = nullptr;
    CSxGroupBox* m_pInterfaceGroup = nullptr;
    CButtonRadio* m_pUsbRadio = nullptr;
    CButtonRadio* m_pComRadio = nullptr;
    QComboBox* m_pPorts = nullptr;
    CGradientProgressCtrl* m_pProgress = nullptr;
    CTransparentStatic* m_pStatus = nullptr;
    QPushButton* m_pUpdate = nullptr;
    QPushButton* m_pQuit = nullptr;
};
