/*
 * Draws a progress bar from a range and a position, with an optional percentage on top. The
 * setters only store numbers and request a paint; paintEvent has ProgressBands work out the
 * coloured bands, then fills the background, the bands and the text in that order.
 */
#include "controls/GradientProgressCtrl.h"

#include <QPainter>

#include "controls/ControlFonts.h"
#include "model/Conversions.h"

namespace {
QColor Q(ColourRef c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
} // namespace

CGradientProgressCtrl::CGradientProgressCtrl(QWidget* parent, bool vertical) : QWidget(parent), m_bVertical(vertical)
{
    // Qt no longer clears the widget before painting, so paintEvent must cover the whole rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CGradientProgressCtrl::SetRange(int lower, int upper)
{
    m_nLower = lower;
    m_nUpper = upper;
    m_nPos = lower;
    update();
}

// Only the upper end is clamped, so a new range must be set before its positions.
void CGradientProgressCtrl::SetPos(int pos)
{
    m_nPos = std::min(pos, m_nUpper);
    update();
}

void CGradientProgressCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int length = m_bVertical ? height() : width();
    const ProgressPaint paint = ProgressBands(m_start, m_end, length, m_nLower, m_nUpper, m_nPos);
    p.fillRect(rect(), Q(m_back));
    for (const ProgressBand& b : paint.bands) {
        // Across the whole bar plus one pixel, as the bands were filled.
        if (m_bVertical)
            p.fillRect(QRect(0, b.from, width() + 1, b.to - b.from), Q(b.colour));
        else
            p.fillRect(QRect(b.from, 0, b.to - b.from, height() + 1), Q(b.colour));
    }
    // An empty range would divide by zero, so it shows no text. Range 0 to 200 at position 50
    // gives " 25 %".
    if (m_bPercent && m_nUpper != m_nLower) {
        const double percent = (m_nPos - m_nLower) * 100.0 / (m_nUpper - m_nLower);
        p.setPen(m_text);
        p.setFont(ArialFont(12));
        // "%3.0f %%" in the C notation.
        const QString number = QString::fromStdString(FormatFixed(percent, 0)).rightJustified(3);
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, number + QStringLiteral(" %"));
    }
}
