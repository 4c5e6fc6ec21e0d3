#pragma once
// The title bar of the main form: the toolbar (group dialog, system, help; the hidden
// language and report buttons), the Connect button, the window's minimise and close
// buttons, the hidden progress bar and the hidden title and preset-name fields. The
// dialogs are asked of the dialog host; the connection of the link session.

#include <QObject>
#include <QString>

class CFontStatic;
class CGradientProgressCtrl;
class CTransparentStatic;
class CXPButton;
class IDialogHost;
class IMainForm;
class QLineEdit;

class CToolbar : public QObject {
    Q_OBJECT
public:
    explicit CToolbar(IMainForm& form);
    void SetDialogHost(IDialogHost* host) { m_pHost = host; }

    void OnProgramDialog();
    void OnSystemDialog();
    void OnReportDialog();
    void OnVersionDialog();
    void OnDelayDialog();
    void OnConnect();
    void OnMinimise();
    void OnClose();

    // The Connect button's face: online or not.
    void ShowConnected(bool online);
    void ApplyLanguage(bool chinese);
    void SetPresetName(const QString& name);

    CXPButton* Button(int id) const;
    CXPButton* ConnectButton() const { return m_pConnect; }
    CGradientProgressCtrl* Progress() const { return m_pProgress; }
    QLineEdit* PresetNameEdit() const { return m_pPresetName; }
    CTransparentStatic* TitleStatic() const { return m_pTitle; }

signals:
    void languageToggled();
    // After a dialog closed: the dialog may have changed the model or the delay unit.
    void dialogClosed();
    // The close button, before the window closes: the form stops the worker.
    void closeRequested();

private:
    void RunDialog(void (IDialogHost::*open)(QWidget*));

    IMainForm& m_form;
    IDialogHost* m_pHost = nullptr;
    CXPButton* m_pLanguage = nullptr;
    CXPButton* m_pProgram = nullptr;
    CXPButton* m_pSystem = nullptr;
    CXPButton* m_pReport = nullptr;
    CXPButton* m_pAbout = nullptr;
    CXPButton* m_pDelayManager = nullptr;
    CXPButton* m_pConnect = nullptr;
    CXPButton* m_pMinimise = nullptr;
    CXPButton* m_pClose = nullptr;
    CGradientProgressCtrl* m_pProgress = nullptr;
    CTransparentStatic* m_pTitle = nullptr;
    QLineEdit* m_pPresetName = nullptr;
    CTransparentStatic* m_pPresetCaption = nullptr;
    CFontStatic* m_pWindowCaption = nullptr;
    bool m_bOnline = false;
};
