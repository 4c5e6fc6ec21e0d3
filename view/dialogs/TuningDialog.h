#pragma once
// What every dialog of the tuning windows shares: a client area of the template's size
// in its dialog units, the program's dialog background, controls placed by their
// template rectangles, and the keyboard rule. Enter and Escape never end the dialog:
// they move the focus to the dialog itself (so an edit being typed in commits its value)
// and go no further. A dialog ends through its own buttons or its close box.

#include <QDialog>

#include "view/DialogUnits.h"

struct CTextPair {
    const char* chinese;
    const char* english;
};
// The text of a pair in the language of the windows (g_bChinese) or the one given.
QString PickText(const CTextPair& text);
QString PickText(const CTextPair& text, bool chinese);

class CTuningDialog : public QDialog {
    Q_OBJECT
public:
    // cx, cy: the template's size in dialog units.
    CTuningDialog(const CDialogUnits& units, int cx, int cy, QWidget* parent);

    const CDialogUnits& Units() const { return m_units; }
    // The template font in the language of the windows; again after a language change.
    void ApplyDialogFont();

protected:
    // Puts a control on its template rectangle (dialog units) and returns it.
    template <class W>
    W* Place(W* widget, int x, int y, int cx, int cy)
    {
        widget->setGeometry(m_units.Rect(x, y, cx, cy));
        return widget;
    }
    // Takes the keyboard rule over every control made so far; called at the end of a
    // dialog's set-up.
    void TakeDialogKeys();

    // The dialog opens with the focus on itself: no edit is highlighted before the user
    // picks one.
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    static bool IsDialogKey(const QKeyEvent* e);
    void MoveFocusHome();

    const CDialogUnits& m_units;
};
