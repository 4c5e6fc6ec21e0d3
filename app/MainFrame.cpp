#include "app/MainFrame.h"

#include <QCloseEvent>
#include <QIcon>
#include <QGuiApplication>
#include <QKeySequence>
#include <QRegion>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

#include "app/CaptionView.h"
#include "app/ChildFrame.h"
#include "app/MivraDoc.h"
#include "controls/SkinTable.h"
#include "link/LinkSession.h"
#include "model/Globals.h"
#include "view/DialogHost.h"
#include "view/MivraView.h"
#include "view/Toolbar.h"
#include "view/WindowLook.h"

namespace {

// The program's icon (window and task bar).
constexpr int kAppIconSkin = 273;

// The accelerator keys of the original file menu. There is one document, one device and
// no document file: a second document would start a second worker on the same device and
// a save would write an empty file. The keys are taken here so that they reach nothing.
// The print key, which printed an empty page, opens the parameter table instead: its
// button on the form is hidden, and the table is where printing and export live.
const QKeySequence::StandardKey kDeadAccelerators[] = {
    QKeySequence::New,  // Ctrl+N
    QKeySequence::Open, // Ctrl+O
    QKeySequence::Save, // Ctrl+S
};

} // namespace

CMainFrame::CMainFrame()
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QString::fromStdString(g_strWindowTitle));
    setWindowIcon(QIcon(LoadSkin(kAppIconSkin)));
    setFixedSize(kFrameWidth, kFrameHeight);
    move(0, 0);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setBrush(QPalette::Window, DialogBackBrush());
    setPalette(pal);
    InstallDeadAccelerators();
    WatchScreen(screen());
}

CMainFrame::~CMainFrame() { CloseDocument(); }

QRect CMainFrame::VisibleRect(const QSize& window)
{
    return QRect(0, 0, window.width(), window.height())
        .adjusted(kFrameRegionInset, kFrameRegionInset, -kFrameRegionInset, -kFrameRegionInset);
}

void CMainFrame::InstallDeadAccelerators()
{
    for (QKeySequence::StandardKey key : kDeadAccelerators) {
        auto* sc = new QShortcut(QKeySequence(key), this);
        sc->setContext(Qt::WindowShortcut);
        sc->setAutoRepeat(false);
    }
    auto* print = new QShortcut(QKeySequence(QKeySequence::Print), this);
    print->setContext(Qt::WindowShortcut);
    print->setAutoRepeat(false);
    connect(print, &QShortcut::activated, this, [this] { OnFilePrint(); });
}

void CMainFrame::OnFilePrint()
{
    if (m_child)
        if (CMivraView* view = m_child->MainView())
            view->Toolbar().OnReportDialog();
}

void CMainFrame::WatchScreen(QScreen* s)
{
    if (!s)
        return;
    connect(s, &QScreen::geometryChanged, this, [this] { OnDisplayChange(); });
    if (QWindow* w = windowHandle())
        connect(w, &QWindow::screenChanged, this, [this](QScreen* ns) {
            WatchScreen(ns);
            OnDisplayChange();
        });
}

void CMainFrame::OnDisplayChange()
{
    setGeometry(0, 0, kFrameWidth, kFrameHeight);
    show();
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (g_nViewMode == 1 || g_nViewMode == 2)
        setWindowTitle(QString::fromStdString(g_strWindowTitle));
    setMask(QRegion(VisibleRect(event->size())));
    if (m_child)
        m_child->setGeometry(rect());
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The worker must be gone before the view and the model behind it are destroyed.
    StopWorker();
    event->accept();
}

void CMainFrame::StopWorker()
{
    if (m_child)
        if (CMivraView* view = m_child->MainView())
            view->StopIo(FALSE);
    if (m_session)
        m_session->StopIo(false);
}

void CMainFrame::CloseDocument()
{
    // The worker stops first; then the view, which points into the session and the
    // model, goes before them.
    StopWorker();
    delete m_child;
    m_child = nullptr;
    m_dialogs.reset();
    m_session.reset();
    m_doc.reset();
}

void CMainFrame::NewDocument(ViewKind kind, bool initialUpdate)
{
    CloseDocument();
    m_doc = std::make_unique<CMivraDoc>();
    m_doc->OnNewDocument();
    ++m_documentsOpened;
    m_child = new CChildFrame(this);
    if (kind == ViewKind::Main) {
        m_child->SetView(new CMivraView(m_child), m_doc.get());
        if (m_services.makeSession)
            m_session = m_services.makeSession(m_doc->GetModel());
    } else {
        m_child->SetCaptionView(new CCaptionView(this, m_child));
    }
    m_child->ShowMaximized();
    if (initialUpdate)
        m_child->InitialUpdate(m_session.get());
    // The dialogs come after the first update: they work with what it made (the file
    // commands).
    if (CMivraView* view = m_child->MainView(); view && m_services.makeDialogs) {
        m_dialogs = m_services.makeDialogs(*view, m_doc->GetModel(), m_session.get());
        view->SetDialogHost(m_dialogs.get());
    }
}

void CMainFrame::OpenMainDocument() { NewDocument(ViewKind::Main, true); }

BOOL CMainFrame::OnCommand(int id)
{
    switch (id) {
    case ID_OPEN_MODE1:
        OnOpenMode1();
        return TRUE;
    case ID_OPEN_MODE2:
        OnOpenMode2();
        return TRUE;
    case ID_OPEN_CAPTION_VIEW:
        OnOpenCaptionView();
        return TRUE;
    default:
        return FALSE;
    }
}

void CMainFrame::OnOpenMode1()
{
    g_nViewMode = 1;
    g_bChinese = 0;
    // Mode 1 opens the form without its first update, as it always did.
    NewDocument(ViewKind::Main, false);
    raise();
    setWindowTitle(QString::fromStdString(g_strWindowTitle));
}

void CMainFrame::OnOpenMode2()
{
    g_nViewMode = 2;
    g_bChinese = 0;
    NewDocument(ViewKind::Main, true);
    raise();
    setWindowTitle(QString::fromStdString(g_strWindowTitle));
}

void CMainFrame::OnOpenCaptionView()
{
    NewDocument(ViewKind::Caption, true);
    raise();
    g_bChinese = 0;
    setWindowTitle(QString::fromStdString(g_strWindowTitle));
}
