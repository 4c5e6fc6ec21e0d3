#include "app/ProgramWiring.h"

#include <memory>

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include "app/AppGlobals.h"
#include "app/Language.h"
#include "app/MainFrame.h"
#include "controls/ControlMessages.h"
#include "link/LinkSession.h"
#include "link/Transport.h"
#include "link/TransportSettings.h"
#include "model/Globals.h"
#include "model/ModelNotify.h"
#include "platform/Settings.h"
#include "view/MainFormDialogs.h"
#include "view/MivraView.h"
#include "view/PresetCommands.h"
#include "view/dialogs/DialogHost.h"
#include "view/dialogs/SplashWnd.h"

namespace {

// The store that was installed before the program's own (tests put it back).
std::shared_ptr<CSettingsStore>& PreviousStore()
{
    static std::shared_ptr<CSettingsStore> store;
    return store;
}

// A model message may come from any thread: it is shown on the GUI thread, over the
// main window, once the current handler has returned.
void ShowModelMessage(CMainFrame& frame, const std::string& text)
{
    QPointer<CMainFrame> owner(&frame);
    const QString message = QString::fromStdString(text);
    QMetaObject::invokeMethod(
        qApp, [owner, message] { QMessageBox::information(owner, QString(), message, QMessageBox::Ok); },
        Qt::QueuedConnection);
}

std::unique_ptr<CLinkSession> MakeLinkSession(CKTV_Data& model)
{
    // The device's own waits; the session finds the HID access installed above.
    return std::make_unique<CLinkSession>(model, CLinkTimings{});
}

// The dialogs of the toolbar, with the preset file commands behind their file buttons.
std::unique_ptr<IDialogHost> MakeDialogHost(CMivraView& view, CKTV_Data& model, CLinkSession* session)
{
    if (!session)
        return nullptr;
    std::unique_ptr<CDialogHost> host = MakeMainFormDialogHost(view, model, *session);
    host->SetSystemReadsChinese([] { return ChineseFromLcid(g_nSystemLcid) != 0; });
    // The form's hidden mode-file buttons run the host's file commands.
    CPresetCommands* files = host->Files();
    view.SetModeFileCommands([files](bool save) {
        if (save)
            files->SaveModeFile();
        else
            files->OpenModeFile();
    });
    return host;
}

} // namespace

void WireProgram(CMainFrame& frame)
{
    // 1. Settings: the registry-style keys live in the user's configuration files.
    PreviousStore() = GetSettingsStore();
    SetSettingsStore(std::make_shared<CQtSettingsStore>());

    // 2. The USB device: hidapi's hidraw access, unless one was installed before
    //    (the simulator when a test starts the program).
    SetHidDeviceAccess(GetHidDeviceAccess());

    // 3. Messages of the model ("char Len error!") and of the controls become boxes.
    SetModelMessageHandler([&frame](const std::string& text) { ShowModelMessage(frame, text); });
    SetControlMessageSink([](QWidget* parent, const QString& text) {
        QMessageBox::information(parent, QString(), text, QMessageBox::Ok);
    });

    // 4. The splash window may show only when the command line did not start a server.
    CSplashWnd::EnableSplash(g_bSplashEnabled);

    // 5. The transport the Connect button and auto-connect use (Host, Transport, ComPort).
    LoadTransportSettings();

    // 6. Every main document gets its link session; the windows connect to its signals.
    CDocumentServices services;
    services.makeSession = MakeLinkSession;
    services.makeDialogs = MakeDialogHost;
    frame.SetDocumentServices(std::move(services));
}

void UnwireProgram()
{
    SetModelMessageHandler({});
    SetControlMessageSink({});
    if (PreviousStore()) {
        SetSettingsStore(PreviousStore());
        PreviousStore().reset();
    }
}
