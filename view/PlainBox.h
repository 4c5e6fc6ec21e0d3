#pragma once
// The program's own message box: the text as it stands (plain text) under the program's
// title, on the dialogs' background in their font, with the buttons it is given. Every
// question and message of the windows is one of these, so they all read alike.

#include <QString>

class QMessageBox;
class QWidget;

// Makes box the program's box: its title, its plain text, the dialogs' look in the
// interface language and, for a question, the question icon. The caller adds the buttons.
void PreparePlainBox(QMessageBox& box, bool question, const QString& text);

// Runs the box with an accepting button and, unless its text is empty, a rejecting one;
// true when the accepting one closed it.
bool RunPlainBox(QWidget* parent, bool question, const QString& text, const QString& accept,
                 const QString& reject = {});
