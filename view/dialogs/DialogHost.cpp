#include "view/dialogs/DialogHost.h"

#include "view/NoticeOwner.h"
#include "view/WindowLook.h"
#include "link/DeviceLink.h"
#include "link/FirmwareUpdate.h"
#include "link/LinkSession.h"
#include "link/PortList.h"
#include "view/PresetCommands.h"
#include "view/dialogs/ConnectDlg.h"
#include "view/dialogs/CurSYSDlg.h"
#include "view/dialogs/DelayDlg.h"
#include "view/dialogs/LockDataDlg.h"
#include "view/dialogs/ProgramDlg.h"
#include "view/dialogs/UpgradeDlg.h"
#include "view/dialogs/VersionDlg.h"
#include "view/report/DataViewDlg.h"

namespace {
// Runs an action when it is set.
template <class F, class... Args>
void Call(const F& f, Args... args)
{
    if (f)
        f(args...);
}
} // namespace

CDialogHost::CDialogHost(CKTV_Data& model, CLinkSession& session, CPresetCommands* files, CMainFormActions form)
    : m_model(model), m_session(session), m_pFiles(files), m_form(std::move(form))
{
}

CDialogHost::~CDialogHost() = default;

std::unique_ptr<CDialogHost> CDialogHost::WithOwnFiles(CKTV_Data& model, CLinkSession& session,
                                                      std::unique_ptr<CPresetCommands> files, CMainFormActions form)
{
    auto host = std::make_unique<CDialogHost>(model, session, files.get(), std::move(form));
    host->m_ownFiles = std::move(files);
    host->m_lockMonitor = std::make_unique<CLockDataDlg>(); // owned here, not by the form
    // The firmware file of the last run, for the firmware dialog's path edit.
    session.Firmware().LoadFirmwarePath();
    return host;
}

int CDialogHost::Run(QDialog& dialog) { return m_runner ? m_runner(dialog) : dialog.exec(); }

void CDialogHost::OpenSystemDialog(QWidget* parent)
{
    CCurSYSDlg dialog(m_model, m_session, parent);
    Run(dialog);
}

void CDialogHost::OpenProgramDialog(QWidget* parent)
{
    CProgramDlgActions actions;
    actions.showPresetName = [this] { Call(m_form.showPresetName); };
    if (m_pFiles) {
        CPresetCommands* files = m_pFiles;
        actions.openAllPresetsFile = [files] { return files->OnOpenAllPresetsFile() != 0; };
        actions.openPresetFile = [files] { files->OnOpenPresetFile(); };
        actions.savePresetFile = [files] { files->OnSavePresetFile(); };
        actions.saveAllPresetsFromDevice = [files] { files->SaveAllPresetsFromDevice(); };
    }
    {
        CProgramDlg dialog(m_session, std::move(actions), parent);
        Run(dialog);
    }
    g_pNoticeOwner = nullptr;
}

void CDialogHost::OpenVersionDialog(QWidget* parent)
{
    int result = 0;
    {
        CVersionDlgActions actions;
        actions.languageChanged = [this] { Call(m_form.applyLanguage); };
        actions.systemReadsChinese = m_systemReadsChinese;
        CVersionDlg dialog(m_session, std::move(actions), parent);
        result = Run(dialog);
    }
    if (result == QDialog::Accepted)
        OpenFirmwareDialog(parent);
}

void CDialogHost::OpenFirmwareDialog(QWidget* parent)
{
    {
        CUpgradeDlg dialog(m_session, parent);
        Run(dialog);
    }
    m_session.Link().SetFirmwareMode(false);
}

void CDialogHost::OpenDelayDialog(QWidget* parent)
{
    CDelayDlgActions actions;
    actions.setChannelDelay = [this](int steps, int channel) { Call(m_form.setChannelDelay, steps, channel); };
    actions.selectListeningPosition = [this](int position) { Call(m_form.selectListeningPosition, position); };
    actions.updateDelayLabels = [this] { Call(m_form.updateDelayLabels); };
    if (m_pFiles) {
        CPresetCommands* files = m_pFiles;
        actions.openModeFile = [files] { files->OnOpenModeFile(); };
        actions.saveModeFile = [files] { files->OnSaveModeFile(); };
    }
    CDelayDlg dialog(std::move(actions), parent);
    Run(dialog);
}

void CDialogHost::OpenReportDialog(QWidget* parent)
{
    CDataViewDlg dialog(m_model, parent);
    Run(dialog);
}

void CDialogHost::OpenTransportDialog(QWidget* parent)
{
    CConnectDlg dialog(m_session, ListSerialPorts(false), parent);
    Run(dialog);
}
