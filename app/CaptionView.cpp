#include "app/CaptionView.h"

#include <QPainter>
#include <QPushButton>

#include "app/AppGlobals.h"
#include "app/MainFrame.h"

namespace {
constexpr int kButtonWidth = 180;
constexpr int kButtonHeight = 44;
constexpr int kButtonGap = 40;
} // namespace

CCaptionView::CCaptionView(CMainFrame* frame, QWidget* parent) : QWidget(parent), m_frame(frame)
{
    m_btnMode2 = new QPushButton(QStringLiteral("Mode 2"), this);
    m_btnMode1 = new QPushButton(QStringLiteral("Mode 1"), this);
    for (QPushButton* b : {m_btnMode1, m_btnMode2}) {
        b->setFont(UiFont(16, false));
        b->resize(kButtonWidth, kButtonHeight);
    }
    // Queued: the command replaces this very view.
    connect(m_btnMode1, &QPushButton::clicked, this, [this] {
        QMetaObject::invokeMethod(m_frame, [f = m_frame] { f->OnCommand(ID_OPEN_MODE1); },
                                  Qt::QueuedConnection);
    });
    connect(m_btnMode2, &QPushButton::clicked, this, [this] {
        QMetaObject::invokeMethod(m_frame, [f = m_frame] { f->OnCommand(ID_OPEN_MODE2); },
                                  Qt::QueuedConnection);
    });
}

void CCaptionView::resizeEvent(QResizeEvent*)
{
    const int y = (height() - kButtonHeight) / 2;
    const int x = (width() - 2 * kButtonWidth - kButtonGap) / 2;
    m_btnMode1->move(x, y);
    m_btnMode2->move(x + kButtonWidth + kButtonGap, y);
}

void CCaptionView::paintEvent(QPaintEvent*)
{
    // No background picture is loaded into the start screen: the dialog background.
    QPainter p(this);
    p.fillRect(rect(), g_brDialogBack.style() == Qt::NoBrush
                           ? QBrush(QColor::fromRgb(kDialogBackRgb))
                           : g_brDialogBack);
}
