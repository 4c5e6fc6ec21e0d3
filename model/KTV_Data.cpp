/*
 * Carries out the whole-model operations, each under g_csSendQueue, by passing them on to the
 * effect block, the two inputs and the output channels. Values travel from an image into the
 * objects in LoadFromImage and back into the live image in StoreToImage. Between the two, edits
 * leave change flags, and GetNextChangedCommand turns one flagged item per call into a frame. The
 * constructor also publishes the output channels in g_OutputChannels, the table through which
 * linked channels reach each other.
 */
#include "model/KTV_Data.h"

#include <mutex>

#include "model/Bytes.h"
#include "model/ChannelLink.h"
#include "model/CommandFrames.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/Globals.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

constexpr int kLoadModeDevice = 0;
constexpr int kLoadModeDeviceAll = 10;
constexpr int kOffHighPassFrequency = 256; // in the output block
constexpr int kOffLowPassFrequency = 260;
constexpr int kHighestCrossover = 20000;
constexpr int kLowestCrossover = 20;
constexpr int kDelayFieldItem = 64;
constexpr int kMusicBasicSlot = 9;

// The loader's limits on the crossover frequencies an image may carry. The fields are
// unsigned, as the filters read them: taken as signed, a high-pass of 32768 Hz or more
// would pass unlimited and a low-pass that high would drop to 20 Hz.
void LimitCrossovers(uint8_t* block)
{
    uint8_t* high = block + kOffHighPassFrequency;
    // Only the upper end is limited here and only the lower end for the low-pass: a high-pass of
    // 25000 becomes 20000, a low-pass of 10 becomes 20.
    if (GetU16(high) > kHighestCrossover)
        PutU16(high, kHighestCrossover);
    uint8_t* low = block + kOffLowPassFrequency;
    if (GetU16(low) < kLowestCrossover)
        PutU16(low, kLowestCrossover);
}

} // namespace

CKTV_Data::CKTV_Data()
{
    Lock lock(g_csSendQueue);
    ResetLinkGroups();
    for (int c = 0; c < CKTV_OutRoute::kCount; ++c)
        g_OutputChannels[c] = m_OutRoute.GetAt(c);
}

CKTV_Data::~CKTV_Data()
{
    Lock lock(g_csSendQueue);
    // No pointer may outlive the channels it names.
    for (int c = 0; c < CKTV_OutRoute::kCount; ++c) {
        // The comparison leaves an entry alone when it no longer names a channel of this object.
        if (g_OutputChannels[c] == m_OutRoute.GetAt(c))
            g_OutputChannels[c] = nullptr;
    }
}

int CKTV_Data::LoadFromImage(uint8_t* image, int mode)
{
    Lock lock(g_csSendQueue);
    int refused = 0;
    // Takes no image argument: it works on the live image, so it has to run before the mic and
    // music blocks are read from it.
    ClampInputLevels();
    if (mode == kLoadModeDevice || mode == kLoadModeDeviceAll)
        m_Effect.LoadFromImage(image + kOffEffect, &refused);
    refused += m_MicRoute.LoadFromImage(image + kOffMicBlock, 0);
    refused += m_MusicRoute.LoadFromImage(image + kOffMusicBlock, 0);
    for (int c = 0; c < CKTV_OutRoute::kCount; ++c) {
        uint8_t* block = image + OutBlockOffset(c);
        // The limits are written into the caller's image itself, before the route reads the block,
        // so image and filters agree afterwards.
        LimitCrossovers(block);
        refused += m_OutRoute.LoadFromImage(block, c);
    }
    return refused;
}

void CKTV_Data::StoreToImage()
{
    Lock lock(g_csSendQueue);
    m_Effect.StoreToImage();
    m_MicRoute.GetAt(0)->StoreToImage();
    m_MusicRoute.GetAt(0)->StoreToImage();
    for (int c = 0; c < CKTV_OutRoute::kCount; ++c)
        m_OutRoute.GetAt(c)->StoreToImage();
}

void CKTV_Data::SetGraphRect(const CRect& rect)
{
    Lock lock(g_csSendQueue);
    m_Effect.SetGraphRect(rect);
    m_MicRoute.GetAt(0)->SetGraphRect(rect);
    m_MusicRoute.GetAt(0)->SetGraphRect(rect);
    for (int c = 0; c < CKTV_OutRoute::kCount; ++c)
        m_OutRoute.GetAt(c)->SetGraphRect(rect);
}

void CKTV_Data::ClearChangedAll()
{
    Lock lock(g_csSendQueue);
    m_Effect.SetAllChanged(FALSE);
    m_MicRoute.SetAllChanged(FALSE);
    m_MusicRoute.SetAllChanged(FALSE);
    m_OutRoute.SetAllChanged(FALSE);
}

std::unique_ptr<CSendData> CKTV_Data::GetNextChangedCommand()
{
    Lock lock(g_csSendQueue);
    // The exchange reads and clears the request in one step, so a request raised just afterwards
    // survives for the next call.
    if (g_bDelayFieldPending.exchange(0))
        return MakeSystemWriteFrame(kDelayFieldItem, 0);

    CMusic_InData* music = m_MusicRoute.GetAt(0);
    if (music->IsBasicChanged()) {
        music->SetBasicChanged(FALSE);
        return music->StoreBasic(TRUE);
    }
    if (music->IsItem11Changed()) {
        music->SetItem11Changed(FALSE);
        return music->StoreItem11(TRUE);
    }

    // Each hit returns at once, so a change on channel 0 goes out before one on channel 5, and the
    // rest wait with their flags standing.
    for (int c = 0; c < CKTV_OutRoute::kCount; ++c) {
        CKTV_OutData* out = m_OutRoute.GetAt(c);
        if (out->IsNameChanged()) {
            out->SetNameChanged(FALSE);
            return out->StoreName();
        }
        if (out->IsBasicChanged()) {
            out->SetBasicChanged(FALSE);
            return out->StoreBasic(TRUE);
        }
        // Clears its own flags, unlike the items around it, because one frame carries both
        // crossover filters.
        if (out->TakeCrossoverChanged())
            return out->StoreCrossover(TRUE);
        if (out->IsMixChanged()) {
            out->SetMixChanged(FALSE);
            return out->StoreMix(TRUE);
        }
        if (out->IsLimiterChanged()) {
            out->SetLimiterChanged(FALSE);
            return out->StoreLimiter(TRUE);
        }
        for (int k = 0; k < CKTV_OutData::kBands; ++k) {
            CFilter* band = out->GetBand(k);
            if (band && band->IsChanged()) {
                // The step comes before StoreBand because the band record holds the sent
                // frequency.
                band->StepSentFrequency(FALSE);
                // GetBand has already ruled out a bad index, so StoreBand gives a frame here and
                // not nullptr.
                return out->StoreBand(k, band->GetSlot());
            }
        }
    }
    return MakeSlotFrame(kBlockPoll, 0, 0);
}
