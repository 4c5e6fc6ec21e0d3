/*
 * Keeps the link groups of the output channels as one number per channel, where equal numbers mean
 * linked. Changes are made under g_csSendQueue, and channel numbers outside the range are ignored.
 */
#include "model/ChannelLink.h"

#include <mutex>

#include "model/Globals.h"

CKTV_OutData* g_OutputChannels[kLinkedChannels] = {};

namespace {
bool IsChannel(int c) { return c >= 0 && c < kLinkedChannels; }
} // namespace

void ResetLinkGroups()
{
    std::lock_guard<std::recursive_mutex> lock(g_csSendQueue);
    for (int c = 0; c < kLinkedChannels; ++c)
        g_LinkGroup[c] = c;
}

BOOL IsLinkedTo(int channel, int other)
{
    if (!IsChannel(channel) || !IsChannel(other) || channel == other)
        return FALSE;
    return g_LinkGroup[other] == g_LinkGroup[channel] ? TRUE : FALSE;
}

void LinkChannel(int channel, int reference)
{
    if (!IsChannel(channel) || !IsChannel(reference))
        return;
    std::lock_guard<std::recursive_mutex> lock(g_csSendQueue);
    // Copies the group number, not the reference's index: if channel 1 is in group 0, linking
    // channel 3 to it puts 3 in group 0 too.
    g_LinkGroup[channel] = g_LinkGroup[reference];
}

void UnlinkChannel(int channel)
{
    if (!IsChannel(channel))
        return;
    std::lock_guard<std::recursive_mutex> lock(g_csSendQueue);
    g_LinkGroup[channel] = channel;
}
