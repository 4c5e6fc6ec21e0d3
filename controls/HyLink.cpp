/*
 * Shows a text as a link that changes colour under the pointer and opens on a left click. Move and
 * leave events keep the hover flag, and a release inside the widget passes the text through
 * WebAddressOf before an opener gets it.
 */
#include "controls/HyLink.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include "controls/TransparentStatic.h"

namespace {
// One opener shared by every link; while it is empty, clicks go to QDesktopServices.
CHyLink::Opener& OpenerRef()
{
    static CHyLink::Opener opener;
    return opener;
}
} // namespace

CHyLink::CHyLink(QWidget* parent, unsigned style) : QWidget(parent), m_style(style)
{
    setCursor(Qt::PointingHandCursor);
    // Without tracking, moves would arrive only with a button held and the hover colour would not
    // appear.
    setMouseTracking(true);
}

void CHyLink::SetText(const QString& text)
{
    m_text = text;
    update();
}

QString CHyLink::WebAddressOf(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    // "notes.txt" parses as a valid relative URL but has no host, so it yields an empty string.
    if (!url.isValid() || url.host().isEmpty())
        return QString();
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QString();
    return url.toString();
}

void CHyLink::SetOpener(Opener opener)
{
    OpenerRef() = std::move(opener);
}

void CHyLink::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_backColour);
    p.setFont(font());
    p.setPen(m_bHover ? m_hoverColour : m_textColour);
    DrawStaticText(p, rect(), m_text, m_style);
}

void CHyLink::mouseMoveEvent(QMouseEvent* e)
{
    const bool inside = rect().contains(e->position().toPoint());
    // Repaints only when the pointer crosses the edge, not at each move.
    if (inside != m_bHover) {
        m_bHover = inside;
        repaint();
    }
    QWidget::mouseMoveEvent(e);
}

void CHyLink::leaveEvent(QEvent* e)
{
    if (m_bHover) {
        m_bHover = false;
        repaint();
    }
    QWidget::leaveEvent(e);
}

void CHyLink::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint()))
        return;
    m_bHover = false;
    // repaint() draws at once, so the link loses its hover colour before the opener runs.
    repaint();
    // Never hand the shell a command or a file: only a web address goes to the browser.
    const QString url = WebAddressOf(m_text);
    if (url.isEmpty())
        return;
    if (OpenerRef())
        OpenerRef()(url);
    else
        QDesktopServices::openUrl(QUrl(url));
}
