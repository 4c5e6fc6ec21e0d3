/*
 * Wires the preset file commands and the dialogs' callbacks to the main form, then passes both to
 * a new dialog host. Results travel from the commands to the form as Qt signals, while the dialogs
 * reach the form through plain function objects. The signals are connected before the commands are
 * moved into the host; the object itself stays where it is, so the connections hold.
 */
#include "view/MainFormDialogs.h"

#include "view/MivraView.h"
#include "view/PresetCommands.h"
#include "view/dialogs/DialogHost.h"
#include "view/dialogs/DialogMessages.h"

std::unique_ptr<CDialogHost> MakeMainFormDialogHost(CMivraView& view, CKTV_Data& model, CLinkSession& session)
{
    auto files = std::make_unique<CPresetCommands>(model, session);
    files->SetDialogParent(&view);
    CMivraView* form = &view;
    QObject::connect(files.get(), &CPresetCommands::presetNameChanged, form, &CMivraView::SetPresetName);
    QObject::connect(files.get(), &CPresetCommands::refreshControls, form, &CMivraView::RefreshControls);
    // The form is the context object, so Qt drops this connection when the form is destroyed.
    QObject::connect(files.get(), &CPresetCommands::applyListeningPosition, form,
                     [form] { form->ApplyListeningPosition(0, FALSE); });
    QObject::connect(files.get(), &CPresetCommands::selectListeningPosition, form,
                     &CMivraView::SelectListeningPosition);
    QObject::connect(files.get(), &CPresetCommands::message, form,
                     [form](const QString& text) { ShowDialogNote(form, text); });

    // These callbacks hold a bare form pointer that Qt does not watch, so they must not be called
    // once the form is gone.
    CMainFormActions actions;
    actions.applyLanguage = [form] {
        form->ApplyLanguage();
        form->RefreshDelayLabels();
    };
    actions.showPresetName = [form] { form->ShowPresetName(); };
    actions.setChannelDelay = [form](int steps, int channel) { form->SetChannelDelay(steps, channel); };
    actions.selectListeningPosition = [form](int position) { form->SelectListeningPosition(position); };
    actions.updateDelayLabels = [form] { form->RefreshDelayLabels(); };
    return CDialogHost::WithOwnFiles(model, session, std::move(files), std::move(actions));
}
