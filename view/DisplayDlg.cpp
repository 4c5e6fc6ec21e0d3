#include "view/DisplayDlg.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimerEvent>
#include <QWindow>

#include <array>

#include "view/CaptionOnly.h"
#include "view/NoticeOwner.h"
#include "controls/ControlFonts.h"
#include "controls/ControlMessages.h"
#include "controls/FontStatic.h"
#include "model/Globals.h"
#include "view/DialogUnits.h"

namespace {

// Template 104: Arial 10, 191 x 50 dialog units; the text at 22,10, 136 x 21.
constexpr dlu::CBaseUnits kUnits = dlu::ArialBaseUnits(10);
constexpr QSize kSize = dlu::Size(191, 50, kUnits);
constexpr QRect kTextRect = dlu::Rect(22, 10, 136, 21, kUnits);
constexpr int kTextHeight = 18;
constexpr unsigned kTextStyle = 33; // centred

struct Texts {
    const char* caption;
    const char* start;
    const char* end;
};
constexpr std::array<Texts, 2> kTexts{{
    {"Data transmission", "Data transmission", "End of data transmission"},
    {"数据传输", "数据正在传输中", "数据传输结束"},
}};
const Texts& Current() { return kTexts[g_bChinese ? 1 : 0]; }

} // namespace

CDisplayDlg::CDisplayDlg(QWidget* owner) : QDialog(nullptr), m_pOwner(owner)
{
    // Caption without a close box or system menu: the notice ends by itself.
    ShowCaptionOnly(this);
    setWindowTitle(QString::fromUtf8(kTexts[0].caption));
    setFixedSize(kSize);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);

    m_pLabel = new CFontStatic(this);
    SetCtrlId(m_pLabel, IDC_TEXT);
    m_pLabel->setGeometry(kTextRect);
    m_pLabel->SetFontStyle(QString(), kTextHeight, kTextNavy, kTextStyle);
    m_pLabel->SetFillColor(kLabelFill);
    m_pLabel->SetText(StartText());
    m_nAlternate = 0;
    hide();
}

CDisplayDlg::~CDisplayDlg()
{
    HideProgress();
}

QString CDisplayDlg::StartText() const
{
    return QString::fromUtf8(Current().start);
}

void CDisplayDlg::ShowProgress(int alternate)
{
    m_nAlternate = alternate ? 1 : 0;
    move(kScreenX, kScreenY);
    m_pLabel->SetText(StartText());
    m_pLabel->SetTextColor(kTextNavy);
    m_bBlink = FALSE;
    setWindowTitle(QString::fromUtf8(Current().caption));
    QWidget* window = m_nAlternate ? g_pNoticeOwner : m_pOwner.data();
    DisableWhileShown(window);
    // Above the window it disables, without being its child.
    if (window && window->window()->windowHandle()) {
        winId();
        windowHandle()->setTransientParent(window->window()->windowHandle());
    }
    show();
    raise();
    m_timer.start(kBlinkMs, this);
}

void CDisplayDlg::DisableWhileShown(QWidget* window)
{
    // A window that was disabled before stays the business of whoever disabled it.
    if (!window || !window->isEnabled())
        return;
    window->setEnabled(false);
    m_disabled.emplace_back(window);
}

void CDisplayDlg::HideProgress()
{
    m_timer.stop();
    for (const QPointer<QWidget>& w : m_disabled)
        if (w)
            w->setEnabled(true);
    m_disabled.clear();
    m_nAlternate = 0;
    hide();
}

void CDisplayDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer.timerId()) {
        QDialog::timerEvent(event);
        return;
    }
    if (g_bBulkTransfer) {
        m_bBlink = !m_bBlink;
        m_pLabel->SetTextColor(m_bBlink ? kTextNavy : kTextRed);
        return;
    }
    m_pLabel->SetText(QString::fromUtf8(Current().end));
    HideProgress();
}

void CDisplayDlg::closeEvent(QCloseEvent* event)
{
    // The user cannot close the notice (Alt+F4 included).
    event->ignore();
}

void CDisplayDlg::keyPressEvent(QKeyEvent* event)
{
    // Escape would reject the dialog; the notice has no answer to give.
    event->accept();
}
