#pragma once
// A skinned button with push, check and radio modes (the caption view's buttons). Skins
// for normal, down, over, disabled and focus, an optional mask that shapes the window,
// and a repeat notice every 200 ms while held.

#include <QAbstractButton>
#include <QColor>
#include <QImage>

#include <memory>

#include "controls/RepeatTimer.h"
#include "platform/Types.h"

class CxSkinButton : public QAbstractButton {
    Q_OBJECT
public:
    enum Mode { kPush = 0, kCheck = 2, kRadio = 4 };
    enum DrawMode { kCopy = 0, kStretch = 1, kTile = 2 };
    static constexpr int kRepeatMs = 200;

    explicit CxSkinButton(QWidget* parent = nullptr, Mode mode = kPush);
    ~CxSkinButton() override;

    void SetSkin(unsigned normal, unsigned down, unsigned over = 0, unsigned disabled = 0,
                 unsigned focus = 0, unsigned mask = 0, int drawMode = kStretch, BOOL border = FALSE,
                 int margin = 0);
    void SetRepeat(int value);
    void SetCheck(BOOL checked); // BM_SETCHECK
    BOOL GetCheck() const { return m_bChecked; }
    void SetGroup(int group) { m_nGroup = group; }
    int Group() const { return m_nGroup; }
    Mode ButtonMode() const { return m_nMode; }
    void SetTextColors(const QColor& normal, const QColor& overAndHeld);
    static int NormaliseDrawMode(int drawMode);

public slots:
    // WM_SKINBUTTON_UNCHECK: another radio of the group became checked.
    // Clears the checked flag unless the button was checked again after the sender.
    void OnUncheck(unsigned long long senderStamp = ~0ull);

signals:
    void Posted(unsigned message, int wParam, int lParam);

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void DrawSkin(QPainter& p, const QImage& skin);
    void OnRepeat();

    Mode m_nMode;
    BOOL m_bChecked = FALSE;
    BOOL m_bOver = FALSE;
    BOOL m_bHeld = FALSE;
    QColor m_textColour{0, 0, 0};
    QColor m_overColour{255, 0, 0};
    QImage m_normal, m_down, m_over, m_disabled, m_focus, m_mask;
    int m_nDrawMode = kStretch;
    BOOL m_bBorder = FALSE;
    int m_nFocusMargin = 0;
    BOOL m_bRepeat = FALSE;
    int m_nRepeatValue = 0;
    int m_nGroup = 0;
    // When this button was last checked, on one program-wide count: an uncheck notice
    // posted before that is stale and leaves the button checked.
    unsigned long long m_nCheckStamp = 0;
    std::unique_ptr<CRepeatTimer> m_repeatTimer;
};
