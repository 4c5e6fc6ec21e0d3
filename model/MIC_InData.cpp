/*
 * Supplies the mic input's own parts to the shared input channel: its block offset and defaults at
 * construction, its band builder, its name rule, and the two block bytes it reads and writes
 * itself.
 */
#include "model/MIC_InData.h"

#include <algorithm>

#include "model/CommandFrames.h"
#include "model/DeviceImage.h"
#include "model/InputBlock.h"

CMIC_InData::CMIC_InData()
    : CInputChannel({.blockOffset = kOffMicBlock,
                     .blockType = kBlockMic,
                     .name = "Mic 1",
                     .switchOn = 1,
                     .gain = 40,
                     .inputIndex = 0})
{
}

void CMIC_InData::SetName(const std::string& name) { TakeName(name.substr(0, kNameBytes)); }

void CMIC_InData::InitBands(int count, int slot, int lowPassFrequency)
{
    BuildBands(&CKTVEQ::BuildMicBands, count, slot, lowPassFrequency);
}

std::string CMIC_InData::ReadName(const uint8_t* field) const
{
    // With no zero byte in the field, find returns its end, so a name that fills all eight bytes
    // needs no terminator.
    const auto len = std::find(field, field + kNameBytes, 0) - field;
    return std::string(reinterpret_cast<const char*>(field), static_cast<size_t>(len));
}

void CMIC_InData::ReadOwnBasic(const uint8_t* block)
{
    m_nLevel = block[kInOffLevel];
    m_nByte74 = block[kInOffByte74];
}

void CMIC_InData::WriteOwnBasic(uint8_t* block) const
{
    block[kInOffLevel] = static_cast<uint8_t>(m_nLevel);
    block[kInOffByte74] = static_cast<uint8_t>(m_nByte74);
}
