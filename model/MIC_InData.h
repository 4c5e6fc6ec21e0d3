#pragma once
// The mic input "Mic 1" over the 112-byte block at image byte 184: nine bands with a
// high-pass and a low-pass, the basic item (level, phase, switch, delay, gain), items 11
// and 12 and the name. No editor changes it; it travels with the image and its files.
// Its own parts of the block: the level (byte 72) and byte 74 of slot 9.
//
// Threads: every member runs with g_csSendQueue held; the stores take it themselves.

#include <cstdint>
#include <string>

#include "model/InputChannel.h"

class CMIC_InData : public CInputChannel {
public:
    CMIC_InData();

    // Keeps at most the 8 bytes the block holds.
    void SetName(const std::string& name);
    void InitBands(int count, int slot, int lowPassFrequency);

    int GetLevel() const { return m_nLevel; }
    int GetByte74() const { return m_nByte74; }

private:
    // Taken as the bytes stand, up to the first zero byte.
    std::string ReadName(const uint8_t* field) const override;
    void ReadOwnBasic(const uint8_t* block) override;
    void WriteOwnBasic(uint8_t* block) const override;

    int m_nLevel = 0;
    int m_nByte74 = 1;
};
