/*
 * Paints a text label over whatever the parent has drawn, with the static style turned into Qt
 * text flags at each paint.
 */
#include "controls/TransparentStatic.h"

#include <QFontMetrics>
#include <QPainter>

#include "controls/StaticStyle.h"

void DrawStaticText(QPainter& p, const QRect& r, const QString& text, unsigned style)
{
    const StaticTextFlags f = StaticTextFlagsOf(style);
    QString shown = text;
    // drawText does not shorten a text by itself, so one wider than the rectangle is elided here
    // first, measured in the painter's current font.
    if (f.elide != Qt::ElideNone)
        shown = QFontMetrics(p.font()).elidedText(text, f.elide, r.width());
    int flags = f.alignment;
    if (f.wordBreak)
        flags |= Qt::TextWordWrap;
    if (f.singleLine)
        flags |= Qt::TextSingleLine;
    // Done last, so it removes the mnemonic flag wherever it was set; an "&" then shows as a plain
    // character.
    if (style & SS_NOPREFIX)
        flags &= ~Qt::TextShowMnemonic;
    p.drawText(r, flags, shown);
}

CTransparentStatic::CTransparentStatic(QWidget* parent, unsigned style) : QWidget(parent), m_style(style)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

void CTransparentStatic::SetTextColor(const QColor& colour)
{
    m_textColour = colour;
    update();
}

void CTransparentStatic::SetText(const QString& text)
{
    m_text = text;
    // The skin behind the old text is repainted first.
    if (QWidget* p = parentWidget())
        p->update(geometry());
    update();
}

void CTransparentStatic::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(m_textColour);
    DrawStaticText(p, rect(), m_text, m_style);
}
