/*
 * Paints a single line of text in a widget that leaves its background to the parent unless a fill
 * colour was set. The setters store a value and then ask for a redraw, most of them through
 * InvalidateParent, so that the parent repaints what lies under the label before the new text is
 * drawn. paintEvent reads the stored state afresh each time.
 */
#include "controls/FontStatic.h"

#include <QMouseEvent>
#include <QPainter>

#include "controls/ControlFonts.h"

CFontStatic::CFontStatic(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

// The bits are tested in the order centre, right, left, so right and left together (0xC0) give
// right, and a style with none of them gives centre.
CFontStatic::Align CFontStatic::AlignFromStyle(unsigned style)
{
    if (style & kStyleCentre)
        return kCentre;
    if (style & kStyleRight)
        return kRight;
    if (style & kStyleLeft)
        return kLeft;
    return kCentre;
}

void CFontStatic::SetFontStyle(const QString&, int height, const QColor& colour, unsigned style)
{
    // The face and the other style bits never changed the drawing: always Arial, 400.
    m_nFontHeight = height;
    m_textColour = colour;
    m_align = AlignFromStyle(style);
    InvalidateParent();
}

void CFontStatic::SetTextColor(const QColor& colour)
{
    m_textColour = colour;
    repaint();
    InvalidateParent();
}

void CFontStatic::SetFillColor(const QColor& colour)
{
    m_fillColour = colour;
    // No setter clears this flag, so a label once filled stays filled.
    m_bFill = TRUE;
    repaint();
}

void CFontStatic::SetText(const QString& text)
{
    m_text = text;
    // Widened so that a shorter text leaves nothing of the longer one behind.
    InvalidateParent(5);
}

void CFontStatic::SetFontHeight(int height)
{
    m_nFontHeight = height;
    InvalidateParent();
}

// Switching off an alignment that is not in force changes nothing: FALSE on a right-aligned label
// leaves it right-aligned.
void CFontStatic::SetLeftAlign(BOOL on)
{
    if (on)
        m_align = kLeft;
    else if (m_align == kLeft)
        m_align = kCentre;
}

void CFontStatic::SetRightAlign(BOOL on)
{
    if (on)
        m_align = kRight;
    else if (m_align == kRight)
        m_align = kCentre;
}

void CFontStatic::Refresh()
{
    InvalidateParent();
}

void CFontStatic::InvalidateParent(int widen)
{
    // geometry() is in the parent's coordinates, as the parent's update() expects; rect() would
    // mark its top left corner instead.
    if (QWidget* p = parentWidget())
        p->update(geometry().adjusted(-widen, 0, widen, 0));
    update();
}

void CFontStatic::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_bFill)
        p.fillRect(rect(), m_fillColour);
    p.setFont(FontForText(m_text, CellToPixelHeight(m_nFontHeight), 400));
    p.setPen(m_textColour);
    Qt::Alignment a = Qt::AlignVCenter;
    a |= m_align == kLeft ? Qt::AlignLeft : (m_align == kRight ? Qt::AlignRight : Qt::AlignHCenter);
    p.drawText(rect(), int(a) | Qt::TextSingleLine | Qt::TextDontClip, m_text);
}

void CFontStatic::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit Clicked();
    QWidget::mouseReleaseEvent(e);
}
