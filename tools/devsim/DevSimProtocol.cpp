// The simulated device's protocol answers: each request frame is checked against
// the request layout, stored or read, and answered 'Q', 'R' or 'S' (firmware steps
// included); and the frame helpers that build and decode frames the device's way.
#include "tools/devsim/DevSim.h"

#include <algorithm>
#include <cstring>

namespace devsim {

namespace {

// Levels move in a slow saw so that every poll differs from the one before.
constexpr int kLevelStep = 7;
// Neighbouring channels sit 13 apart, so the levels of one poll differ from each other as well.
constexpr int kLevelSpread = 13;
constexpr int kLevelRange = 100;

// Checksum shared by the request check, both frame builders and the reply parser. An empty range
// gives 0.
uint8_t Xor(const uint8_t* p, size_t n)
{
    uint8_t x = 0;
    for (size_t i = 0; i < n; ++i)
        x ^= p[i];
    return x;
}

// Firmware steps share the item byte with system items. The range 54..60 and the value 255 lie
// clear of items such as 53 and 64, so the number alone tells the two apart.
bool IsFirmwareStep(int item)
{
    return (item >= kStepEnter && item <= kStepDspEnd) || item == kStepHandshake;
}

// Payload of a system write by item (-1: the device knows no write of that item).
int SystemWritePayload(int item)
{
    switch (item) {
    case kItemName:
    case kItemSecondName: return kNameSize;
    case kItemInputSource: return 4;
    case kItemText: return kSystemTextSize;
    case kItemLockRecord: return 7;
    case kItemLockByte:
    case kItemAddressTable:
    case kItem48:
    case kItem49:
    case kItemLimitFlag: return 1;
    case kItemCrossoverLimit:
    case kItem53: return 2;
    case kItemDelayField: return kDelayFieldSize;
    // Items 32..41 carry one byte each. Items that can only be read, such as the levels, the
    // serial and the view mode, end here with -1.
    default: return item >= kItemFirstByteItem && item <= kItemLastByteItem ? 1 : -1;
    }
}

// Payload of a firmware step (-1: any).
int FirmwarePayload(int step)
{
    switch (step) {
    case kStepHandshake: return 48;
    case kStepEnter:
    case kStepDspErase: return 16;
    // A DSP packet's 48 bytes are a 4-byte load address and 44 bytes of data, which is why the
    // expected addresses advance by 44.
    case kStepDspData:
    case kStepMcuData: return 48;
    case kStepMcuStart: return kMcuStartWordSize;
    case kStepEnd: return 1;
    default: return -1;
    }
}

// Also serves as the test for a known block type, through its -1. None of the sizes equals
// kSlotSize, so the payload length alone separates a slot write from a block write.
int BlockWritePayload(int block)
{
    switch (block) {
    case kBlockMic:
    case kBlockMusic: return kInputSize;
    case kBlockEffect: return kEffectWriteSize;
    case kBlockOutput: return kOutputSize;
    default: return -1;
    }
}

constexpr int kOutputBasicSlot = 31;
constexpr int kOutputLastLinkedSlot = 33; // slots 0..30, 32 and 33 may carry the link flag

// What the request layout says about one verified frame; empty when it conforms.
std::string CheckLayout(const CDevSimRequest& r)
{
    // Checking stops at the first rule broken, so one frame adds at most one layout error. The
    // caller records the text and still processes the frame.
    auto fail = [&r](const std::string& what) { return "request " + std::to_string(r.index) + ": " + what; };
    const size_t n = r.payload.size();
    if (r.zero != 0)
        return fail("byte 11 is " + std::to_string(r.zero));
    if (r.command != kCommandWrite && r.command != kCommandRead)
        return fail("unknown command " + std::to_string(r.command));
    const bool system = r.block == kBlockSystem;
    // A read of item 21 may use another device address. It is held instead to a one-byte payload
    // that repeats the address from the header.
    const bool idTable = system && r.item == kItemAddressTable && r.IsRead();
    if (!idTable && r.address != 1)
        return fail("device address " + std::to_string(r.address));
    if (!system && BlockWritePayload(r.block) < 0)
        return fail("unknown block type " + std::to_string(r.block));
    if (r.IsRead()) {
        if (r.link != 0)
            return fail("a read with the link flag");
        if (idTable) {
            // The length is tested first, so payload[0] is not touched when the payload is empty.
            if (n != 1 || r.payload[0] != r.address)
                return fail("item 21 read without its argument");
            return {};
        }
        if (n != static_cast<size_t>(kSlotSize) || std::any_of(r.payload.begin(), r.payload.end(), [](uint8_t b) { return b; }))
            return fail("a read request without its eight zero bytes");
        // On a block read the slot byte may hold the read mark, which decides in ReadBlock whether
        // a stored group is recalled. System reads have no such choice and keep it zero.
        if (system ? r.slot != 0 : (r.slot != 0 && r.slot != kReadMark))
            return fail("read request slot byte " + std::to_string(r.slot));
        return {};
    }
    if (system) {
        const int expected = IsFirmwareStep(r.item) ? FirmwarePayload(r.item) : SystemWritePayload(r.item);
        // A -1 has two meanings here: an unknown item for system writes, but a free payload size
        // for firmware steps. Only the first is an error.
        if (!IsFirmwareStep(r.item) && expected < 0)
            return fail("write of system item " + std::to_string(r.item));
        if (expected >= 0 && n != static_cast<size_t>(expected))
            return fail("item " + std::to_string(r.item) + " carries " + std::to_string(n) + " bytes, not " +
                        std::to_string(expected));
        if (r.link != 0 || r.slot != 0)
            return fail("system write with slot or link byte set");
        return {};
    }
    if (n == static_cast<size_t>(kSlotSize)) {
        if (r.group != 0)
            return fail("slot write to group " + std::to_string(r.group));
        if (r.block != kBlockOutput && r.link != 0)
            return fail("link flag on an input or effect slot");
        // An output block has 296 / 8 = 37 slots, 0..36. The link flag is refused on slot 31 and
        // on 34..36, and accepted on the others.
        if (r.block == kBlockOutput && r.link != 0 && (r.slot == kOutputBasicSlot || r.slot > kOutputLastLinkedSlot))
            return fail("link flag on output slot " + std::to_string(r.slot));
        return {};
    }
    if (n != static_cast<size_t>(BlockWritePayload(r.block)))
        return fail("block write of " + std::to_string(n) + " bytes to block type " + std::to_string(r.block));
    if (r.slot != 0)
        return fail("block write with slot " + std::to_string(r.slot));
    if (r.block != kBlockOutput && r.link != 0)
        return fail("link flag on an input or effect block");
    return {};
}

} // namespace

// ---- Engine ------------------------------------------------------------------------

std::vector<CDevSimOutput> CDevSim::Feed(CDevSimCollector& collector, const uint8_t* data, size_t count)
{
    // One call may complete no frame or several. HandleFrame takes the mutex itself for each
    // frame, so nothing is locked here, and the outputs keep the order of the frames.
    std::vector<CDevSimOutput> out;
    for (auto& frame : collector.Feed(data, count)) {
        auto replies = HandleFrame(frame);
        out.insert(out.end(), replies.begin(), replies.end());
    }
    return out;
}

void CDevSim::NoteHandshakeReport()
{
    {
        // The lock ends before the notification, so a woken waiter can take the mutex at once.
        std::lock_guard lock(m_mutex);
        ++m_state.firmware.handshakeReports;
    }
    m_changed.notify_all();
}

// Decodes and checks one frame, picks at most one reply, lets the hook and the corruption settings
// alter it, then logs the request. All of this runs under m_mutex, which Process and the store and
// read methods below rely on because they take no lock themselves.
std::vector<CDevSimOutput> CDevSim::HandleFrame(const std::vector<uint8_t>& frame)
{
    std::vector<CDevSimOutput> out;
    bool unplugNow = false;
    bool closeNow = false;
    {
        std::lock_guard lock(m_mutex);
        CDevSimRequest req;
        // Bad frames use up a number too, so the positions in m_resendIndices must count them.
        req.index = ++m_nFrameIndex;
        // The header is decoded before validity is known, so that a resend reply can echo the
        // group, block and item even of a damaged frame. A frame shorter than 14 bytes leaves
        // these fields at their defaults.
        if (frame.size() >= static_cast<size_t>(kRequestHeaderSize)) {
            req.command = frame[kReqCommand];
            req.address = frame[kReqAddress];
            req.group = frame[kReqGroup];
            req.block = frame[kReqBlock];
            req.item = frame[kReqItem];
            req.slot = frame[kReqSlot];
            req.link = frame[kReqLink];
            req.zero = frame[kReqZero];
            const size_t length = frame[kReqLength] | (frame[kReqLength + 1] << 8);
            // A slot write has length 8, so n is 14 + 8 + 2 = 24. The checksum is then at index 22
            // and covers the 18 bytes from index 4 to 21.
            const size_t n = kRequestHeaderSize + length + kRequestTrailerSize;
            // The order of the tests matters: the size must equal n before frame[n - 1] and
            // frame[n - 2] are read, because the length field comes from the wire.
            req.valid = frame[0] == kPreambleByte && frame[1] == kPreambleByte && frame[2] == kPreambleByte &&
                        frame[3] == kStartByte && length <= static_cast<size_t>(kMaxRequestPayload) &&
                        frame.size() == n && frame[n - 1] == kEndByte &&
                        frame[n - 2] == Xor(frame.data() + kReqCommand, n - 2 - kReqCommand);
            if (req.valid)
                req.payload.assign(frame.begin() + kRequestHeaderSize, frame.end() - kRequestTrailerSize);
        }

        if (req.valid) {
            // A layout error is only recorded. The frame goes on and is answered like any other
            // valid one.
            std::string error = CheckLayout(req);
            if (!error.empty())
                m_state.protocolErrors.push_back(std::move(error));
        }

        std::vector<uint8_t> reply;
        bool reboot = false;
        // A dropped item is still processed, so a write changes the state and only its answer is
        // lost.
        const bool dropped = req.valid && req.IsSystem() && m_droppedItems.count(req.item) > 0;
        // The first matching branch wins. A frame that fits both an unplug and a close match
        // unplugs, and the close match is not consulted for it.
        if (!m_bPlugged || m_bSilent) {
            // no reply
        } else if (req.valid && TakeMatch(m_unplugMatches, req)) {
            unplugNow = true; // the cable comes out as this frame arrives
        } else if (req.valid && TakeMatch(m_closeMatches, req)) {
            closeNow = true; // the module drops the connection on this frame
        } else if (!req.valid) {
            ++m_state.badFrames;
            m_state.protocolErrors.push_back("request " + std::to_string(req.index) +
                                             ": bad frame (length, checksum or end byte)");
            reply = BuildReply(kReplyResend, m_state.address, req.group, req.block, req.item, req.slot, {},
                               req.link, req.zero);
        } else if (m_bResendAlways || m_resendIndices.count(req.index) > 0 || TakeMatch(m_resendMatches, req)) {
            reply = BuildReply(kReplyResend, m_state.address, req.group, req.block, req.item, req.slot, {},
                               req.link, req.zero);
        } else {
            reply = Process(req, reboot);
            if (dropped)
                reply.clear();
        }

        // The hook runs with m_mutex held and also sees dropped or unanswered frames, with an
        // empty reply. A returned vector replaces the reply, and an empty one suppresses it;
        // returning nothing keeps the reply as it was.
        if (m_hook && m_bPlugged && !m_bSilent && !unplugNow && !closeNow) {
            if (auto replacement = m_hook(req, reply))
                reply = std::move(*replacement);
        }
        if (!reply.empty()) {
            // While the corrupt count lasts, the match list is not consulted, so those matches
            // stay for later replies.
            if (m_nCorruptCount > 0 || TakeMatch(m_corruptMatches, req)) {
                if (m_nCorruptCount > 0)
                    --m_nCorruptCount;
                // The last byte but one is the checksum. Flipping one bit there leaves the length
                // and end byte intact, so the receiver sees a complete frame with a wrong
                // checksum.
                if (reply.size() >= 2)
                    reply[reply.size() - 2] ^= 0x01;
            }
            // Parsed after the hook and the corruption, so the log holds the code really sent.
            // ParseReply still returns a frame when the checksum is wrong; a hook reply it can't
            // parse is logged by its first byte.
            const auto parsed = ParseReply(reply);
            req.reply = parsed ? parsed->code : reply[0];
            ++m_state.repliesSent;
            out.push_back(CDevSimOutput{std::move(reply), m_nReplyDelayMs, reboot});
        }
        // The close branch builds no reply and skips the hook, so this output is the only one for
        // the frame.
        if (closeNow) {
            CDevSimOutput close;
            close.closeConnection = true;
            out.push_back(std::move(close));
        }
        // Moved into the log last, once the payload, the stored flag and the reply code are filled
        // in.
        m_state.requests.push_back(std::move(req));
    }
    m_changed.notify_all();
    // Outside the mutex: the plug listeners may take the simulator's lock.
    if (unplugNow)
        Unplug();
    return out;
}

// Writes are acknowledged with 'Q' whether or not anything was stored; req.stored holds the
// difference. The caller must hold m_mutex.
std::vector<uint8_t> CDevSim::Process(CDevSimRequest& req, bool& reboot)
{
    CDevSimState& s = m_state;
    auto answer = [&](uint8_t code, const std::vector<uint8_t>& payload) {
        return BuildReply(code, s.address, req.group, req.block, req.item, req.slot, payload, req.link, req.zero);
    };
    if (req.IsWrite()) {
        if (req.IsSystem() && IsFirmwareStep(req.item)) {
            StoreFirmware(req);
            reboot = req.item == kStepEnter;
        } else if (req.IsSystem()) {
            StoreSystem(req);
        } else {
            StoreWrite(req);
        }
        return answer(kReplyAck, {});
    }
    if (req.IsRead()) {
        std::vector<uint8_t> data = req.IsSystem() ? ReadSystem(req) : ReadBlock(req);
        // This test comes before the needsFirmware one, so the two cases look different on the
        // wire: 'Q' when there is nothing to read, and 'S' with zero length while the device waits
        // for firmware.
        if (data.empty())
            return answer(kReplyAck, {}); // nothing to read there
        if (s.needsFirmware)
            data.clear();
        return answer(kReplyData, data);
    }
    return answer(kReplyAck, {});
}

void CDevSim::StoreWrite(CDevSimRequest& req)
{
    CDevSimState& s = m_state;
    int size = 0;
    const int offset = CDevSimState::BlockOffset(req.block, req.item, &size);
    if (offset < 0)
        return;
    uint8_t* area = nullptr;
    // Group 0 is the live image, 1..20 are stored groups laid out like the image, and 21..40 hold
    // effects only. Group 23 with an effect block goes to effectGroups[2], past its 16-byte name.
    if (req.group == 0) {
        area = s.image.data() + offset;
    } else if (req.group <= kGroupCount) {
        area = s.groups[req.group - 1].data() + offset;
    } else if (req.block == kBlockEffect && req.group < kEffectGroupFirst + kEffectGroupCount) {
        area = s.effectGroups[req.group - kEffectGroupFirst].data() + kNameSize;
    } else {
        return;
    }
    const size_t n = req.payload.size();
    if (n == static_cast<size_t>(kSlotSize)) {
        const int at = kSlotSize * req.slot;
        // In a 112-byte input area slot 13 fills bytes 104..111 and is the last that fits; slot 14
        // would end at 120 and is not stored.
        if (at + kSlotSize > size)
            return;
        std::memcpy(area + at, req.payload.data(), kSlotSize);
    } else {
        // A block shorter than the area is accepted and the rest keeps its old bytes. An effect
        // write relies on this, with 96 bytes for a 152-byte area.
        if (req.slot != 0 || n > static_cast<size_t>(size))
            return;
        std::memcpy(area, req.payload.data(), n);
    }
    req.stored = true;
}

// Returns the whole area of the block, or an empty vector when the block, channel or group doesn't
// exist. It is not a pure read, since a group read may change the live image.
std::vector<uint8_t> CDevSim::ReadBlock(const CDevSimRequest& req)
{
    CDevSimState& s = m_state;
    int size = 0;
    const int offset = CDevSimState::BlockOffset(req.block, req.item, &size);
    if (offset < 0)
        return {};
    const uint8_t* area = nullptr;
    if (req.group == 0) {
        area = s.image.data() + offset;
    } else if (req.group <= kGroupCount) {
        auto& group = s.groups[req.group - 1];
        // Without the read mark the device recalls the group into its live settings.
        if (req.slot != kReadMark)
            std::memcpy(s.image.data() + offset, group.data() + offset, size);
        // The data comes from the stored group with or without the mark. A recall copies only the
        // area of the block asked for, so recalling a full group takes one read per block.
        area = group.data() + offset;
    } else if (req.block == kBlockEffect && req.group < kEffectGroupFirst + kEffectGroupCount) {
        area = s.effectGroups[req.group - kEffectGroupFirst].data() + kNameSize;
    } else {
        return {};
    }
    return std::vector<uint8_t>(area, area + size);
}

// An empty result means that there is nothing under this item and group, and Process turns it into
// a plain 'Q'.
std::vector<uint8_t> CDevSim::ReadSystem(const CDevSimRequest& req)
{
    CDevSimState& s = m_state;
    auto bytes = [](const uint8_t* p, size_t n) { return std::vector<uint8_t>(p, p + n); };
    const int item = req.item;
    const int group = req.group;
    switch (item) {
    case kItemName:
        if (group == 0)
            return bytes(s.image.data() + kOffName, kNameSize);
        if (group <= kGroupCount)
            return bytes(s.groups[group - 1].data() + kOffName, kNameSize);
        return {};
    case kItemSecondName:
        if (group == 0)
            return bytes(s.image.data() + kOffSecondName, kNameSize);
        // An effect group keeps its name in its first 16 bytes, and it is reached through the
        // second name item, not the first.
        if (group >= kEffectGroupFirst && group < kEffectGroupFirst + kEffectGroupCount)
            return bytes(s.effectGroups[group - kEffectGroupFirst].data(), kNameSize);
        return {};
    case kItemInputSource:
        return bytes(&s.systemArea[kSysInputSource], 4);
    case kItemLevels: {
        ++s.levelPolls;
        std::vector<uint8_t> payload(kLevelPayloadSize, 0);
        for (int i = 0; i < kLevelCount; ++i) {
            // On poll 1 channel 0 reads 7 and channel 11 reads (7 + 143) % 100 = 50. The values
            // stay within 0..99, and the two bytes after the twelve levels stay zero.
            s.levels[i] = static_cast<uint8_t>((s.levelPolls * kLevelStep + i * kLevelSpread) % kLevelRange);
            payload[i] = s.levels[i];
        }
        return payload;
    }
    case kItemIdentification:
        return bytes(s.idText.data(), kIdTextSize);
    case kItemText:
        return bytes(s.systemText.data(), kSystemTextSize);
    case kItemSerial:
        return bytes(s.serial.data(), kSerialSize);
    case kItemLockRecord:
        return bytes(&s.systemArea[kSysLockRecord], 7);
    case kItemLockByte:
        return bytes(&s.systemArea[kSysLockByte], 1);
    case kItemAddressTable:
        return {s.address};
    case kItem48:
        return bytes(&s.systemArea[kSysItem48Byte], 1);
    case kItem49:
        return bytes(&s.systemArea[kSysItem49Byte], 1);
    case kItemCrossoverLimit:
        return bytes(&s.systemArea[kSysCrossoverLimit], 2);
    case kItemLimitFlag:
        // The read answers two bytes with the flag in the second, while a write of this item
        // carries the flag alone.
        return {0, s.systemArea[kSysLimitFlag]};
    case kItemViewMode:
        return {s.viewMode};
    case kItem53:
        return bytes(&s.systemArea[kSysItem53Word], 2);
    case kItemDelayField:
        return bytes(s.delayField.data(), kDelayFieldSize);
    default:
        // Item 35 maps to system area byte 15 + 35 - 32 = 18. StoreSystem uses the same mapping.
        if (item >= kItemFirstByteItem && item <= kItemLastByteItem)
            return bytes(&s.systemArea[kSysItem32Byte + item - kItemFirstByteItem], 1);
        return {};
    }
}

void CDevSim::StoreSystem(CDevSimRequest& req)
{
    CDevSimState& s = m_state;
    const auto& p = req.payload;
    const int group = req.group;
    // The size test is needed because CheckLayout reports a wrong length without stopping the
    // frame. A short payload stores nothing, and a longer one is cut to n bytes.
    auto put = [&](uint8_t* target, size_t n) {
        if (p.size() < n)
            return;
        std::memcpy(target, p.data(), n);
        req.stored = true;
    };
    switch (req.item) {
    case kItemName:
        if (group == 0)
            put(s.image.data() + kOffName, kNameSize);
        else if (group <= kGroupCount)
            put(s.groups[group - 1].data() + kOffName, kNameSize);
        break;
    case kItemSecondName:
        if (group == 0)
            put(s.image.data() + kOffSecondName, kNameSize);
        else if (group >= kEffectGroupFirst && group < kEffectGroupFirst + kEffectGroupCount)
            put(s.effectGroups[group - kEffectGroupFirst].data(), kNameSize);
        break;
    case kItemInputSource:
        put(&s.systemArea[kSysInputSource], 4);
        break;
    case kItemText:
        put(s.systemText.data(), kSystemTextSize);
        break;
    case kItemLockRecord:
        put(&s.systemArea[kSysLockRecord], 7);
        break;
    case kItemLockByte:
        put(&s.systemArea[kSysLockByte], 1);
        break;
    case kItemAddressTable:
        // The byte goes to the system area and leaves m_state.address alone, so a read of item 21
        // still returns the device address.
        put(&s.systemArea[kSysItem21Byte], 1);
        break;
    case kItem48:
        put(&s.systemArea[kSysItem48Byte], 1);
        break;
    case kItem49:
        put(&s.systemArea[kSysItem49Byte], 1);
        break;
    case kItemCrossoverLimit:
        put(&s.systemArea[kSysCrossoverLimit], 2);
        break;
    case kItemLimitFlag:
        put(&s.systemArea[kSysLimitFlag], 1);
        break;
    case kItem53:
        put(&s.systemArea[kSysItem53Word], 2);
        break;
    case kItemDelayField:
        put(s.delayField.data(), kDelayFieldSize);
        break;
    default:
        if (req.item >= kItemFirstByteItem && req.item <= kItemLastByteItem)
            put(&s.systemArea[kSysItem32Byte + req.item - kItemFirstByteItem], 1);
        break;
    }
}

void CDevSim::StoreFirmware(CDevSimRequest& req)
{
    CDevSimFirmware& fw = m_state.firmware;
    const auto& p = req.payload;
    auto protocolError = [&](const std::string& what) {
        m_state.protocolErrors.push_back("request " + std::to_string(req.index) + ": " + what);
    };
    // Logged before any check, so the step list also shows packets that are then rejected.
    fw.steps.push_back(req.item);
    switch (req.item) {
    case kStepEnter: {
        // A new update starts: forget what an earlier one left.
        const std::vector<int> steps = std::move(fw.steps);
        // These values are taken out before the reset below wipes them. The step list already
        // contains this enter step.
        const int handshakes = fw.handshakeReports;
        const int enters = fw.enterCount + 1;
        fw = CDevSimFirmware{};
        fw.steps = steps;
        fw.handshakeReports = handshakes;
        fw.enterCount = enters;
        break;
    }
    case kStepDspErase:
        fw.dsp.assign(kDspRegionSize, 0xFF);
        fw.dspErased = true;
        break;
    case kStepDspData: {
        if (p.size() < static_cast<size_t>(kDspAddressSize))
            return;
        // Data that arrives before the erase still gets a region to land in. The error is recorded
        // below and the bytes are kept.
        if (fw.dsp.empty())
            fw.dsp.assign(kDspRegionSize, 0xFF);
        // Little-endian, so 2C 00 00 00 is 44. The top byte is widened before the shift, because
        // shifting it by 24 as an int could reach the sign bit.
        const size_t address = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<size_t>(p[3]) << 24);
        // The loader programs in order: erased first, then address 0, 44, 88 ...
        if (!fw.dspErased)
            protocolError("DSP data before the erase");
        if (address != static_cast<size_t>(fw.dspHighWater))
            protocolError("DSP data for address " + std::to_string(address) + ", not " +
                          std::to_string(fw.dspHighWater));
        const size_t count = p.size() - kDspAddressSize;
        // The region is 65535 bytes, so the packet for address 65516 has room for 19 of its 44
        // bytes, and the rest is ignored.
        for (size_t i = 0; i < count && address + i < fw.dsp.size(); ++i)
            fw.dsp[address + i] = p[kDspAddressSize + i];
        // Follows the address that was sent, not the one expected, so a single skipped packet
        // gives one error and not one for each packet after it.
        fw.dspHighWater = static_cast<int>(std::min(address + count, fw.dsp.size()));
        ++fw.dspPackets;
        break;
    }
    case kStepMcuStart:
        fw.mcuStart = p;
        fw.mcu.clear();
        break;
    case kStepMcuData:
        if (fw.mcuStart.empty())
            protocolError("microcontroller data before its start word");
        // These packets have no address field, so the image is simply their full payloads in order
        // of arrival.
        fw.mcu.insert(fw.mcu.end(), p.begin(), p.end());
        ++fw.mcuPackets;
        break;
    case kStepEnd:
        if (fw.dspPackets == 0 && fw.mcuPackets == 0)
            protocolError("end of the update without any image data");
        // -1 marks an end step that came without a checksum byte.
        fw.checksum = p.empty() ? -1 : p[0];
        fw.done = true;
        // From here on reads return their data again instead of an empty 'S'.
        m_state.needsFirmware = false;
        break;
    default:
        break;
    }
    req.stored = true;
}

// ---- Frame helpers --------------------------------------------------------------------

std::vector<uint8_t> CDevSim::BuildRequest(uint8_t command, uint8_t group, uint8_t block, uint8_t item,
                                           uint8_t slot, const std::vector<uint8_t>& payload, uint8_t link,
                                           uint8_t address)
{
    std::vector<uint8_t> f = {kPreambleByte, kPreambleByte, kPreambleByte, kStartByte, command, address, group,
                              block, item, slot, link, 0,
                              static_cast<uint8_t>(payload.size() & 0xFF),
                              static_cast<uint8_t>((payload.size() >> 8) & 0xFF)};
    f.insert(f.end(), payload.begin(), payload.end());
    // Computed before the end byte is added, so it covers the command through the last payload
    // byte.
    f.push_back(Xor(f.data() + kReqCommand, f.size() - kReqCommand));
    f.push_back(kEndByte);
    return f;
}

std::vector<uint8_t> CDevSim::BuildReply(uint8_t code, uint8_t address, uint8_t group, uint8_t block, uint8_t item,
                                         uint8_t slot, const std::vector<uint8_t>& payload, uint8_t byte7,
                                         uint8_t byte8)
{
    // The header has the shape of a request's, with the reply code in the place of the command.
    // The length goes low byte first: 296 is sent as 28 01.
    std::vector<uint8_t> f = {kPreambleByte, kPreambleByte, kPreambleByte, kStartByte, code, address, group, block,
                              item, slot, byte7, byte8,
                              static_cast<uint8_t>(payload.size() & 0xFF),
                              static_cast<uint8_t>((payload.size() >> 8) & 0xFF)};
    f.insert(f.end(), payload.begin(), payload.end());
    // XOR from the reply code through the payload, as the request's checksum.
    f.push_back(Xor(f.data() + kPreambleSize, f.size() - kPreambleSize));
    f.push_back(kEndByte);
    return f;
}

// Gives nullopt only when no complete frame is present. A wrong checksum or end byte still yields
// a frame, with checksumOk false, and bytes after the frame are ignored.
std::optional<CDevSimReplyFrame> CDevSim::ParseReply(const std::vector<uint8_t>& bytes)
{
    auto start = std::find(bytes.begin(), bytes.end(), kStartByte);
    if (start == bytes.end())
        return std::nullopt;
    const size_t at = static_cast<size_t>(start - bytes.begin());
    // The smallest reply is 13 bytes from its start byte. This must hold before the length field
    // is read.
    if (bytes.size() - at < static_cast<size_t>(kRepHeaderSize + 2))
        return std::nullopt;
    const uint8_t* f = bytes.data() + at;
    const size_t length = f[kRepLength] | (f[kRepLength + 1] << 8);
    const size_t n = kRepHeaderSize + length + 2;
    if (bytes.size() - at < n)
        return std::nullopt;
    CDevSimReplyFrame r;
    r.code = f[1];
    r.address = f[2];
    r.group = f[3];
    r.block = f[4];
    r.item = f[5];
    r.slot = f[6];
    r.payload.assign(f + kRepHeaderSize, f + kRepHeaderSize + length);
    // The XOR skips the start byte, the checksum and the end byte, hence n - 3. With no payload n
    // is 13, and it covers f[1]..f[10].
    r.checksumOk = f[n - 1] == kEndByte && f[n - 2] == Xor(f + 1, n - 3);
    return r;
}

} // namespace devsim
