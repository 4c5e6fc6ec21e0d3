/*
 * Finds the channels that share an edit with a given one and runs an edit over that whole group.
 * EditLinkedGroup holds g_csSendQueue throughout, changing each channel in the model before its
 * block is sent, between one mute and one unmute of the linked outputs. ResetLinkedEq is that same
 * batch with a band reset as the edit.
 */
#include "view/LinkedChannels.h"

#include <mutex>

#include "link/LinkSession.h"
#include "model/ChannelLink.h"
#include "model/Filter.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/ValueTables.h"

namespace {

constexpr int kChannels = kLinkedChannels;
constexpr int kSub = 5; // CH6: its crossover goes nowhere, and none comes to it

std::vector<int> Partners(int channel, int count)
{
    std::vector<int> out;
    // Also keeps CH6 out of crossover links: its index 5 is not below a count of kSub, so the list
    // comes back empty.
    if (channel < 0 || channel >= count)
        return out;
    for (int i = 0; i < count; ++i)
        if (IsLinkedTo(channel, i))
            out.push_back(i);
    return out;
}

void ResetChannelEq(CKTV_OutData& out)
{
    for (int b = 0; b < kOutputBands; ++b)
        if (CFilter* band = out.GetBand(b))
            band->Reset(g_IsoFreq[b]);
}

} // namespace

std::vector<int> BandPartners(int channel)
{
    return Partners(channel, kChannels);
}

std::vector<int> CrossoverPartners(int channel)
{
    return Partners(channel, kSub);
}

std::vector<int> LinkGroupOf(int channel)
{
    std::vector<int> group;
    // The channel is matched by its own index, so an unlinked channel still forms a group of one.
    for (int i = 0; i < kChannels; ++i)
        if (i == channel || IsLinkedTo(channel, i))
            group.push_back(i);
    return group;
}

void ResetLinkedEq(CKTV_Data& model, CLinkSession* session, int channel)
{
    EditLinkedGroup(model, session, channel, ResetChannelEq);
}

void EditLinkedGroup(CKTV_Data& model, CLinkSession* session, int channel,
                     const std::function<void(CKTV_OutData&)>& edit, BlockMute blockMute)
{
    std::scoped_lock lock(g_csSendQueue);
    if (session)
        session->MuteLinkedChannels(channel, true);
    for (int i : LinkGroupOf(channel)) {
        CKTV_OutData* out = model.GetOutput(i);
        // Skips only this channel; the loop goes on and the unmute below is still reached.
        if (!out)
            continue;
        edit(*out);
        if (!session)
            continue;
        if (blockMute == BlockMute::EachBlock)
            session->SendChannelBlockMuted(i);
        else
            session->SendChannelBlock(i);
    }
    if (session)
        session->MuteLinkedChannels(channel, false);
}
