#include "view/dialogs/LockDataDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <chrono>

#include "controls/ControlMessages.h"

namespace {
constexpr int kWidth = 476, kHeight = 219;
constexpr int kSecondsDecimals = 3;

// Seconds since the program started, as the logs stamp their lines.
QString ElapsedSecondsText()
{
    static const auto start = std::chrono::steady_clock::now();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return QString::number(elapsed.count(), 'f', kSecondsDecimals);
}
} // namespace

CLockDataDlg::CLockDataDlg(QWidget* parent) : CTuningDialog(CDialogUnits::System10(), kWidth, kHeight, parent)
{
    setWindowTitle(QStringLiteral("Lock"));
    m_pWritten = Place(new QPlainTextEdit(this), 8, 22, 222, 169);
    SetCtrlId(m_pWritten, IDC_LOCK_WRITTEN);
    m_pRead = Place(new QPlainTextEdit(this), 239, 22, 207, 169);
    SetCtrlId(m_pRead, IDC_LOCK_READ);
    Place(new QLabel(QStringLiteral("写数据"), this), 82, 6, 60, 10);
    Place(new QLabel(QStringLiteral("读数据"), this), 326, 6, 60, 10);
    m_pClear = Place(new QPushButton(QStringLiteral("Clear"), this), 157, 197, 50, 14);
    SetCtrlId(m_pClear, IDC_LOCK_CLEAR);
    connect(m_pClear, &QPushButton::clicked, this, &CLockDataDlg::OnClear);
    m_pWrittenCount = Place(new QLineEdit(this), 36, 194, 40, 14);
    m_pReadCount = Place(new QLineEdit(this), 250, 195, 40, 14);
    TakeDialogKeys();
    (void)ElapsedSecondsText(); // the clock starts with the monitor, at start-up
}

void CLockDataDlg::ShowMonitor()
{
    OnClear();
    show();
}

void CLockDataDlg::OnClear()
{
    m_pWritten->clear();
    m_pRead->clear();
}

void CLockDataDlg::Append(QPlainTextEdit* log, const QString& text, bool withTime, bool lineEnd)
{
    QString all = log->toPlainText() + text;
    if (withTime)
        all += QStringLiteral(" (") + ElapsedSecondsText() + QStringLiteral(")");
    if (lineEnd)
        all += QStringLiteral("\n");
    log->setPlainText(all);
    log->verticalScrollBar()->setValue(log->verticalScrollBar()->maximum());
}

void CLockDataDlg::AppendWritten(const QString& text, bool withTime, bool lineEnd)
{
    Append(m_pWritten, text, withTime, lineEnd);
}

void CLockDataDlg::AppendRead(const QString& text, bool withTime, bool lineEnd) { Append(m_pRead, text, withTime, lineEnd); }
