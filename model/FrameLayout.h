#pragma once
// The command frame's layout and the program-wide template that every frame builder
// fills: what the builders (CommandFrames.h), the start-up defaults and the firmware
// steps share, without the device image the builders read.
//
// Frame: 5E 5E 5E EE, command (A1 write, A2 read), device address, group, block type,
// channel or system item, slot (or store flag), link flag, 0, u16 payload length,
// payload, XOR of the bytes from the command to the end of the payload, AA.

#include <cstdint>

inline constexpr int kFrameHeaderSize = 14;
inline constexpr int kFrameTrailerSize = 2;
inline constexpr int kMaxFramePayload = 296;
inline constexpr int kFrameTemplateSize = kFrameHeaderSize + kMaxFramePayload;

inline constexpr uint8_t kFramePreamble[4] = {0x5E, 0x5E, 0x5E, 0xEE};
inline constexpr uint8_t kCmdWrite = 0xA1;
inline constexpr uint8_t kCmdRead = 0xA2;
inline constexpr uint8_t kFrameEnd = 0xAA;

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
