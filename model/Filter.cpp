// CFilter's values and their setters: frequency with its sent-frequency stepping, gain,
// bandwidth, slope, types, bypass and off, reset and copy. Texts, response and handles
// live in FilterTexts.cpp, FilterCurve.cpp and FilterHandles.cpp.

#include "model/Filter.h"

#include <algorithm>

#include "model/Globals.h"

namespace {

constexpr int kUnsteppedStartHz = 20; // stands in for a sent frequency of 0 before dividing
constexpr double kDefaultBandwidth = 0.2;

} // namespace

CFilter::CFilter() : m_nPowerRevision(NewPowerRevision()) { std::fill_n(m_Power, kPowerPoints, 1.0); }

int CFilter::GetDeviceGain() const
{
    if (IsBypassed())
        return kDeviceGainZero;
    return static_cast<int>((m_dGain + 20) * 100 / 10 + 0.5);
}

int CFilter::GetBandwidthIndex() const
{
    // The added 0.05 absorbs the floating-point error of the bandwidth; it is no rounding.
    return static_cast<int>((m_dBandwidth - kBandwidthMin) / kBandwidthStep + 0.05);
}

void CFilter::MarkChanged() { m_bChanged = g_bOnline.load(); }

// A fall of any size is sent at once; a rise of an octave or more keeps the old sent
// frequency while online, and the change scan steps it up an octave per frame.
void CFilter::StoreFrequency(int f, BOOL bUser)
{
    m_nFrequency = f;
    if (!bUser) {
        m_nSentFrequency = f;
    } else {
        // Offline nothing is sent, and the crossover slot stores the sent frequency:
        // it must follow the target at once, crossovers as well as bands.
        if (!g_bOnline.load())
            m_nSentFrequency = f;
        if (m_nSentFrequency == 0)
            m_nSentFrequency = kUnsteppedStartHz;
        if (m_nFrequency / m_nSentFrequency < 2)
            m_nSentFrequency = m_nFrequency;
    }
}

void CFilter::SetFrequency(int f, BOOL bUser)
{
    StoreFrequency(f, bUser);
    UpdateHandles();
    ComputeResponse();
    if (bUser)
        MarkChanged();
}

// Each of the setters this stands for computes everything afresh from all the values, so
// computing once after storing them all gives the same filter.
void CFilter::SetBandValues(int gainIndex, int bandwidthIndex, int slope, int type, int frequency)
{
    StoreGainIndex(gainIndex);
    m_dBandwidth = kBandwidthMin + kBandwidthStep * bandwidthIndex;
    m_nSlope = slope;
    StoreType(type);
    StoreFrequency(frequency, TRUE);
    UpdateHandles();
    ComputeResponse();
    MarkChanged();
}

void CFilter::SetCrossoverValues(int frequency, int crossoverType, int slope)
{
    StoreFrequency(frequency, FALSE);
    m_nCrossoverType = crossoverType;
    m_nSlope = slope;
    UpdateHandles();
    ComputeResponse();
}

// Called by the change scan before it builds this filter's frame, and by the loaders.
// Doubling or halving per call: 20 Hz to 20000 Hz goes 40, 80, ... 10240, 20000.
void CFilter::StepSentFrequency(BOOL flag)
{
    if (m_nSentFrequency == m_nFrequency) {
        m_bChanged = flag;
        return;
    }
    if (m_nSentFrequency <= 0 || m_nFrequency <= 0) {
        // No octave steps from or to a frequency that is no frequency (only unchecked
        // values give one); the target is taken at once so the division stays defined.
        m_nSentFrequency = m_nFrequency;
    } else if (m_nFrequency / m_nSentFrequency >= 2) {
        m_nSentFrequency = 2 * m_nSentFrequency;
    } else if (static_cast<double>(m_nFrequency) / m_nSentFrequency <= 0.5) {
        m_nSentFrequency = m_nSentFrequency / 2;
    } else {
        m_nSentFrequency = m_nFrequency;
    }
    m_bChanged = TRUE;
}

void CFilter::ClearChanged()
{
    m_nSentFrequency = m_nFrequency;
    m_bChanged = FALSE;
}

void CFilter::StoreGainIndex(int i)
{
    m_dGain = i * kGainStepDb - 20;
    if (m_dGain != 0) {
        m_bBypass = FALSE;
        m_bOff = FALSE;
    } else {
        m_bBypass = TRUE;
    }
}

void CFilter::SetGainIndex(int i)
{
    StoreGainIndex(i);
    if (m_bIsBand)
        UpdateBandHandle();
    ComputeResponse();
    MarkChanged();
}

void CFilter::SetBandwidthIndex(int i)
{
    m_dBandwidth = kBandwidthMin + kBandwidthStep * i;
    if (m_bIsBand)
        UpdateBandwidthHandles();
    ComputeResponse();
    MarkChanged();
}

void CFilter::SetSlope(int i, BOOL bFlag)
{
    m_nSlope = i;
    ComputeResponse();
    if (bFlag)
        MarkChanged();
}

void CFilter::SetCrossoverType(int t, BOOL bFlag)
{
    m_nCrossoverType = t;
    ComputeResponse();
    if (bFlag)
        MarkChanged();
}

void CFilter::StoreType(int t)
{
    m_nType = t;
    if (t == kLowPass)
        m_nSentFrequency = kHighestHz;
}

void CFilter::SetType(int t)
{
    StoreType(t);
    ComputeResponse();
    MarkChanged();
}

// A band at 0 dB stays bypassed: switching it on would send nothing audible.
void CFilter::SetBypass(BOOL b)
{
    if (m_bOff) {
        m_bOff = FALSE;
        if (m_dGain == 0)
            return;
    } else if (m_bBypass == b || m_dGain == 0) {
        return;
    }
    m_bBypass = b;
    if (!b)
        m_bOff = FALSE;
    UpdateHandles();
    ComputeResponse();
    MarkChanged();
}

// The all-bypass switch: the caller sends the blocks, so no change flag.
void CFilter::SetOff(BOOL b)
{
    if (b) {
        m_bSavedOff = m_bOff;
        m_bOff = TRUE;
    } else {
        m_bOff = m_bSavedOff;
    }
    if (!m_bBypass) {
        UpdateHandles();
        ComputeResponse();
    }
}

void CFilter::Reset(int f)
{
    m_nFrequency = f;
    m_nSentFrequency = f;
    m_dBandwidth = kDefaultBandwidth;
    m_dGain = 0.0;
    m_bBypass = TRUE;
    UpdateHandles();
    ComputeResponse();
}

// The other filter's target becomes both target and sent frequency: the copy is sent
// whole by the caller, not stepped.
void CFilter::CopyFrom(const CFilter& other)
{
    m_nType = other.m_nType;
    m_nFrequency = other.m_nFrequency;
    m_nSentFrequency = other.m_nFrequency;
    m_dGain = other.m_dGain;
    m_bBypass = other.m_bBypass;
    m_bOff = other.m_bOff;
    m_dBandwidth = other.m_dBandwidth;
    m_nCrossoverType = other.m_nCrossoverType;
    m_nSlope = other.m_nSlope;
    UpdateHandles();
    ComputeResponse();
}
