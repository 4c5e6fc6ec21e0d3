// The response graph's mouse interaction: hovering a marker makes its filter the current
// item, pressing and moving drags the band, its bandwidth or a crossover through the
// filter's own drag routines, and a change is marked for the next change notice.
#include "controls/FStatic.h"

#include <QMouseEvent>

#include "controls/GraphItems.h"
#include "model/Filter.h"
#include "model/KTVEQ.h"

using graph_items::IsCrossover;
using graph_items::IsParametricPeaking;
using graph_items::Lock;

void CFStatic::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // The press also captures the mouse until the release (Qt's implicit grab).
        setFocus(Qt::MouseFocusReason);
        if (m_nMode >= kGraphModeEffect && m_nMode <= kGraphModeOutput) {
            const QPoint q = event->position().toPoint();
            BeginDragAt(CPoint(q.x(), q.y()));
        }
    }
    // The graph keeps its presses: passed on, the form under it would take a drag on
    // the plot for a drag of the whole window.
    event->accept();
}

void CFStatic::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        if (m_nMode >= kGraphModeEffect && m_nMode <= kGraphModeOutput)
            EndDrag();
        UpdateCursorShape();
    }
    event->accept();
}

void CFStatic::mouseMoveEvent(QMouseEvent* event)
{
    if (m_nMode >= kGraphModeEffect && m_nMode <= kGraphModeOutput &&
        (g_nViewMode == 1 || g_nViewMode == 2)) {
        const QPoint q = event->position().toPoint();
        HoverAndDrag(CPoint(q.x(), q.y()));
        UpdateCursorShape();
    }
    QWidget::mouseMoveEvent(event);
}

void CFStatic::UpdateCursorShape()
{
    setCursor(m_bHover ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

void CFStatic::BeginDragAt(CPoint p)
{
    if (!m_bHover || !m_pCurItem)
        return;
    Lock lock(g_csSendQueue);
    CFilter::HandleMarks& mk = m_pCurItem->Marks();
    if (mk.bHandleHover) {
        mk.bHandleDrag = TRUE;
        m_pCurItem->BeginDrag(p);
        return;
    }
    if (m_pCurItem->GetType() != CFilter::kPeaking)
        return;
    if (mk.bLowHover)
        mk.bLowDrag = TRUE;
    else if (mk.bHighHover)
        mk.bHighDrag = TRUE;
    else
        return;
    m_pCurItem->SetBandwidthDragDelta(p);
}

void CFStatic::EndDrag()
{
    if (!m_pCurItem)
        return;
    CFilter::HandleMarks& mk = m_pCurItem->Marks();
    if (mk.bHandleHover) {
        mk = CFilter::HandleMarks{};
        m_bHover = FALSE;
        return;
    }
    if (mk.bLowHover) {
        mk.bLowHover = FALSE;
        mk.bLowDrag = FALSE;
        m_bHover = FALSE;
    }
    if (mk.bHighHover) {
        mk.bHighHover = FALSE;
        mk.bHighDrag = FALSE;
        m_bHover = FALSE;
    }
}

int CFStatic::PartnerFrequency(const CFilter* crossover) const
{
    const CFilter* partner = nullptr;
    if (m_pBandList) {
        partner = crossover->GetType() == CFilter::kHighPass ? m_pBandList->GetLowPass()
                                                             : m_pBandList->GetHighPass();
    }
    return partner ? partner->GetFrequency() : crossover->GetFrequency();
}

void CFStatic::ChangedStep(BOOL result)
{
    m_nLastDragResult = result;
    if (result) {
        m_bChanged = TRUE;
        Redraw(-1);
    }
}

void CFStatic::HoverAndDrag(CPoint p)
{
    Lock lock(g_csSendQueue);
    CFilter* cur = m_pCurItem;

    // 1. A crossover filter.
    if (cur && IsCrossover(cur)) {
        CFilter::HandleMarks& mk = cur->Marks();
        if (cur->GetHandleRect().PtInRect(p)) {
            if (mk.bHandleDrag)
                ChangedStep(cur->DragCrossover(p, PartnerFrequency(cur)));
            m_bHover = TRUE;
        } else if (mk.bHandleDrag) {
            const BOOL r = cur->DragCrossover(p, PartnerFrequency(cur));
            Redraw(-1);
            ChangedStep(r);
            m_bHover = TRUE;
        } else {
            m_pCurItem = nullptr;
            m_bHover = FALSE;
        }
        // While it is dragged no other marker may take over: the drag mark would stay
        // set on a filter that is no longer current and move it at the next hover.
        if (mk.bHandleDrag)
            return;
        cur = m_pCurItem;
    }

    if (cur && !IsCrossover(cur)) {
        CFilter::HandleMarks& mk = cur->Marks();
        // 2. On the band's marker.
        if (cur->GetHandleRect().PtInRect(p)) {
            mk.bHandleHover = TRUE;
            mk.bLowHover = FALSE;
            mk.bHighHover = FALSE;
            if (mk.bHandleDrag)
                ChangedStep(cur->DragBand(p));
            m_bHover = cur->GetHandleRect().PtInRect(p) ? TRUE : FALSE;
            return;
        }
        // 3. The pointer runs ahead of the dragged marker.
        if (mk.bHandleDrag) {
            const BOOL r = cur->DragBand(p);
            Redraw(-1);
            ChangedStep(r);
            m_bHover = FALSE;
            return;
        }
        // 4. The bandwidth handles of a parametric peaking band, the low one first: a
        // dragged handle the pointer ran ahead of follows it; a handle under the pointer
        // takes the hover from the other, which lets its drag go.
        if (IsParametricPeaking(cur)) {
            struct Side {
                const CRect& rect; // the filter's own, so it follows a drag
                BOOL& hover;
                BOOL& drag;
                BOOL& otherHover;
                BOOL& otherDrag;
            };
            const Side sides[] = {
                {cur->GetLowBandwidthRect(), mk.bLowHover, mk.bLowDrag, mk.bHighHover, mk.bHighDrag},
                {cur->GetHighBandwidthRect(), mk.bHighHover, mk.bHighDrag, mk.bLowHover, mk.bLowDrag},
            };
            for (const Side& side : sides) {
                const bool in = side.rect.PtInRect(p);
                if (!in && side.drag) {
                    ChangedStep(cur->DragBandwidth(p));
                    m_bHover = FALSE;
                    return;
                }
                if (in) {
                    mk.bHandleHover = FALSE;
                    side.hover = TRUE;
                    side.otherHover = FALSE;
                    side.otherDrag = FALSE;
                    if (side.drag)
                        ChangedStep(cur->DragBandwidth(p));
                    m_bHover = side.rect.PtInRect(p) ? TRUE : FALSE;
                    return;
                }
            }
        }
    }

    // 5. The first marker under the pointer, lowest index first, becomes current.
    const int n = ItemCount();
    for (int i = 0; i < n; ++i) {
        CFilter* f = Item(i);
        if (f && f->GetHandleRect().PtInRect(p)) {
            m_pCurItem = f;
            f->Marks().bHandleHover = TRUE;
            m_nCurItemIndex = i;
            Redraw(-1);
            m_bHover = TRUE;
            return;
        }
    }
    m_bHover = FALSE;
}
