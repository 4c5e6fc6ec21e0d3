/*
 * Turns parts of the live image, the stored images and the system area into command frames. Each
 * public builder takes the queue lock, picks the source bytes and the header fields, and calls
 * Build, which fills the one shared template and has Finish produce a separate send object. The
 * lock has to cover the whole sequence, because a second builder would overwrite the template. An
 * address or item that yields no source gives nullptr.
 */
#include "model/CommandFrames.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "model/Bytes.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/ValueTables.h"

namespace {

constexpr int kEffectBlockPayload = 96; // a block frame carries the effect area's first 96 bytes
constexpr int kLastBandSlot = 30;
constexpr int kCrossoverSlot = 32;
constexpr int kMixSlot = 33;
constexpr int kFirstStoredGroup = 1;
constexpr int kFirstEffectGroup = 21;
constexpr int kLastEffectGroup = kFirstEffectGroup + kEffectGroupCount - 1;
constexpr int kNameBytesSent = 15; // the sixteenth byte of a name frame is always zero

using Lock = std::lock_guard<std::recursive_mutex>;

// Rewrites the header fields in the shared template, so the caller must hold the lock. Numbers are
// cut to their low byte, except the payload length, which takes two bytes with the low one first.
void FillHeader(uint8_t command, int address, int group, int blockType, int channel, int slot, int link,
                int payloadLength)
{
    std::memcpy(g_FrameTemplate, kFramePreamble, sizeof kFramePreamble);
    g_FrameTemplate[kFrameCommand] = command;
    g_FrameTemplate[kFrameAddress] = static_cast<uint8_t>(address);
    g_FrameTemplate[kFrameGroup] = static_cast<uint8_t>(group);
    g_FrameTemplate[kFrameBlockType] = static_cast<uint8_t>(blockType);
    g_FrameTemplate[kFrameChannel] = static_cast<uint8_t>(channel);
    g_FrameTemplate[kFrameSlot] = static_cast<uint8_t>(slot);
    g_FrameTemplate[kFrameLink] = static_cast<uint8_t>(link);
    g_FrameTemplate[11] = 0;
    PutU16(g_FrameTemplate + kFrameLength, static_cast<unsigned>(payloadLength));
}

// The buffer belongs to the send object from here on, so the template can be refilled for the next
// frame as soon as this returns.
std::unique_ptr<CSendData> Finish(int payloadLength)
{
    const int n = kFrameHeaderSize + payloadLength + kFrameTrailerSize;
    std::vector<uint8_t> frame(static_cast<size_t>(n));
    FinishFrame(frame.data(), n);
    auto data = std::make_unique<CSendData>();
    data->SetData(std::move(frame));
    return data;
}

// Header, payload copied from `source`, finish.
std::unique_ptr<CSendData> Build(uint8_t command, int address, int group, int blockType, int channel, int slot,
                                 int link, const uint8_t* source, int payloadLength)
{
    // Checked before the template is touched; a longer payload would run past the space meant for
    // it.
    if (payloadLength < 0 || payloadLength > kMaxFramePayload)
        return nullptr;
    FillHeader(command, address, group, blockType, channel, slot, link, payloadLength);
    uint8_t* payload = g_FrameTemplate + kFrameHeaderSize;
    // Without a source the payload is cleared, since the template still holds the bytes of the
    // previous frame. The read requests rely on this for their eight zero bytes.
    if (source)
        std::memcpy(payload, source, static_cast<size_t>(payloadLength));
    else
        std::memset(payload, 0, static_cast<size_t>(payloadLength));
    return Finish(payloadLength);
}

// Slots 0 to 30, 32 and 33 carry the link flag; slot 31 goes out with 0.
BOOL SlotCarriesLink(int slot) { return slot <= kLastBandSlot || slot == kCrossoverSlot || slot == kMixSlot; }

// Stored groups count from 1, so group 1 is image 0. Group 0 means the live settings and has no
// stored image, hence nullptr.
const uint8_t* StoredImage(int group)
{
    if (group < kFirstStoredGroup || group > kGroupCount)
        return nullptr;
    return g_GroupImages[group - kFirstStoredGroup];
}

// Effect groups start at 21: group 23 is record 2.
const uint8_t* EffectRecord(int group)
{
    if (group < kFirstEffectGroup || group > kLastEffectGroup)
        return nullptr;
    return g_EffectGroups[group - kFirstEffectGroup];
}

// Payload of a system write, or {nullptr, -1} for an item without a layout.
struct SystemPayload {
    const uint8_t* source;
    int length;
};

SystemPayload SystemItemPayload(int item)
{
    switch (item) {
    case 2: return {g_SystemArea + kSysInputSource, 4};
    case 16: return {g_SystemText, kSystemTextSize};
    case 18: return {g_SystemArea, 7};
    case 20: return {g_SystemArea + 7, 1};
    case 21: return {g_SystemArea + 8, 1};
    case 48: return {g_SystemArea + 25, 1};
    case 49: return {g_SystemArea + 26, 1};
    case 50: return {g_SystemArea + kSysCrossoverLimit, 2};
    case 51: return {g_SystemArea + kSysCrossoverLimitFlag, 1};
    case 53: return {g_SystemArea + 32, 2};
    case 64: return {g_DelayField, kDelayFieldSize};
    default:
        // Items 32 to 41 are single bytes at offsets 15 to 24 of the system area; item 35, for
        // example, sends byte 18.
        if (item >= 32 && item <= 41)
            return {g_SystemArea + 15 + (item - 32), 1};
        return {nullptr, -1};
    }
}

} // namespace

std::unique_ptr<CSendData> MakeFrame(uint8_t command, int address, int group, int blockType, int channel, int slot,
                                     int link, const uint8_t* payload, int payloadLength)
{
    // The mutex is recursive, so a caller that already holds it to build and queue in one step can
    // call in here.
    Lock lock(g_csSendQueue);
    return Build(command, address, group, blockType, channel, slot, link, payload, payloadLength);
}

std::unique_ptr<CSendData> MakeSlotFrame(int blockType, int channel, int slot)
{
    Lock lock(g_csSendQueue);
    // The poll ignores channel and slot and must be handled before the offset lookup, as it
    // addresses no block of the image.
    if (blockType == kBlockPoll)
        return Build(kCmdRead, g_DeviceAddress, 0, kBlockSystem, kLevelPollItem, 0, 0, nullptr, kSlotSize);

    const int block = BlockOffset(blockType, channel);
    // The slot has to fit entirely: a block of 96 bytes would admit slots 0 to 11, as slot 12
    // would need 104 bytes.
    if (block < 0 || slot < 0 || kSlotSize * (slot + 1) > BlockSize(blockType))
        return nullptr;
    const int link = blockType == kBlockOutput && SlotCarriesLink(slot) ? IsChannelLinked(channel) : 0;
    return Build(kCmdWrite, g_DeviceAddress, 0, blockType, channel, slot, link,
                 g_DeviceImage + block + kSlotSize * slot, kSlotSize);
}

std::unique_ptr<CSendData> MakeBlockFrame(int group, int blockType, int channel, BOOL bLive, BOOL bGroupImage)
{
    Lock lock(g_csSendQueue);
    const int offset = BlockOffset(blockType, channel);
    if (offset < 0)
        return nullptr;

    // The live flag wins over the other choices. Otherwise an effect block comes from its
    // effect-group record unless the group image is asked for, and other blocks come from the
    // stored image.
    const uint8_t* source = nullptr;
    if (bLive) {
        source = g_DeviceImage + offset;
    } else if (blockType == kBlockEffect && !bGroupImage) {
        const uint8_t* record = EffectRecord(group);
        // The record begins with its name, so the effect data follows kNameSize bytes later.
        source = record ? record + kNameSize : nullptr;
    } else {
        const uint8_t* image = StoredImage(group);
        source = image ? image + offset : nullptr;
    }
    if (!source)
        return nullptr;

    int length = BlockSize(blockType);
    int link = 0;
    if (blockType == kBlockEffect)
        length = kEffectBlockPayload;
    // This changes the live image itself, not just the frame, and comes before Build copies the
    // payload.
    if (blockType == kBlockMusic && bLive && group != 0)
        g_DeviceImage[kOffMusicSwitch] = 1; // a group stored from the live settings plays music
    if (blockType == kBlockOutput)
        link = IsChannelLinked(channel);
    return Build(kCmdWrite, g_DeviceAddress, group, blockType, channel, 0, link, source, length);
}

std::unique_ptr<CSendData> MakeBlockReadFrame(int group, int blockType, int channel, BOOL bIntoLive, BOOL)
{
    Lock lock(g_csSendQueue);
    // The flag travels in the slot field. Only a recall of a nonzero group into the live settings
    // sends 0; with group 0 the store flag is sent even if bIntoLive is set.
    const int flag = bIntoLive && group != 0 ? 0 : kStoreFlag;
    return Build(kCmdRead, g_DeviceAddress, group, blockType, channel, flag, 0, nullptr, kSlotSize);
}

std::unique_ptr<CSendData> MakeSystemReadFrame(int item, int group, int argument)
{
    Lock lock(g_csSendQueue);
    // The argument replaces the device address in the header and is also the one-byte payload.
    // Both keep only its low byte, so 300 is sent as 44.
    if (item == kSystemItemWithArgument) {
        const uint8_t arg = static_cast<uint8_t>(argument);
        return Build(kCmdRead, argument, group, kBlockSystem, item, 0, 0, &arg, 1);
    }
    return Build(kCmdRead, g_DeviceAddress, group, kBlockSystem, item, 0, 0, nullptr, kSlotSize);
}

std::unique_ptr<CSendData> MakeSystemWriteFrame(int item, int group)
{
    Lock lock(g_csSendQueue);
    if (item == 0 || item == 1) {
        const uint8_t* name = nullptr;
        // Group 0 takes the name from the live image. Other groups take it from the start of the
        // stored image for item 0, or of the effect record for item 1.
        if (item == 0)
            name = group == 0 ? g_DeviceImage + kOffName : StoredImage(group);
        else
            name = group == 0 ? g_DeviceImage + kOffSecondName : EffectRecord(group);
        if (!name)
            return nullptr;
        // Built in a local copy so that the zero last byte reaches the frame without altering the
        // name in the image.
        uint8_t payload[kNameSize] = {};
        std::memcpy(payload, name, kNameBytesSent);
        return Build(kCmdWrite, g_DeviceAddress, group, kBlockSystem, item, 0, 0, payload, kNameSize);
    }
    // For these items the group only goes into the header; it does not select the payload.
    const SystemPayload p = SystemItemPayload(item);
    if (!p.source)
        return nullptr;
    return Build(kCmdWrite, g_DeviceAddress, group, kBlockSystem, item, 0, 0, p.source, p.length);
}
