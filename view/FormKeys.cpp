/*
 * Installs one event filter on the application, so it sees key and mouse events before the widget
 * they are sent to. eventFilter passes over events outside the form's window, hands key presses to
 * OnKey, and moves the focus on left presses. When OnKey returns true the key is consumed; false
 * lets the widget handle it as usual.
 */
#include "view/FormKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "controls/ControlMessages.h"
#include "view/MainIds.h"

namespace {
// CH6's delay edit: Tab there goes on to the page's tab.
constexpr int IDC_LAST_DELAY_EDIT = IDC_DELAY_EDIT + 5;
// The page's last band-gain edit: Tab there goes on to CH1's gain.
constexpr int IDC_PAGE_LAST_GAIN = 5030;
// The page's first control that Tab stops at, or the page itself.
QWidget* FirstTabStop(QWidget* page)
{
    // The focus chain is circular, so the walk ends on coming back to the page. isVisibleTo(page)
    // looks only at hiding below the page, so the answer does not depend on the page itself being
    // shown.
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(page) && w->isEnabled())
            return w;
    return page;
}

} // namespace

CFormKeys::CFormKeys(QWidget* form) : QObject(form), m_pForm(form) { qApp->installEventFilter(this); }

CFormKeys::~CFormKeys() { qApp->removeEventFilter(this); }

// The targets are held as QPointers: a null or deleted one switches its route off, and Tab then
// follows Qt's own order.
void CFormKeys::SetTabTargets(QWidget* pageTab, QWidget* page, QWidget* firstGainEdit)
{
    m_pTab = pageTab;
    m_pPage = page;
    m_pFirstGain = firstGainEdit;
}

bool CFormKeys::IsFormWidget(const QWidget* w) const { return w && (w == m_pForm || m_pForm->isAncestorOf(w)); }

bool CFormKeys::IsPageWidget(const QWidget* w) const
{
    return w && m_pPage && (w == m_pPage || m_pPage->isAncestorOf(w));
}

bool CFormKeys::OnKey(QWidget* target, int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        if (IsPageWidget(target))
            return false;
        m_pForm->setFocus(Qt::OtherFocusReason); // a numeric edit commits on losing the focus
        return true;
    // Shift+Tab arrives as Key_Backtab, so these routes work forwards only.
    case Qt::Key_Tab:
        if (target == m_pTab && m_pPage && m_pPage->isVisible()) {
            FirstTabStop(m_pPage)->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (CtrlId(target) == IDC_LAST_DELAY_EDIT && m_pTab) {
            m_pTab->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (IsPageWidget(target) && CtrlId(target) == IDC_PAGE_LAST_GAIN && m_pFirstGain) {
            m_pFirstGain->setFocus(Qt::TabFocusReason);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool CFormKeys::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !IsFormWidget(w) || w->window() != m_pForm->window())
        return false;
    if (event->type() == QEvent::KeyPress)
        return OnKey(w, static_cast<QKeyEvent*>(event)->key());
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        QWidget* focus = QApplication::focusWidget();
        // A press on the widget that already has the focus leaves it there, so clicking inside an
        // edit to move the caret does not commit it.
        if (focus && focus != w && IsFormWidget(focus))
            m_pForm->setFocus(Qt::MouseFocusReason);
    }
    return false;
}
