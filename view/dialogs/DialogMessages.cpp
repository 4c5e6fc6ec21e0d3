#include "view/dialogs/DialogMessages.h"

#include "model/Globals.h"
#include "view/MainTexts.h"
#include "view/PlainBox.h"

namespace {
CDialogMessageSink& Sink()
{
    static CDialogMessageSink sink;
    return sink;
}

QString ButtonText(MainText key) { return Text(key, g_bChinese != 0); }
} // namespace

void SetDialogMessageSink(CDialogMessageSink sink) { Sink() = std::move(sink); }

void ShowDialogNote(QWidget* parent, const QString& text)
{
    if (Sink().note) {
        Sink().note(text);
        return;
    }
    RunPlainBox(parent, false, text, ButtonText(MainText::ButtonOk));
}

bool AskDialogQuestion(QWidget* parent, const QString& text)
{
    if (Sink().ask)
        return Sink().ask(text);
    return RunPlainBox(parent, true, text, ButtonText(MainText::ButtonOk), ButtonText(MainText::ButtonCancel));
}
