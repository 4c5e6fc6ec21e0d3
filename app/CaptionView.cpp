/*
 * Shows two buttons side by side and turns a click into a command for the main frame, posted
 * through the event loop. The buttons keep a fixed size and a resize only moves them, so the pair
 * stays centred.
 */
#include "app/CaptionView.h"

#include <QPainter>
#include "controls/ControlMessages.h"
#include "controls/xSkinButton.h"

#include "app/AppGlobals.h"
#include "app/MainFrame.h"

namespace {
constexpr int kButtonWidth = 180;
constexpr int kButtonHeight = 44;
constexpr int kButtonGap = 40;
} // namespace

CCaptionView::CCaptionView(CMainFrame* frame, QWidget* parent) : QWidget(parent), m_frame(frame)
{
    m_btnMode2 = new CxSkinButton(this);
    m_btnMode1 = new CxSkinButton(this);
    SetCtrlId(m_btnMode2, IDC_CAPTION_MODE2);
    SetCtrlId(m_btnMode1, IDC_CAPTION_MODE1);
    m_btnMode1->setText(QStringLiteral("Mode 1"));
    m_btnMode2->setText(QStringLiteral("Mode 2"));
    for (CxSkinButton* b : {m_btnMode1, m_btnMode2}) {
        // No face bitmaps exist for the start screen: a plain dark face with a border.
        b->SetSkin(0, 0, 0, 0, 0, 0, CxSkinButton::kStretch, TRUE);
        QPalette pal = b->palette();
        pal.setColor(QPalette::Button, QColor(0x2a, 0x30, 0x3a));
        b->setPalette(pal);
        b->SetTextColors(QColor(0xe6, 0xea, 0xf0), QColor(0x4f, 0xc3, 0xd9));
        b->setFont(UiFont(16, false));
        b->resize(kButtonWidth, kButtonHeight);
    }
    // Queued: the command replaces this very view.
    connect(m_btnMode1, &CxSkinButton::clicked, this, [this] {
        // OnCommand closes the current document, which deletes this view and the button still
        // emitting its signal, so a direct call would return into destroyed objects. The inner
        // lambda copies m_frame because this view may be gone when it runs.
        QMetaObject::invokeMethod(m_frame, [f = m_frame] { f->OnCommand(ID_OPEN_MODE1); },
                                  Qt::QueuedConnection);
    });
    connect(m_btnMode2, &CxSkinButton::clicked, this, [this] {
        QMetaObject::invokeMethod(m_frame, [f = m_frame] { f->OnCommand(ID_OPEN_MODE2); },
                                  Qt::QueuedConnection);
    });
}

void CCaptionView::resizeEvent(QResizeEvent*)
{
    const int y = (height() - kButtonHeight) / 2;
    // At 1204 x 679 this gives x = (1204 - 360 - 40) / 2 = 402 and y = 317; the second button
    // starts at 622 and ends at 802, leaving 402 on the right.
    const int x = (width() - 2 * kButtonWidth - kButtonGap) / 2;
    m_btnMode1->move(x, y);
    m_btnMode2->move(x + kButtonWidth + kButtonGap, y);
}

void CCaptionView::paintEvent(QPaintEvent*)
{
    // No background picture is loaded into the start screen: the dialog background.
    QPainter p(this);
    p.fillRect(rect(), DialogBackBrush());
}
