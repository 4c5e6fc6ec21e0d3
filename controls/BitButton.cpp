/*
 * Draws a push button from skin images picked by state, or through the platform style when the
 * template style asks for it. The mouse and hover handlers only set flags and request a repaint;
 * paintEvent then asks CurrentFaceId which image those flags select. The checked state lives in
 * m_bChecked, apart from QAbstractButton's own isChecked(), so SetCheck emits no toggled signal.
 */
#include "controls/BitButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "controls/ControlFonts.h"
#include "controls/SkinTable.h"

CBitButton::CBitButton(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setFont(ArialCellFont(14));
}

int CBitButton::DrawingModeOf(unsigned style)
{
    // Each test needs both of its bits, and the first match wins. Style 0x0B passes both tests and
    // gives kDrawDefault; 0x09 fails the first (9 & 3 = 1) and gives kDrawSystem.
    if ((style & 3u) == 3u)
        return kDrawDefault;
    if ((style & 9u) == 9u)
        return kDrawSystem;
    return kDrawSkin;
}

void CBitButton::SetTemplateStyle(unsigned style)
{
    m_nDrawingMode = DrawingModeOf(style);
    update();
}

void CBitButton::SetBitmaps(unsigned normal, unsigned hover, unsigned down,
                            unsigned checkedNormal, unsigned checkedHover, unsigned checkedDown)
{
    m_nNormal = normal;
    m_nHover = hover;
    m_nDown = down;
    // A checked face left at 0 falls back to its unchecked counterpart, so a button with three
    // images looks the same in both states.
    m_nCheckedNormal = checkedNormal ? checkedNormal : normal;
    m_nCheckedHover = checkedHover ? checkedHover : hover;
    m_nCheckedDown = checkedDown ? checkedDown : down;
    update();
}

void CBitButton::SetCheck(BOOL checked)
{
    m_bChecked = checked;
    update();
}

unsigned CBitButton::CurrentFaceId() const
{
    const unsigned normal = m_bChecked ? m_nCheckedNormal : m_nNormal;
    const unsigned hover = m_bChecked ? m_nCheckedHover : m_nHover;
    const unsigned down = m_bChecked ? m_nCheckedDown : m_nDown;
    // Hover outranks the press: without it the normal face is returned even while m_bPressed is
    // set.
    if (!m_bHover)
        return normal;
    return m_bPressed ? down : hover;
}

void CBitButton::paintEvent(QPaintEvent*)
{
    if (m_nDrawingMode != kDrawSkin) {
        QStylePainter sp(this);
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.text = text();
        if (m_bPressed)
            opt.state |= QStyle::State_Sunken;
        sp.drawControl(QStyle::CE_PushButton, opt);
        return;
    }
    QPainter p(this);
    const QColor buttonFace = palette().color(QPalette::Button);
    if (!isEnabled()) {
        p.fillRect(rect(), buttonFace);
    } else {
        const unsigned id = CurrentFaceId();
        // Id 0 means no image was set; it takes the same plain fill as an image that fails to
        // load.
        const QImage face = id ? LoadSkinImage(static_cast<int>(id)) : QImage();
        if (face.isNull()) {
            p.fillRect(rect(), buttonFace);
        } else {
            if (size() != face.size())
                resize(face.size());
            p.drawImage(rect(), face);
        }
    }
    if (!text().isEmpty()) {
        p.setPen(QColor(0, 0, 0));
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }
}

void CBitButton::enterEvent(QEnterEvent* e)
{
    if (!m_bHover) {
        m_bHover = TRUE;
        update();
    }
    QAbstractButton::enterEvent(e);
}

void CBitButton::leaveEvent(QEvent* e)
{
    m_bHover = FALSE;
    update();
    QAbstractButton::leaveEvent(e);
}

void CBitButton::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        m_bPressed = TRUE;
        update();
    }
    QAbstractButton::mousePressEvent(e);
}

void CBitButton::mouseReleaseEvent(QMouseEvent* e)
{
    // The flag is cleared before the base class runs, because that call may emit clicked() and a
    // handler that repaints must find the button up.
    if (e->button() == Qt::LeftButton)
        m_bPressed = FALSE;
    QAbstractButton::mouseReleaseEvent(e);
}
