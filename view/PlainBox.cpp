/*
 * Gives a message box the program's look and, for simple questions, runs it and reports whether
 * the accepting button closed it.
 */
#include "view/PlainBox.h"

#include <QMessageBox>
#include <QPushButton>

#include "model/Globals.h"
#include "view/DialogUnits.h"
#include "view/WindowLook.h"

void PreparePlainBox(QMessageBox& box, bool question, const QString& text)
{
    box.setWindowTitle(QString::fromStdString(g_strWindowTitle));
    // Keeps a name containing < or & from being read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(question ? QMessageBox::Question : QMessageBox::Information);
    // The look of the program's dialogs, not the toolkit's default box.
    QPalette pal = box.palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(kDialogBackRgb));
    box.setPalette(pal);
    box.setAutoFillBackground(true);
    box.setFont(CDialogUnits::Arial10().Font(g_bChinese != 0));
}

bool RunPlainBox(QWidget* parent, bool question, const QString& text, const QString& accept, const QString& reject)
{
    QMessageBox box(parent);
    PreparePlainBox(box, question, text);
    QPushButton* yes = box.addButton(accept, QMessageBox::AcceptRole);
    if (!reject.isEmpty())
        box.addButton(reject, QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.exec();
    // Esc counts as the rejecting button if there is one; otherwise the accepting button stands in
    // for it.
    return box.clickedButton() == yes;
}
