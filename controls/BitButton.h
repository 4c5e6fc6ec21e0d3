#pragma once
// A simpler skinned push button (the delay-unit buttons): six faces, unchecked set first,
// with its caption drawn in black over the face.

#include <QAbstractButton>

#include "platform/Types.h"

class CBitButton : public QAbstractButton {
    Q_OBJECT
public:
    // Drawing modes taken from the template's button style.
    enum { kDrawSkin = 0, kDrawDefault = 2, kDrawSystem = 4 };
    static constexpr unsigned BS_OWNERDRAW = 0x0000000B;
    static constexpr unsigned BS_AUTORADIOBUTTON = 0x00000009;

    explicit CBitButton(QWidget* parent = nullptr);

    void SetBitmaps(unsigned normal, unsigned hover, unsigned down,
                    unsigned checkedNormal = 0, unsigned checkedHover = 0, unsigned checkedDown = 0);
    void SetCheck(BOOL checked);
    BOOL GetCheck() const { return m_bChecked; }
    // The style of the template control it stands for; decides the drawing mode.
    void SetTemplateStyle(unsigned style);
    int DrawingMode() const { return m_nDrawingMode; }
    virtual void ShowWindow(int show) { setVisible(show != 0); }
    unsigned CurrentFaceId() const;
    static int DrawingModeOf(unsigned style);

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    unsigned m_nNormal = 0, m_nHover = 0, m_nDown = 0;
    unsigned m_nCheckedNormal = 0, m_nCheckedHover = 0, m_nCheckedDown = 0;
    BOOL m_bChecked = FALSE;
    BOOL m_bHover = FALSE;
    BOOL m_bPressed = FALSE;
    int m_nDrawingMode = kDrawSkin;
};
