/*
 * Keeps the values of one output channel and moves them between the setters, the live image and
 * the write frames. A setter stores its value, hands it to the linked channels where that applies,
 * and raises a change flag if the device is online. The model's scan later clears the flag and
 * calls the matching Store method, which writes the item into the live block before the frame for
 * its slot is made. LoadFromBlock and the Write methods share one set of offsets, so a layout
 * change has to be made on both sides.
 */
#include "model/KTV_OutData.h"

#include <algorithm>
#include <iterator>
#include <mutex>

#include "model/Bytes.h"
#include "model/ChannelBands.h"
#include "model/ChannelLink.h"
#include "model/CommandFrames.h"
#include "model/Conversions.h"
#include "model/CrossoverSlot.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Block offsets of the items.
constexpr int kOffOnOff = 248;
constexpr int kOffPhase = 249;
constexpr int kOffGain = 250;
constexpr int kOffDelay = 252;
constexpr int kOffEqMode = 254;
constexpr int kOffAuxGain = 255;
// Each item starts at its slot number times 8: basic 31 * 8 = 248, crossover 32 * 8 = 256, mix
// 264, limiter 35 * 8 = 280, name 36 * 8 = 288.
constexpr int kOffCrossover = 256;
constexpr int kOffMixA = 264;
constexpr int kOffMixB = 265;
constexpr int kOffMixC = 266;
constexpr int kOffMixD = 267;
constexpr int kOffThreshold = 280;
constexpr int kOffAttack = 282;
constexpr int kOffRelease = 283;
constexpr int kOffOutName = 288;

constexpr int kLastAttackTenths = 6; // codes 0..6 are tenths of a millisecond

// The setters assign this result to their flag, so an edit made offline queues nothing and also
// drops a flag that was still standing.
BOOL Online() { return g_bOnline.load() ? TRUE : FALSE; }

} // namespace

CKTV_OutData::CKTV_OutData() = default;

void CKTV_OutData::SetCurveColors(CArgb gdi, CArgb gdiPlus)
{
    m_clrCurve = gdi;
    m_clrCurvePlus = gdiPlus;
}

void CKTV_OutData::SetName(const std::string& name)
{
    Lock lock(g_csSendQueue);
    m_strName = name;
    m_bNameChanged = Online();
}

void CKTV_OutData::InitBands(int count, int slot, int role, int highPassFrequency, int lowPassFrequency)
{
    Lock lock(g_csSendQueue);
    m_EQ.BuildOutputBands(count, slot, role, highPassFrequency, lowPassFrequency);
    // Captured straight after building, while the filters still hold their construction values;
    // LoadFromBlock falls back on these for refused records, so InitBands has to come first.
    m_BandDefaults.Capture(m_EQ);
}

void CKTV_OutData::SetChannel(int index)
{
    m_nChannel = static_cast<uint8_t>(index);
    if (index < 0 || index >= kOutputChannels)
        return;
    // Even channels take input A, odd ones input B.
    if (index % 2 == 0) {
        m_nMixA = 1;
        m_bMixAOff = FALSE;
    } else {
        m_nMixB = 1;
        m_bMixBOff = FALSE;
    }
}

CFilter* CKTV_OutData::GetBand(int i)
{
    // With an empty list the crossover indices come out as -2 and -1, and this check turns them
    // into nullptr.
    if (i < 0 || i >= GetBandCount())
        return nullptr;
    return m_EQ.GetAt(i);
}

// ---- setters

void CKTV_OutData::SetGain(int16_t code)
{
    Lock lock(g_csSendQueue);
    m_nGain = code;
    // Code 0 is the off position, not just the lowest gain; the flag is derived again wherever the
    // gain is replaced.
    m_bGainOff = code == 0;
    CopyBasicToLinked();
    m_bBasicChanged = Online();
}

void CKTV_OutData::SetEqMode(uint8_t mode)
{
    Lock lock(g_csSendQueue);
    m_nEqMode = mode;
    // The mode is kept per channel but each equaliser band has its own graphic flag, so both have
    // to change together.
    ApplyGraphicFlag(mode);
    CopyBasicToLinked();
    m_bBasicChanged = Online();
}

// Sets an item without copying it to linked channels. A phase set this way still reaches them with
// the next SetGain or SetEqMode, since ApplyLinkedBasic takes the phase along.
template <typename T>
void CKTV_OutData::SetBasicItem(T& item, T value)
{
    Lock lock(g_csSendQueue);
    item = value;
    m_bBasicChanged = Online();
}

template <typename T>
void CKTV_OutData::SetLimiterItem(T& item, T value)
{
    Lock lock(g_csSendQueue);
    // `item` refers to a member, and CopyLimiterToLinked reads the members, so the value has to be
    // stored before the copy.
    item = value;
    CopyLimiterToLinked();
    m_bLimiterChanged = Online();
}

void CKTV_OutData::SetDelay(int16_t delay) { SetBasicItem(m_nDelay, delay); }
void CKTV_OutData::SetOutputOn(uint8_t on) { SetBasicItem(m_nOutputOn, on); }
void CKTV_OutData::SetPhase(uint8_t phase) { SetBasicItem(m_nPhase, phase); }
void CKTV_OutData::SetLimiterThreshold(int16_t code) { SetLimiterItem(m_nLimiterThreshold, code); }
void CKTV_OutData::SetLimiterAttack(uint8_t code) { SetLimiterItem(m_nLimiterAttack, code); }
void CKTV_OutData::SetLimiterRelease(uint8_t index) { SetLimiterItem(m_nLimiterRelease, index); }

void CKTV_OutData::ApplyGraphicFlag(uint8_t mode)
{
    // Stops at 31 so that the high-pass and low-pass, at 31 and 32 in a full list, are left out;
    // the second bound covers a shorter list.
    for (int i = 0; i < kBands && i < GetBandCount(); ++i)
        m_EQ.GetAt(i)->SetGraphic(mode);
}

// ---- change flags

BOOL CKTV_OutData::TakeCrossoverChanged()
{
    Lock lock(g_csSendQueue);
    CFilter* high = GetHighPass();
    CFilter* low = GetLowPass();
    if (!high || !low)
        return FALSE;
    // Both flags are read before either filter is stepped, so the result describes the state at
    // the time of the call.
    const BOOL highChanged = high->IsChanged();
    const BOOL lowChanged = low->IsChanged();
    if (highChanged)
        high->StepSentFrequency(FALSE);
    if (lowChanged)
        low->StepSentFrequency(FALSE);
    return highChanged || lowChanged ? TRUE : FALSE;
}

void CKTV_OutData::SetAllChanged(BOOL flag)
{
    Lock lock(g_csSendQueue);
    m_bMixChanged = flag;
    m_bBasicChanged = flag;
    m_bLimiterChanged = flag;
    SetFiltersChanged(m_EQ, flag);
}

// ---- block and frames

uint8_t* CKTV_OutData::LiveBlock() const { return g_DeviceImage + OutBlockOffset(m_nChannel % kOutputChannels); }

// Replaces the channel's values from a block that need not be the live one. The curve is not
// recomputed here; UpdateCurve does that.
int CKTV_OutData::LoadFromBlock(const uint8_t* block)
{
    Lock lock(g_csSendQueue);
    const int refused = LoadBandRecords(m_BandDefaults, m_EQ, block);

    m_strName = FixedToStringN(block + kOffOutName, kNameBytes);

    LoadCrossoverSlot(GetHighPass(), GetLowPass(), block + kOffCrossover);

    m_nMixA = block[kOffMixA];
    m_nMixB = block[kOffMixB];
    m_nMixC = block[kOffMixC];
    m_nMixD = block[kOffMixD];
    // The off flags are not in the block; they follow from a zero byte.
    m_bMixAOff = m_nMixA == 0;
    m_bMixBOff = m_nMixB == 0;
    m_bMixCOff = m_nMixC == 0;
    m_bMixDOff = m_nMixD == 0;

    m_nOutputOn = block[kOffOnOff];
    m_nPhase = block[kOffPhase];
    m_nDelay = GetI16(block + kOffDelay);
    m_nGain = GetI16(block + kOffGain);
    m_bGainOff = m_nGain == 0;
    m_nEqMode = block[kOffEqMode];
    // Needed after every change of m_nEqMode, or the bands would keep the graphic flag of the
    // previous mode.
    ApplyGraphicFlag(m_nEqMode);
    m_nAuxGainByte = block[kOffAuxGain];

    m_nLimiterThreshold = GetI16(block + kOffThreshold);
    m_nLimiterAttack = block[kOffAttack];
    m_nLimiterRelease = block[kOffRelease];
    return refused;
}

void CKTV_OutData::WriteBasic(uint8_t* block) const
{
    block[kOffOnOff] = m_nOutputOn;
    block[kOffPhase] = m_nPhase;
    // The off flag wins over the stored code, as in GetGain, so an off channel is written as 0.
    PutI16(block + kOffGain, m_bGainOff ? 0 : m_nGain);
    PutI16(block + kOffDelay, m_nDelay);
    block[kOffEqMode] = m_nEqMode;
    block[kOffAuxGain] = m_nAuxGainByte;
}

void CKTV_OutData::WriteCrossover(uint8_t* block)
{
    WriteCrossoverSlot(block + kOffCrossover, GetHighPass(), GetLowPass());
}

void CKTV_OutData::WriteMix(uint8_t* block) const
{
    // Mix C and D change only by loading, so the image already holds them.
    block[kOffMixA] = m_nMixA;
    block[kOffMixB] = m_nMixB;
}

void CKTV_OutData::WriteLimiter(uint8_t* block) const
{
    PutI16(block + kOffThreshold, m_nLimiterThreshold);
    block[kOffAttack] = m_nLimiterAttack;
    block[kOffRelease] = m_nLimiterRelease;
}

void CKTV_OutData::WriteName(uint8_t* block) const
{
    // Written with the reader's limit, so every name loaded from a block can go back.
    StringToFixedN(block + kOffOutName, kNameBytes, m_strName);
}

void CKTV_OutData::StoreToImage()
{
    Lock lock(g_csSendQueue);
    uint8_t* block = LiveBlock();
    // Only the 31 equaliser records go through here: 31 * 8 = 248 bytes, ending where the basic
    // item begins. The crossover filters share one slot with a layout of its own.
    StoreBandRecords(m_EQ, kBands, block);
    WriteName(block);
    WriteBasic(block);
    WriteCrossover(block);
    WriteLimiter(block);
    WriteMix(block);
}

// Receives no item data, only the block kind, channel and slot, which is why the Store methods
// write the live block first.
std::unique_ptr<CSendData> CKTV_OutData::Frame(int slot) const
{
    return MakeSlotFrame(kBlockOutput, m_nChannel, slot);
}

std::unique_ptr<CSendData> CKTV_OutData::StoreName()
{
    Lock lock(g_csSendQueue);
    WriteName(LiveBlock());
    return Frame(kNameSlot);
}

std::unique_ptr<CSendData> CKTV_OutData::StoreBasic(BOOL bFrame)
{
    Lock lock(g_csSendQueue);
    WriteBasic(LiveBlock());
    // With bFrame FALSE only the image is updated and the result is nullptr; the crossover, mix
    // and limiter versions work the same way.
    return bFrame ? Frame(kBasicSlot) : nullptr;
}

std::unique_ptr<CSendData> CKTV_OutData::StoreCrossover(BOOL bFrame)
{
    Lock lock(g_csSendQueue);
    WriteCrossover(LiveBlock());
    return bFrame ? Frame(kCrossoverSlot) : nullptr;
}

std::unique_ptr<CSendData> CKTV_OutData::StoreMix(BOOL bFrame)
{
    Lock lock(g_csSendQueue);
    WriteMix(LiveBlock());
    return bFrame ? Frame(kMixSlot) : nullptr;
}

std::unique_ptr<CSendData> CKTV_OutData::StoreLimiter(BOOL bFrame)
{
    Lock lock(g_csSendQueue);
    WriteLimiter(LiveBlock());
    return bFrame ? Frame(kLimiterSlot) : nullptr;
}

std::unique_ptr<CSendData> CKTV_OutData::StoreBand(int index, int slot)
{
    Lock lock(g_csSendQueue);
    // Refuses the crossover filters although the list holds them: a record for index 31 would land
    // at 248, on top of the basic item.
    if (index < 0 || index >= kBands || index >= GetBandCount())
        return nullptr;
    // `index` places the record, 30 going to offset 240, while `slot` only addresses the frame.
    // BandRecord's buffer is reused by its next call, so it is copied out at once.
    std::copy_n(m_EQ.BandRecord(index), kSlotSize, LiveBlock() + kSlotSize * index);
    return Frame(slot);
}

// ---- linking

void CKTV_OutData::CopyBasicToLinked()
{
    Lock lock(g_csSendQueue);
    for (int i = 0; i < kLinkedChannels; ++i) {
        CKTV_OutData* other = g_OutputChannels[i];
        // An entry can be null while no model has its channels registered, and the sender itself
        // has to be skipped.
        if (other && other != this && IsLinkedTo(m_nChannel, i))
            other->ApplyLinkedBasic(m_nOutputOn, m_nPhase, m_nGain, m_nDelay, m_nEqMode, m_nAuxGainByte);
    }
}

// On/off and delay arrive but stay unnamed and unused: each channel keeps its own. The copy is not
// passed on from here, so two linked channels can't call each other endlessly.
void CKTV_OutData::ApplyLinkedBasic(uint8_t, uint8_t phase, int16_t gain, int16_t, uint8_t eqMode,
                                    uint8_t auxGainByte)
{
    Lock lock(g_csSendQueue);
    m_nPhase = phase;
    m_nGain = gain;
    m_bGainOff = gain == 0;
    // The band filters are touched only when the mode really differs, so a plain gain change
    // leaves them alone.
    if (eqMode != m_nEqMode) {
        m_nEqMode = eqMode;
        ApplyGraphicFlag(eqMode);
    }
    m_nAuxGainByte = auxGainByte;
    // The receiver raises its own flag, so each linked channel later sends its own basic frame.
    m_bBasicChanged = Online();
}

void CKTV_OutData::CopyLimiterToLinked()
{
    Lock lock(g_csSendQueue);
    for (int i = 0; i < kLinkedChannels; ++i) {
        CKTV_OutData* other = g_OutputChannels[i];
        if (other && other != this && IsLinkedTo(m_nChannel, i))
            other->ApplyLinkedLimiter(m_nLimiterThreshold, m_nLimiterAttack, m_nLimiterRelease);
    }
}

void CKTV_OutData::ApplyLinkedLimiter(int16_t threshold, uint8_t attack, uint8_t release)
{
    Lock lock(g_csSendQueue);
    m_nLimiterThreshold = threshold;
    m_nLimiterAttack = attack;
    m_nLimiterRelease = release;
    // As with the basic item, the values stop here and go out in this channel's own limiter frame.
    m_bLimiterChanged = Online();
}

// Leaves name, on/off, phase, delay and mix as they were. It raises neither the basic nor the
// limiter flag, so the scan sends those items only if the caller flags them.
void CKTV_OutData::ApplyPreset(const CKTV_OutData& other)
{
    Lock lock(g_csSendQueue);
    if (&other == this)
        return;
    m_EQ.CopyValues(other.m_EQ);
    m_nGain = other.m_nGain;
    m_bGainOff = m_nGain == 0;
    m_nEqMode = other.m_nEqMode;
    // Runs after CopyValues, so the bands end up with the graphic flag of the mode just taken
    // over.
    ApplyGraphicFlag(m_nEqMode);
    m_nAuxLevel = other.m_nAuxLevel;
    m_nAuxGainByte = other.m_nAuxGainByte;
    m_nLimiterThreshold = other.m_nLimiterThreshold;
    m_nLimiterAttack = other.m_nLimiterAttack;
    m_nLimiterRelease = other.m_nLimiterRelease;
    // Comes last because the curve is computed from the filters changed above.
    UpdateCurve();
}

// ---- curve and bypass

void CKTV_OutData::SetGraphRect(const CRect& rect)
{
    Lock lock(g_csSendQueue);
    m_Curve.SetGraphRect(rect, m_EQ);
}

void CKTV_OutData::UpdateCurve()
{
    Lock lock(g_csSendQueue);
    m_Curve.UpdateCurve(m_EQ);
}

int CKTV_OutData::BypassAllBands(BOOL flag)
{
    Lock lock(g_csSendQueue);
    // Runs over the whole list, so the high-pass and low-pass are switched along with the
    // equaliser bands.
    for (int i = 0; i < GetBandCount(); ++i)
        m_EQ.GetAt(i)->SetOff(flag);
    return GetBandCount();
}

BOOL CKTV_OutData::UpdateAllBypassed()
{
    Lock lock(g_csSendQueue);
    // Starts at TRUE, so an empty list counts as bypassed; one active filter, crossover included,
    // makes it FALSE. GetAllBypassed returns this stored result and does not look at the filters
    // again.
    BOOL all = TRUE;
    for (int i = 0; i < GetBandCount(); ++i)
        all = all && m_EQ.GetAt(i)->IsBypassed();
    m_bAllBypassed = all ? TRUE : FALSE;
    return m_bAllBypassed;
}

// ---- texts

std::string CKTV_OutData::FormatGain() const
{
    if (m_bGainOff)
        return "-60.0dB";
    // Code 60 reads 0.0dB and code 72 reads 12.0dB.
    return FormatFixed(m_nGain - kGainOffset, 1) + "dB";
}

std::string CKTV_OutData::FormatPhase() const
{
    if (g_bChinese)
        return m_nPhase ? "反相" : "正相";
    return m_nPhase ? "Pol-" : "Pol+";
}

std::string CKTV_OutData::FormatOutputOn() const
{
    if (g_bChinese)
        return m_nOutputOn ? "开音" : "静音";
    return m_nOutputOn ? "On" : "OFF";
}

std::string CKTV_OutData::FormatLimiterThreshold() const
{
    // Tenths of a dB above -30: code 0 gives -30.0dBu, and the initial 300 gives 0.0dBu.
    return FormatFixed(m_nLimiterThreshold * 0.1 - 30, 1) + "dBu";
}

std::string CKTV_OutData::FormatLimiterAttack() const
{
    // The scale changes its step after code 6: codes 0 to 6 give 0.3 to 0.9 ms, then code 7 gives
    // 1 ms and the initial 106 gives 100 ms.
    if (m_nLimiterAttack <= kLastAttackTenths)
        return FormatFixed((m_nLimiterAttack + 3) * 0.1, 1) + "ms";
    return std::to_string(m_nLimiterAttack - kLastAttackTenths) + "ms";
}

std::string CKTV_OutData::FormatLimiterRelease() const
{
    static const char* const kReleaseTexts[] = {"Atk * 2", "Atk * 4", "Atk * 6", "Atk * 8", "Atk * 16", "Atk * 32"};
    // The index comes unchecked from the image or a setter, so 6 and above yield an empty text
    // instead of reading past the table.
    if (m_nLimiterRelease < std::size(kReleaseTexts))
        return kReleaseTexts[m_nLimiterRelease];
    return {};
}
