#pragma once
// The edit box through which every number of the tuning windows is shown and typed. It
// holds an integer value in device units with its range and a display kind (NumEditKind.h)
// that turns the value into text and typed text back into a value. The box is drawn over
// its parent's skin (white text), highlighted while focused, and sends its parent a
// synchronous command notice (Command) whenever a commit changes the value.

#include <QColor>
#include <QLineEdit>
#include <QString>

#include "controls/LinkedFocus.h"
#include "controls/NumEditKind.h"
#include "platform/Types.h"

class CNumEdit : public QLineEdit, public CLinkedFocus {
    Q_OBJECT
public:
    static inline const QColor kHighlightColour{137, 172, 209};
    // Text of a box that takes no input (a band frequency in graphic mode): dimmed.
    static inline const QColor kDisabledTextColour{118, 124, 136};

    explicit CNumEdit(QWidget* parent = nullptr);

    void SetKind(int kind, const QString& unit = QString());
    int GetKind() const { return m_nKind; }
    void SetRange(int minimum, int maximum);
    int GetMin() const { return m_nMin; }
    int GetMax() const { return m_nMax; }
    void SetValue(int v);
    int GetValue();
    // The stored value without parsing typed text.
    int StoredValue() const { return m_nValue; }
    BOOL IsModified() const { return m_bModified; }
    void SetScale(double scale) { m_dScale = scale; }
    void SetOffset(double offset) { m_dOffset = offset; }
    virtual BOOL UpdateText();
    void SetHighlight(BOOL on);
    BOOL IsHighlighted() const { return m_bHighlighted; }
    void SetCustomColors(BOOL on);
    // The fader whose focused look follows this edit's focus.
    void SetLinkedWnd(CLinkedFocus* slider);
    void PartnerFocusChanged(BOOL focused) override { SetHighlight(focused); }
    QObject* FocusObject() override { return this; }

    NumKindParams Params() const;

signals:
    // WM_COMMAND with the control's id, sent before the caller goes on.
    void Command(int id);
    // Up (+1) or Down (-1) pressed in the box: the bound spin steps as its arrows do.
    // The key stays with the box while no spin listens.
    void ArrowKeyStep(int delta);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void Commit();
    void ApplyLook();
    void InvalidateParentArea();
    void SendCommand();

    CFocusLink m_linkedSlider;
    int m_nValue = 0;
    int m_nKind = 0;
    int m_nMax = 0;
    int m_nMin = 0;
    BOOL m_bModified = FALSE;
    double m_dScale = 0.0;
    double m_dOffset = 0.0;
    int m_nTemperatureCode = kDefaultTemperatureCode;
    QString m_strUnit;
    BOOL m_bHighlighted = FALSE;
    BOOL m_bCustomColors = TRUE;
    bool m_bFocusClick = false; // the press only gave the focus; its release is dropped too
};
