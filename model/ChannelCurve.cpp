/*
 * Lays out the fixed x positions of a channel's curve and refreshes its rows from the band list's
 * sum, which must be updated before its rows are read.
 */
#include "model/ChannelCurve.h"

#include "model/Conversions.h"
#include "model/Filter.h"
#include "model/KTVEQ.h"

void CChannelCurve::SetGraphRect(const CRect& rect, CKTVEQ& eq)
{
    m_nPlotHeight = rect.Height();
    m_nPlotWidth = rect.Width();
    for (int i = 0; i < kGridPoints; ++i) {
        // The grid starts at table entry 1, as in FreqToIndex.
        const double f = g_FreqTable[i + 1];
        m_Points[i] = CPoint(FreqToPos(f, m_nPlotWidth) + CFilter::kPlotLeft, m_nPlotHeight / 2);
        m_PointsF[i].x = static_cast<float>(FreqToPosF(f, m_nPlotWidth) + CFilter::kPlotLeft);
    }
    eq.SetGraphRect(rect);
    UpdateCurve(eq);
}

void CChannelCurve::UpdateCurve(CKTVEQ& eq)
{
    // 0 dB lies at half the plot height, plus the top margin.
    m_nBaseline = GainToPos(0.0, m_nPlotHeight) + CFilter::kPlotTop;
    eq.UpdateCurve();
    const CPoint* rows = eq.GetCurve();
    const auto* rowsF = eq.GetCurveF();
    for (int i = 0; i < kGridPoints; ++i) {
        m_Points[i].y = rows[i].y;
        m_PointsF[i].y = rowsF[i].y;
    }
}
