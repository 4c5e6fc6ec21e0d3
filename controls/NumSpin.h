#pragma once
// The up-down control bound to a numeric edit as its buddy. It keeps range and position,
// writes every step into the edit, steps along the frequency grid for the frequency
// kinds, and sends its parent the edit's command notice (with its own id) at most once
// per 400 ms while a mouse button holds it, once on release, and at once for key steps,
// always only when the value changed.

#include <QPointer>
#include <QWidget>

#include <memory>

#include "controls/RepeatTimer.h"
#include "platform/Types.h"

class CNumEdit;

class CNumSpin : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNotifyIntervalMs = 400;
    static constexpr int kArrowRepeatMs = 100;
    // A held arrow starts repeating only after this long, so that an ordinary click
    // (often longer than one repeat interval) makes exactly one step.
    static constexpr int kArrowFirstRepeatMs = 500;

    explicit CNumSpin(QWidget* parent = nullptr);
    ~CNumSpin() override;

    virtual void SetBuddyEdit(CNumEdit* edit);
    virtual CNumEdit* GetBuddyEdit() const { return m_pBuddy.data(); }
    virtual void GetRange32(int& lower, int& upper) const;
    virtual void SetRange32(int minimum, int maximum);
    virtual int GetPos32();
    virtual void SetPos32(int p);
    virtual BOOL IsBuddyModified() const;

    // One step of the up-down notification (delta +1 up, -1 down).
    void DeltaPos(int delta);
    // A step from the Up or Down key in the buddy edit.
    void StepFromKey(int delta);

    BOOL IsMouseHeld() const { return m_bMouseHeld; }
    BOOL IsNotificationPending() const { return m_bPending; }
    int StoredPos() const { return m_nPos; }

signals:
    void Command(int id);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void FrequencyStep();
    void Notify();
    void OnNotifyTimer();
    void OnArrowRepeat();

    QPointer<CNumEdit> m_pBuddy; // the edit may go first
    int m_nPos = 0;
    int m_nMin = 0;
    int m_nMax = 0;
    int m_nRepeatInterval = kNotifyIntervalMs;
    BOOL m_bMouseHeld = FALSE;
    BOOL m_bPending = FALSE;
    int m_nKind = 0;
    int m_nHeldDirection = 0; // +1 up arrow, -1 down arrow, 0 none
    int m_nRepeatTicks = 0;
    std::unique_ptr<CRepeatTimer> m_notifyTimer;
    std::unique_ptr<CRepeatTimer> m_arrowTimer;
};
