/*
 * Sets up the music input on the shared input channel and takes the user's gain and switch edits.
 * A setter stores the value and marks the basic item as changed under one lock, so a thread
 * holding that lock sees both or neither.
 */
#include "model/Music_InData.h"

#include <mutex>

#include "model/CommandFrames.h"
#include "model/Conversions.h"
#include "model/DeviceImage.h"

namespace {
using Lock = std::lock_guard<std::recursive_mutex>;
BOOL Online() { return g_bOnline.load() ? TRUE : FALSE; }
} // namespace

CMusic_InData::CMusic_InData()
    : CInputChannel({.blockOffset = kOffMusicBlock,
                     .blockType = kBlockMusic,
                     .name = "Music 1",
                     .switchOn = 0,
                     .gain = 60,
                     .inputIndex = 2})
{
}

void CMusic_InData::InitBands(int count, int slot, int lowPassFrequency)
{
    BuildBands(&CKTVEQ::BuildMusicBands, count, slot, lowPassFrequency);
}

void CMusic_InData::SetGain(int code)
{
    Lock lock(g_csSendQueue);
    m_nGain = code;
    // Assigned, not only raised: an edit made while offline leaves the mark FALSE.
    m_bBasicChanged = Online();
}

void CMusic_InData::SetSwitch(int on)
{
    Lock lock(g_csSendQueue);
    m_nSwitch = on;
    m_bBasicChanged = Online();
}

std::string CMusic_InData::ReadName(const uint8_t* field) const { return FixedToStringN(field, kNameBytes); }
