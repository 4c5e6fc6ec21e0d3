/*
 * Holds one view, the main form or the start screen, and keeps it as large as itself. A view is
 * set first, then ShowMaximized fits and shows it, then InitialUpdate hands the main form its
 * model.
 */
#include "app/ChildFrame.h"

#include <QResizeEvent>

#include "app/CaptionView.h"
#include "app/MainFrame.h"
#include "app/MivraDoc.h"
#include "view/MivraView.h"

CChildFrame::CChildFrame(QWidget* frame) : QWidget(frame)
{
    setGeometry(0, 0, kFrameWidth, kChildInitialHeight);
}

void CChildFrame::SetView(CMivraView* view, CMivraDoc* doc)
{
    m_view = view;
    m_doc = doc;
    // As Qt parent, this frame deletes the view with itself; the document is only borrowed.
    view->setParent(this);
    view->setGeometry(rect());
}

void CChildFrame::SetCaptionView(CCaptionView* view)
{
    m_caption = view;
    view->setParent(this);
    view->setGeometry(rect());
}

QWidget* CChildFrame::View() const
{
    if (m_view)
        return m_view;
    return m_caption;
}

void CChildFrame::ShowMaximized()
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    show();
    if (QWidget* v = View())
        v->show();
}

void CChildFrame::InitialUpdate(CLinkSession* session, IDialogHost* dialogs)
{
    // Does nothing for the start screen.
    if (m_view && m_doc)
        m_view->OnInitialUpdate(&m_doc->GetModel(), session, dialogs);
}

void CChildFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (QWidget* v = View())
        v->setGeometry(rect());
}
