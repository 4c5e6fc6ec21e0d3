#pragma once
// The help dialog: the device's identification and serial number as the device
// reported them, the program's version and picture, the language toggle, and the
// firmware button (which ends the dialog with Accepted; the caller then opens the
// firmware dialog) and Quit.

#include <functional>

#include "view/dialogs/TuningDialog.h"

class CLinkSession;
class CSN_Edit;
class CTransparentStatic;
class CHyLink;
class QLabel;
class QPushButton;

inline constexpr int IDD_VERSION = 269;
inline constexpr int IDC_FIRMWARE_BUTTON = 1874;
inline constexpr int IDC_VERSION_PICTURE = 2065;
inline constexpr int IDC_SOFTWARE_VERSION = 1894;
inline constexpr int IDC_DEVICE_ID = 1877;
inline constexpr int IDC_HIDDEN_LABEL_A = 1875; // hidden, without text
inline constexpr int IDC_HIDDEN_LABEL_B = 1876;
inline constexpr int IDC_VERSION_QUIT = 8804;
inline constexpr int IDC_WEB_LINK = 1895;
inline constexpr int IDC_LANGUAGE_BUTTON = 2278;
inline constexpr int IDC_SERIAL_EDIT = 2298;
inline constexpr int IDB_VERSION_PICTURE = 382;

// What the dialog asks of the program around it; an empty entry does nothing (or says no).
struct CVersionDlgActions {
    std::function<void()> languageChanged;    // the main form takes the new language
    std::function<bool()> systemReadsChinese; // the system's own language is Chinese
};

class CVersionDlg : public CTuningDialog {
    Q_OBJECT
public:
    CVersionDlg(CLinkSession& session, CVersionDlgActions actions, QWidget* parent = nullptr);

    void OnToggleLanguage();

    QPushButton* FirmwareButton() const { return m_pFirmware; }
    QPushButton* QuitButton() const { return m_pQuit; }
    QPushButton* LanguageButton() const { return m_pLanguage; }
    CTransparentStatic* IdentificationLabel() const { return m_pIdent; }
    CTransparentStatic* VersionLabel() const { return m_pVersion; }
    CSN_Edit* SerialEdit() const { return m_pSerial; }

private:
    void CreateControls();
    void ShowDeviceFacts();
    // The texts of the language now set; `opening` picks the caption of the first showing.
    void ApplyTexts(bool opening);

    CLinkSession& m_session;
    CVersionDlgActions m_actions;
    QPushButton* m_pFirmware = nullptr;
    QPushButton* m_pQuit = nullptr;
    QPushButton* m_pLanguage = nullptr;
    QLabel* m_pPicture = nullptr;
    CTransparentStatic* m_pVersion = nullptr;
    CTransparentStatic* m_pIdent = nullptr;
    CSN_Edit* m_pSerial = nullptr;
    CHyLink* m_pWebLink = nullptr;
};
