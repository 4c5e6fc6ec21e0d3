#pragma once
// The ten-segment level lamp of an output channel: green segments and a yellow clip
// segment on top, lit from a level code.

#include <QWidget>

#include "controls/LampLevels.h"
#include "platform/Types.h"

class CSLamp : public QWidget {
    Q_OBJECT
public:
    explicit CSLamp(QWidget* parent = nullptr);
    void Layout();
    void SetLevel(int code);
    const LampSegments& Segments() const { return m_segOn; }
    int DrawCount() const { return m_nDrawCount; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    LampSegments m_segOn;
    LampSegments m_segShown{};
    BOOL m_bRedraw = TRUE;
    CRect m_client;
    int m_nSegHeight = 0;
    int m_nDrawCount = 0;
};
