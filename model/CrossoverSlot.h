#pragma once
// The 8-byte crossover slot that output, input and effect blocks share: high-pass sent
// frequency (u16), crossover type, slope index, then the same for the low-pass.

#include <cstdint>

#include "model/Bytes.h"
#include "model/Filter.h"

inline constexpr int kCrossoverLowPassOffset = 4;

// Frequency, type and slope of one filter; target and sent frequency both take the
// stored frequency and the filter ends with its change flag clear.
inline void LoadCrossoverFilter(CFilter& f, const uint8_t* p)
{
    f.SetCrossoverValues(GetU16(p), p[2], p[3]);
    f.StepSentFrequency(FALSE);
}

// The device gets the sent frequency, not the target that may still be stepping.
inline void WriteCrossoverFilter(uint8_t* p, const CFilter& f)
{
    PutU16(p, static_cast<unsigned>(f.GetSentFrequency()));
    p[2] = static_cast<uint8_t>(f.GetCrossoverType());
    p[3] = f.GetSlopeByte();
}

inline void LoadCrossoverSlot(CFilter* highPass, CFilter* lowPass, const uint8_t* slot)
{
    if (highPass)
        LoadCrossoverFilter(*highPass, slot);
    if (lowPass)
        LoadCrossoverFilter(*lowPass, slot + kCrossoverLowPassOffset);
}

inline void WriteCrossoverSlot(uint8_t* slot, const CFilter* highPass, const CFilter* lowPass)
{
    if (highPass)
        WriteCrossoverFilter(slot, *highPass);
    if (lowPass)
        WriteCrossoverFilter(slot + kCrossoverLowPassOffset, *lowPass);
}
