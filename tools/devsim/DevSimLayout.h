#pragma once
// The device's side of the frame and image layout, kept apart from the program's own
// constants on purpose: the simulator is a second, independent reading of the
// protocol, so a mistake in the program's tables is not silently mirrored here.

#include <cstdint>

namespace devsim {

// Request frames (program to device): 5E 5E 5E EE, then the header, payload,
// checksum and end byte.
inline constexpr uint8_t kPreambleByte = 0x5E;
inline constexpr uint8_t kStartByte = 0xEE;
inline constexpr uint8_t kEndByte = 0xAA;
inline constexpr int kPreambleSize = 4;       // 5E 5E 5E EE
inline constexpr int kRequestHeaderSize = 14; // preamble .. length
inline constexpr int kRequestTrailerSize = 2; // checksum, end byte
inline constexpr int kMaxRequestPayload = 296; // the largest block write (an output block)

// Request header offsets.
inline constexpr int kReqCommand = 4;
inline constexpr int kReqAddress = 5;
inline constexpr int kReqGroup = 6;
inline constexpr int kReqBlock = 7;
inline constexpr int kReqItem = 8; // channel, system item or firmware step
inline constexpr int kReqSlot = 9;
inline constexpr int kReqLink = 10;
inline constexpr int kReqZero = 11;
inline constexpr int kReqLength = 12;

inline constexpr uint8_t kCommandWrite = 0xA1;
inline constexpr uint8_t kCommandRead = 0xA2;

// Reply codes.
inline constexpr uint8_t kReplyAck = 0x51;    // 'Q'
inline constexpr uint8_t kReplyResend = 0x52; // 'R'
inline constexpr uint8_t kReplyData = 0x53;   // 'S'

// Reply frame offsets from its start byte (the wire carries 5E 5E 5E before it).
inline constexpr int kRepHeaderSize = 11; // EE .. length
inline constexpr int kRepLength = 9;

// Block types.
inline constexpr int kBlockMic = 1;
inline constexpr int kBlockEffect = 2;
inline constexpr int kBlockMusic = 3;
inline constexpr int kBlockOutput = 4;
inline constexpr int kBlockSystem = 9;

inline constexpr uint8_t kReadMark = 0x77; // 'w'

// Image map.
inline constexpr int kImageSize = 2184;
inline constexpr int kSlotSize = 8;
inline constexpr int kNameSize = 16;
inline constexpr int kOffName = 0;
inline constexpr int kOffSecondName = 16;
inline constexpr int kOffEffect = 32;
inline constexpr int kEffectSize = 152;
inline constexpr int kEffectWriteSize = 96; // a block write carries the first 96 bytes
inline constexpr int kOffMic = 184;
inline constexpr int kOffMusic = 296;
inline constexpr int kInputSize = 112;
inline constexpr int kOffOutput = 408;
inline constexpr int kOutputSize = 296;
inline constexpr int kOutputChannels = 6;
inline constexpr int kMusicChannel = 2;

inline constexpr int kGroupCount = 20;          // groups 1..20
inline constexpr int kEffectGroupFirst = 21;    // effect groups 21..40
inline constexpr int kEffectGroupCount = 20;
inline constexpr int kEffectGroupSize = 168;    // 16-byte name, 152-byte effect area

inline constexpr int kSystemAreaSize = 70;
inline constexpr int kDelayFieldSize = 50;
inline constexpr int kSystemTextSize = 40;
inline constexpr int kIdTextSize = 12;
inline constexpr int kSerialSize = 24;
inline constexpr int kLevelCount = 12;
inline constexpr int kLevelPayloadSize = 14; // twelve levels and two trailing bytes

// System area offsets that system items carry.
inline constexpr int kSysLockRecord = 0;  // 7 bytes, item 18
inline constexpr int kSysLockByte = 7;    // item 20
inline constexpr int kSysItem21Byte = 8;  // item 21 (write)
inline constexpr int kSysInputSource = 9; // 4 bytes, item 2
inline constexpr int kSysItem32Byte = 15; // items 32..41 at 15..24
inline constexpr int kSysItem48Byte = 25;
inline constexpr int kSysItem49Byte = 26;
inline constexpr int kSysLimitFlag = 27;  // item 51
inline constexpr int kSysCrossoverLimit = 30; // u16, item 50
inline constexpr int kSysItem53Word = 32; // u16, item 53

// System items.
inline constexpr int kItemName = 0;
inline constexpr int kItemSecondName = 1;
inline constexpr int kItemInputSource = 2;
inline constexpr int kItemLevels = 3;
inline constexpr int kItemIdentification = 4;
inline constexpr int kItemText = 16;
inline constexpr int kItemSerial = 17;
inline constexpr int kItemLockRecord = 18;
inline constexpr int kItemLockByte = 20;
inline constexpr int kItemAddressTable = 21;
inline constexpr int kItemFirstByteItem = 32;
inline constexpr int kItemLastByteItem = 41;
inline constexpr int kItem48 = 48;
inline constexpr int kItem49 = 49;
inline constexpr int kItemCrossoverLimit = 50;
inline constexpr int kItemLimitFlag = 51;
inline constexpr int kItemViewMode = 52;
inline constexpr int kItem53 = 53;
inline constexpr int kItemDelayField = 64;

// Firmware steps (carried in the item position of block type 9 writes).
inline constexpr int kStepEnter = 54;
inline constexpr int kStepMcuStart = 55;
inline constexpr int kStepMcuData = 56;
inline constexpr int kStepEnd = 57;
inline constexpr int kStepDspErase = 58;
inline constexpr int kStepDspData = 59;
inline constexpr int kStepDspEnd = 60;
inline constexpr int kStepHandshake = 255;
inline constexpr int kDspRegionSize = 0xFFFF;  // DSP bytes a file carries
inline constexpr int kDspAddressSize = 4;      // little-endian load address of step 59
inline constexpr int kMcuStartWordSize = 4;
inline constexpr uint8_t kHandshakeByte0 = 0x43; // raw handshake reports: 'C', 0x11 pairs
inline constexpr uint8_t kHandshakeByte1 = 0x11;

// USB HID identity of the device.
inline constexpr uint16_t kUsbVendor = 0x0483;
inline constexpr uint16_t kUsbProduct = 0x5750;
inline constexpr uint16_t kUsbRelease = 0x0200;
inline constexpr int kReportDataSize = 64;

} // namespace devsim
