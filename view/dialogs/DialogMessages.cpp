#include "view/dialogs/DialogMessages.h"

#include <QMessageBox>
#include <QPushButton>

#include "model/Globals.h"
#include "view/MainTexts.h"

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

bool RunPlainBox(QWidget* parent, bool question, const QString& text, const QString& accept, const QString& reject)
{
    QMessageBox box(parent);
    box.setWindowTitle(QString::fromStdString(g_strWindowTitle));
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(question ? QMessageBox::Question : QMessageBox::Information);
    QPushButton* yes = box.addButton(accept, QMessageBox::AcceptRole);
    if (!reject.isEmpty())
        box.addButton(reject, QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.exec();
    return box.clickedButton() == yes;
}
