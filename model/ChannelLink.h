#pragma once
// Channel linking: output channels whose entries in g_LinkGroup are equal follow each
// other in the basic item (gain, equaliser mode, phase, auxiliary gain byte) and the
// limiter through the output channel's setters; the views copy crossover and band edits
// through the same test.
//
// Caller holds g_csSendQueue.

#include "platform/Types.h"

class CKTV_OutData;

inline constexpr int kLinkedChannels = 6;

// The six output channels in channel order, set by the model root; nullptr while no
// model exists.
extern CKTV_OutData* g_OutputChannels[kLinkedChannels];

// Every channel its own group again (g_LinkGroup[c] := c).
void ResetLinkGroups();
// TRUE when channel `other` is linked to `channel`: another channel of the same group.
BOOL IsLinkedTo(int channel, int other);
// Puts `channel` into the group of `reference`.
void LinkChannel(int channel, int reference);
// Gives `channel` its own group back.
void UnlinkChannel(int channel);
