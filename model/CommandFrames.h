#pragma once
// Builders of the command frames that carry the device image to the device and the
// read requests for it.
//
// Frame: 5E 5E 5E EE, command (A1 write, A2 read), device address, group, block type,
// channel or system item, slot (or store flag), link flag, 0, u16 payload length,
// payload, XOR of the bytes from the command to the end of the payload, AA.
//
// Every builder returns a new send object that the caller queues (the queue owns it from
// then on), or nullptr for an address outside the image or an item without a layout.
// Builders read the live image and fill the shared frame template: they take
// g_csSendQueue themselves, and callers that build and queue hold it around both.

#include <cstdint>
#include <memory>

#include "model/SendData.h"
#include "platform/Types.h"

inline constexpr int kFrameHeaderSize = 14;
inline constexpr int kFrameTrailerSize = 2;
inline constexpr int kMaxFramePayload = 296;
inline constexpr int kFrameTemplateSize = kFrameHeaderSize + kMaxFramePayload;

inline constexpr uint8_t kFramePreamble[4] = {0x5E, 0x5E, 0x5E, 0xEE};
inline constexpr uint8_t kCmdWrite = 0xA1;
inline constexpr uint8_t kCmdRead = 0xA2;
inline constexpr uint8_t kFrameEnd = 0xAA;
inline constexpr uint8_t kStoreFlag = 0x77; // 'w': the reply goes into the group's stored image

inline constexpr int kBlockSystem = 9;
inline constexpr int kBlockPoll = 7;      // MakeSlotFrame: the level poll instead of a slot
inline constexpr int kLevelPollItem = 3;
inline constexpr int kSystemItemWithArgument = 21;

// Header byte positions.
inline constexpr int kFrameCommand = 4;
inline constexpr int kFrameAddress = 5;
inline constexpr int kFrameGroup = 6;
inline constexpr int kFrameBlockType = 7;
inline constexpr int kFrameChannel = 8;
inline constexpr int kFrameSlot = 9;
inline constexpr int kFrameLink = 10;
inline constexpr int kFrameLength = 12;

// The program-wide template a builder fills before FinishFrame copies it out. Start-up
// writes its preamble (InitFrameTemplate, from InitDefaultData). Guarded by g_csSendQueue.
extern uint8_t g_FrameTemplate[kFrameTemplateSize];
void InitFrameTemplate();

// Copies header and payload (its length from template bytes 12..13) from the template to
// `buffer` of n bytes, then the checksum at n - 2 and AA at n - 1. Nothing is written
// past n: a payload that does not fit is cut to the frame. Caller holds g_csSendQueue.
void FinishFrame(uint8_t* buffer, int n);
// XOR of frame bytes 4 .. n - 3.
uint8_t FrameChecksum(const uint8_t* frame, int n);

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
