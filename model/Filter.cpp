#include "model/Filter.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "model/Conversions.h"
#include "model/FilterResponse.h"
#include "model/Globals.h"

namespace {

constexpr int kLowestHz = 20;
constexpr int kHighestHz = 20000;
constexpr int kUnsteppedStartHz = 20; // stands in for a sent frequency of 0 before dividing
constexpr double kGainStepDb = 0.1;
constexpr double kGainFloorDb = -20.0;
constexpr double kGainCeilingDb = 20.0;
constexpr double kBandwidthStep = 0.01;
constexpr double kBandwidthMin = 0.05;
constexpr double kBandwidthMax = 3.0;
constexpr double kDefaultBandwidth = 0.2;
constexpr double kHighPassHandleDb = -12.0;
constexpr double kLowPassHandleDb = -15.0;
constexpr int kShelfCornerLimitHz = 2000; // shelves are not dragged across it
constexpr int kHandleHalf = 8;            // main handle: 16 x 16
constexpr int kBandwidthHandleHalf = 4;   // bandwidth handles: 8 x 8
constexpr int kLastSlotPinnedLeft = 8;    // bands above this slot never leave column 0
// Effect block crossover limits.
constexpr int kEffectHighPassMaxHz = 1000;
constexpr int kEffectLowPassMinHz = 5000;

// Gains far outside the plot (or not numbers at all, from values no control produces)
// still give a row that an int holds.
constexpr double kPlotDbLimit = 10000.0;

int PlotRow(double dB, int height)
{
    if (std::isnan(dB))
        dB = 0.0;
    return GainToPos(std::clamp(dB, -kPlotDbLimit, kPlotDbLimit), height);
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
    const double raw = kGainCeilingDb - row * 40.0 / height;
    const double index = std::floor((raw - kGainFloorDb) / kGainStepDb + 0.5);
    return std::clamp(static_cast<int>(index), 0, CFilter::kDeviceGainMax);
}

std::string GainNumber(const CFilter& f)
{
    return f.IsBypassed() ? std::string("0.0") : FormatFixed(f.GetGain(), 1);
}

std::string QNumber(int bandwidthIndex)
{
    const double q = g_QTable[std::clamp(bandwidthIndex, 0, CFilter::kQCodeMax)];
    return FormatFixed(q, q > 10 ? 2 : 3);
}

// Filters are computed on both threads (the worker loads the image), so the numbers come
// from one atomic counter.
uint64_t NewPowerRevision()
{
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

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

void CFilter::UpdateHandles()
{
    if (m_bIsBand)
        UpdateBandHandle();
    else
        UpdateCrossoverHandle();
}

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

// ---------------------------------------------------------------- texts

std::string CFilter::FormatFrequency() const { return std::to_string(m_nFrequency) + "Hz"; }

std::string CFilter::FormatGain() const { return GainNumber(*this) + "dB"; }

std::string CFilter::FormatQ() const { return QNumber(GetBandwidthIndex()); }

std::string CFilter::FormatCrossoverType() const
{
    static const char* const kChinese[kCrossoverTypes] = {"宁克", "贝塞尔", "巴特沃斯"};
    static const char* const kEnglish[kCrossoverTypes] = {"Link_Ril", "Bessel", "Butter_W"};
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
    default:
        break;
    }
    return m_strLabel;
}

// ---------------------------------------------------------------- response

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

// ---------------------------------------------------------------- geometry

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
    if (m_nType == kPeaking) {
        if (w + kPlotLeft < m_rcHandle.right + 200) {
            m_rcLabel.right = w + kPlotLeft;
            m_rcLabel.left = m_rcLabel.right - 200;
        } else {
            m_rcLabel.left = m_rcHandle.left;
            m_rcLabel.right = m_rcHandle.right + 210;
        }
    } else if (m_nType == kLowShelf || m_nType == kHighShelf) {
        if (w + kPlotLeft < m_rcHandle.right + 110) {
            m_rcLabel.right = w + kPlotLeft;
            m_rcLabel.left = m_rcLabel.right - 116;
        } else {
            m_rcLabel.left = m_rcHandle.left;
            m_rcLabel.right = m_rcHandle.right + 90;
        }
    }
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
    if (w + kPlotLeft < m_rcHandle.right + 50) {
        m_rcLabel.right = w + kPlotLeft;
        m_rcLabel.left = m_rcLabel.right - 66;
    } else {
        m_rcLabel.left = m_rcHandle.left;
        m_rcLabel.right = m_rcHandle.right + 50;
    }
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
