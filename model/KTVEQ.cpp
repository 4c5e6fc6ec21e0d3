#include "model/KTVEQ.h"

#include <algorithm>
#include <cmath>

#include "model/Bytes.h"
#include "model/Conversions.h"
#include "model/FilterResponse.h"

namespace {

constexpr int kHighPassStartHz = 20;
constexpr int kMaxTypeCode = CFilter::kLowPass;
constexpr int kMaxSlopeCode = CFilter::kSlopeOff;
constexpr int kMaxGainCode = CKTVEQ::kGainCodeBase + CFilter::kDeviceGainMax;
constexpr int kInputShelfSlope = 0;      // 6 dB/oct
constexpr int kInputCrossoverSlope = 0;  // 12 dB/oct
constexpr int kEffectCrossoverSlope = 2; // the filter's own start, which the two-slope set reads as 24 dB/oct
constexpr double kCurveDbLimit = 10000.0;

// A sum of responses far outside the plot still gives a row that an int holds.
double PlottableDb(double dB)
{
    if (std::isnan(dB))
        return 0.0;
    return std::clamp(dB, -kCurveDbLimit, kCurveDbLimit);
}

// Bands beyond the default-frequency table cannot be built: the count is cut to it.
int BandsToBuild(int count, int tableSize) { return std::clamp(count + 1, 0, tableSize); }

} // namespace

CFilter* CKTVEQ::GetAt(int i)
{
    if (i < 0 || i >= GetSize())
        return nullptr;
    return m_Filters[static_cast<size_t>(i)].get();
}

const CFilter* CKTVEQ::GetAt(int i) const
{
    if (i < 0 || i >= GetSize())
        return nullptr;
    return m_Filters[static_cast<size_t>(i)].get();
}

CFilter& CKTVEQ::Append()
{
    m_Filters.push_back(std::make_unique<CFilter>());
    return *m_Filters.back();
}

// Output bands start as graphic peaking bands at 0 dB (bypassed), 0.2 octaves wide.
void CKTVEQ::BuildOutputBands(int count, int slot, int role, int highPassFrequency, int lowPassFrequency)
{
    const int bands = BandsToBuild(count, kOutputBands);
    for (int i = 0; i < bands; ++i) {
        CFilter& f = Append();
        f.SetFrequency(g_IsoFreq[i], TRUE);
        f.SetSlot(i);
    }
    const int types[2] = {CFilter::kHighPass, CFilter::kLowPass};
    const int frequencies[2] = {highPassFrequency, lowPassFrequency};
    for (int k = 0; k < 2; ++k) {
        CFilter& f = Append();
        f.SetType(types[k]);
        f.SetIsBand(FALSE);
        f.SetFrequency(frequencies[k], FALSE);
        f.SetSlot(slot);
        f.SetRole(role);
    }
}

// Input bands: a 6 dB/oct low shelf, peaking bands, a 6 dB/oct high shelf; crossovers
// with the two-slope set at 12 dB/oct.
void CKTVEQ::BuildInputBands(const int* table, int tableSize, int count, int slot, int lowPassFrequency)
{
    const int bands = BandsToBuild(count, tableSize);
    for (int i = 0; i < bands; ++i) {
        CFilter& f = Append();
        f.SetFrequency(table[i], TRUE);
        f.SetSlot(i);
        if (i == 0) {
            f.SetSlope(kInputShelfSlope, TRUE);
            f.SetType(CFilter::kLowShelf);
        }
        if (i == bands - 1) { // not else: a single band ends as the high shelf
            f.SetSlope(kInputShelfSlope, TRUE);
            f.SetType(CFilter::kHighShelf);
        }
    }
    AppendTwoSlopeCrossover(CFilter::kHighPass, kHighPassStartHz, slot, kInputCrossoverSlope, CFilter::kRoleGeneric);
    AppendTwoSlopeCrossover(CFilter::kLowPass, lowPassFrequency, slot, kInputCrossoverSlope, CFilter::kRoleGeneric);
}

// A Butterworth crossover of the two-slope set (12 and 24 dB/oct), as the input and
// effect blocks have them.
void CKTVEQ::AppendTwoSlopeCrossover(int type, int frequency, int slot, int slope, int role)
{
    CFilter& f = Append();
    f.SetType(type);
    f.SetSlope(slope, TRUE);
    f.SetCrossoverType(kCrossoverButterworth, TRUE);
    f.SetIsBand(FALSE);
    f.SetFrequency(frequency, TRUE);
    f.SetSlot(slot);
    f.SetSlopeSet(1);
    f.SetRole(role);
}

void CKTVEQ::BuildMicBands(int count, int slot, int lowPassFrequency)
{
    BuildInputBands(g_InputEqFreq, kInputBands, count, slot, lowPassFrequency);
}

void CKTVEQ::BuildMusicBands(int count, int slot, int lowPassFrequency)
{
    BuildInputBands(g_InputEqFreq, kInputBands, count, slot, lowPassFrequency);
}

void CKTVEQ::BuildEffectBands(int count, int slot, int lowPassFrequency)
{
    const int bands = BandsToBuild(count, kEffectBands);
    for (int i = 0; i < bands; ++i) {
        CFilter& f = Append();
        f.SetFrequency(g_EffectEqFreq[i], TRUE);
        f.SetSlot(i);
    }
    AppendTwoSlopeCrossover(CFilter::kHighPass, kHighPassStartHz, slot, kEffectCrossoverSlope, CFilter::kRoleEffect);
    AppendTwoSlopeCrossover(CFilter::kLowPass, lowPassFrequency, slot, kEffectCrossoverSlope, CFilter::kRoleEffect);
}

void CKTVEQ::SetGraphRect(const CRect& rect)
{
    m_nPlotHeight = rect.Height();
    m_nPlotWidth = rect.Width();
    for (int i = 0; i < kGridPoints; ++i) {
        m_Curve[i] = CPoint(FreqToPos(GridFreq(i), m_nPlotWidth) + CFilter::kPlotLeft, m_nPlotHeight / 2);
        m_CurveF[i].x = static_cast<float>(FreqToPosF(GridFreq(i), m_nPlotWidth) + CFilter::kPlotLeft);
    }
    for (auto& f : m_Filters)
        f->SetPlotSize(rect);
}

// Every filter counts, crossovers included: the product of their power ratios, with one
// logarithm per grid point.
void CKTVEQ::ChannelResponse(double* dB) const
{
    RefreshSum();
    std::copy_n(m_SumDb, kGridPoints, dB);
}

// Flat filters are left out; the others go in two at a time.
void CKTVEQ::MultiplyAllBut(int excluded, CPowerProduct& product) const
{
    const CFilter* pending = nullptr;
    for (int k = 0; k < GetSize(); ++k) {
        const CFilter* f = m_Filters[static_cast<size_t>(k)].get();
        if (k == excluded || f->GetPowerSections() == 0)
            continue;
        if (!pending) {
            pending = f;
            continue;
        }
        product.Multiply(pending->GetPower(), pending->GetPowerSections(), f->GetPower(), f->GetPowerSections());
        pending = nullptr;
    }
    if (pending)
        product.Multiply(pending->GetPower(), pending->GetPowerSections());
}

// The rest product stays valid as long as no filter but the excluded one changes: each
// call either keeps it, builds it for the one filter that changed, or drops it.
void CKTVEQ::RefreshSum() const
{
    const int n = GetSize();
    if (static_cast<int>(m_SeenRevisions.size()) != n) {
        m_SeenRevisions.assign(static_cast<size_t>(n), 0); // no filter has revision 0
        m_nRestExcluded = -1;
    }
    int changed = 0;
    int last = -1;
    for (int k = 0; k < n; ++k) {
        const uint64_t revision = m_Filters[static_cast<size_t>(k)]->GetPowerRevision();
        if (revision != m_SeenRevisions[static_cast<size_t>(k)]) {
            m_SeenRevisions[static_cast<size_t>(k)] = revision;
            ++changed;
            last = k;
        }
    }
    if (changed == 0)
        return;
    CPowerProduct product;
    if (changed == 1) {
        if (last != m_nRestExcluded) {
            m_Rest = CPowerProduct();
            MultiplyAllBut(last, m_Rest);
            m_nRestExcluded = last;
        }
        product = m_Rest;
        const CFilter& f = *m_Filters[static_cast<size_t>(last)];
        product.Multiply(f.GetPower(), f.GetPowerSections());
    } else {
        m_nRestExcluded = -1;
        MultiplyAllBut(-1, product);
    }
    product.ToDb(m_SumDb);
}

void CKTVEQ::UpdateCurve()
{
    double sum[kGridPoints];
    ChannelResponse(sum);
    // GainToPosF and GainToPos written out with their factor taken once: the graph sums
    // every shown channel on each redraw.
    const double rowsPerDb = m_nPlotHeight / 40.0;
    for (int i = 0; i < kGridPoints; ++i) {
        const double row = rowsPerDb * (20 - PlottableDb(sum[i]));
        m_Curve[i].y = static_cast<int>(row + 0.5) + CFilter::kPlotTop;
        m_CurveF[i].y = static_cast<float>(row + CFilter::kPlotTop);
    }
}

const uint8_t* CKTVEQ::BandRecord(int i)
{
    const CFilter* f = GetAt(i);
    if (!f)
        return nullptr;
    PutU16(m_Record + kRecFrequency, static_cast<unsigned>(f->GetSentFrequency()));
    PutU16(m_Record + kRecGain, static_cast<unsigned>(
                                    f->IsBypassed() ? kGainCodeBypassed : f->GetDeviceGain() + kGainCodeBase));
    PutU16(m_Record + kRecQ, static_cast<unsigned>(f->GetBandwidthIndex()));
    m_Record[kRecSlope] = f->GetSlopeByte();
    m_Record[kRecType] = f->GetTypeByte();
    return m_Record;
}

bool CKTVEQ::IsValidBandRecord(const uint8_t* record)
{
    if (!record)
        return false;
    const int gainCode = GetU16(record + kRecGain);
    return record[kRecType] <= kMaxTypeCode && GetU16(record + kRecQ) <= CFilter::kQCodeMax &&
           gainCode >= kGainCodeBase && gainCode <= kMaxGainCode && record[kRecSlope] <= kMaxSlopeCode;
}

// Offline (the load after a device read) the filter ends unflagged with sent frequency =
// frequency; online (a file loaded while connected) a rise keeps stepping, flagged.
bool CKTVEQ::LoadBandRecord(const uint8_t* record, int i)
{
    CFilter* f = GetAt(i);
    if (!f || !IsValidBandRecord(record))
        return false;
    f->SetBandValues(GetU16(record + kRecGain) - kGainCodeBase, GetU16(record + kRecQ), record[kRecSlope],
                     record[kRecType], GetU16(record + kRecFrequency));
    f->StepSentFrequency(FALSE);
    return true;
}

void CKTVEQ::CopyValues(const CKTVEQ& other)
{
    const int n = std::min(GetSize(), other.GetSize());
    for (int i = 0; i < n; ++i)
        m_Filters[static_cast<size_t>(i)]->CopyFrom(*other.m_Filters[static_cast<size_t>(i)]);
}
