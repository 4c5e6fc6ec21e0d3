/*
 * Copies band records into a channel block and raises or clears the change state of all its
 * filters.
 */
#include "model/ChannelBands.h"

#include <algorithm>

#include "model/Filter.h"

void StoreBandRecords(CKTVEQ& eq, int bands, uint8_t* block)
{
    // Slots beyond the band list's end keep their bytes.
    for (int i = 0; i < bands && i < eq.GetSize(); ++i)
        std::copy_n(eq.BandRecord(i), kSlotSize, block + kSlotSize * i);
}

void SetFiltersChanged(CKTVEQ& eq, BOOL flag)
{
    for (int i = 0; i < eq.GetSize(); ++i) {
        if (flag)
            eq.GetAt(i)->StepSentFrequency(flag);
        else
            eq.GetAt(i)->ClearChanged();
    }
}
