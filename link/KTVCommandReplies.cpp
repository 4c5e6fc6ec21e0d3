// The reply parser: where the data of an 'S' reply lands, and what the view is told.
// Every store is bounded by its target and by the payload that actually arrived; a
// reply that names a group, channel or item outside the tables, or that is shorter
// than its item's fixed size, is dropped whole and leaves the head queued.

#include <algorithm>
#include <cstring>

#include "link/KTVCommand.h"
#include "model/Bytes.h"
#include "model/CommandFrames.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"

namespace {

// The system bytes the parser addresses (input source first) start at this offset of
// the system area.
constexpr int kSysBytesBase = kSysInputSource;
constexpr int SystemByte(int index) { return kSysBytesBase + index; }

// The lock-code field (items 18 and 20) is system-area bytes 0..7.
constexpr int kLockCodeItem18Size = 7;
constexpr int kLockCodeByte7 = 7;

constexpr int kNameCopied = 13;      // name bytes taken from a name reply
constexpr int kNameReplySize = 15;   // bytes a name reply carries
constexpr int kIdTextStored = 11;
constexpr int kLevelTrailer = 2;     // item 3 carries two bytes after the levels
constexpr int kMicGainOffset = 78;
constexpr int kMusicGainOffset = 78;
constexpr int kEffectLevelOffset = 139;
constexpr int kLastOutputChannel = kOutputChannels - 1;
constexpr int kGroupsReadLastGroup = 10;
constexpr int kFirstEffectGroup = 21;
constexpr int kLastEffectGroup = kFirstEffectGroup + kEffectGroupCount - 1;

enum SystemItem : int {
    ITEM_NAME = 0,
    ITEM_SECOND_NAME = 1,
    ITEM_INPUT_SOURCE = 2,
    ITEM_LEVELS = 3,
    ITEM_IDENTIFICATION = 4,
    ITEM_SYSTEM_TEXT = 16,
    ITEM_SERIAL = 17,
    ITEM_LOCK_CODE = 18,
    ITEM_LOCK_CODE_7 = 20,
    ITEM_ADDRESS_TABLE = 21,
    ITEM_SYSTEM_FIRST = 32,
    ITEM_SYSTEM_LAST = 41,
    ITEM_SYSTEM_48 = 48,
    ITEM_SYSTEM_49 = 49,
    ITEM_CROSSOVER_LIMIT = 50,
    ITEM_CROSSOVER_FLAG = 51,
    ITEM_VIEW_MODE = 52,
    ITEM_DELAY_FIELD = 64,
};

bool IsStoredGroup(int group) { return group >= 1 && group <= kGroupCount; }
bool IsEffectGroup(int group) { return group >= kFirstEffectGroup && group <= kLastEffectGroup; }

uint8_t Printable(uint8_t b) { return (b < 0x20 || b > 0x7F) ? ' ' : b; }

// A GBK double-byte character: how the group dialog stores a Chinese name.
bool IsGbkLead(uint8_t b) { return b >= 0x81 && b <= 0xFE; }
bool IsGbkTrail(uint8_t b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

// Name replies: bytes 0..12 made printable, except that a whole GBK character among
// them stays as it came (a lead byte whose trail lies beyond byte 12 is alone); 13
// and 14 spaces, 15 untouched.
void StoreNameField(uint8_t* field, const uint8_t* payload)
{
    for (int i = 0; i < kNameCopied; ++i) {
        if (i + 1 < kNameCopied && IsGbkLead(payload[i]) && IsGbkTrail(payload[i + 1])) {
            field[i] = payload[i];
            field[i + 1] = payload[i + 1];
            ++i;
            continue;
        }
        field[i] = Printable(payload[i]);
    }
    field[13] = ' ';
    field[14] = ' ';
}

// Max first, then min, as the device limits are applied everywhere.
void ClampI16(uint8_t* p, int maximum, int minimum)
{
    int v = GetI16(p);
    if (v > maximum)
        v = maximum;
    if (v < minimum)
        v = minimum;
    PutI16(p, v);
}

void ClampU8(uint8_t* p, int maximum, int minimum)
{
    int v = *p;
    if (v > maximum)
        v = maximum;
    if (v < minimum)
        v = minimum;
    *p = static_cast<uint8_t>(v);
}

} // namespace

bool CKTVCommand::OnDataReply()
{
    m_nReadPos = kRepPayload;
    if (m_nPayloadLength == 0) {
        // An empty data reply: the device runs no valid firmware. The data cycles
        // pause; the view asks for an update.
        m_bFirmwareRequest = true;
        PostReplyNotice(LinkEvent::NeedsFirmware{});
        return false;
    }
    bool stored = false;
    switch (m_nBlockType) {
    case kBlockMic:
        stored = StoreMicReply();
        break;
    case kBlockEffect:
        stored = StoreEffectReply();
        break;
    case kBlockMusic:
        stored = StoreMusicReply();
        break;
    case kBlockOutput:
        stored = StoreOutputReply();
        break;
    case kBlockSystem:
        stored = OnSystemReply();
        break;
    default:
        return false; // an unknown block type stores nothing and leaves the head queued
    }
    if (!stored)
        ++m_nRejected;
    return stored;
}

uint8_t* CKTVCommand::StoreBlockReply(int blockType, int blockSize)
{
    const int offset = BlockOffset(blockType, m_nChannel);
    if (offset < 0)
        return nullptr;
    const bool readMark = m_nSlot == kReadMark;
    uint8_t* image = nullptr;
    if (readMark && IsStoredGroup(m_nGroup))
        image = g_GroupImages[m_nGroup - 1];
    else if (!readMark || m_nGroup == 0)
        image = g_DeviceImage;
    else
        return nullptr;
    const int count = std::min(m_nPayloadLength, blockSize);
    std::memcpy(image + offset, Payload(), static_cast<size_t>(count));
    return image + offset;
}

bool CKTVCommand::StoreMicReply()
{
    uint8_t* block = StoreBlockReply(kBlockMic, kInputBlockSize);
    if (!block)
        return false;
    if (m_nSlot != kReadMark)
        ClampI16(block + kMicGainOffset, g_SystemArea[SystemByte(8)], g_SystemArea[SystemByte(9)]);
    return true;
}

bool CKTVCommand::StoreMusicReply()
{
    uint8_t* block = StoreBlockReply(kBlockMusic, kInputBlockSize);
    if (!block)
        return false;
    if (m_nSlot != kReadMark)
        ClampI16(block + kMusicGainOffset, g_SystemArea[SystemByte(12)], g_SystemArea[SystemByte(13)]);
    return true;
}

bool CKTVCommand::StoreEffectReply()
{
    if (m_nChannel != 0)
        return false;
    const bool readMark = m_nSlot == kReadMark;
    const int count = std::min(m_nPayloadLength, kEffectSize);
    if (readMark) {
        if (IsEffectGroup(m_nGroup)) {
            std::memcpy(g_EffectGroups[m_nGroup - kFirstEffectGroup] + kNameSize, Payload(),
                        static_cast<size_t>(count));
            if (m_nGroup == kLastEffectGroup)
                PostReplyNotice(LinkEvent::EffectGroupsRead{kLastEffectGroup});
            return true;
        }
        if (IsStoredGroup(m_nGroup)) {
            std::memcpy(g_GroupImages[m_nGroup - 1] + kOffEffect, Payload(), static_cast<size_t>(count));
            return true;
        }
        if (m_nGroup != 0)
            return false;
        std::memcpy(g_DeviceImage + kOffEffect, Payload(), static_cast<size_t>(count));
        ClampU8(g_DeviceImage + kOffEffect + kEffectLevelOffset, g_SystemArea[SystemByte(10)],
                g_SystemArea[SystemByte(11)]);
        return true;
    }
    std::memcpy(g_DeviceImage + kOffEffect, Payload(), static_cast<size_t>(count));
    if (m_nGroup >= kFirstEffectGroup)
        PostReplyNotice(LinkEvent::EffectGroupRead{m_nGroup});
    return true;
}

bool CKTVCommand::StoreOutputReply()
{
    if (!StoreBlockReply(kBlockOutput, kOutBlockSize))
        return false;
    const bool readMark = m_nSlot == kReadMark;
    if (m_nChannel == kLastOutputChannel) {
        if (readMark && m_nGroup == kGroupsReadLastGroup)
            PostReplyNotice(LinkEvent::GroupsRead{kGroupsReadLastGroup});
        else if (!readMark || m_nGroup == 0)
            PostReplyNotice(LinkEvent::ImageRead{m_nGroup});
    }
    return true;
}

bool CKTVCommand::OnSystemReply()
{
    const uint8_t* p = Payload();
    const int length = m_nPayloadLength;
    const int item = m_nChannel;

    // Items whose replies carry a fixed number of bytes: a shorter payload is refused.
    auto has = [length](int needed) { return length >= needed; };

    switch (item) {
    case ITEM_NAME:
        if (!has(kNameReplySize))
            return false;
        if (m_nGroup == 0)
            StoreNameField(g_DeviceImage + kOffName, p);
        else if (IsStoredGroup(m_nGroup))
            StoreNameField(g_GroupImages[m_nGroup - 1] + kOffName, p);
        else
            return false;
        return true;
    case ITEM_SECOND_NAME:
        if (!has(kNameReplySize))
            return false;
        if (m_nGroup == 0)
            StoreNameField(g_DeviceImage + kOffSecondName, p);
        else if (IsEffectGroup(m_nGroup))
            StoreNameField(g_EffectGroups[m_nGroup - kFirstEffectGroup], p);
        else
            return false;
        return true;
    case ITEM_INPUT_SOURCE:
        if (!has(4))
            return false;
        std::memcpy(g_SystemArea + SystemByte(0), p, 4);
        return true;
    case ITEM_LEVELS:
        return StoreLevels();
    case ITEM_IDENTIFICATION:
        if (!has(kIdTextStored))
            return false;
        std::memcpy(g_SystemArea + kSysIdText, p, kIdTextStored);
        PostReplyNotice(LinkEvent::IdentificationRead{});
        return true;
    case ITEM_SYSTEM_TEXT:
        if (!has(kSystemTextSize))
            return false;
        for (int i = 0; i < kSystemTextSize; ++i)
            g_SystemText[i] = p[i] < 0x20 ? ' ' : p[i];
        return true;
    case ITEM_SERIAL:
        if (!has(kSysSerialSize))
            return false;
        std::memcpy(g_SystemArea + kSysSerial, p, kSysSerialSize);
        return true;
    case ITEM_LOCK_CODE:
        if (!has(kLockCodeItem18Size))
            return false;
        g_SystemArea[0] = p[0];
        for (int i = 1; i < kLockCodeItem18Size; ++i)
            g_SystemArea[i] = Printable(p[i]);
        return true;
    case ITEM_LOCK_CODE_7:
        g_SystemArea[kLockCodeByte7] = p[0];
        return true;
    case ITEM_ADDRESS_TABLE:
        return StoreIdTable();
    case ITEM_SYSTEM_48:
    case ITEM_SYSTEM_49:
        g_SystemArea[SystemByte(16 + item - ITEM_SYSTEM_48)] = p[0];
        return true;
    case ITEM_CROSSOVER_LIMIT:
        if (!has(2))
            return false;
        std::memcpy(g_SystemArea + kSysCrossoverLimit, p, 2);
        return true;
    case ITEM_CROSSOVER_FLAG:
        if (!has(2))
            return false;
        g_SystemArea[SystemByte(18)] = p[1];
        // Posted, never sent: the worker must not wait for the GUI thread.
        PostReplyNotice(LinkEvent::PositionsRead{});
        return true;
    case ITEM_VIEW_MODE:
        PostReplyNotice(LinkEvent::ViewModeRead{p[0]});
        return true;
    case ITEM_DELAY_FIELD:
        std::memcpy(g_DelayField, p, static_cast<size_t>(std::min(length, kDelayFieldSize)));
        PostReplyNotice(LinkEvent::PositionsRead{});
        return true;
    default:
        if (item >= ITEM_SYSTEM_FIRST && item <= ITEM_SYSTEM_LAST) {
            g_SystemArea[SystemByte(6 + item - ITEM_SYSTEM_FIRST)] = p[0];
            return true;
        }
        return true; // other items carry nothing the program keeps
    }
}

bool CKTVCommand::StoreLevels()
{
    if (m_nPayloadLength < kLevelTrailer)
        return false;
    const int count = std::min(m_nPayloadLength - kLevelTrailer, kLevelValueCount);
    const uint8_t* p = Payload();
    for (int i = 0; i < count; ++i)
        g_LevelValues[i] = p[i];
    PostReplyNotice(LinkEvent::LevelsRead{});
    return true;
}

bool CKTVCommand::StoreIdTable()
{
    const uint8_t* p = Payload();
    for (int i = 0; i < m_nPayloadLength; ++i) {
        const int v = p[i];
        if (v < 1 || v > kAddressTableSize)
            continue; // entry 0 does not exist; above 250 lies outside the table
        m_addressTable[static_cast<size_t>(v - 1)] = static_cast<uint16_t>(v);
        if (v == kAddressTableSize)
            PostLink(m_pNotify2, LinkEvent::IdTableFull{}); // to the second target, at once
    }
    return true;
}
