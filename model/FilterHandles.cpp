// CFilter's handles on the response graph and their dragging: the handle, bandwidth-handle
// and label rectangles in graph-window pixels, and the drag rules with the crossover
// limits of each channel role.

#include "model/Filter.h"

#include <algorithm>
#include <cmath>

#include "model/Conversions.h"

namespace {

constexpr double kHighPassHandleDb = -12.0;
constexpr double kLowPassHandleDb = -15.0;
constexpr int kShelfCornerLimitHz = 2000; // shelves are not dragged across it
constexpr int kHandleHalf = 8;            // main handle: 16 x 16
constexpr int kBandwidthHandleHalf = 4;   // bandwidth handles: 8 x 8
constexpr int kLastSlotPinnedLeft = 8;    // bands above this slot never leave column 0
// Effect block crossover limits.
constexpr int kEffectHighPassMaxHz = 1000;
constexpr int kEffectLowPassMinHz = 5000;

int PlotRow(double dB, int height)
{
    if (std::isnan(dB))
        dB = 0.0;
    return GainToPos(std::clamp(dB, -CFilter::kPlotDbLimit, CFilter::kPlotDbLimit), height);
}

// The raw gain of a plot row rounded to the device's 0.1 dB grid, as a device gain index.
// PosToGain moves its value half a decibel away from zero, which makes 0 dB unreachable.
// The row on which a 0 dB handle sits is 0 dB itself: in a plot of odd height no row
// lies within 0.05 dB of zero (height 301: rows 150 and 151 give +0.07 and -0.07 dB), and
// 0 dB is what bypasses a band.
int RowToDeviceGain(int row, int height)
{
    if (row == GainToPos(0.0, height))
        return CFilter::kDeviceGainZero;
    const double raw = CFilter::kGainCeilingDb - row * 40.0 / height;
    const double index = std::floor((raw - CFilter::kGainFloorDb) / CFilter::kGainStepDb + 0.5);
    return std::clamp(static_cast<int>(index), 0, CFilter::kDeviceGainMax);
}

// How a kind of label lies across the plot: it starts at the handle's left edge and runs
// `reach` past its right edge, unless the plot's right edge comes within `room` of the
// handle's right edge; then it ends at the plot's edge, `widthAtEdge` wide.
struct LabelSpan {
    int room;
    int widthAtEdge;
    int reach;
};

void PlaceLabelAcross(CRect& label, const CRect& handle, int plotRight, LabelSpan span)
{
    if (plotRight < handle.right + span.room) {
        label.right = plotRight;
        label.left = plotRight - span.widthAtEdge;
    } else {
        label.left = handle.left;
        label.right = handle.right + span.reach;
    }
}

} // namespace

// ---------------------------------------------------------------- geometry

void CFilter::UpdateHandles()
{
    if (m_bIsBand)
        UpdateBandHandle();
    else
        UpdateCrossoverHandle();
}

void CFilter::SetPlotSize(const CRect& rect)
{
    m_nPlotHeight = rect.Height();
    m_nPlotWidth = rect.Width();
    UpdateHandles();
    const int zeroRow = GainToPos(0, m_nPlotHeight) + kPlotTop;
    m_Polygon[0] = CPoint(kPlotLeft, zeroRow);
    m_Polygon[kPolygonPoints - 1] = CPoint(m_nPlotWidth + kPlotLeft, zeroRow);
    for (int i = 0; i < kGridPoints; ++i)
        m_Polygon[i + 1].x = FreqToPos(GridFreq(i), m_nPlotWidth) + kPlotLeft;
    // The response does not depend on the plot; only the polygon's rows do.
    m_bPolygonStale = true;
}

void CFilter::UpdateBandHandle()
{
    const int w = m_nPlotWidth;
    const int h = m_nPlotHeight;
    int x = FreqToPos(m_nFrequency, w) - kHandleHalf;
    int y = PlotRow(IsBypassed() ? 0.0 : m_dGain, h) - kHandleHalf;
    if (x < -kHandleHalf)
        x = -kHandleHalf;
    if (y < -kHandleHalf)
        y = -kHandleHalf;
    if (y < 1)
        y = 0;
    if (x < 1 && m_nSlot > kLastSlotPinnedLeft)
        x = 0;
    int right = x + 2 * kHandleHalf;
    int bottom = y + 2 * kHandleHalf;
    if (right > w) {
        right = w;
        x = w - 2 * kHandleHalf;
    }
    if (bottom > h) {
        bottom = h;
        y = h - 2 * kHandleHalf;
    }
    m_rcHandle.SetRect(x + kPlotLeft, y + kPlotTop, right + kPlotLeft, bottom + kPlotTop);

    m_rcLabel.top = m_rcHandle.top + 25;
    m_rcLabel.bottom = m_rcHandle.bottom + 25;
    if (m_nType == kPeaking)
        PlaceLabelAcross(m_rcLabel, m_rcHandle, w + kPlotLeft, {200, 200, 210});
    else if (m_nType == kLowShelf || m_nType == kHighShelf)
        PlaceLabelAcross(m_rcLabel, m_rcHandle, w + kPlotLeft, {110, 116, 90});
    if (m_rcHandle.bottom >= h - 15) { // near the bottom the label goes above the handle
        m_rcLabel.top = m_rcHandle.top - 25;
        m_rcLabel.bottom = m_rcHandle.bottom - 25;
    }
    UpdateBandwidthHandles();
}

void CFilter::UpdateBandwidthHandles()
{
    const int w = m_nPlotWidth;
    const int r = m_rcHandle.CenterPoint().y + (m_dGain >= 0 ? 10 : -10);
    const double span = std::pow(2.0, m_dBandwidth);
    const int a = FreqToPos(m_nFrequency * span, w) + 45;
    m_rcHighHandle.SetRect(a - kBandwidthHandleHalf, r - kBandwidthHandleHalf,
                           a + kBandwidthHandleHalf, r + kBandwidthHandleHalf);
    const int b = FreqToPos(m_nFrequency / span, w) + 25;
    m_rcLowHandle.SetRect(b - kBandwidthHandleHalf, r - kBandwidthHandleHalf,
                          b + kBandwidthHandleHalf, r + kBandwidthHandleHalf);
}

void CFilter::UpdateCrossoverHandle()
{
    const int w = m_nPlotWidth;
    const int h = m_nPlotHeight;
    const bool highPass = m_nType == kHighPass;
    int x = FreqToPos(m_nFrequency, w) - kHandleHalf;
    const int y = GainToPos(highPass ? kHighPassHandleDb : kLowPassHandleDb, h);
    if (x < -7)
        x = -kHandleHalf;
    int right = x + 2 * kHandleHalf;
    const int bottom = y + 2 * kHandleHalf;
    if (w + kHandleHalf < right) {
        right = w + kHandleHalf;
        x = w - kHandleHalf;
    }
    m_rcHandle.SetRect(x + kPlotLeft, y + kPlotTop, right + kPlotLeft, bottom + kPlotTop);

    if (highPass) {
        m_rcLabel.top = m_rcHandle.top + 15;
        m_rcLabel.bottom = m_rcHandle.bottom + 25;
    } else {
        m_rcLabel.top = m_rcHandle.top - 15;
        m_rcLabel.bottom = m_rcHandle.bottom + 20;
    }
    PlaceLabelAcross(m_rcLabel, m_rcHandle, w + kPlotLeft, {50, 66, 50});
}

// ---------------------------------------------------------------- dragging

void CFilter::BeginDrag(CPoint point)
{
    const CPoint centre = m_rcHandle.CenterPoint();
    m_ptDragAnchor = point - centre;
    m_DragStart.centre = centre;
    m_DragStart.press = point;
    m_DragStart.frequency = m_nFrequency;
    m_DragStart.gain = m_dGain;
    m_DragStart.bypass = m_bBypass;
    m_DragStart.off = m_bOff;
    m_DragStart.bandwidth = m_dBandwidth;
    m_DragStart.active = true;
}

void CFilter::SetBandwidthDragDelta(CPoint point)
{
    const CRect& handle = m_Marks.bLowDrag ? m_rcLowHandle : m_Marks.bHighDrag ? m_rcHighHandle : m_rcHandle;
    BeginDrag(point);
    m_ptDragAnchor = point - handle.CenterPoint();
}

BOOL CFilter::DragBand(CPoint point)
{
    if (IsCrossover())
        return FALSE;
    const int w = m_nPlotWidth;
    const int h = m_nPlotHeight;
    if (w / 3 <= 0 || h <= 0)
        return FALSE; // no plot yet: no pixel means a frequency or a gain
    const CPoint c = point - m_ptDragAnchor;
    const int x = std::clamp(c.x - kPlotLeft, 0, w);
    const int y = std::clamp(c.y - kPlotTop, 0, h);
    const int oldFrequency = m_nFrequency;
    const int oldDeviceGain = GetDeviceGain();
    const double oldGain = m_dGain;
    const BOOL oldBypass = m_bBypass;
    const BOOL oldOff = m_bOff;

    // An axis on which the pointer is back where the press began keeps the value the
    // drag started with: pixel columns and rows do not map back onto hertz and decibels
    // exactly, so a plain click would otherwise move the band.
    const bool sameColumn = m_DragStart.active && c.x == m_DragStart.centre.x;
    const bool sameRow = m_DragStart.active && c.y == m_DragStart.centre.y;

    int frequency = m_nFrequency;
    if (!m_bGraphic)
        frequency = sameColumn ? m_DragStart.frequency : PosToFreq(x, w);
    if (sameRow) {
        m_dGain = m_DragStart.gain;
        m_bBypass = m_DragStart.bypass;
        m_bOff = m_DragStart.off;
    } else {
        // Nearest 0.1 dB, so that 0 dB is reachable and bypasses the band.
        const int deviceGain = RowToDeviceGain(y, h);
        m_dGain = deviceGain * kGainStepDb - 20;
        if (deviceGain == kDeviceGainZero) {
            m_bBypass = TRUE;
        } else {
            m_bBypass = FALSE;
            m_bOff = FALSE;
        }
    }

    const BOOL changed = frequency != oldFrequency || GetDeviceGain() != oldDeviceGain ||
                         (!sameRow && y == 0);
    if (changed) {
        // SetFrequency recomputes handles and response with the new gain as well.
        SetFrequency(frequency, TRUE);
        if ((m_nType == kLowShelf && m_nFrequency > kShelfCornerLimitHz) ||
            (m_nType == kHighShelf && m_nFrequency < kShelfCornerLimitHz))
            SetFrequency(kShelfCornerLimitHz, TRUE);
    } else if (m_dGain != oldGain || m_bBypass != oldBypass || m_bOff != oldOff) {
        UpdateBandHandle();
        ComputeResponse();
    }
    if (m_SliderObserver)
        m_SliderObserver(GetDeviceGain());
    return changed;
}

BOOL CFilter::DragBandwidth(CPoint point)
{
    const int w = m_nPlotWidth;
    if (w / 3 <= 0)
        return FALSE;
    if (m_DragStart.active && point.x == m_DragStart.press.x) {
        if (m_dBandwidth == m_DragStart.bandwidth)
            return FALSE;
        m_dBandwidth = m_DragStart.bandwidth;
        if (m_bIsBand)
            UpdateBandwidthHandles();
        ComputeResponse();
        MarkChanged();
        return TRUE;
    }
    const int x = point.x - kPlotLeft;
    // Frequencies below 1 Hz (only from unchecked values) are kept out of the logarithm.
    const double centre = std::max(m_nFrequency, 1);
    if (m_Marks.bLowDrag)
        m_dBandwidth = std::log10(centre / PosToFreq(x, w)) / std::log10(2.0);
    else if (m_Marks.bHighDrag)
        m_dBandwidth = std::log10(PosToFreq(x, w) / centre) / std::log10(2.0);
    // A handle dragged past the centre gives the narrowest band.
    if (m_dBandwidth > kBandwidthMax)
        m_dBandwidth = kBandwidthMax;
    if (m_dBandwidth < kBandwidthMin)
        m_dBandwidth = kBandwidthMin;
    SetBandwidthIndex(GetBandwidthIndex());
    return TRUE;
}

int CFilter::CrossoverDragResult(int newFrequency, int partner) const
{
    if (m_nType == kHighPass) {
        switch (m_nRole) {
        case kRoleEffect:
            if (newFrequency > partner)
                return newFrequency < kEffectHighPassMaxHz ? partner : kEffectHighPassMaxHz;
            return std::min(newFrequency, kEffectHighPassMaxHz);
        case kRoleFrontLeft:
            // Front left and rear right may take the high-pass to the top end: off.
            if (newFrequency > partner)
                return newFrequency == kHighestHz ? kHighestHz : partner;
            return newFrequency;
        default:
            return std::min(newFrequency, partner);
        }
    }
    if (m_nRole == kRoleEffect) {
        if (newFrequency < partner)
            return newFrequency <= kEffectLowPassMinHz ? kEffectLowPassMinHz : partner;
        return std::max(newFrequency, kEffectLowPassMinHz);
    }
    return std::max(newFrequency, partner);
}

BOOL CFilter::DragCrossover(CPoint point, int partnerFrequency)
{
    if (!IsCrossover())
        return FALSE;
    const int w = m_nPlotWidth;
    if (w / 3 <= 0)
        return FALSE;
    const CPoint c = point - m_ptDragAnchor;
    if (m_DragStart.active && c.x == m_DragStart.centre.x) {
        if (m_nFrequency == m_DragStart.frequency)
            return FALSE;
        SetFrequency(m_DragStart.frequency, TRUE);
        return TRUE;
    }
    int x = c.x - kPlotLeft;
    if (x > w)
        x = w;
    const bool leftEdgeFlat = m_nRole != kRoleFrontRight && m_nRole != kRoleFrontLeft;
    if (x < 1 && leftEdgeFlat) {
        if (m_nType == kHighPass) {
            SetFrequency(kLowestHz, TRUE);
            return TRUE;
        }
        x = 0;
    }
    const int newFrequency = PosToFreq(x, w);
    if (newFrequency == m_nFrequency)
        return FALSE;
    SetFrequency(CrossoverDragResult(newFrequency, partnerFrequency), TRUE);
    return TRUE;
}
