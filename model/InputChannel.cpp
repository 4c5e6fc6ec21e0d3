/*
 * Moves one input's values between the model and its block in the device image, and makes the
 * frames that send them. LoadFromBlock fills the members from the block it is given; the item
 * stores write them to the live block, then return a frame for their slot if asked. The bytes go
 * in first because frames are built from the image, and one lock spans both steps. The crossovers
 * exist once BuildBands has filled the list.
 */
#include "model/InputChannel.h"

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

CInputChannel::CInputChannel(const Defaults& defaults)
    : m_nSwitch(defaults.switchOn),
      m_nGain(defaults.gain),
      m_nBlockOffset(defaults.blockOffset),
      m_nBlockType(defaults.blockType),
      m_strName(defaults.name),
      m_nInputIndex(defaults.inputIndex)
{
}

void CInputChannel::SetCurveColors(CArgb gdi, CArgb gdiPlus)
{
    m_clrCurve = gdi;
    m_clrCurvePlus = gdiPlus;
}

void CInputChannel::TakeName(const std::string& name)
{
    Lock lock(g_csSendQueue);
    m_strName = name;
    // Offline the flag is cleared, even if an earlier change had set it.
    m_bNameChanged = Online();
}

void CInputChannel::BuildBands(void (CKTVEQ::*build)(int, int, int), int count, int slot, int lowPassFrequency)
{
    Lock lock(g_csSendQueue);
    (m_EQ.*build)(count, slot, lowPassFrequency);
    // Capture has to follow the build: these values replace any band whose record LoadBandRecords
    // later refuses.
    m_BandDefaults.Capture(m_EQ);
}

// The crossovers follow the nine bands, so GetHighPass asks for index 9 and GetLowPass for 10; a
// shorter list gives nullptr.
CFilter* CInputChannel::GetBand(int i)
{
    if (i < 0 || i >= m_EQ.GetSize())
        return nullptr;
    return m_EQ.GetAt(i);
}

void CInputChannel::SetAllChanged(BOOL flag)
{
    Lock lock(g_csSendQueue);
    m_bBasicChanged = flag;
    m_bNameChanged = flag;
    m_bItem11Changed = flag;
    m_bItem12Changed = flag;
    SetFiltersChanged(m_EQ, flag);
}

int CInputChannel::LoadFromBlock(const uint8_t* block)
{
    Lock lock(g_csSendQueue);
    // Counts bands only; a refused one does not stop the rest of the block from loading.
    const int refused = LoadBandRecords(m_BandDefaults, m_EQ, block);

    m_strName = ReadName(block + kInOffName);

    ReadOwnBasic(block);
    m_nPhase = block[kInOffPhase];
    m_nSwitch = block[kInOffSwitch];
    m_nDelay = GetI16(block + kInOffDelay);
    m_nGain = GetI16(block + kInOffGain);

    LoadCrossoverSlot(GetHighPass(), GetLowPass(), block + kInOffCrossover);

    m_nItem11 = block[kInOffItem11];
    m_nItem12 = GetI16(block + kInOffItem12);
    m_nItem12Second = block[kInOffItem12Second];
    m_nItem12Third = block[kInOffItem12Third];
    return refused;
}

uint8_t* CInputChannel::LiveBlock() const { return g_DeviceImage + m_nBlockOffset; }

std::unique_ptr<CSendData> CInputChannel::Frame(int slot) const
{
    return MakeSlotFrame(m_nBlockType, m_nInputIndex, slot);
}

std::unique_ptr<CSendData> CInputChannel::StoreBasic(BOOL bFrame)
{
    Lock lock(g_csSendQueue);
    uint8_t* block = LiveBlock();
    WriteOwnBasic(block);
    // The casts keep the low byte only: 256 would be stored as 0.
    block[kInOffPhase] = static_cast<uint8_t>(m_nPhase);
    block[kInOffSwitch] = static_cast<uint8_t>(m_nSwitch);
    PutI16(block + kInOffDelay, m_nDelay);
    PutI16(block + kInOffGain, m_nGain);
    return bFrame ? Frame(m_nBasicSlot) : nullptr;
}

std::unique_ptr<CSendData> CInputChannel::StoreCrossover(BOOL bFrame)
{
    Lock lock(g_csSendQueue);
    WriteCrossoverSlot(LiveBlock() + kInOffCrossover, GetHighPass(), GetLowPass());
    return bFrame ? Frame(kCrossoverSlot) : nullptr;
}

std::unique_ptr<CSendData> CInputChannel::StoreItem11(BOOL bFrame)
{
    Lock lock(g_csSendQueue);
    LiveBlock()[kInOffItem11] = static_cast<uint8_t>(m_nItem11);
    return bFrame ? Frame(m_nItem11Slot) : nullptr;
}

std::unique_ptr<CSendData> CInputChannel::StoreItem12(BOOL bFrame)
{
    Lock lock(g_csSendQueue);
    uint8_t* block = LiveBlock();
    // Item 12 fills four bytes in a row: a 16-bit value at 96 and single bytes at 98 and 99.
    PutI16(block + kInOffItem12, m_nItem12);
    block[kInOffItem12Second] = static_cast<uint8_t>(m_nItem12Second);
    block[kInOffItem12Third] = static_cast<uint8_t>(m_nItem12Third);
    return bFrame ? Frame(m_nItem12Slot) : nullptr;
}

void CInputChannel::StoreToImage()
{
    Lock lock(g_csSendQueue);
    uint8_t* block = LiveBlock();
    StoreBandRecords(m_EQ, kBands, block);
    // Written with the reader's limit: an 8-byte name read from the block goes back.
    StringToFixedN(block + kInOffName, kNameBytes, m_strName);
    // These stores take the lock again, which the recursive mutex allows; FALSE writes the bytes
    // without building a frame that would be dropped.
    StoreBasic(FALSE);
    StoreCrossover(FALSE);
    StoreItem12(FALSE);
    StoreItem11(FALSE);
}

void CInputChannel::SetGraphRect(const CRect& rect)
{
    Lock lock(g_csSendQueue);
    m_Curve.SetGraphRect(rect, m_EQ);
}

void CInputChannel::UpdateCurve()
{
    Lock lock(g_csSendQueue);
    m_Curve.UpdateCurve(m_EQ);
}
