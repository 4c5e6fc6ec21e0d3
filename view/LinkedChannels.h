#pragma once
// Which channels follow an edit of the current one, and the equaliser reset of a whole
// link group. Band edits reach every linked channel; crossover edits only the linked
// channels among CH1..CH5, and none at all from CH6.
//
// Caller holds g_csSendQueue around the partners' use.

#include <functional>
#include <vector>

class CKTV_Data;
class CKTV_OutData;
class CLinkSession;

// The channels linked with `channel` (itself excluded), in channel order.
std::vector<int> BandPartners(int channel);
std::vector<int> CrossoverPartners(int channel);
// `channel` and its partners, in channel order.
std::vector<int> LinkGroupOf(int channel);

// Every band of `channel` and of each channel linked with it back to its default (ISO
// centre frequency, 0 dB, 0.2 octave, bypassed); the group's outputs are muted while
// their blocks go to the device as one batch (nothing is sent while not connected, or
// with no session at all). Takes g_csSendQueue itself. The main form's reset button and
// its mirrors of the page's commands, the page's reset and the mode switch all use it.
void ResetLinkedEq(CKTV_Data& model, CLinkSession* session, int channel);
// The batch behind it: `edit` runs on `channel` and each channel linked with it, and
// their blocks go to the device with the group's outputs muted, as above. The all-bypass
// also mutes each block on its own.
enum class BlockMute { GroupOnly, EachBlock };
void EditLinkedGroup(CKTV_Data& model, CLinkSession* session, int channel,
                     const std::function<void(CKTV_OutData&)>& edit, BlockMute blockMute = BlockMute::GroupOnly);
