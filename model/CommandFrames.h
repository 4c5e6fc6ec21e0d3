#pragma once
// Builders of the command frames that carry the device image to the device and the
// read requests for it. The frame's layout and the template the builders fill are in
// FrameLayout.h.
//
// Every builder returns a new send object that the caller queues (the queue owns it from
// then on), or nullptr for an address outside the image or an item without a layout.
// Builders read the live image and fill the shared frame template: they take
// g_csSendQueue themselves, and callers that build and queue hold it around both.

#include <cstdint>
#include <memory>

#include "model/FrameLayout.h"
#include "model/SendData.h"
#include "platform/Types.h"

inline constexpr uint8_t kStoreFlag = 0x77; // 'w': the reply goes into the group's stored image

inline constexpr int kBlockSystem = 9;
inline constexpr int kBlockPoll = 7;      // MakeSlotFrame: the level poll instead of a slot
inline constexpr int kLevelPollItem = 3;
inline constexpr int kSystemItemWithArgument = 21;

// A frame of any kind from its header fields and payload (firmware steps and system
// writes with their own payload). nullptr when the payload exceeds kMaxFramePayload.
std::unique_ptr<CSendData> MakeFrame(uint8_t command, int address, int group, int blockType, int channel,
                                     int slot, int link, const uint8_t* payload, int payloadLength);

// 24-byte write of one 8-byte slot of the live image (group 0); block type 7 gives the
// level poll (a read of system item 3) instead.
std::unique_ptr<CSendData> MakeSlotFrame(int blockType, int channel, int slot);
// Write of a whole block, from the live image (bLive) or the stored image of `group`;
// for the effect block without bLive, from the group image (bGroupImage) or from the
// effect-group record of group 21..40.
std::unique_ptr<CSendData> MakeBlockFrame(int group, int blockType, int channel, BOOL bLive, BOOL bGroupImage);
// 24-byte read request of a block; byte 9 is the store flag except when bIntoLive asks
// for a stored group (1..20) to be recalled into the live settings.
std::unique_ptr<CSendData> MakeBlockReadFrame(int group, int blockType, int channel, BOOL bIntoLive, BOOL unused = FALSE);
// Read request of a system item; item 21 carries `argument` in byte 5 and its payload.
std::unique_ptr<CSendData> MakeSystemReadFrame(int item, int group, int argument);
// Write of a system item with its payload from the images and the system area.
std::unique_ptr<CSendData> MakeSystemWriteFrame(int item, int group);
