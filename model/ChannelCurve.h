#pragma once
// The response curve of one channel in graph pixels: 241 integer points and the same
// with fractional rows for anti-aliased drawing. The x values follow the plot width and
// change only with the plot rectangle; the rows are the band list's summed response.

#include "model/ValueTables.h"
#include "platform/Rect.h"

class CKTVEQ;

struct CCurvePointF {
    float x = 0.0f;
    float y = 0.0f;
};

class CChannelCurve {
public:
    // Stores the plot size, lays out the x values (y at mid-height until computed) and
    // hands the rectangle to the band list.
    void SetGraphRect(const CRect& rect, CKTVEQ& eq);
    // Has the band list sum its filters and takes its rows.
    void UpdateCurve(CKTVEQ& eq);

    const CPoint* GetPoints() const { return m_Points; }
    const CCurvePointF* GetPointsF() const { return m_PointsF; }
    int GetBaseline() const { return m_nBaseline; }
    int GetPlotWidth() const { return m_nPlotWidth; }
    int GetPlotHeight() const { return m_nPlotHeight; }

private:
    CPoint m_Points[kGridPoints];
    CCurvePointF m_PointsF[kGridPoints];
    int m_nBaseline = 0;
    int m_nPlotHeight = 0;
    int m_nPlotWidth = 0;
};
