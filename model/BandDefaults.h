#pragma once
// The band records a channel's bands had when they were built. A band record that the
// device or a file could not have written is refused by the band list; the band then
// takes its construction record instead of keeping whatever an earlier image left, so a
// load gives the same model whatever was loaded before, and the next store writes a
// flat, bypassed band where the image held an impossible one.
//
// No lock of its own: the owner holds g_csSendQueue.

#include <algorithm>
#include <cstdint>

#include "model/Bytes.h"
#include "model/Filter.h"
#include "model/KTVEQ.h"

template <int N>
class CBandDefaults {
public:
    // Takes the records of bands 0..N-1 right after the band list was built. The target
    // frequency is recorded, not the sent one, in case the list was built while online.
    void Capture(CKTVEQ& eq)
    {
        m_nCount = 0;
        for (int i = 0; i < N && i < eq.GetSize(); ++i) {
            const uint8_t* record = eq.BandRecord(i);
            if (!record)
                break;
            std::copy_n(record, CKTVEQ::kRecordSize, m_Records[i]);
            PutU16(m_Records[i] + CKTVEQ::kRecFrequency, static_cast<unsigned>(eq.GetAt(i)->GetFrequency()));
            m_nCount = i + 1;
        }
    }

    // Loads band i from `record`; an impossible record loads the band's construction
    // record instead. TRUE when `record` itself was taken.
    bool Load(CKTVEQ& eq, const uint8_t* record, int i)
    {
        if (eq.LoadBandRecord(record, i))
            return true;
        if (i >= 0 && i < m_nCount)
            eq.LoadBandRecord(m_Records[i], i);
        return false;
    }

    const uint8_t* GetRecord(int i) const { return i >= 0 && i < m_nCount ? m_Records[i] : nullptr; }

private:
    uint8_t m_Records[N][CKTVEQ::kRecordSize] = {};
    int m_nCount = 0;
};
