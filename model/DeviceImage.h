#pragma once
// The device's flat parameter image, its stored group copies, the system area, the
// delay table of the listening positions and the other program-wide device tables.
// All multi-byte values are little-endian, as the device keeps them.

#include <cstddef>
#include <cstdint>

#include "platform/Types.h"

inline constexpr int kImageSize = 2184;
inline constexpr int kSlotSize = 8;
inline constexpr int kGroupCount = 20;        // stored groups 1..20 on the PC side
inline constexpr int kDeviceGroupCount = 10;  // groups the dialog and transfers use
inline constexpr int kEffectGroupCount = 20;  // effect groups 21..40
inline constexpr int kEffectGroupSize = 168;
inline constexpr int kSystemAreaSize = 70;
inline constexpr int kDelayFieldSize = 50;
inline constexpr int kSystemTextSize = 40;
inline constexpr int kLevelValueCount = 12;
inline constexpr int kOutputChannels = 6;
inline constexpr int kListenPositions = 4;

// Image map.
inline constexpr int kOffName = 0;
inline constexpr int kOffSecondName = 16;
inline constexpr int kNameSize = 16;
inline constexpr int kOffEffect = 32;
inline constexpr int kEffectSize = 152;
inline constexpr int kOffMicBlock = 184;
inline constexpr int kOffMusicBlock = 296;
inline constexpr int kInputBlockSize = 112;
inline constexpr int kOffOutBlock = 408;
inline constexpr int kOutBlockSize = 296;
inline constexpr int kOffMusicSwitch = kOffMusicBlock + 75; // byte 371
inline constexpr int kMusicChannel = 2;

// Block types of the command frames.
inline constexpr int kBlockMic = 1;
inline constexpr int kBlockEffect = 2;
inline constexpr int kBlockMusic = 3;
inline constexpr int kBlockOutput = 4;

constexpr int OutBlockOffset(int channel) { return kOffOutBlock + kOutBlockSize * channel; }

// Offset of the block that a frame's block type and channel address, or -1 when the
// pair lies outside the image.
int BlockOffset(int blockType, int channel);
// Size of that block in bytes (the effect area for type 2), or 0.
int BlockSize(int blockType);

// System area offsets.
inline constexpr int kSysInputSource = 9;
inline constexpr int kSysMicGainMax = 17;
inline constexpr int kSysMicGainMin = 18;
inline constexpr int kSysEffectMax = 19;
inline constexpr int kSysEffectMin = 20;
inline constexpr int kSysMusicGainMax = 21;
inline constexpr int kSysMusicGainMin = 22;
inline constexpr int kSysCrossoverLimitFlag = 27;
inline constexpr int kSysCrossoverLimit = 30;
inline constexpr int kSysIdText = 34;
inline constexpr int kSysIdTextSize = 12;
inline constexpr int kSysSerial = 46;
inline constexpr int kSysSerialSize = 24;

// Delay table offsets.
inline constexpr int kDelayCurrentPosition = 48;
inline constexpr int kDelayLoadedPosition = 49;
constexpr int DelayOffset(int position, int channel) { return 12 * position + 2 * channel; }

extern uint8_t g_DeviceImage[kImageSize];
extern uint8_t g_GroupImages[kGroupCount][kImageSize];
extern uint8_t g_EffectGroups[kEffectGroupCount][kEffectGroupSize];
extern uint8_t g_SystemArea[kSystemAreaSize];
extern uint8_t g_DelayField[kDelayFieldSize];
extern uint8_t g_SystemText[kSystemTextSize];
extern int g_LevelValues[kLevelValueCount];

inline constexpr int kSystemReadCount = 15;
inline constexpr int kIdentificationItem = 4;
// The full system read, then the identification item alone.
extern int g_SystemReadOrder[kSystemReadCount + 1];

// Writes the start-up defaults of every table above.
void InitDefaultData();
// Limits the effect level, mic gain and music gain of the live image to the limit
// pairs of the system area; runs before every image load.
void ClampInputLevels();
// TRUE when another output channel shares the link group of `channel`.
BOOL IsChannelLinked(int channel);

// Writes one 8-byte band record (sent frequency, gain code, Q code, slope, type).
void PutBandRecord(uint8_t* record, int frequency, int gainCode, int qCode, int slope, int type);
