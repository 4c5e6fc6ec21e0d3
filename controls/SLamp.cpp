/*
 * Lights a column of segments from a level code and repaints at once, but only when the set of lit
 * segments changes.
 */
#include "controls/SLamp.h"

#include <QPainter>

namespace {
const QColor kLampBack(76, 85, 118);
const QColor kLampOn(61, 153, 36);
const QColor kLampClip(220, 208, 91);
} // namespace

CSLamp::CSLamp(QWidget* parent) : QWidget(parent)
{
    m_segOn.fill(true);
}

void CSLamp::Layout()
{
    m_client = CRect(0, 0, width(), height());
    m_nSegHeight = m_client.Height() / kLampSegments;
}

void CSLamp::SetLevel(int code)
{
    // A code that yields no segments leaves the lamp as it was.
    const std::optional<LampSegments> s = LampSegmentsForLevel(code);
    if (!s || *s == m_segOn)
        return;
    m_segOn = *s;
    repaint();
}

void CSLamp::paintEvent(QPaintEvent*)
{
    // The size is taken at the first drawing; after a later resize Layout must be called again.
    if (m_client.IsRectEmpty())
        Layout();
    QPainter p(this);
    p.fillRect(rect(), kLampBack);
    for (int i = 0; i < kLampSegments; ++i) {
        if (!m_segOn[i])
            continue;
        const CRect r = LampSegmentRect(m_client, i);
        p.fillRect(QRect(r.left, r.top, r.Width(), r.Height()), i == kLampTopSegment ? kLampClip : kLampOn);
    }
    m_segShown = m_segOn;
    m_bRedraw = FALSE;
    ++m_nDrawCount;
}
