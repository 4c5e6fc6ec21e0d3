#include "view/dialogs/TuningDialog.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPushButton>

#include "view/WindowLook.h"
#include "model/Globals.h"

QString PickText(const CTextPair& text, bool chinese)
{
    return QString::fromUtf8(chinese ? text.chinese : text.english);
}

QString PickText(const CTextPair& text) { return PickText(text, g_bChinese != 0); }

CTuningDialog::CTuningDialog(const CDialogUnits& units, int cx, int cy, QWidget* parent)
    : QDialog(parent), m_units(units)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(m_units.Size(cx, cy));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(kDialogBackRgb));
    setPalette(pal);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    ApplyDialogFont();
}

void CTuningDialog::ApplyDialogFont() { setFont(m_units.Font(g_bChinese != 0)); }

bool CTuningDialog::IsDialogKey(const QKeyEvent* e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape;
}

void CTuningDialog::MoveFocusHome() { setFocus(Qt::OtherFocusReason); }

void CTuningDialog::TakeDialogKeys()
{
    for (QWidget* w : findChildren<QWidget*>()) {
        w->installEventFilter(this);
        // A push button would take Enter as its own click.
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            b->setAutoDefault(false);
            b->setDefault(false);
        }
    }
}

void CTuningDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    MoveFocusHome();
}

void CTuningDialog::keyPressEvent(QKeyEvent* e)
{
    if (IsDialogKey(e)) {
        MoveFocusHome();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool CTuningDialog::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && IsDialogKey(static_cast<QKeyEvent*>(e))) {
        MoveFocusHome();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}
