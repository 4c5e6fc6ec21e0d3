#include "controls/NumEdit.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include "controls/ControlMessages.h"
#include "model/Globals.h"

namespace {
// Only single-byte characters reach the text: what the code page took as the lead byte
// of a double-byte character (everything outside ASCII) is dropped.
QString SingleByteOnly(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (c.unicode() < 0x80)
            out.append(c);
    return out;
}
} // namespace

CNumEdit::CNumEdit(QWidget* parent) : QLineEdit(parent)
{
    setFrame(false);
    setAlignment(Qt::AlignCenter);
    connect(this, &QLineEdit::textEdited, this, [this] { m_bModified = TRUE; });
    ApplyLook();
}

NumKindParams CNumEdit::Params() const
{
    NumKindParams p;
    p.minimum = m_nMin;
    p.maximum = m_nMax;
    p.scale = m_dScale;
    p.offset = m_dOffset;
    p.unit = m_strUnit.toStdString();
    p.temperatureCode = m_nTemperatureCode;
    p.chinese = g_bChineseMsg != 0;
    return p;
}

void CNumEdit::SetLinkedWnd(CLinkedFocus* slider)
{
    m_linkedSlider.Set(slider);
}

void CNumEdit::SetKind(int kind, const QString& unit)
{
    m_nKind = kind;
    m_strUnit = unit;
    UpdateText();
}

void CNumEdit::SetRange(int minimum, int maximum)
{
    m_nMin = minimum;
    m_nMax = maximum;
    m_nValue = minimum;
}

void CNumEdit::SetValue(int v)
{
    if (v < m_nMin || v > m_nMax)
        return;
    m_nValue = v;
    UpdateText();
}

int CNumEdit::GetValue()
{
    if (m_bModified) {
        m_nValue = NumKindParse(m_nKind, text().toStdString(), m_nValue, Params());
        m_bModified = FALSE;
    }
    return m_nValue;
}

BOOL CNumEdit::UpdateText()
{
    int v = m_nValue;
    const std::optional<std::string> t = NumKindText(m_nKind, v, Params());
    m_nValue = v;
    if (t) {
        // Programmatic text: the modified mark reflects typing only.
        setText(QString::fromStdString(*t));
    }
    InvalidateParentArea();
    return TRUE;
}

void CNumEdit::SetHighlight(BOOL on)
{
    if (m_bHighlighted == on)
        return;
    m_bHighlighted = on;
    ApplyLook();
    InvalidateParentArea();
}

void CNumEdit::SetCustomColors(BOOL on)
{
    m_bCustomColors = on;
    ApplyLook();
    InvalidateParentArea();
}

void CNumEdit::ApplyLook()
{
    QPalette pal = parentWidget() ? parentWidget()->palette() : QPalette();
    if (m_bCustomColors) {
        if (m_bHighlighted) {
            pal.setColor(QPalette::Base, kHighlightColour);
            pal.setColor(QPalette::Text, QColor(0, 0, 0));
        } else {
            pal.setColor(QPalette::Base, Qt::transparent);
            pal.setColor(QPalette::Text, QColor(255, 255, 255));
        }
        pal.setColor(QPalette::Highlight, QColor(0x0d, 0x85, 0x8a));
        pal.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
        // Set last: the colours above went to every group, the disabled one too.
        pal.setColor(QPalette::Disabled, QPalette::Text, kDisabledTextColour);
    }
    setPalette(pal);
    setAutoFillBackground(false);
}

void CNumEdit::InvalidateParentArea()
{
    if (QWidget* p = parentWidget())
        p->update(geometry());
    update();
}

void CNumEdit::SendCommand()
{
    emit Command(CtrlId(this));
}

void CNumEdit::Commit()
{
    const int before = m_nValue;
    const NumKindCommit c = NumKindCommitText(m_nKind, text().toStdString(), m_nValue, m_bModified, Params());
    if (c.store)
        m_nValue = c.value;
    if (!c.finish)
        return;
    UpdateText();
    // The committed text stands for the stored value: a later read must not parse it
    // again (an off text would read as 0 dB).
    m_bModified = FALSE;
    // The parent sets the device from the notice: typed text that comes to the value the
    // box already held changes nothing, and sends nothing.
    if (m_nValue != before)
        SendCommand();
}

void CNumEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    m_bFocusClick = e->reason() == Qt::MouseFocusReason;
    m_bHighlighted = TRUE;
    ApplyLook();
    InvalidateParentArea();
    m_linkedSlider.Tell(TRUE);
    if (isReadOnly())
        deselect();
    else
        selectAll();
}

void CNumEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    Commit();
    m_bHighlighted = FALSE;
    ApplyLook();
    InvalidateParentArea();
    m_linkedSlider.Tell(FALSE);
}

void CNumEdit::mousePressEvent(QMouseEvent* e)
{
    // A click changes no value, so it tells the parent nothing: its handler would set the
    // device to the shown value again (and a bypassed band to the 0 dB it shows).
    // The application hands the focus to the box before the press arrives; a press that
    // brought the focus only gives it (the whole text stays selected), a later one places
    // the caret.
    if (m_bFocusClick || !hasFocus()) {
        m_bFocusClick = true;
        if (!hasFocus())
            setFocus(Qt::MouseFocusReason);
        return;
    }
    QLineEdit::mousePressEvent(e);
    if (isReadOnly())
        deselect();
}

void CNumEdit::mouseReleaseEvent(QMouseEvent* e)
{
    if (m_bFocusClick) {
        m_bFocusClick = false;
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void CNumEdit::mouseMoveEvent(QMouseEvent* e)
{
    if (m_bFocusClick)
        return;
    QLineEdit::mouseMoveEvent(e);
}

void CNumEdit::mouseDoubleClickEvent(QMouseEvent* e)
{
    QLineEdit::mouseDoubleClickEvent(e);
    // A double click selects the whole number (as gaining the focus does), not just the
    // word under the pointer: "-3.5dB" is retyped as a whole.
    // A read-only box keeps the word selection (it shows no caret either way).
    PostToLoop(this, [this] {
        if (!isReadOnly())
            selectAll();
    });
}

void CNumEdit::keyPressEvent(QKeyEvent* e)
{
    // The bound spin has the arrow-key style: Up and Down in the box step it.
    if ((e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) &&
        isSignalConnected(QMetaMethod::fromSignal(&CNumEdit::ArrowKeyStep))) {
        emit ArrowKeyStep(e->key() == Qt::Key_Up ? +1 : -1);
        return;
    }
    const QString typed = e->text();
    if (!typed.isEmpty() && typed.at(0).unicode() >= 0x80) {
        e->accept();
        return;
    }
    InvalidateParentArea();
    QLineEdit::keyPressEvent(e);
}

void CNumEdit::inputMethodEvent(QInputMethodEvent* e)
{
    QInputMethodEvent filtered(e->preeditString(), e->attributes());
    filtered.setCommitString(SingleByteOnly(e->commitString()), e->replacementStart(), e->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
}

void CNumEdit::changeEvent(QEvent* e)
{
    QLineEdit::changeEvent(e);
    // The box is drawn over its parent's skin: the old text goes with the parent's repaint.
    if (e->type() == QEvent::EnabledChange)
        InvalidateParentArea();
}

void CNumEdit::paintEvent(QPaintEvent* e)
{
    if (m_bCustomColors && m_bHighlighted) {
        QPainter p(this);
        p.fillRect(rect(), kHighlightColour);
    }
    QLineEdit::paintEvent(e);
}
