// CFilter's texts: the parameter table's value texts and the response graph's label.

#include "model/Filter.h"

#include <algorithm>
#include <iterator>

#include "model/Conversions.h"
#include "model/Globals.h"

namespace {

// A bypassed filter reads 0.0 whatever gain it holds, so the value table and the graph label
// agree.
std::string GainNumber(const CFilter& f)
{
    return f.IsBypassed() ? std::string("0.0") : FormatFixed(f.GetGain(), 1);
}

// An index outside the table is clamped and reads as the nearest end entry. The decimals depend on
// the value: 10 itself still gets three, anything above it two.
std::string QNumber(int bandwidthIndex)
{
    const double q = g_QTable[std::clamp(bandwidthIndex, 0, CFilter::kQCodeMax)];
    return FormatFixed(q, q > 10 ? 2 : 3);
}

} // namespace

std::string CFilter::FormatFrequency() const { return std::to_string(m_nFrequency) + "Hz"; }

std::string CFilter::FormatGain() const { return GainNumber(*this) + "dB"; }

std::string CFilter::FormatQ() const { return QNumber(GetBandwidthIndex()); }

std::string CFilter::FormatCrossoverType() const
{
    static const char* const kChinese[kCrossoverTypes] = {"宁克", "贝塞尔", "巴特沃斯"};
    static const char* const kEnglish[kCrossoverTypes] = {"Link_Ril", "Bessel", "Butter_W"};
    // Tested before the index is used, as each array holds just three texts; other values give an
    // empty text.
    if (m_nCrossoverType < 0 || m_nCrossoverType >= kCrossoverTypes)
        return {};
    return g_bChinese ? kChinese[m_nCrossoverType] : kEnglish[m_nCrossoverType];
}

std::string CFilter::FormatShelfSlope() const
{
    static const char* const kTexts[kShelfSlopes] = {"6dB/Oct", "12dB/Oct"};
    if (m_nSlope < 0 || m_nSlope >= kShelfSlopes)
        return {};
    return kTexts[m_nSlope];
}

std::string CFilter::FormatCrossoverSlope() const
{
    // The position is the slope index, so the set decides its meaning: index 1 is 18dB/Oct here
    // and 24dB/Oct in the two-slope set, as in CrossoverCase.
    static const char* const kAllSlopes[] = {"12dB/Oct", "18dB/Oct", "24dB/Oct", "30dB/Oct",
                                             "36dB/Oct", "42dB/Oct", "48dB/Oct", "OFF"};
    static const char* const kTwoSlopes[] = {"12dB/Oct", "24dB/Oct"};
    if (m_nSlopeSet == 0) {
        if (m_nSlope >= 0 && m_nSlope < static_cast<int>(std::size(kAllSlopes)))
            return kAllSlopes[m_nSlope];
    } else if (m_nSlopeSet == 1) {
        if (m_nSlope >= 0 && m_nSlope < static_cast<int>(std::size(kTwoSlopes)))
            return kTwoSlopes[m_nSlope];
    }
    return {};
}

std::string CFilter::FormatType() const
{
    // Crossovers fall to the default and get an empty text; FormatCrossoverType names their kind.
    switch (m_nType) {
    case kPeaking:
        if (g_bChinese)
            return m_bGraphic ? "图示均衡" : "参量均衡";
        return m_bGraphic ? "GEQ" : "PEQ";
    case kLowShelf:
        return g_bChinese ? "低架" : "Lo_Shf";
    case kHighShelf:
        return g_bChinese ? "高架" : "Hi_Shf";
    default:
        return {};
    }
}

// Returns a reference to the member, so a later call changes the text a caller still refers to. A
// bypassed peaking band at 1000 Hz reads PEQ 1000Hz, then its Q, then 0.0dB.
const std::string& CFilter::UpdateLabel()
{
    const std::string freq = std::to_string(m_nFrequency);
    switch (m_nType) {
    case kPeaking:
        m_strLabel = (m_bGraphic ? "GEQ " : "PEQ ") + freq + "Hz " + QNumber(GetBandwidthIndex()) +
                     "Q " + GainNumber(*this) + "dB";
        break;
    case kLowShelf:
    case kHighShelf:
        m_strLabel = (m_nType == kLowShelf ? "Lo " : "Hi ") + freq + "Hz " + FormatShelfSlope() +
                     " " + GainNumber(*this) + "dB";
        break;
    case kHighPass:
    case kLowPass:
        m_strLabel = freq + "Hz ";
        break;
    // An unknown type keeps the label of the previous call.
    default:
        break;
    }
    return m_strLabel;
}
