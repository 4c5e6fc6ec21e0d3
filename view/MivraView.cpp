#include "view/MivraView.h"

#include <QPainter>

#include "app/AppGlobals.h"
#include "controls/ControlMessages.h"
#include "controls/FStatic.h"
#include "controls/SkinTable.h"
#include "model/Globals.h"

CMivraView::CMivraView(QWidget* parent) : QWidget(parent)
{
    m_pGraph = new CFStatic(this);
    SetCtrlId(m_pGraph, IDC_GRAPH);
    m_pGraph->setGeometry(kMainGraphLeft, kMainGraphTop, kMainGraphWidth, kMainGraphHeight);
    connect(m_pGraph, &CFStatic::Posted, this, [this](unsigned msg, int w, int l) {
        if (msg == WM_GRAPH_CHANGED)
            OnGraphChanged(w, l);
    });
}

CMivraView::~CMivraView()
{
    if (g_pMainView == this)
        g_pMainView = nullptr;
    if (g_pLinkNotifyWnd == this)
        g_pLinkNotifyWnd = nullptr;
}

void CMivraView::OnInitialUpdate(CKTV_Data* model)
{
    m_backEnglish = LoadSkin(IDB_MAIN_BACK_EN);
    m_backChinese = LoadSkin(IDB_MAIN_BACK_ZH);
    g_pMainView = this;
    g_pLinkNotifyWnd = this;
    // The language of messages and unit texts follows the interface from here on.
    g_bChineseMsg = g_bChinese;
    m_pModel = model;
    m_pGraph->SetNotifyView(this);
    m_pGraph->SetModel(model);
    m_pGraph->ShowOutputChannel(g_nCurChannel);
    m_pGraph->SetMode(4);
    update();
}

void CMivraView::StopIo(BOOL bReset)
{
    if (m_stopIo)
        m_stopIo(bReset);
}

void CMivraView::OnGraphChanged(int item, int objectCode)
{
    (void)item;
    (void)objectCode;
    m_pGraph->Redraw(-1);
}

const QPixmap& CMivraView::Background() const
{
    if (g_bChinese && !m_backChinese.isNull())
        return m_backChinese;
    return m_backEnglish;
}

void CMivraView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPixmap& back = Background();
    if (back.isNull())
        p.fillRect(rect(), g_brDialogBack.style() == Qt::NoBrush
                               ? QBrush(QColor::fromRgb(kDialogBackRgb))
                               : g_brDialogBack);
    else
        p.drawPixmap(0, 0, back);
}
