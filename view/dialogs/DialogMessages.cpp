#include "view/dialogs/DialogMessages.h"

#include <QApplication>
#include <QMessageBox>

#include "model/Globals.h"

namespace {
CDialogMessageSink& Sink()
{
    static CDialogMessageSink sink;
    return sink;
}

QString BoxTitle() { return QString::fromStdString(g_strWindowTitle); }
} // namespace

void SetDialogMessageSink(CDialogMessageSink sink) { Sink() = std::move(sink); }

void ShowDialogNote(QWidget* parent, const QString& text)
{
    if (Sink().note) {
        Sink().note(text);
        return;
    }
    QMessageBox::information(parent, BoxTitle(), text, QMessageBox::Ok);
}

bool AskDialogQuestion(QWidget* parent, const QString& text)
{
    if (Sink().ask)
        return Sink().ask(text);
    return QMessageBox::question(parent, BoxTitle(), text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}
