#pragma once
// The windows the main form opens, put together with what they need: the model, the
// link session, the preset file commands and the few operations of the main form that
// the dialogs call back. Each Open... runs its dialog modally over the given parent;
// the link keeps running meanwhile.
//
//   CDialogHost host(model, session, presetCommands, formActions);
//   view.SetDialogHost(&host);
// or, for the running program, one host that owns the file commands and ties them and
// the dialogs to the main form:
//   auto host = CDialogHost::ForMainForm(view, model, session);

#include <functional>
#include <memory>

#include "view/DialogHost.h"

class CKTV_Data;
class CLockDataDlg;
class CLinkSession;
class CMivraView;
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

    // The program's host: its own file commands, whose results the main form shows, and
    // the main form's operations behind the dialogs' callbacks.
    static std::unique_ptr<CDialogHost> ForMainForm(CMivraView& view, CKTV_Data& model, CLinkSession& session);
    CPresetCommands* Files() const { return m_pFiles; }
    // The communication monitor of the program's host: made hidden with it, shown only
    // through its ShowMonitor. Null for other hosts.
    CLockDataDlg* LockMonitor() const { return m_lockMonitor.get(); }

    void SetRunner(Runner runner) { m_runner = std::move(runner); }
    void SetFormActions(CMainFormActions form) { m_form = std::move(form); }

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
    Runner m_runner;
};
