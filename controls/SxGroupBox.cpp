/*
 * Draws a frame in two colours, one line width apart, and sets the title into a gap in the top
 * edge. TitleSpan places the gap; paintEvent ends both top lines at it and then draws the text
 * over it. The setters only store values and ask for a repaint.
 */
#include "controls/SxGroupBox.h"

#include <QFontMetrics>
#include <QPainter>

#include "controls/ControlFonts.h"

CSxLogFont::CSxLogFont(int tenthsOfPoint, int w, bool it, const QString& f)
    : tenths(tenthsOfPoint), weight(w), italic(it), face(f.left(31))
{
}

QFont CSxLogFont::ToFont() const
{
    // Adding half of 720 rounds to the nearest pixel: 110 tenths give 10920 / 720 = 15.
    const int pixels = (tenths * 96 + 360) / 720; // 10 points: 13 pixels
    QFont font = ArialFont(pixels, weight);
    font.setItalic(italic);
    return font;
}

CSxGroupBox::CSxGroupBox(const QString& title, QWidget* parent, TitleAlign align)
    : QWidget(parent), m_title(title), m_align(align)
{
    m_titleFont = CSxLogFont(100, 700, false, QStringLiteral("Arial")).ToFont();
    const QPalette pal = palette();
    // Read once here; a later palette change does not reach the lines.
    m_line = pal.color(QPalette::Dark);
    m_line2 = pal.color(QPalette::Light);
}

void CSxGroupBox::SetText(const QString& title, BOOL redraw)
{
    m_title = title;
    if (redraw)
        repaint();
}

// For a box 0..200, a title 50 wide and margin 8: left gives 8..58, right 142..192, centre
// 75..125. The margin plays no part in centring.
std::pair<int, int> CSxGroupBox::TitleSpan(int left, int right, int boxWidth, int titleWidth, TitleAlign align,
                                           int margin)
{
    if (align == kRight)
        return {right - margin - titleWidth, right - margin};
    if (align == kCentre) {
        // Centred on the box's width as measured from x = 0.
        const int x1 = (boxWidth - titleWidth) / 2;
        return {x1, x1 + titleWidth};
    }
    return {left + margin, left + margin + titleWidth};
}

void CSxGroupBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int L = 0, T = 0, R = width(), B = height();
    const int w = m_nLineWidth;
    QFont titleFont = m_titleFont;
    if (HasChinese(m_title))
        titleFont = FontForText(m_title, titleFont.pixelSize(), 700);
    // The top edge runs at half the height of the widget's own font, not of the title font.
    const int h = QFontMetrics(font()).height();
    // Four spare pixels keep the lines off the text. An empty title gets width 0, so x1 equals x2
    // and the edge closes.
    const int W = m_title.isEmpty() ? 0 : QFontMetrics(titleFont).horizontalAdvance(m_title) + 4;
    const int y = T + h / 2 - 1;
    const auto [x1, x2] = TitleSpan(L, R, R - L, W, m_align, m_nMargin);
    QPen a(m_line, w, Qt::SolidLine, Qt::SquareCap);
    QPen b(m_line2, w, Qt::SolidLine, Qt::SquareCap);
    p.setPen(a);
    // An open line from the gap's left end around the box to its right end.
    const QPoint pa[] = {{x1, y}, {L, y}, {L, B - w}, {R - w, B - w}, {R - w, y}, {x2, y}};
    p.drawPolyline(pa, 6);
    p.setPen(b);
    const QPoint pb1[] = {{x1, y + w}, {L + w, y + w}, {L + w, B - 2 * w}};
    p.drawPolyline(pb1, 3);
    const QPoint pb2[] = {{L + w, B}, {R, B}, {R, y + w}};
    p.drawPolyline(pb2, 3);
    p.drawLine(QPoint(R - 2 * w, y + w), QPoint(x2, y + w));
    // A hidden title or a disabled box loses the text but keeps the gap.
    if (!m_title.isEmpty() && !m_bTitleHidden && isEnabled()) {
        p.setFont(titleFont);
        p.setPen(m_textColour);
        p.drawText(QRect(x1, y - 20, x2 - x1, 40), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip, m_title);
    }
}
