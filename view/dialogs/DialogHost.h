#pragma once
// The windows the main form opens, put together with what they need: the model, the
// link session, the preset file commands and the few operations of the main form that
// the dialogs call back. Each Open... runs its dialog modally over the given parent;
// the link keeps running meanwhile.
//
//   CDialogHost host(model, session, presetCommands, formActions);
//   view.SetDialogHost(&host);
// or, for the running program, one host that owns the file commands and ties them and
// the dialogs to the main form (view/MainFormDialogs.h):
//   auto host = MakeMainFormDialogHost(view, model, session);

#include <functional>
#include <memory>

#include "view/DialogHost.h"

class CKTV_Data;
class CLockDataDlg;
class CLinkSession;
class CPresetCommands;
class QDialog;

// What the dialogs ask of the main form; an empty entry does nothing.
struct CMainFormActions {
    std::function<void()> applyLanguage;  // the form's texts and delay labels in the new language
    std::function<void()> showPresetName; // the live image's name in the name edit and the title
    std::function<void(int steps, int channel)> setChannelDelay;
    std::function<void(int position)> selectListeningPosition;
    std::function<void()> updateDelayLabels;
};

class CDialogHost : public IDialogHost {
public:
    // Runs a dialog modally and returns its result; tests put their own in place.
    using Runner = std::function<int(QDialog& dialog)>;

    // The commands may be null (no file buttons then); everything given must outlive the host.
    CDialogHost(CKTV_Data& model, CLinkSession& session, CPresetCommands* files, CMainFormActions form = {});
    ~CDialogHost() override;

    // The program's host: it owns the file commands and the communication monitor, and
    // the firmware dialog starts from the firmware file of the last run.
    static std::unique_ptr<CDialogHost> WithOwnFiles(CKTV_Data& model, CLinkSession& session,
                                                     std::unique_ptr<CPresetCommands> files, CMainFormActions form);
    CPresetCommands* Files() const { return m_pFiles; }
    // The communication monitor of the program's host: made hidden with it, shown only
    // through its ShowMonitor. Null for other hosts.
    CLockDataDlg* LockMonitor() const { return m_lockMonitor.get(); }

    void SetRunner(Runner runner) { m_runner = std::move(runner); }
    void SetFormActions(CMainFormActions form) { m_form = std::move(form); }
    // Whether the system's own language is Chinese (the help dialog names the languages
    // by it); unset, it is not.
    void SetSystemReadsChinese(std::function<bool()> ask) { m_systemReadsChinese = std::move(ask); }

    void OpenSystemDialog(QWidget* parent) override;
    void OpenProgramDialog(QWidget* parent) override;
    // The help dialog; its firmware button goes on to the firmware dialog.
    void OpenVersionDialog(QWidget* parent) override;
    void OpenDelayDialog(QWidget* parent) override;
    void OpenReportDialog(QWidget* parent) override;
    void OpenFirmwareDialog(QWidget* parent);
    // The transport choice; the form offers it nowhere.
    void OpenTransportDialog(QWidget* parent);

private:
    int Run(QDialog& dialog);

    CKTV_Data& m_model;
    CLinkSession& m_session;
    std::unique_ptr<CPresetCommands> m_ownFiles;
    std::unique_ptr<CLockDataDlg> m_lockMonitor;
    CPresetCommands* m_pFiles;
    CMainFormActions m_form;
    std::function<bool()> m_systemReadsChinese;
    Runner m_runner;
};
