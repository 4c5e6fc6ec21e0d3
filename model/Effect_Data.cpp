/*
 * Moves the effect block between its 152-byte area and an object of three bands, two crossover
 * filters and eleven parameters. Loading reads from the area the caller passes, while storing
 * writes to the live image. Both hold the send-queue mutex throughout, and as it is recursive, a
 * caller may already own it.
 */
#include "model/Effect_Data.h"

#include <algorithm>
#include <mutex>

#include "model/ChannelBands.h"
#include "model/Conversions.h"
#include "model/CrossoverSlot.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"

namespace {
using Lock = std::lock_guard<std::recursive_mutex>;
constexpr int kOffCrossover = 120;
constexpr int kOffEffectName = 144;
constexpr int kEffectLowPass = 20000;
} // namespace

CEffect_Data::CEffect_Data()
{
    // Build before capture: the captured band values are what LoadFromImage falls back on for
    // refused records.
    m_EQ.BuildEffectBands(kBands - 1, kCrossoverSlot, kEffectLowPass);
    m_BandDefaults.Capture(m_EQ);
}

// Needs a case for each entry of kParameterBytes, because load and store dereference the result
// unchecked. Bytes such as 132 give null.
int* CEffect_Data::ParameterField(int areaByte)
{
    switch (areaByte) {
    case 128: return &m_nParam128;
    case 129: return &m_nParam129;
    case 130: return &m_nParam130;
    case 131: return &m_nParam131;
    case 134: return &m_nParam134;
    case 136: return &m_nParam136;
    case 137: return &m_nParam137;
    case 138: return &m_nParam138;
    case 139: return &m_nParam139;
    case 140: return &m_nParam140;
    case 143: return &m_nParam143;
    default: return nullptr;
    }
}

int CEffect_Data::GetParameter(int areaByte) const
{
    const int* field = const_cast<CEffect_Data*>(this)->ParameterField(areaByte);
    return field ? *field : -1;
}

// Indices 0 to 2 are the bands, 3 the high-pass and 4 the low-pass.
CFilter* CEffect_Data::GetFilter(int i)
{
    if (i < 0 || i >= m_EQ.GetSize())
        return nullptr;
    return m_EQ.GetAt(i);
}

int CEffect_Data::LoadFromImage(const uint8_t* area, int* refused)
{
    Lock lock(g_csSendQueue);
    m_strName = FixedToString(area + kOffEffectName, kNameBytes);
    for (int b : kParameterBytes)
        *ParameterField(b) = area[b];
    LoadCrossoverSlot(GetHighPass(), GetLowPass(), area + kOffCrossover);
    const int bad = LoadBandRecords(m_BandDefaults, m_EQ, area);
    if (refused)
        *refused = bad;
    return kBands;
}

void CEffect_Data::StoreToImage()
{
    Lock lock(g_csSendQueue);
    uint8_t* area = g_DeviceImage + kOffEffect;
    StringToFixed(area + kOffEffectName, kNameBytes, m_strName);
    // Only the low byte is kept, so 300 would be stored as 44. Bytes outside the list, such as
    // 132, are not touched by this loop.
    for (int b : kParameterBytes)
        area[b] = static_cast<uint8_t>(*ParameterField(b));
    StoreBandRecords(m_EQ, kBands, area);
    WriteCrossoverSlot(area + kOffCrossover, GetHighPass(), GetLowPass());
}

void CEffect_Data::SetAllChanged(BOOL flag)
{
    Lock lock(g_csSendQueue);
    m_bNameChanged = flag;
    m_bParametersAChanged = flag;
    m_bParametersBChanged = flag;
    SetFiltersChanged(m_EQ, flag);
}

void CEffect_Data::SetGraphRect(const CRect& rect)
{
    Lock lock(g_csSendQueue);
    m_Curve.SetGraphRect(rect, m_EQ);
}

void CEffect_Data::UpdateCurve()
{
    Lock lock(g_csSendQueue);
    m_Curve.UpdateCurve(m_EQ);
}
