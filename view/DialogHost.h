#pragma once
// The windows the main form opens from its toolbar and its hidden command buttons.
// The form only asks for them; the dialogs and what they need (the model, the link
// session, the file commands) are put together where the program is wired, so the
// form never builds a dialog itself and tests can count what was asked for.

class QWidget;

class IDialogHost {
public:
    virtual ~IDialogHost() = default;
    virtual void OpenSystemDialog(QWidget* parent) = 0;  // input source and limiter
    virtual void OpenProgramDialog(QWidget* parent) = 0; // the device's groups
    virtual void OpenVersionDialog(QWidget* parent) = 0; // help and version, then the firmware update
    virtual void OpenDelayDialog(QWidget* parent) = 0;   // the delay manager (hidden button)
    virtual void OpenReportDialog(QWidget* parent) = 0;  // the parameter table (hidden button)
};
