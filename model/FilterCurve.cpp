// CFilter's response on the grid: the power ratios of its kind of filter (designed and
// evaluated in FilterResponse.cpp), the dB curve derived from them and the rows of the
// polygon that the graph fills.

#include "model/Filter.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "model/Conversions.h"
#include "model/FilterResponse.h"

// Filters are computed on both threads (the worker loads the image), so the numbers come
// from one atomic counter.
uint64_t CFilter::NewPowerRevision()
{
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Bands use the target frequency, never the sent one: the curve shows where the user is
// going, the stepping only protects the device from large jumps.
void CFilter::ComputeResponse()
{
    switch (m_nType) {
    case kPeaking:
        if (IsBypassed())
            SetFlat();
        else
            ComputePeaking();
        break;
    case kLowShelf:
    case kHighShelf:
        if (IsBypassed())
            SetFlat();
        else
            ComputeShelf();
        break;
    case kHighPass:
        if (m_nFrequency == kLowestHz || m_nSlope == kSlopeOff)
            SetFlat();
        else
            ComputeHighPass();
        break;
    case kLowPass:
        if (m_nFrequency == kHighestHz || m_nSlope == kSlopeOff)
            SetFlat();
        else
            ComputeLowPass();
        break;
    default:
        return; // the response stays
    }
    m_nPowerRevision = NewPowerRevision();
    m_bResponseStale = true;
    m_bPolygonStale = true;
}

void CFilter::SetFlat()
{
    std::fill_n(m_Power, kPowerPoints, 1.0);
    m_nPowerSections = 0;
}

// A peaking band is designed at the grid point nearest to its frequency.
void CFilter::ComputePeaking()
{
    const double centre = GridFreq(FreqToIndex(m_nFrequency));
    SectionPower(PeakingSection(centre, m_dGain, m_dBandwidth), m_Power);
    m_nPowerSections = 1;
}

void CFilter::ComputeShelf()
{
    SectionPower(ShelfSection(m_nType, m_nSlope, m_nFrequency, m_dGain), m_Power);
    m_nPowerSections = 1;
}

void CFilter::ComputeHighPass()
{
    m_nPowerSections =
        HighPassPower(m_nCrossoverType, CrossoverCase(m_nSlope, m_nSlopeSet), m_nFrequency, m_Power);
}

void CFilter::ComputeLowPass()
{
    m_nPowerSections =
        LowPassPower(m_nCrossoverType, CrossoverCase(m_nSlope, m_nSlopeSet), m_nFrequency, m_Power);
}

const double* CFilter::GetResponse() const
{
    if (m_bResponseStale) {
        for (int i = 0; i < kGridPoints; ++i)
            m_Response[i] = PowerRatioToDb(m_Power[i]);
        m_bResponseStale = false;
    }
    return m_Response;
}

// Rows follow the response; they are brought up to date when the graph asks for them (it
// draws one band's area), not after every recompute of all 33 filters.
const CPoint* CFilter::GetPolygon() const
{
    if (m_bPolygonStale)
        UpdatePolygonRows();
    return m_Polygon;
}

// GainToPos for every point, written out with its factor taken once.
void CFilter::UpdatePolygonRows() const
{
    const double* response = GetResponse();
    const double rowsPerDb = m_nPlotHeight / 40.0;
    for (int i = 0; i < kGridPoints; ++i) {
        const double dB = std::isnan(response[i]) ? 0.0 : std::clamp(response[i], -kPlotDbLimit, kPlotDbLimit);
        m_Polygon[i + 1].y = static_cast<int>(rowsPerDb * (20 - dB) + 0.5) + kPlotTop;
    }
    m_bPolygonStale = false;
}
