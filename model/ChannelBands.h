#pragma once
// The steps every channel block takes with its band list: the band records stand at the
// start of the block, one 8-byte slot a band, and a channel's change flags end or restart
// the stepping of all its filters at once.
//
// No lock of their own: the owner holds g_csSendQueue.

#include <cstdint>

#include "model/BandDefaults.h"
#include "model/DeviceImage.h"
#include "model/KTVEQ.h"
#include "platform/Types.h"

// Loads bands 0..N-1 from the records at the start of `block`. Returns how many were
// refused as impossible; those bands take their construction records.
template <int N>
int LoadBandRecords(CBandDefaults<N>& defaults, CKTVEQ& eq, const uint8_t* block)
{
    int refused = 0;
    for (int i = 0; i < N && i < eq.GetSize(); ++i)
        refused += defaults.Load(eq, block + kSlotSize * i, i) ? 0 : 1;
    return refused;
}

// Writes the records of bands 0..bands-1 to the start of `block`.
void StoreBandRecords(CKTVEQ& eq, int bands, uint8_t* block);

// Raising (TRUE) takes one step of every filter's sent frequency and flags it; clearing
// (FALSE) ends any frequency still stepping, so no stale step reaches the device after a
// reconnect.
void SetFiltersChanged(CKTVEQ& eq, BOOL flag);
