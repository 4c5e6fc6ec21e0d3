#include "model/Music_InData.h"

#include <algorithm>
#include <mutex>

#include "model/Bytes.h"
#include "model/ChannelBands.h"
#include "model/CommandFrames.h"
#include "model/Conversions.h"
#include "model/CrossoverSlot.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/InputBlock.h"

namespace {
using Lock = std::lock_guard<std::recursive_mutex>;
BOOL Online() { return g_bOnline.load() ? TRUE : FALSE; }
} // namespace

CMusic_InData::CMusic_InData() = default;

void CMusic_InData::SetCurveColors(CArgb gdi, CArgb gdiPlus)
{
    m_clrCurve = gdi;
    m_clrCurvePlus = gdiPlus;
}

void CMusic_InData::SetName(const std::string& name)
{
    Lock lock(g_csSendQueue);
    m_strName = name;
    m_bNameChanged = Online();
}

void CMusic_InData::InitBands(int count, int slot, int lowPassFrequency)
{
    Lock lock(g_csSendQueue);
    m_EQ.BuildMusicBands(count, slot, lowPassFrequency);
    m_BandDefaults.Capture(m_EQ);
}

void CMusic_InData::SetGain(int code)
{
    Lock lock(g_csSendQueue);
    m_nGain = code;
    m_bBasicChanged = Online();
}

void CMusic_InData::SetSwitch(int on)
{
    Lock lock(g_csSendQueue);
    m_nSwitch = on;
    m_bBasicChanged = Online();
}

CFilter* CMusic_InData::GetBand(int i)
{
    if (i < 0 || i >= m_EQ.GetSize())
        return nullptr;
    return m_EQ.GetAt(i);
}

void CMusic_InData::SetAllChanged(BOOL flag)
{
    Lock lock(g_csSendQueue);
    m_bBasicChanged = flag;
    m_bNameChanged = flag;
    m_bItem11Changed = flag;
    m_bItem12Changed = flag;
    SetFiltersChanged(m_EQ, flag);
}

int CMusic_InData::LoadFromBlock(const uint8_t* block)
{
    Lock lock(g_csSendQueue);
    const int refused = LoadBandRecords(m_BandDefaults, m_EQ, block);

    m_strName = FixedToStringN(block + kInOffName, kNameBytes);

    m_nSwitch = block[kInOffSwitch];
    m_nPhase = block[kInOffPhase];
    m_nGain = GetI16(block + kInOffGain);
    m_nDelay = GetI16(block + kInOffDelay);

    LoadCrossoverSlot(GetHighPass(), GetLowPass(), block + kInOffCrossover);

    m_nItem11 = block[kInOffItem11];
    m_nItem12 = GetI16(block + kInOffItem12);
    m_nItem12Second = block[kInOffItem12Second];
    m_nItem12Third = block[kInOffItem12Third];
    return refused;
}

uint8_t* CMusic_InData::LiveBlock() const { return g_DeviceImage + kOffMusicBlock; }

std::unique_ptr<CSendData> CMusic_InData::Frame(int slot) const
{
    return MakeSlotFrame(kBlockMusic, m_nInputIndex, slot);
}

std::unique_ptr<CSendData> CMusic_InData::StoreBasic(BOOL bFrame)
{
    Lock lock(g_csSendQueue);
    uint8_t* block = LiveBlock();
    // Bytes 72 and 74 belong to the mic's layout; the music input leaves them alone.
    block[kInOffSwitch] = static_cast<uint8_t>(m_nSwitch);
    block[kInOffPhase] = static_cast<uint8_t>(m_nPhase);
    PutI16(block + kInOffDelay, m_nDelay);
    PutI16(block + kInOffGain, m_nGain);
    return bFrame ? Frame(m_nBasicSlot) : nullptr;
}

std::unique_ptr<CSendData> CMusic_InData::StoreCrossover(BOOL bFrame)
{
    Lock lock(g_csSendQueue);
    WriteCrossoverSlot(LiveBlock() + kInOffCrossover, GetHighPass(), GetLowPass());
    return bFrame ? Frame(kCrossoverSlot) : nullptr;
}

std::unique_ptr<CSendData> CMusic_InData::StoreItem11(BOOL bFrame)
{
    Lock lock(g_csSendQueue);
    LiveBlock()[kInOffItem11] = static_cast<uint8_t>(m_nItem11);
    return bFrame ? Frame(m_nItem11Slot) : nullptr;
}

std::unique_ptr<CSendData> CMusic_InData::StoreItem12(BOOL bFrame)
{
    Lock lock(g_csSendQueue);
    uint8_t* block = LiveBlock();
    PutI16(block + kInOffItem12, m_nItem12);
    block[kInOffItem12Second] = static_cast<uint8_t>(m_nItem12Second);
    block[kInOffItem12Third] = static_cast<uint8_t>(m_nItem12Third);
    return bFrame ? Frame(m_nItem12Slot) : nullptr;
}

void CMusic_InData::StoreToImage()
{
    Lock lock(g_csSendQueue);
    uint8_t* block = LiveBlock();
    StoreBandRecords(m_EQ, kBands, block);
    // Written with the reader's limit: an 8-byte name read from the block goes back.
    StringToFixedN(block + kInOffName, kNameBytes, m_strName);
    StoreBasic(FALSE);
    StoreCrossover(FALSE);
    StoreItem12(FALSE);
    StoreItem11(FALSE);
}

void CMusic_InData::SetGraphRect(const CRect& rect)
{
    Lock lock(g_csSendQueue);
    m_Curve.SetGraphRect(rect, m_EQ);
}

void CMusic_InData::UpdateCurve()
{
    Lock lock(g_csSendQueue);
    m_Curve.UpdateCurve(m_EQ);
}
