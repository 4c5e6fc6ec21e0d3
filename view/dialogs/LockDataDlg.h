#pragma once
// The communication monitor ("Lock"): a log of written and one of read data. The main
// form makes it once, hidden, and it shows only through ShowMonitor.

#include <QString>

#include "view/dialogs/TuningDialog.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

inline constexpr int IDD_LOCK = 109;
inline constexpr int IDC_LOCK_WRITTEN = 1221;
inline constexpr int IDC_LOCK_READ = 1024;
inline constexpr int IDC_LOCK_CLEAR = 1222;

class CLockDataDlg : public CTuningDialog {
    Q_OBJECT
public:
    explicit CLockDataDlg(QWidget* parent = nullptr);

    void ShowMonitor();
    // Adds text, then with withTime " (<seconds since start>)", then with lineEnd a line end.
    void AppendWritten(const QString& text, bool withTime, bool lineEnd);
    void AppendRead(const QString& text, bool withTime, bool lineEnd);
    void OnClear();

    QPlainTextEdit* WrittenLog() const { return m_pWritten; }
    QPlainTextEdit* ReadLog() const { return m_pRead; }
    QPushButton* ClearButton() const { return m_pClear; }

private:
    static void Append(QPlainTextEdit* log, const QString& text, bool withTime, bool lineEnd);

    QPlainTextEdit* m_pWritten = nullptr;
    QPlainTextEdit* m_pRead = nullptr;
    QPushButton* m_pClear = nullptr;
    QLineEdit* m_pWrittenCount = nullptr;
    QLineEdit* m_pReadCount = nullptr;
};
