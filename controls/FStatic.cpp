// The response graph's set-up and layout: attaching the model and handing it the plot
// rectangle, choosing the page that is shown (output channel, input, effect), the redraw
// that recomputes the curves, and the change notice to the view. The drawing lives in
// FStaticDrawing.cpp, the mouse in FStaticMouse.cpp.
#include "controls/FStatic.h"

#include "controls/ControlMessages.h"
#include "controls/GraphItems.h"
#include "controls/RepeatTimer.h"
#include "model/Effect_Data.h"
#include "model/Filter.h"
#include "model/KTVEQ.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/MIC_InData.h"
#include "model/Music_InData.h"

// Indexed like GetOutput; a nonzero entry overlays that output's curve on every page, not just the
// output page.
int g_bCurveVisible[6] = {0, 0, 0, 0, 0, 0};

using graph_items::Lock;

CFStatic::CFStatic(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Also sets m_AxisFont, which PrepareAxisTexts needs, so it has to run before the first
    // Layout.
    PrepareMarkers();
}

// Defined here because deleting the unique_ptr's CRepeatTimer needs the complete type, which the
// header only forward-declares.
CFStatic::~CFStatic() = default;

// ---- set-up -----------------------------------------------------------------------

void CFStatic::SetModel(CKTV_Data* model)
{
    m_pModel = model;
    m_pEffect = model ? model->GetEffect() : nullptr;
    // The mode is kept, so an input or output page draws as empty until a Show call picks a
    // channel from the new model.
    m_pCurMic = nullptr;
    m_pCurMusic = nullptr;
    m_pCurOut = nullptr;
    // The band list and the current item pointed into the model that was attached before.
    m_pBandList = nullptr;
    m_pCurItem = nullptr;
    m_bHover = FALSE;
    m_bChanged = FALSE;
    Layout();
}

void CFStatic::Layout()
{
    const QRect r = rect();
    // QRect::right() is left + width - 1, while CRect takes an exclusive edge: a width of 400 from
    // 0 must give 400, not 399.
    m_Layout = ComputeGraphLayout(CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()));
    if (m_pModel)
        m_pModel->SetGraphRect(m_Layout.plot);
    // Created on the first layout and reused by later ones; the callback may capture this because
    // the graph owns the timer.
    if (!m_pNotifyTimer)
        m_pNotifyTimer = std::make_unique<CRepeatTimer>([this] { OnNotifyTimer(); });
    m_pNotifyTimer->Start(kGraphNotifyTimerMs);
    PrepareAxisTexts();
    m_bPlotDirty = true;
}

// Selects the page's data before Redraw, which reads the mode and the selection to decide what to
// recompute. An output the model doesn't have leaves the band list null, and the plot is then
// drawn as empty.
void CFStatic::ShowOutputChannel(int i)
{
    if (!m_pModel)
        return;
    m_pCurOut = m_pModel->GetOutput(i);
    m_pBandList = m_pCurOut ? &m_pCurOut->GetEQ() : nullptr;
    m_pCurItem = nullptr;
    m_nObjectKind = kObjectKindOutput;
    m_nMode = kGraphModeOutput;
    m_nObjectCode = GraphObjectCode(kObjectKindOutput, i);
    Redraw(-1);
}

void CFStatic::ShowEffect()
{
    if (!m_pEffect)
        return;
    m_pBandList = &m_pEffect->GetFilterList();
    m_pCurItem = nullptr;
    m_nObjectKind = kObjectKindEffect;
    m_nMode = kGraphModeEffect;
    m_nObjectCode = GraphObjectCode(kObjectKindEffect, 0);
    Redraw(-1);
}

void CFStatic::ShowMicInput(int i)
{
    if (!m_pModel)
        return;
    m_pCurMic = m_pModel->GetMicInput(i);
    m_pBandList = m_pCurMic ? &m_pCurMic->GetEQ() : nullptr;
    m_pCurItem = nullptr;
    m_nObjectKind = kObjectKindMic;
    m_nMode = kGraphModeMic;
    m_nObjectCode = GraphObjectCode(kObjectKindMic, i);
    Redraw(-1);
}

void CFStatic::ShowMusicInput(int i)
{
    if (!m_pModel)
        return;
    m_pCurMusic = m_pModel->GetMusicInput(i);
    m_pBandList = m_pCurMusic ? &m_pCurMusic->GetEQ() : nullptr;
    m_pCurItem = nullptr;
    m_nObjectKind = kObjectKindMusic;
    m_nMode = kGraphModeMusic;
    m_nObjectCode = GraphObjectCode(kObjectKindMusic, i);
    Redraw(-1);
}

void CFStatic::SetMode(int m)
{
    m_nMode = m;
    Redraw(-1);
}

// ---- what is shown ----------------------------------------------------------------

CFStatic::Subject CFStatic::CurrentSubject() const
{
    // Stays with null bands when the mode has no object selected; RenderPlot tests that before it
    // dereferences the curve.
    Subject s;
    switch (m_nMode) {
    case kGraphModeOutput:
        if (m_pCurOut)
            s = {&m_pCurOut->GetEQ(), &m_pCurOut->GetCurve(), m_pCurOut->GetCurveColor(),
                 m_pCurOut->GetCurveColorPlus()};
        break;
    case kGraphModeEffect:
        if (m_pEffect)
            s = {&m_pEffect->GetFilterList(), &m_pEffect->GetCurve(), m_pEffect->GetCurveColor(),
                 m_pEffect->GetCurveColorPlus()};
        break;
    case kGraphModeMic:
        if (m_pCurMic)
            s = {&m_pCurMic->GetEQ(), &m_pCurMic->GetCurve(), m_pCurMic->GetCurveColor(),
                 m_pCurMic->GetCurveColorPlus()};
        break;
    case kGraphModeMusic:
        if (m_pCurMusic)
            s = {&m_pCurMusic->GetEQ(), &m_pCurMusic->GetCurve(), m_pCurMusic->GetCurveColor(),
                 m_pCurMusic->GetCurveColorPlus()};
        break;
    default:
        break;
    }
    return s;
}

int CFStatic::ItemCount() const { return m_pBandList ? m_pBandList->GetSize() : 0; }

CFilter* CFStatic::Item(int i) const { return m_pBandList ? m_pBandList->GetAt(i) : nullptr; }

// An explicit highlight wins over the current item, even when its index yields no filter; only a
// negative one falls back to m_pCurItem.
CFilter* CFStatic::HighlightedItem() const
{
    if (m_nHighlight >= 0)
        return Item(m_nHighlight);
    return m_pCurItem;
}

bool CFStatic::IsShownChannel(const CKTV_OutData* out) const
{
    // m_pCurOut survives a change of page, so the mode test is needed: without it the last
    // selected output would vanish from the overlays on the input and effect pages.
    return m_nMode == kGraphModeOutput && out == m_pCurOut;
}

bool CFStatic::PlotFollowsModel() const
{
    // The output page is drawn only in the two view modes that show it.
    if (m_nMode == kGraphModeOutput)
        return g_nViewMode == 1 || g_nViewMode == 2;
    return true;
}

void CFStatic::Redraw(int highlight)
{
    // Stored even when the plot is frozen; the early return then leaves the dirty flag alone, so
    // the kept image stays as it was.
    m_nHighlight = highlight;
    if (!PlotFollowsModel())
        return;
    PrepareCurves();
    m_bPlotDirty = true;
    update();
}

void CFStatic::PrepareCurves()
{
    if (!m_pModel)
        return;
    // RenderPlot takes the same lock, so curve points are not recomputed here while another holder
    // is using them.
    Lock lock(g_csSendQueue);
    for (int c = 0; c < 6; ++c)
        if (g_bCurveVisible[c])
            if (CKTV_OutData* out = m_pModel->GetOutput(c); out && !IsShownChannel(out))
                out->UpdateCurve();
    // Only the output page sets this again, so clearing it first keeps an earlier channel's result
    // from lingering.
    m_bAllBypassed = false;
    switch (m_nMode) {
    case kGraphModeOutput:
        if (m_pCurOut) {
            m_pCurOut->UpdateCurve();
            m_bAllBypassed = m_pCurOut->UpdateAllBypassed() != FALSE;
        }
        break;
    case kGraphModeEffect:
        if (m_pEffect)
            m_pEffect->UpdateCurve();
        break;
    case kGraphModeMic:
        if (m_pCurMic)
            m_pCurMic->UpdateCurve();
        break;
    case kGraphModeMusic:
        if (m_pCurMusic)
            m_pCurMusic->UpdateCurve();
        break;
    default:
        break;
    }
    if (m_nMode != kGraphModeEmpty)
        if (CFilter* f = HighlightedItem())
            f->UpdateLabel();
}

// ---- change notice ----------------------------------------------------------------

void CFStatic::OnNotifyTimer()
{
    // Without a view the change flag stays set, so the notice goes out on the first tick after one
    // is attached.
    if (!m_pNotifyView || !m_bChanged)
        return;
    // Cleared before posting: several changes within one interval merge into one notice, and a
    // later change raises the flag for the next tick.
    m_bChanged = FALSE;
    // Copied now because the queued call runs later, when the members may already describe another
    // item or page.
    const int item = m_nCurItemIndex;
    const int code = m_nObjectCode;
    PostToLoop(this, [this, item, code] { emit Posted(WM_GRAPH_CHANGED, item, code); });
}
