/*
 * Keeps a row of captioned tabs, finds the tab under the mouse and paints the row, with drawing
 * hooks for a derived class. GetItemRect is the common ground: painting, clicks and the cursor all
 * use it, so they agree on where a tab lies. Only draw mode 2 reaches the hooks, in the order pane
 * border, unselected tabs, selected tab. CEnTabCtrl fills these hooks in but starts in mode 0, so
 * its look needs SetDrawMode(2). Its look flags are one global shared by all its instances.
 */
#include "controls/TabCtrl.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTab>
#include <QStylePainter>

#include "controls/ControlFonts.h"

namespace {
QColor Q(ColourRef c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
ColourRef C(const QColor& q) { return Rgb(q.red(), q.green(), q.blue()); }
int g_tabLookFlags = 0;
constexpr int kGradientBand = 2;
constexpr int kUnchoosableTab = 3; // the fourth tab never shows the hand
} // namespace

CBaseTabCtrl::CBaseTabCtrl(int drawMode, QWidget* parent) : QWidget(parent), m_nDrawMode(drawMode)
{
    // Without tracking, move events come only while a button is down and the cursor would not
    // follow the tabs.
    setMouseTracking(true);
    m_tabFont = ArialCellFont(20);
}

ColourRef CBaseTabCtrl::ButtonFace() const
{
    return C(palette().color(QPalette::Button));
}

void CBaseTabCtrl::SetBackColor(ColourRef colour)
{
    m_back = colour;
    update();
}

BOOL CBaseTabCtrl::SetDrawMode(int mode)
{
    if (mode < 0 || mode > 2)
        return FALSE;
    m_nDrawMode = mode;
    update();
    return TRUE;
}

int CBaseTabCtrl::InsertItem(int index, const QString& text)
{
    // Positions outside the row are pulled in: -1 inserts at the front, a too large index appends.
    // The caller gets the index really used.
    index = std::clamp(index, 0, static_cast<int>(m_tabs.size()));
    m_tabs.insert(index, text);
    // The first tab inserted into an empty control becomes the current one.
    if (m_nCurSel < 0)
        m_nCurSel = 0;
    update();
    return index;
}

void CBaseTabCtrl::DeleteAllItems()
{
    m_tabs.clear();
    m_nCurSel = -1;
    update();
}

// Returns the previous selection. An index out of range changes nothing, so -1 cannot clear the
// selection, and SelChange is not sent: only a mouse press emits it.
int CBaseTabCtrl::SetCurSel(int index)
{
    const int old = m_nCurSel;
    if (index >= 0 && index < GetItemCount())
        m_nCurSel = index;
    update();
    return old;
}

void CBaseTabCtrl::SetItemSize(int width, int height)
{
    m_nItemWidth = width;
    m_nItemHeight = height;
    update();
}

// Tabs stand side by side from x = 2, so a position is the sum of the widths before it: with a
// fixed width of 50, tab 2 starts at 102. A width or height of 0 means automatic, here the caption
// plus 28 pixels. An index outside the row gives a null rectangle.
QRect CBaseTabCtrl::GetItemRect(int index) const
{
    const QFontMetrics fm(m_tabFont);
    const int h = m_nItemHeight > 0 ? m_nItemHeight : kTabHeight;
    int x = 2;
    for (int i = 0; i < GetItemCount(); ++i) {
        const int w = m_nItemWidth > 0 ? m_nItemWidth : fm.horizontalAdvance(m_tabs[i]) + 28;
        if (i == index)
            return QRect(x, 2, w, h);
        x += w;
    }
    return QRect();
}

QRect CBaseTabCtrl::GetDisplayRect() const
{
    const int h = m_nItemHeight > 0 ? m_nItemHeight : kTabHeight;
    // The page area under the tabs, 4 pixels in from the sides and the bottom. A 200 by 100
    // control with tabs 24 high gives x 4, y 30, width 192, height 66.
    return QRect(4, h + 6, width() - 8, height() - h - 10);
}

void CBaseTabCtrl::DrawItemTab(QPainter&, const DrawItem&) {}
void CBaseTabCtrl::DrawPaneBorder(QPainter&, const QRect&) {}
void CBaseTabCtrl::DrawTabBorder(QPainter&, const DrawItem&) {}
ColourRef CBaseTabCtrl::GetTabFillColor(bool) const { return Rgb(255, 0, 0); }
ColourRef CBaseTabCtrl::GetTabTextColor(bool) const { return C(palette().color(QPalette::WindowText)); }

void CBaseTabCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Background around the tabs.
    QRect u;
    // Uniting with a null rectangle returns the other one, so u stays null only when there are no
    // tabs.
    for (int i = 0; i < GetItemCount(); ++i)
        u = u.united(GetItemRect(i));
    const QColor back = Q(m_back == kTabNoBackColour ? ButtonFace() : m_back);
    const int h = u.isNull() ? kTabHeight : u.height();
    // Three strips above, left and right of the row; the last is wider than needed and is cut at
    // the widget's edge.
    p.fillRect(QRect(0, 0, width(), u.isNull() ? 2 : u.top()), back);
    p.fillRect(QRect(0, 0, 2, h + 2), back);
    p.fillRect(QRect(u.isNull() ? 2 : u.width() + 2, 0, width(), h + 2), back);
    if (m_nDrawMode != 2) {
        QStylePainter sp(this);
        for (int i = 0; i < GetItemCount(); ++i) {
            QStyleOptionTab opt;
            opt.initFrom(this);
            opt.rect = GetItemRect(i);
            opt.text = m_tabs[i];
            if (i == m_nCurSel)
                opt.state |= QStyle::State_Selected;
            sp.drawControl(QStyle::CE_TabBarTab, opt);
        }
        return;
    }
    p.setFont(m_tabFont);
    QRect pane = rect();
    pane.setTop(GetDisplayRect().top() - 2);
    DrawPaneBorder(p, pane);
    if (GetItemCount() == 0)
        return;
    // Right to left, so that each tab covers what its right neighbour draws beyond its own left
    // edge. The selected tab comes last and lies over both neighbours.
    for (int i = GetItemCount() - 1; i >= 0; --i) {
        if (i == m_nCurSel)
            continue;
        DrawItem item{i, GetItemRect(i).adjusted(0, 0, 0, -2), false};
        DrawItemTab(p, item);
        DrawTabBorder(p, item);
    }
    if (m_nCurSel >= 0) {
        // Two pixels higher than the others, and reaching down to the row just above the pane's
        // top.
        DrawItem item{m_nCurSel, GetItemRect(m_nCurSel).adjusted(0, -2, 0, 2), true};
        DrawItemTab(p, item);
        DrawTabBorder(p, item);
    }
}

void CBaseTabCtrl::mousePressEvent(QMouseEvent* e)
{
    for (int i = GetItemCount() - 1; i >= 0; --i) {
        if (GetItemRect(i).contains(e->position().toPoint())) {
            if (i != m_nCurSel) {
                // Set before the signal, so that a slot asking for the selection gets the new tab.
                // A press on the current tab is swallowed without a signal.
                m_nCurSel = i;
                update();
                emit SelChange(i);
            }
            return;
        }
    }
    QWidget::mousePressEvent(e);
}

void CBaseTabCtrl::mouseMoveEvent(QMouseEvent* e)
{
    for (int i = GetItemCount() - 1; i >= 0; --i) {
        if (GetItemRect(i).contains(e->position().toPoint())) {
            m_bHand = i != m_nCurSel && i != kUnchoosableTab;
            setCursor(m_bHand ? Qt::PointingHandCursor : Qt::ArrowCursor);
            return;
        }
    }
    m_bHand = FALSE;
    setCursor(Qt::ArrowCursor);
    QWidget::mouseMoveEvent(e);
}

// ---- CEnTabCtrl ----

CEnTabCtrl::CEnTabCtrl(QWidget* parent) : CBaseTabCtrl(0, parent) {}

void CEnTabCtrl::SetCustomLook(BOOL enable, int flags)
{
    // Takes effect in every CEnTabCtrl, but repaints none; tabs already on screen change at their
    // next drawing.
    g_tabLookFlags = enable ? flags : 0;
}

int CEnTabCtrl::LookFlags()
{
    return g_tabLookFlags;
}

// Gathers what the colour rules may read. The last item is the tab DrawItemTab handled most
// recently, so for each tab the fill must be drawn before the border.
TabColourContext CEnTabCtrl::Context() const
{
    TabColourContext c;
    c.lookFlags = g_tabLookFlags;
    c.backColour = m_back;
    c.buttonFace = ButtonFace();
    c.lastItem = m_nLastItem;
    return c;
}

ColourRef CEnTabCtrl::GetTabFillColor(bool selected) const
{
    return TabFillColour(Context(), selected);
}

ColourRef CEnTabCtrl::GetTabTextColor(bool selected) const
{
    return TabTextColour(selected);
}

void CEnTabCtrl::DrawItemTab(QPainter& p, const DrawItem& item)
{
    const bool selected = item.index == m_nCurSel;
    // Stored before any colour is asked for, because Context passes it on.
    m_nLastItem = item.index;
    QRect r = item.rect;
    // The rectangle arrives already adjusted by paintEvent: adding 2 gives an unselected tab its
    // full height back, while the selected one stops a pixel short of its rectangle.
    if (selected)
        r.setBottom(r.bottom() - 1);
    else
        r.setBottom(r.bottom() + 2);
    const ColourRef fill = GetTabFillColor(selected);
    if (g_tabLookFlags & kTabGradient) {
        const ColourRef end = TabGradientEnd(Context(), selected);
        const int h = r.height();
        // One colour per band of two pixels. The last band is cut to what remains: a height of 25
        // takes 13 bands, the last one pixel high.
        for (int y = 0; y < h; y += kGradientBand)
            p.fillRect(QRect(r.left(), r.top() + y, r.width(), std::min(kGradientBand, h - y)),
                       Q(TabGradientAt(fill, end, y, h)));
    } else {
        p.fillRect(r, Q(fill));
    }
    // The inset comes after the fill and before eliding, so the caption is shortened to the width
    // it really has.
    r.adjust(3, selected ? 4 : 3, -3, 0);
    const QFontMetrics fm(m_tabFont);
    const QString text = fm.elidedText(m_tabs.value(item.index).left(99), Qt::ElideRight, r.width());
    p.setFont(HasChinese(text) ? FontForText(text, m_tabFont.pixelSize()) : m_tabFont);
    p.setPen(Q(GetTabTextColor(selected)));
    // One line in a box as high as the tab font, centred in it: a CJK face with its taller
    // line is neither cut at the tab's bottom nor set lower than a Latin caption.
    const QRect line(r.left(), r.top(), r.width(), m_tabFont.pixelSize());
    p.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
}

void CEnTabCtrl::DrawTabBorder(QPainter& p, const DrawItem& item)
{
    const bool selected = item.index == m_nCurSel;
    const ColourRef c = GetTabFillColor(selected);
    const QColor light = Q(Lighten(c, 1.5));
    const QColor dark = Q(Darken(c, 0.75));
    // QRect's right and bottom are the last pixels inside; adding 1 makes them end coordinates, so
    // that differences are widths and heights.
    const int L = item.rect.left(), T = item.rect.top(), Rt = item.rect.right() + 1;
    int B = item.rect.bottom() + 1;
    // Without the back-tabs flag an unselected tab gets just two dark side strips, the left one
    // lying outside its rectangle, over the neighbour.
    if (!selected && !(g_tabLookFlags & kTabBackTabs)) {
        p.fillRect(QRect(L - 6, T, 6, B - T), dark);
        p.fillRect(QRect(Rt - 1, T, 1, B - T), dark);
        return;
    }
    B = selected ? B - 1 : B + 1;
    // The edges go by position, not by caption, so inserting or reordering tabs changes which tab
    // gets which. Tab 3 has none, 0 and 4 are dark all round, 9 lacks a right edge, and the rest
    // are light at left and top and dark at right.
    switch (item.index) {
    case 3: return;
    case 0:
    case 4:
        p.fillRect(QRect(L, T, 4, B - T), dark);
        p.fillRect(QRect(L, T, Rt - L, 1), dark);
        p.fillRect(QRect(Rt - 3, T, 3, B - T), dark);
        return;
    case 9:
        p.fillRect(QRect(L, T, 3, B - T), light);
        p.fillRect(QRect(L, T, Rt - L, 1), light);
        return;
    default:
        p.fillRect(QRect(L, T, 4, B - T), light);
        p.fillRect(QRect(L, T, Rt - L, 1), light);
        p.fillRect(QRect(Rt - 4, T, 4, B - T), dark);
        return;
    }
}

void CEnTabCtrl::DrawPaneBorder(QPainter& p, const QRect& pane)
{
    const ColourRef c = GetTabFillColor(false);
    const QColor light = Q(Lighten(c, 1.5));
    const QColor dark = Q(Darken(c, 0.75));
    p.setPen(light);
    p.drawLine(pane.topLeft(), pane.topRight());
    p.drawLine(pane.topLeft(), pane.bottomLeft());
    // Drawn after the light lines, so the two corners they share, bottom left and top right, end
    // up dark.
    p.setPen(dark);
    p.drawLine(pane.bottomLeft(), pane.bottomRight());
    p.drawLine(pane.topRight(), pane.bottomRight());
}
