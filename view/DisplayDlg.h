#pragma once
// The "Data transmission" notice: a small box that shows while a batch transfer runs,
// blinks its text every 200 ms, keeps a window disabled meanwhile (the main view, or the
// group dialog while that is open) and hides itself once g_bBulkTransfer drops.
//
// The notice has no parent: a window disabled in Qt disables its children, and the
// notice must stay readable over the window it disables. It stays above its owner as a
// transient window and belongs to whoever created it (the main form keeps it).
//
//   CDisplayDlg notice(mainView);        // hidden
//   notice.ShowProgress(1);              // a batch began; g_bBulkTransfer is set
//   ...                                  // hides itself when the batch is done

#include <QBasicTimer>
#include <QDialog>
#include <QPointer>
#include <QString>

#include <vector>

#include "platform/Types.h"

class CFontStatic;

class CDisplayDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 104;
    static constexpr int IDC_TEXT = 1433;
    static constexpr int kBlinkMs = 200;
    static constexpr int kScreenX = 500;
    static constexpr int kScreenY = 400;
    static inline const QColor kTextNavy{0, 0, 128};  // 0x800000
    static inline const QColor kTextRed{255, 0, 0};   // 0x0000FF
    static inline const QColor kLabelFill{0xE6, 0xE6, 0xE6};
    static inline const QColor kBackground{0xE5, 0xE5, 0xE5};

    // owner: the window disabled when ShowProgress is called without the alternate flag.
    explicit CDisplayDlg(QWidget* owner);
    ~CDisplayDlg() override;

    // alternate 1: disable g_pNoticeOwner (the group dialog; nothing when none is
    // open); 0: disable the owner. Shows the notice and starts blinking.
    void ShowProgress(int alternate);
    // Hides the notice and enables again exactly the windows it disabled.
    void HideProgress();

    CFontStatic* Label() const { return m_pLabel; }
    bool IsBlinking() const { return m_timer.isActive(); }

protected:
    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void DisableWhileShown(QWidget* window);
    QString StartText() const;

    QPointer<QWidget> m_pOwner;
    CFontStatic* m_pLabel = nullptr;
    BOOL m_bBlink = FALSE;
    int m_nAlternate = 0;
    std::vector<QPointer<QWidget>> m_disabled;
    QBasicTimer m_timer;
};
