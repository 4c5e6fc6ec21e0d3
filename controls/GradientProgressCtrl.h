#pragma once
// The transfer progress bar: a red-to-blue gradient across the whole bar, uncovered up to
// the position, the rest dark.

#include <QColor>
#include <QWidget>

#include "controls/ColourMath.h"
#include "platform/Types.h"

class CGradientProgressCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CGradientProgressCtrl(QWidget* parent = nullptr, bool vertical = false);
    void SetRange(int lower, int upper);
    void SetPos(int pos);
    int GetRangeUpper() const { return m_nUpper; }
    int GetRangeLower() const { return m_nLower; }
    int GetCurrentPos() const { return m_nPos; }
    void SetStep(int step) { m_nStep = step; }
    void SetPercentText(BOOL on) { m_bPercent = on; update(); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nStep = 10;
    int m_nPos = 0;
    ColourRef m_start = Rgb(255, 0, 0);
    ColourRef m_end = Rgb(0, 0, 255);
    ColourRef m_back = kProgressBackground;
    QColor m_text{0, 0, 0};
    BOOL m_bPercent = FALSE;
    bool m_bVertical;
};
