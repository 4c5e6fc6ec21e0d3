#pragma once
// Three small edits: CChEnEdit keeps Chinese characters on even byte positions of the
// line (as the fixed-width name fields count them), CSN_Edit keeps Ctrl+A, Ctrl+C (always
// the whole text) and Ctrl+V for itself, CPassWordEdit takes only digits and Latin letters.

#include <QLineEdit>

#include "platform/Types.h"

// Bytes of a text in the two-byte code page: ASCII one byte, every other character two.
int DbcsByteLength(const QString& text);

class CChEnEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CChEnEdit(QWidget* parent = nullptr);
    void EnableDbcsAlign(BOOL on) { m_bAlign = on; }
    BOOL DbcsAlign() const { return m_bAlign; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    // Inserts text at the caret, putting a space before each wide character that would
    // start on an odd byte.
    void InsertAligned(const QString& text);
    BOOL m_bAlign = TRUE;
};

class CSN_Edit : public QLineEdit {
    Q_OBJECT
public:
    explicit CSN_Edit(QWidget* parent = nullptr);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool HandleShortcut(QKeyEvent* e);
};

class CPassWordEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CPassWordEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
};
