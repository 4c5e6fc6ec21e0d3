#pragma once
// The workhorse bitmap button: one of six faces by its own checked flag, hover and press,
// optionally repeating WM_BUTTON_REPEAT to the parent every 80 ms while held. The face is
// the bitmap alone; the button takes the bitmap's size.

#include <QAbstractButton>
#include <QImage>
#include <QPointer>

#include <memory>

#include "controls/RepeatTimer.h"
#include "platform/Types.h"

class CFontStatic;

class CXPButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kRepeatMs = 80;

    explicit CXPButton(QWidget* parent = nullptr);
    ~CXPButton() override;

    void SetBitmaps(unsigned checkedNormal, unsigned checkedHover, unsigned checkedPressed,
                    unsigned normal, unsigned hover, unsigned pressed);
    void SetCheck(BOOL checked);
    BOOL GetCheck() const { return m_bChecked; }
    void SetAutoRepeat(BOOL on) { m_bAutoRepeat = on; }
    int GetRepeatCount() const { return m_nRepeatCount; }
    void SetLinkedLabel(CFontStatic* label);
    BOOL IsHover() const { return m_bHover; }
    BOOL IsPressed() const { return m_bPressed; }

    // The face id the current state shows (0: none, the last face stays on screen).
    unsigned CurrentFaceId() const;

signals:
    void Posted(unsigned message, int wParam, int lParam);

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void DrawFace();
    void OnRepeat();

    unsigned m_nCheckedNormal = 0, m_nCheckedHover = 0, m_nCheckedPressed = 0;
    unsigned m_nNormal = 0, m_nHover = 0, m_nPressed = 0;
    BOOL m_bChecked = TRUE;
    BOOL m_bHover = FALSE;
    BOOL m_bPressed = FALSE;
    BOOL m_bAutoRepeat = FALSE;
    int m_nRepeatCount = 0;
    QPointer<CFontStatic> m_pLinkedLabel;
    QImage m_lastFace; // what is on the screen when no face applies
    std::unique_ptr<CRepeatTimer> m_repeatTimer;
};
