/*
 * Each of the three edits steps in before QLineEdit inserts anything. Typed keys and input-method
 * commits reach a widget through separate handlers, so the aligned edit and the password edit
 * apply their rule in both. The aligned edit inserts its wide characters itself, while the
 * password edit drops what it refuses and passes the rest to the base class.
 */
#include "controls/TextEdits.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>

int DbcsByteLength(const QString& text)
{
    int n = 0;
    // Counts UTF-16 units, so one ASCII letter and one Chinese character give 1 + 2 = 3, and a
    // surrogate pair gives 4.
    for (QChar c : text)
        n += c.unicode() < 0x80 ? 1 : 2;
    return n;
}

// ---- CChEnEdit ----

CChEnEdit::CChEnEdit(QWidget* parent) : QLineEdit(parent) {}

void CChEnEdit::InsertAligned(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            insert(QString(c));
            continue;
        }
        if (!m_bAlign)
            continue; // a wide character without alignment is dropped
        // With "A" in the line and the caret at its end, the length is 1: a space goes in and the
        // wide character takes bytes 2 and 3. The length is read again for each character because
        // inserts change it.
        if (DbcsByteLength(this->text()) % 2 == 1)
            insert(QStringLiteral(" "));
        insert(QString(c));
    }
}

void CChEnEdit::keyPressEvent(QKeyEvent* e)
{
    const QString t = e->text();
    if (!t.isEmpty() && t.at(0).unicode() >= 0x80) {
        InsertAligned(t);
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void CChEnEdit::inputMethodEvent(QInputMethodEvent* e)
{
    const QString commit = e->commitString();
    // The base class gets the composition without the committed text; otherwise it would insert
    // the commit unaligned, and InsertAligned would add it a second time.
    QInputMethodEvent rest(e->preeditString(), e->attributes());
    QLineEdit::inputMethodEvent(&rest);
    InsertAligned(commit);
}

void CChEnEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    if (m_bAlign)
        setText(text());
}

// ---- CSN_Edit ----

CSN_Edit::CSN_Edit(QWidget* parent) : QLineEdit(parent) {}

bool CSN_Edit::HandleShortcut(QKeyEvent* e)
{
    if (!(e->modifiers() & Qt::ControlModifier))
        return false;
    switch (e->key()) {
    case Qt::Key_A: selectAll(); return true;
    case Qt::Key_C:
        selectAll();
        QApplication::clipboard()->setText(text());
        return true;
    case Qt::Key_V: paste(); return true;
    default: return false;
    }
}

bool CSN_Edit::event(QEvent* e)
{
    // Taken before any shortcut of the window can claim the keys.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->modifiers() & Qt::ControlModifier) &&
            (k->key() == Qt::Key_A || k->key() == Qt::Key_C || k->key() == Qt::Key_V)) {
            // Accepting the override makes Qt send the key on as a normal key press, which
            // HandleShortcut then answers.
            e->accept();
            return true;
        }
    }
    return QLineEdit::event(e);
}

void CSN_Edit::keyPressEvent(QKeyEvent* e)
{
    if (HandleShortcut(e))
        return;
    QLineEdit::keyPressEvent(e);
}

// ---- CPassWordEdit ----

CPassWordEdit::CPassWordEdit(QWidget* parent) : QLineEdit(parent) {}

namespace {
bool PasswordChar(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}
} // namespace

void CPassWordEdit::keyPressEvent(QKeyEvent* e)
{
    const QString t = e->text();
    // Characters are filtered; editing keys (Backspace, arrows, Delete) pass.
    if (!t.isEmpty() && t.at(0).isPrint() && !PasswordChar(t.at(0)))
        return;
    QLineEdit::keyPressEvent(e);
}

void CPassWordEdit::inputMethodEvent(QInputMethodEvent* e)
{
    QString kept;
    // Filtered one by one, so a commit of "a-1" keeps "a1".
    for (QChar c : e->commitString())
        if (PasswordChar(c))
            kept.append(c);
    QInputMethodEvent filtered(e->preeditString(), e->attributes());
    filtered.setCommitString(kept, e->replacementStart(), e->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
}
