#pragma once
// The dialogs' own message boxes: a note with OK, and a question with OK and Cancel.
// Tests put a sink in place of the boxes and answer the questions themselves. The boxes
// are the program's plain-text box (view/PlainBox.h), their buttons in the interface language.

#include <functional>

#include <QString>

class QWidget;

struct CDialogMessageSink {
    std::function<void(const QString& text)> note;
    std::function<bool(const QString& text)> ask; // true for OK
};
// An empty sink shows the boxes again.
void SetDialogMessageSink(CDialogMessageSink sink);

void ShowDialogNote(QWidget* parent, const QString& text);
bool AskDialogQuestion(QWidget* parent, const QString& text);
