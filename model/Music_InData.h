#pragma once
// The music input "Music 1" over the 112-byte block at image byte 296: nine bands with a
// high-pass and a low-pass, the basic item (switch, phase, gain, delay), items 11 and 12
// and the name. The main form edits its gain and switch; the change scan sends its basic
// item and item 11. Bytes 72 and 74 of slot 9 belong to the mic's layout; the music input
// leaves them alone.
//
// Threads: every member runs with g_csSendQueue held; setters and stores take it.

#include <cstdint>
#include <string>

#include "model/InputChannel.h"

class CMusic_InData : public CInputChannel {
public:
    CMusic_InData();

    void SetName(const std::string& name) { TakeName(name); }
    void InitBands(int count, int slot, int lowPassFrequency);

    void SetGain(int code);
    void SetSwitch(int on);

    int GetBandCount() const { return kBands; }

    void SetBasicChanged(BOOL b) { m_bBasicChanged = b; }
    void SetItem11Changed(BOOL b) { m_bItem11Changed = b; }

private:
    // Through the fixed-field reader: a zero byte ends the text, blanks are trimmed.
    std::string ReadName(const uint8_t* field) const override;
};
