// The link's bulk transfers: batches queued whole under the send-queue lock with
// their sequence numbers and end marks (all presets, a group stored or recalled,
// the groups read for a file), the outputs muted around them, and the block of a
// linked channel sent muted.
#include "link/DeviceLink.h"

#include "model/CommandFrames.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

constexpr int kDelayFieldItem = 64;
constexpr int kBasicSlot = 31;
constexpr int kOnOffOffset = 248; // the on/off byte of the basic slot in an output block
constexpr int kLastChannel = kOutputChannels - 1;
constexpr int kNoticeOwnerNone = 0;  // the read after connecting disables the main view
constexpr int kNoticeOwnerGroup = 1; // batches disable the group dialog while it is open

} // namespace

// Numbers the frame with the counter and only then advances it, so a batch that starts at 0 runs
// 0, 1, 2 without gaps. A null frame is dropped before it can use up a number.
void CDeviceLink::QueueCounted(std::unique_ptr<CSendData> frame)
{
    if (!frame)
        return;
    frame->SetSeqNo(m_nBatchCounter);
    frame->SetCounted(TRUE);
    m_command.AddCommand(std::move(frame));
    ++m_nBatchCounter;
}

// Closes a batch: after frames 0, 1 and 2 the last one gets 3 and m_nBatchCounter stays 3, the
// value EndBatch posts as the range. The end mark tells a finished write from a finished read.
void CDeviceLink::QueueLast(std::unique_ptr<CSendData> frame, bool writeEnd)
{
    if (!frame)
        return;
    // The last frame keeps the counter, so the progress range ends at its number.
    frame->SetSeqNo(m_nBatchCounter);
    frame->SetCounted(TRUE);
    if (writeEnd)
        frame->SetWriteEnd(TRUE);
    else
        frame->SetReadEnd(TRUE);
    m_command.AddCommand(std::move(frame));
}

// Zeroes the on/off bytes in g_DeviceImage itself and keeps the old ones in m_savedOnOff until
// UnmuteOutputs puts them back. The two must be paired: a second mute in between would save the
// zeros and lose the real states.
void CDeviceLink::MuteOutputs()
{
    for (int c = 0; c < kOutputChannels; ++c) {
        uint8_t& onOff = g_DeviceImage[OutBlockOffset(c) + kOnOffOffset];
        m_savedOnOff[c] = onOff;
        onOff = 0;
        QueueCounted(MakeSlotFrame(kBlockOutput, c, kBasicSlot));
    }
}

// Pass true when these frames end the batch, as in a recall; pass false when more frames follow,
// as in DownloadAllPresets, whose end mark comes later.
void CDeviceLink::UnmuteOutputs(bool lastIsWriteEnd)
{
    for (int c = 0; c < kOutputChannels; ++c) {
        g_DeviceImage[OutBlockOffset(c) + kOnOffOffset] = m_savedOnOff[c];
        auto frame = MakeSlotFrame(kBlockOutput, c, kBasicSlot);
        if (lastIsWriteEnd && c == kLastChannel)
            QueueLast(std::move(frame), true);
        else
            QueueCounted(std::move(frame));
    }
}

// Must follow the last queued frame, because the counter then holds that frame's number. The
// callers still hold g_csSendQueue, which the worker needs to fetch the head, so the range and the
// bulk flag are set before any frame of the batch goes out.
void CDeviceLink::EndBatch(int noticeOwner)
{
    PostLink(m_pNotify, LinkEvent::BatchRange{m_nBatchCounter});
    PostLink(m_pNotify, LinkEvent::BatchProgress{0});
    g_bBulkTransfer = 1;
    PostLink(m_pNotify, LinkEvent::TransferNotice{noticeOwner});
}

void CDeviceLink::DownloadAllPresets()
{
    if (!m_bConnected)
        return;
    m_nBatchCounter = 0;
    // Held for the whole batch, so the worker can neither send from a half-built batch nor slip a
    // poll or a change between its frames.
    Lock lock(g_csSendQueue);
    MuteOutputs();
    QueueCounted(MakeBlockFrame(0, kBlockMusic, kMusicChannel, TRUE, FALSE));
    for (int c = 0; c < kOutputChannels; ++c)
        QueueCounted(MakeBlockFrame(0, kBlockOutput, c, TRUE, FALSE));
    // Queued directly, without a number from the batch counter, so the progress range does not
    // include it.
    m_command.AddCommand(MakeSystemWriteFrame(kDelayFieldItem, 0));
    // The outputs are muted only around the group 0 blocks; the device groups that follow are sent
    // with the on/off states restored.
    UnmuteOutputs(false);
    for (int group = kFirstDeviceGroup; group <= kDeviceGroupCount; ++group) {
        QueueCounted(MakeSystemWriteFrame(kNameItem, group));
        QueueCounted(MakeBlockFrame(group, kBlockMusic, kMusicChannel, FALSE, TRUE));
        for (int c = 0; c < kOutputChannels; ++c) {
            auto frame = MakeBlockFrame(group, kBlockOutput, c, FALSE, TRUE);
            if (group == kDeviceGroupCount && c == kLastChannel)
                QueueLast(std::move(frame), true);
            else
                QueueCounted(std::move(frame));
        }
    }
    EndBatch(kNoticeOwnerGroup);
}

// A store first takes the model into the image and sends the group unmuted. A recall sends the
// same frames between a mute and an unmute.
void CDeviceLink::SendPresetToDevice(int group, BOOL bStore)
{
    if (!m_bConnected) {
        ShowConnectFailure();
        return;
    }
    m_nBatchCounter = 0;
    Lock lock(g_csSendQueue);
    if (bStore) {
        if (m_pModel)
            m_pModel->StoreToImage();
    } else {
        MuteOutputs();
    }
    QueueCounted(MakeSystemWriteFrame(kNameItem, group));
    QueueCounted(MakeBlockFrame(group, kBlockMusic, kMusicChannel, TRUE, FALSE));
    for (int c = 0; c < kOutputChannels; ++c) {
        auto frame = MakeBlockFrame(group, kBlockOutput, c, TRUE, FALSE);
        // In a recall the unmute frames still follow, so the end mark goes to the last of those
        // instead of the last output block.
        if (bStore && c == kLastChannel)
            QueueLast(std::move(frame), true);
        else
            QueueCounted(std::move(frame));
    }
    if (!bStore)
        UnmuteOutputs(true);
    EndBatch(kNoticeOwnerGroup);
}

void CDeviceLink::ReadPresetFromDevice(int group)
{
    // Cleared before the connection check, so it is 0 even when the call ends in the alert.
    g_bOnline = 0;
    if (!m_bConnected) {
        ShowConnectFailure();
        return;
    }
    Lock lock(g_csSendQueue);
    // Group 0 follows the system read after the identification and continues its
    // numbering; a recall starts its own.
    if (group != 0)
        m_nBatchCounter = 0;
    // For group 0 with the counter at 10, this frame gets 10 and the first output block 11; for
    // another group they get 0 and 1.
    QueueCounted(MakeBlockReadFrame(group, kBlockMusic, kMusicChannel, TRUE));
    for (int c = 0; c < kOutputChannels; ++c) {
        auto frame = MakeBlockReadFrame(group, kBlockOutput, c, TRUE);
        if (c == kLastChannel)
            QueueLast(std::move(frame), false);
        else
            QueueCounted(std::move(frame));
    }
    EndBatch(group == 0 ? kNoticeOwnerNone : kNoticeOwnerGroup);
}

// Reads the blocks from kFirstDeviceGroup on as one numbered batch, leaving out group 0 and the
// names. The single read end mark sits on the last channel of the last group.
void CDeviceLink::SaveAllPresetsFromDevice()
{
    if (!m_bConnected) {
        ShowConnectFailure();
        return;
    }
    m_nBatchCounter = 0;
    Lock lock(g_csSendQueue);
    for (int group = kFirstDeviceGroup; group <= kDeviceGroupCount; ++group) {
        QueueCounted(MakeBlockReadFrame(group, kBlockMusic, kMusicChannel, FALSE));
        for (int c = 0; c < kOutputChannels; ++c) {
            auto frame = MakeBlockReadFrame(group, kBlockOutput, c, FALSE);
            if (group == kDeviceGroupCount && c == kLastChannel)
                QueueLast(std::move(frame), false);
            else
                QueueCounted(std::move(frame));
        }
    }
    EndBatch(kNoticeOwnerGroup);
}

void CDeviceLink::SetLinkButtons(bool all, bool ch12, bool ch34, bool ch56)
{
    m_bLinkAll = all;
    m_bLink12 = ch12;
    m_bLink34 = ch34;
    m_bLink56 = ch56;
}

BOOL CDeviceLink::IsLastLinkedChannel(int channel) const
{
    // The all button overrides the pairs: with it and CH1/CH2 both pressed, channel 1 gives FALSE
    // and only channel 5 gives TRUE. Channels count from 0.
    if (m_bLinkAll)
        return channel == 5;
    if (m_bLink12 && channel == 1)
        return TRUE;
    if (m_bLink34 && channel == 3)
        return TRUE;
    if (m_bLink56 && channel == 5)
        return TRUE;
    return FALSE;
}

void CDeviceLink::SendChannelBlock(int channel)
{
    if (!m_bConnected || !m_pModel || channel < 0 || channel >= kOutputChannels)
        return;
    Lock lock(g_csSendQueue);
    m_pModel->StoreOutputToImage(channel);
    auto block = MakeBlockFrame(0, kBlockOutput, channel, TRUE, FALSE);
    // Only the block that closes a link raises the bulk flag and the notice, so linked channels
    // have to be sent in ascending order for the end to come after the others.
    if (block && IsLastLinkedChannel(channel)) {
        block->SetEndNotify(TRUE);
        g_bBulkTransfer = 1;
        PostLink(m_pNotify, LinkEvent::TransferNotice{kNoticeOwnerGroup});
    }
    m_command.AddCommand(std::move(block));
}

void CDeviceLink::SendChannelBlockMuted(int channel)
{
    if (!m_bConnected || !m_pModel || channel < 0 || channel >= kOutputChannels)
        return;
    Lock lock(g_csSendQueue);
    const bool on = m_pModel->GetOutputOn(channel);
    m_pModel->SetOutputOn(channel, false);
    // The frame is queued by hand here, so the change mark is cleared; otherwise the worker could
    // pick up the same change again through GetNextChangedCommand.
    m_pModel->ClearOutputBasicChanged(channel);
    m_command.AddCommand(m_pModel->MakeOutputBasicFrame(channel));

    // Takes g_csSendQueue again, which works because the mutex is recursive. The outer lock keeps
    // the off frame, the block and the on frame together in that order.
    SendChannelBlock(channel);

    m_pModel->SetOutputOn(channel, on);
    m_pModel->ClearOutputBasicChanged(channel);
    m_command.AddCommand(m_pModel->MakeOutputBasicFrame(channel));
}

void CDeviceLink::MuteLinkedChannels(int channel, BOOL bMute)
{
    if (!m_bConnected || !m_pModel || channel < 0 || channel >= kOutputChannels)
        return;
    Lock lock(g_csSendQueue);
    for (int c = 0; c < kOutputChannels; ++c) {
        // Goes by equal g_LinkGroup values, not by the link buttons, and includes the given
        // channel itself.
        if (g_LinkGroup[c] != g_LinkGroup[channel])
            continue;
        if (bMute) {
            m_savedOutputOn[c] = m_pModel->GetOutputOn(c);
            m_pModel->SetOutputOn(c, false);
        } else {
            // Relies on an earlier call with bMute set for the same channels; m_savedOutputOn is
            // filled only there.
            m_pModel->SetOutputOn(c, m_savedOutputOn[c]);
        }
        m_pModel->ClearOutputBasicChanged(c);
        m_command.AddCommand(m_pModel->MakeOutputBasicFrame(c));
    }
}
