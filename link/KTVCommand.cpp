/*
 * Queues commands for the device and matches each reply to the command at the head of the queue.
 * Bytes from HID, network or serial input all run through AssembleReply, which collects one frame
 * across calls; CheckReply verifies it and DispatchReply acts on the head. An acknowledgement or
 * an accepted data reply removes the head, a resend request rewinds it. Progress notices are
 * worked out from the head, so they are posted before it is removed. The methods here take no lock
 * themselves.
 */
#include "link/KTVCommand.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "link/Transport.h"
#include "model/Bytes.h"
#include "model/CommandFrames.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"

namespace {

// A null frame gives false, and the length is tested before the channel byte is read.
bool IsIdentificationRead(const CSendData* frame)
{
    const uint8_t* f = frame ? frame->GetData() : nullptr;
    return f && frame->GetLength() > kFrameChannel && f[kFrameCommand] == kCmdRead
        && f[kFrameBlockType] == kBlockSystem && f[kFrameChannel] == kIdentificationItem;
}

} // namespace

CKTVCommand::CKTVCommand()
{
    for (int i = 0; i < kAddressTableSize; ++i)
        m_addressTable[static_cast<size_t>(i)] = static_cast<uint16_t>(i + 1);
}

// ---------------------------------------------------------------------------
// Send queue
// ---------------------------------------------------------------------------

int CKTVCommand::AddCommand(std::unique_ptr<CSendData> command)
{
    // A null command is refused with -1; one over the tries limit raises the alert but is queued
    // all the same.
    if (!command)
        return -1;
    // The box used to be modal on whichever thread queued; the view shows it now.
    if (command->GetTries() > kDataErrorTries)
        PostLink(m_pNotify, LinkEvent::Alert{LinkAlert{.kind = LinkAlertKind::DataError}});
    return m_queue.Add(std::move(command));
}

void CKTVCommand::RemoveHead()
{
    if (m_queue.IsEmpty())
        return;
    // The bad-frame mark and the resend count belong to the head, so the next command starts
    // without them. m_bResendLimit stays as it is; ClearQueue resets it.
    m_bBadFrame = false;
    m_queue.RemoveHead();
    m_nResends = 0;
}

void CKTVCommand::ClearQueue()
{
    m_queue.Clear();
    m_nResends = 0;
    m_bResendLimit = false;
    // A half-collected reply goes too, or its bytes would be joined to the first reply after the
    // clearing.
    ResetParser();
}

void CKTVCommand::RewindHead()
{
    if (CSendData* head = m_queue.Head())
        head->Rewind();
}

// ---------------------------------------------------------------------------
// Reassembly
// ---------------------------------------------------------------------------

BOOL CKTVCommand::OnHidReport(uint8_t* report, int length)
{
    if (!report || length <= 1)
        return TRUE;
    // Byte 0 is the report ID, so a 65-byte report yields 64 data bytes.
    const int data = std::min(length - 1, static_cast<int>(kHidDataSize));
    uint8_t chunk[kHidDataSize];
    std::memcpy(chunk, report + 1, static_cast<size_t>(data));
    // The caller's buffer is wiped once copied, so passing it in again unfilled brings only zeros
    // and not the same reply twice.
    std::memset(report + 1, 0, static_cast<size_t>(data));
    return AssembleReply(chunk, data);
}

BOOL CKTVCommand::OnNetData(const uint8_t* data, int length)
{
    if (!data || length <= 0)
        return FALSE;
    return AssembleReply(data, length);
}

BOOL CKTVCommand::OnSerialByte(uint8_t byte)
{
    return AssembleReply(&byte, 1);
}

void CKTVCommand::ResetParser()
{
    m_nCollected = 0;
    m_nExpected = 0;
    m_bSynchronised = false;
    m_frame.fill(0);
}

// Returns TRUE only when this chunk completed a verified frame. The collected bytes and the sync
// count live in members, so a frame, or the run of sync bytes before it, may be split anywhere
// between calls.
BOOL CKTVCommand::AssembleReply(const uint8_t* chunk, int count)
{
    if (!chunk || count <= 0)
        return FALSE;

    int i = 0;
    if (!m_bSynchronised) {
        for (; i < count; ++i) {
            const uint8_t b = chunk[i];
            if (b == kReplySync) {
                ++m_nSyncCount;
                continue;
            }
            // After exactly three 5E bytes any byte starts a frame (its start byte was
            // lost); after more, only the start byte does.
            if (b == kReplyStart || m_nSyncCount == 3) {
                m_bSynchronised = true;
                m_nSyncCount = 0;
                // i stays on this byte, so it is copied below as the frame's byte 0.
                break;
            }
            m_nSyncCount = 0;
        }
        if (!m_bSynchronised)
            return FALSE;
    }

    // Bytes beyond the buffer's room are dropped. Zero padding after a frame in a HID report is
    // collected as well, but CheckReply looks at the first m_nExpected bytes only.
    const int room = kReplyBufferSize - m_nCollected;
    const int take = std::min(count - i, room);
    if (take > 0) {
        std::memcpy(m_frame.data() + m_nCollected, chunk + i, static_cast<size_t>(take));
        m_nCollected += take;
    }
    if (m_nCollected < kReplyOverhead)
        return FALSE;

    // The length field counts the payload alone; the overhead adds the bytes around it. It can be
    // read only now that the minimum frame has arrived.
    m_nExpected = GetU16(m_frame.data() + kRepLength) + kReplyOverhead;
    if (m_nExpected > kReplyBufferSize) {
        // No reply of the device is that long: the length field is garbage. Drop what
        // was collected and look for the next start byte.
        ++m_nRejected;
        m_bBadFrame = true;
        ResetParser();
        return FALSE;
    }
    // Wait for more: a 100-byte payload cannot fit one 64-byte HID report, so the first returns
    // FALSE and a later one completes the frame.
    if (m_nExpected > m_nCollected)
        return FALSE;

    return CheckReply();
}

BOOL CKTVCommand::CheckReply()
{
    const int n = m_nExpected;
    // The checksum is the XOR of everything between the start byte and the checksum itself. For n
    // = 10 that is bytes 1 to 7, compared with byte 8, while byte 9 must be the end mark.
    uint8_t sum = 0;
    for (int k = 1; k <= n - 3; ++k)
        sum ^= m_frame[static_cast<size_t>(k)];
    if (m_frame[static_cast<size_t>(n - 1)] != kReplyEnd || m_frame[static_cast<size_t>(n - 2)] != sum) {
        // A damaged frame is dropped without dispatching, so the head stays queued and the search
        // for a start begins again.
        m_nCollected = 0;
        m_bSynchronised = false;
        m_bBadFrame = true;
        return FALSE;
    }

    // The header fields are kept in members because ResetParser zeroes the frame after the
    // dispatch; payload bytes must be taken during it.
    m_nReplyCode = m_frame[kRepCode];
    m_nGroup = m_frame[kRepGroup];
    m_nBlockType = m_frame[kRepBlock];
    m_nChannel = m_frame[kRepChannel];
    m_nSlot = m_frame[kRepSlot];
    m_nPayloadLength = GetU16(m_frame.data() + kRepLength);

    DispatchReply();
    // Every verified frame ends the collection, whatever it said, so the next reply
    // starts clean and the same frame is never taken twice.
    ResetParser();
    return TRUE;
}

void CKTVCommand::DispatchReply()
{
    if (m_queue.IsEmpty())
        return; // nothing was asked: a stray or late reply changes nothing

    // The identification read answered by anything but the identification item (an
    // acknowledgement, a data reply for another item) still ends the identification:
    // the view then checks a text the device never sent, and disconnects.
    const bool identifying = IsIdentificationRead(m_queue.Head());
    // The identification flag is taken before the switch because two of the cases remove the head
    // it is read from.
    switch (m_nReplyCode) {
    case kReplyAck:
        OnReplyProgress();
        RemoveHead();
        if (identifying)
            PostLink(m_pNotify, LinkEvent::IdentificationRead{});
        break;
    case kReplyResend:
        // Only rewinds: a resend request must not count as the frame's reply.
        RewindHead();
        // The count runs per head, as RemoveHead zeroes it. The limit is flagged on the first
        // request beyond kMaxResendsPerFrame, and the head stays queued.
        if (++m_nResends > kMaxResendsPerFrame)
            m_bResendLimit = true;
        break;
    case kReplyData:
        // When the data reply is not accepted the head stays, with no progress posted; notices
        // collected so far still go out.
        if (OnDataReply()) {
            OnReplyProgress();
            RemoveHead();
            // Adds the notice only if it is not already collected, so the view is not told twice
            // by one reply.
            if (identifying && !HasIdentificationNotice())
                PostReplyNotice(LinkEvent::IdentificationRead{});
        }
        FlushReplyNotices();
        break;
    default:
        break;
    }
}

void CKTVCommand::PostReplyNotice(const LinkNotice& notice)
{
    // Notices are held back until the head is gone, so a receiver does not find the answered
    // command still queued.
    m_replyNotices.push_back(notice);
}

bool CKTVCommand::HasIdentificationNotice() const
{
    return std::any_of(m_replyNotices.begin(), m_replyNotices.end(), [](const LinkNotice& n) {
        return std::holds_alternative<LinkEvent::IdentificationRead>(n);
    });
}

void CKTVCommand::FlushReplyNotices()
{
    for (const LinkNotice& notice : m_replyNotices)
        if (m_pNotify)
            m_pNotify->PostLinkNotice(notice);
    // Cleared even without a receiver, so old notices cannot go out with a later reply.
    m_replyNotices.clear();
}

// ---------------------------------------------------------------------------
// Progress of batches and of the firmware update
// ---------------------------------------------------------------------------

void CKTVCommand::ResetFirmwareProgress(int range)
{
    m_nFirmwarePos = 0;
    m_nFirmwareTextState = 0;
    m_bFirmwareDone = false;
    PostLink(m_pNotify, LinkEvent::FirmwareRange{range});
    PostLink(m_pNotify, LinkEvent::FirmwareProgress{0});
}

void CKTVCommand::PostFirmwareText(FirmwareStatusText text)
{
    PostLink(m_pNotify, LinkEvent::FirmwareStatus{text});
}

void CKTVCommand::OnReplyProgress()
{
    const CSendData* head = m_queue.Head();
    if (!head)
        return;
    // The order of the tests decides: an end-notify frame reports only the batch's end, sequence
    // number 0 reports nothing, and a step code leads to the firmware progress instead of the
    // batch's.
    if (head->IsEndNotify()) {
        PostLink(m_pNotify, LinkEvent::BatchDone{false});
        return;
    }
    if (head->GetSeqNo() == 0)
        return;
    if (head->GetStepCode() != 0) {
        OnFirmwareReplyProgress(head->GetStepCode());
        return;
    }
    // Which frame ends a batch is asked for the transport in use.
    const int kind = m_nTransportKind;
    PostLink(m_pNotify, LinkEvent::BatchProgress{head->GetSeqNo()});
    if (head->GetWriteEnd(kind))
        PostLink(m_pNotify, LinkEvent::BatchDone{true});
    if (head->GetReadEnd(kind))
        PostLink(m_pNotify, LinkEvent::BatchDone{false});
}

void CKTVCommand::OnFirmwareReplyProgress(int step)
{
    // The position counts acknowledged firmware packets, one for each whatever its step: after 9
    // replies it is 9.
    const int position = m_nFirmwarePos + 1;
    switch (step) {
    case FW_STEP_ENTER:
        m_nFirmwareTextState = 0;
        PostFirmwareText(FirmwareStatusText::UpdateStarted);
        break;
    case FW_STEP_MCU_START:
        m_nFirmwareTextState = 0;
        break;
    case FW_STEP_MCU_DATA:
        // The text goes out for the first data packet only; the start step set the state back to
        // 0, and it is 1 from here on.
        if (m_nFirmwareTextState == 0) {
            PostFirmwareText(FirmwareStatusText::Programming);
            m_nFirmwareTextState = 1;
        }
        break;
    case FW_STEP_END:
        PostFirmwareText(FirmwareStatusText::UpdateDone);
        m_nFirmwareTextState = 0;
        // Set before the notice is posted, so whoever handles the notice finds the flag already
        // true.
        m_bFirmwareDone = true;
        PostLink(m_pNotify, LinkEvent::FirmwareStepDone{FW_STEP_END});
        break;
    case FW_STEP_DSP_ERASE:
        PostFirmwareText(FirmwareStatusText::Transferring);
        m_nFirmwareTextState = 1;
        break;
    case FW_STEP_DSP_DATA:
        PostFirmwareText(FirmwareStatusText::DspStarted);
        m_nFirmwareTextState = 1;
        break;
    case FW_STEP_DSP_END:
        PostFirmwareText(FirmwareStatusText::DspDone);
        m_nFirmwareTextState = 0;
        // Without a microcontroller part no later step follows, so this one posts the closing
        // notice.
        if (!m_bFirmwareHasMcu)
            PostLink(m_pNotify, LinkEvent::FirmwareStepDone{FW_STEP_END});
        break;
    default:
        break;
    }
    m_nFirmwarePos = position;
    PostLink(m_pNotify, LinkEvent::FirmwareProgress{position});
}
