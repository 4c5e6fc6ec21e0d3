// The link driver on its own: send queue, reply reassembly, check and dispatch, and
// the reply parser, fed frames as the device (or a hostile peer) would send them.

#include <optional>
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

#include "link/KTVCommand.h"
#include "link/Transport.h"
#include "model/Bytes.h"
#include "tests/link/LinkTestSupport.h"

using namespace linktest;

namespace {

// Feeds hand-built reply frames to CKTVCommand and checks three results together: what remains in
// the send queue, which bytes changed in the global device tables, and which events reached the
// recording notify object. A typical test queues a frame, passes a WireReply through AssembleReply
// or OnHidReport, then inspects those three. Replies are matched against the queue's head, so a
// test that wants one processed must queue something first. The tables are global and survive from
// test to test, which is why the fixture and many loops refill them with InitDefaultData.
std::vector<uint8_t> Bytes(int n, uint8_t first = 1)
{
    std::vector<uint8_t> v(static_cast<size_t>(n));
    // The values wrap past 255, so byte i is (first + i) mod 256: Bytes(296) runs from 1 to 255,
    // then 0, then 1 to 40. Neighbouring bytes differ, so a payload stored one place off fails its
    // comparison.
    std::iota(v.begin(), v.end(), first);
    return v;
}

class KTVCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tables are globals and not fixture members, so a fresh fixture alone would still see
        // what the previous test stored.
        InitDefaultData();
        cmd.SetNotifyWnd(&notify);
        cmd.SetTransportKind(TRANSPORT_NETWORK); // end marks count without send positions
    }

    // Gives the next reply a frame to answer. The pointer returned is the queue's head, which is
    // the new poll only if the queue was empty before.
    CSendData* QueuePoll()
    {
        cmd.AddCommand(MakeSlotFrame(kBlockPoll, 0, 0));
        return cmd.GetHeadCommand();
    }
    // The result is TRUE once a whole frame has passed the check, even if the parser then refuses
    // its content. Tests therefore look at the queue count as well to see whether the reply was
    // accepted.
    BOOL Feed(const std::vector<uint8_t>& bytes) { return cmd.AssembleReply(bytes.data(), static_cast<int>(bytes.size())); }
    // Hands the bytes in as 64-byte input reports (the last zero-padded).
    BOOL FeedReports(const std::vector<uint8_t>& bytes)
    {
        BOOL done = FALSE;
        for (size_t at = 0; at < bytes.size(); at += 64) {
            // Zeroed anew for each report, so byte 0 is a report ID of 0 and the tail of a short
            // last piece is padding. A frame of 312 bytes makes five reports, the last with 56
            // frame bytes and 8 zeros.
            uint8_t report[65] = {};
            std::memcpy(report + 1, bytes.data() + at, std::min<size_t>(64, bytes.size() - at));
            done = cmd.OnHidReport(report, 65);
        }
        // Reflects the last report alone; a frame completed by an earlier report does not show
        // here.
        return done;
    }

    CKTVCommand cmd;
    CRecordingNotify notify;
};

// ---------------------------------------------------------------------------
// Send queue
// ---------------------------------------------------------------------------

TEST_F(KTVCommandTest, EmptyQueueHasNoHeadAndIgnoresRemoveAndRewind)
{
    EXPECT_EQ(cmd.GetHeadCommand(), nullptr);
    EXPECT_EQ(cmd.GetQueueCount(), 0);
    // With no head there is nothing to remove or rewind; both calls must return quietly and leave
    // the count at 0.
    cmd.RemoveHead();
    cmd.RewindHead();
    EXPECT_EQ(cmd.GetQueueCount(), 0);
}

TEST_F(KTVCommandTest, ClearQueueDeletesAllAndResetsCollector)
{
    for (int i = 0; i < 4; ++i)
        QueuePoll();
    // Half an acknowledgement is collected, then the queue is cleared.
    auto ack = WireReply(kReplyAck, 0, 9, 3, 0, {});
    // An acknowledgement without payload is 16 bytes on the wire: three 5E bytes, the start byte,
    // nine bytes up to the end of the length field, the checksum and the end byte. Eight bytes
    // stop in the middle of the header.
    Feed({ack.begin(), ack.begin() + 8});
    cmd.ClearQueue();
    EXPECT_EQ(cmd.GetQueueCount(), 0);
    // The collector starts clean: a whole acknowledgement is taken as one frame.
    QueuePoll();
    // If ClearQueue emptied only the queue, these 16 bytes would be appended to the eight
    // collected before and the frame would not be recognised.
    EXPECT_TRUE(Feed(ack));
    EXPECT_EQ(cmd.GetQueueCount(), 0);
}

TEST_F(KTVCommandTest, RewoundHeadSendsItsFirstSliceAgain)
{
    cmd.AddCommand(MakeBlockFrame(0, kBlockOutput, 0, TRUE, FALSE)); // 312 bytes, five reports
    CSendData* head = cmd.GetHeadCommand();
    uint8_t report[65];
    ASSERT_TRUE(head->NextUsbChunk(report));
    ASSERT_TRUE(head->NextUsbChunk(report));
    // Two slices are out by now, so without the rewind the next chunk would start at byte 128 of
    // the frame, not at byte 0.
    cmd.RewindHead();
    ASSERT_TRUE(head->NextUsbChunk(report));
    EXPECT_EQ(0, std::memcmp(report + 1, head->GetData(), 64));
}

TEST_F(KTVCommandTest, CommandTriedTooOftenIsQueuedAndTheViewShowsDataError)
{
    auto frame = MakeSlotFrame(kBlockPoll, 0, 0);
    // The limit lies between 10 and 11 tries: 11 raises the alert and 10 does not. The frame is
    // queued in both cases, so the alert only informs the view.
    frame->SetTries(11);
    cmd.AddCommand(std::move(frame));
    EXPECT_EQ(cmd.GetQueueCount(), 1);
    EXPECT_TRUE(notify.HasAlert(LinkAlertKind::DataError));
    auto fresh = MakeSlotFrame(kBlockPoll, 0, 0);
    fresh->SetTries(10);
    // Drops the alert of the first frame; otherwise the check for an empty list would fail because
    // of it.
    notify.Clear();
    cmd.AddCommand(std::move(fresh));
    EXPECT_TRUE(notify.All().empty());
}

// ---------------------------------------------------------------------------
// Reassembly and check
// ---------------------------------------------------------------------------

TEST_F(KTVCommandTest, AcknowledgementSplitAnywhereIsOneFrame)
{
    const auto ack = WireReply(kReplyAck, 0, 9, 3, 0, {});
    // Runs from 0 to 16 inclusive, so the two outer cuts pass an empty piece to AssembleReply,
    // which must accept a length of 0.
    for (size_t cut = 0; cut <= ack.size(); ++cut) {
        QueuePoll();
        BOOL first = Feed({ack.begin(), ack.begin() + static_cast<long>(cut)});
        BOOL second = Feed({ack.begin() + static_cast<long>(cut), ack.end()});
        // At a cut of 16 the first piece already completes the frame and the empty second one does
        // not; at the other cuts the second piece completes it.
        EXPECT_TRUE(first || second) << "cut at " << cut;
        EXPECT_EQ(cmd.GetQueueCount(), 0) << "cut at " << cut;
        // Resets the collector too, so a failure at one cut does not spoil the cuts that follow.
        cmd.ClearQueue();
    }
}

TEST_F(KTVCommandTest, AcknowledgementFollowedByReportPaddingIsOneFrame)
{
    QueuePoll();
    // The second poll reveals a double acknowledgement: if the padding were taken for another
    // reply, the count would drop to 0 and not to 1.
    QueuePoll();
    auto ack = WireReply(kReplyAck, 0, 9, 3, 0, {});
    ASSERT_TRUE(FeedReports(ack)); // 16 frame bytes, 48 zero bytes
    EXPECT_EQ(cmd.GetQueueCount(), 1);
}

TEST_F(KTVCommandTest, SynchronisationRules)
{
    // Start byte lost after exactly three 5E bytes: the next byte stands in for it.
    auto frame = ReplyFrame(kReplyAck, 0, 9, 3, 0, {});
    // ReplyFrame starts with the start byte itself, without the three 5E bytes in front.
    // Overwriting index 0 therefore removes the start byte and leaves the rest of the frame
    // intact.
    frame[0] = 0x00;
    std::vector<uint8_t> three = {0x5E, 0x5E, 0x5E};
    three.insert(three.end(), frame.begin(), frame.end());
    QueuePoll();
    EXPECT_TRUE(Feed(three));
    EXPECT_EQ(cmd.GetQueueCount(), 0);

    // After four 5E bytes only the start byte starts a frame: 0x51 is dropped.
    std::vector<uint8_t> four = {0x5E, 0x5E, 0x5E, 0x5E, 0x51, 0x01, 0x00};
    QueuePoll();
    EXPECT_FALSE(Feed(four));
    EXPECT_EQ(cmd.GetQueueCount(), 1);
}

TEST_F(KTVCommandTest, BadChecksumOrEndByteIsDroppedAndTheNextFrameTaken)
{
    auto good = WireReply(kReplyAck, 0, 9, 3, 0, {});
    auto badSum = good;
    // Flipping a single bit guarantees a checksum different from the right one, whatever that is.
    // The checksum is the second byte from the end and the end byte is the last.
    badSum[badSum.size() - 2] ^= 0x01;
    auto badEnd = good;
    badEnd[badEnd.size() - 1] = 0xAB;
    for (const auto& bad : {badSum, badEnd}) {
        QueuePoll();
        cmd.TakeBadFrame();
        EXPECT_FALSE(Feed(bad));
        EXPECT_TRUE(cmd.TakeBadFrame());
        // A bad frame must not consume the head: the poll stays queued so that the good frame sent
        // next still has something to acknowledge.
        EXPECT_EQ(cmd.GetQueueCount(), 1);
        EXPECT_TRUE(Feed(good));
        EXPECT_EQ(cmd.GetQueueCount(), 0);
    }
}

TEST_F(KTVCommandTest, OutputBlockOverFiveReportsCompletesWithTheLast)
{
    cmd.AddCommand(MakeBlockReadFrame(0, kBlockOutput, 2, TRUE));
    const auto wire = WireReply(kReplyData, 0, kBlockOutput, 2, kReadMark, Bytes(296));
    ASSERT_EQ(wire.size(), 312u);
    for (size_t at = 0; at < wire.size(); at += 64) {
        uint8_t report[65] = {};
        std::memcpy(report + 1, wire.data() + at, std::min<size_t>(64, wire.size() - at));
        // The wire length is 296 payload bytes plus 16 of framing, 312 in all. Reports start at 0,
        // 64, 128, 192 and 256, and only at 256 does at + 64 = 320 reach the end. The first four
        // must return FALSE.
        const bool last = at + 64 >= wire.size();
        EXPECT_EQ(cmd.OnHidReport(report, 65), last ? TRUE : FALSE);
    }
    // The reply carries channel 2, so the payload belongs at the third output block of the live
    // image.
    EXPECT_EQ(0, std::memcmp(g_DeviceImage + OutBlockOffset(2), Bytes(296).data(), 296));
    EXPECT_EQ(cmd.GetQueueCount(), 0);
}

TEST_F(KTVCommandTest, LengthBeyondTheBufferIsDroppedAndTheLinkGoesOn)
{
    QueuePoll();
    // A header announcing 1000 payload bytes, followed by far more than 400 bytes.
    std::vector<uint8_t> hostile = {0x5E, 0x5E, 0x5E, 0xEE, kReplyData, 1, 0, 9, 3, 0, 0, 0, 0xE8, 0x03};
    // The filler 0x41 is neither 5E nor the start byte EE, so nothing in it can pass for the
    // beginning of another frame.
    hostile.resize(900, 0x41);
    EXPECT_FALSE(Feed(hostile));
    EXPECT_EQ(cmd.GetQueueCount(), 1);
    // Only a lower limit is checked; how often the collector counts while it discards the filler
    // is left open.
    EXPECT_GE(cmd.GetRejectedCount(), 1);
    EXPECT_TRUE(Feed(WireReply(kReplyAck, 0, 9, 3, 0, {})));
    EXPECT_EQ(cmd.GetQueueCount(), 0);
}

// Frames that are verified but change nothing in the queue must still end the
// collection, or the next reply is appended behind them and never taken.
TEST_F(KTVCommandTest, CollectorIsResetAfterEveryVerifiedFrame)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> frame;
    };
    const Case cases[] = {
        {"unknown reply code", WireReply(0x58, 0, 9, 3, 0, {1, 2})},
        {"empty data reply", WireReply(kReplyData, 0, 9, 3, 0, {})},
        {"unknown block type", WireReply(kReplyData, 0, 7, 0, 0, {1, 2, 3})},
    };
    for (const auto& c : cases) {
        cmd.ClearQueue();
        QueuePoll();
        EXPECT_TRUE(Feed(c.frame)) << c.name;
        // The frame was verified, hence the TRUE above, yet it answers nothing, so the poll must
        // still be waiting for the acknowledgement that follows.
        EXPECT_EQ(cmd.GetQueueCount(), 1) << c.name;
        EXPECT_TRUE(Feed(WireReply(kReplyAck, 0, 9, 3, 0, {}))) << c.name;
        EXPECT_EQ(cmd.GetQueueCount(), 0) << c.name;
    }
}

TEST_F(KTVCommandTest, ReplyWithEmptyQueueChangesNothing)
{
    // Copies the whole image, so a store at any offset is noticed and not just one in the block
    // the reply names.
    const std::vector<uint8_t> before(g_DeviceImage, g_DeviceImage + kImageSize);
    EXPECT_TRUE(Feed(WireReply(kReplyData, 0, kBlockOutput, 0, 0, Bytes(296))));
    EXPECT_EQ(0, std::memcmp(before.data(), g_DeviceImage, kImageSize));
    EXPECT_TRUE(notify.All().empty());
}

// ---------------------------------------------------------------------------
// Dispatch and progress
// ---------------------------------------------------------------------------

TEST_F(KTVCommandTest, ResendRequestOnlyRewindsTheLastFrameOfABatch)
{
    auto last = MakeSlotFrame(kBlockOutput, 5, 31);
    last->SetSeqNo(7);
    // Makes this frame the last of a write batch. Its acknowledgement must then raise BatchDone,
    // while a resend request, which is also a reply to the frame, must not.
    last->SetWriteEnd(TRUE);
    cmd.AddCommand(std::move(last));
    EXPECT_TRUE(Feed(WireReply(kReplyResend, 0, kBlockOutput, 5, 31, {})));
    EXPECT_EQ(cmd.GetQueueCount(), 1);
    EXPECT_EQ(notify.Count(WM_DEVICE_BATCH_DONE), 0);
    // A send position of 0 means the whole frame goes out again; the frame itself stays at the
    // head.
    EXPECT_EQ(cmd.GetHeadCommand()->GetSendPosition(), 0);

    EXPECT_TRUE(Feed(WireReply(kReplyAck, 0, kBlockOutput, 5, 31, {})));
    EXPECT_EQ(cmd.GetQueueCount(), 0);
    ASSERT_EQ(notify.Count(WM_DEVICE_BATCH_DONE), 1);
    const auto all = notify.All();
    // BatchDone must be the last event, after the single BatchProgress checked below, so a
    // listener sees the progress before the end.
    ASSERT_TRUE(std::holds_alternative<LinkEvent::BatchDone>(all.back()));
    EXPECT_TRUE(std::get<LinkEvent::BatchDone>(all.back()).writeEnd);
    EXPECT_EQ(notify.Events<LinkEvent::BatchProgress>().size(), 1u);
}

TEST_F(KTVCommandTest, ResendRequestToStep57DoesNotReportSuccess)
{
    // The temporary vector lives until this full expression ends, long enough for MakeFrame to
    // take the payload byte from it.
    auto end = MakeFrame(kCmdWrite, 1, 0, kBlockSystem, FW_STEP_END, 0, 0, std::vector<uint8_t>{0x5A}.data(), 1);
    end->SetSeqNo(9);
    end->SetStepCode(FW_STEP_END);
    cmd.AddCommand(std::move(end));
    Feed(WireReply(kReplyResend, 0, kBlockSystem, FW_STEP_END, 0, {}));
    EXPECT_FALSE(cmd.m_bFirmwareDone.load());
    EXPECT_EQ(notify.Count(WM_DEVICE_FIRMWARE_STEP), 0);
    EXPECT_EQ(notify.FirmwareStatusCount(FirmwareStatusText::UpdateDone), 0);
    // Progress counts acknowledged steps: it stays at 0 after the resend request and becomes 1
    // with the acknowledgement.
    EXPECT_EQ(cmd.GetFirmwareProgress(), 0);

    Feed(WireReply(kReplyAck, 0, kBlockSystem, FW_STEP_END, 0, {}));
    EXPECT_TRUE(cmd.m_bFirmwareDone.load());
    EXPECT_EQ(notify.Count(WM_DEVICE_FIRMWARE_STEP), 1);
    EXPECT_EQ(notify.FirmwareStatusCount(FirmwareStatusText::UpdateDone), 1);
    EXPECT_EQ(cmd.GetFirmwareProgress(), 1);
}

TEST_F(KTVCommandTest, FirmwareStepsReportTheirStatusLine)
{
    struct Case {
        int step;
        std::optional<FirmwareStatusText> text; // none: the status line stays as it is
    };
    // The order matters because cmd is kept across the rows. FW_STEP_MCU_DATA shows Programming
    // the first time and nothing the second, which works only while the two rows follow each other
    // within one phase.
    const Case cases[] = {
        {FW_STEP_ENTER, FirmwareStatusText::UpdateStarted},   {FW_STEP_DSP_ERASE, FirmwareStatusText::Transferring},
        {FW_STEP_DSP_DATA, FirmwareStatusText::DspStarted},   {FW_STEP_MCU_START, std::nullopt},
        {FW_STEP_MCU_DATA, FirmwareStatusText::Programming},
        {FW_STEP_MCU_DATA, std::nullopt}, // shown once per phase
        {FW_STEP_DSP_END, FirmwareStatusText::DspDone},
    };
    for (const auto& c : cases) {
        notify.Clear();
        // Removes whatever the previous step left, so the new frame is the head that the
        // acknowledgement answers. The driver's memory of status lines already shown survives this
        // call.
        cmd.ClearQueue();
        auto f = MakeFrame(kCmdWrite, 1, 0, kBlockSystem, c.step, 0, 0, nullptr, 0);
        f->SetSeqNo(1);
        f->SetStepCode(c.step);
        cmd.AddCommand(std::move(f));
        Feed(WireReply(kReplyAck, 0, kBlockSystem, c.step, 0, {}));
        const int texts = static_cast<int>(notify.Events<LinkEvent::FirmwareStatus>().size());
        EXPECT_EQ(texts, c.text ? 1 : 0) << c.step;
        if (c.text) {
            EXPECT_EQ(notify.FirmwareStatusCount(*c.text), 1) << c.step;
        }
        // Progress is reported for every step, including those that leave the status line alone.
        EXPECT_EQ(notify.Events<LinkEvent::FirmwareProgress>().size(), 1u);
    }
}

TEST_F(KTVCommandTest, DeviceThatKeepsAskingForResendsHitsTheLimit)
{
    QueuePoll();
    const auto resend = WireReply(kReplyResend, 0, 9, 3, 0, {});
    // Exactly kMaxResendsPerFrame requests are tolerated; the one after the loop is the first to
    // set the flag.
    for (int i = 0; i < kMaxResendsPerFrame; ++i) {
        Feed(resend);
        EXPECT_FALSE(cmd.m_bResendLimit.load()) << i;
    }
    Feed(resend);
    EXPECT_TRUE(cmd.m_bResendLimit.load());
    // A new head starts its own count.
    cmd.ClearQueue();
    EXPECT_FALSE(cmd.m_bResendLimit.load());
}

TEST_F(KTVCommandTest, EndNotifyMarkEndsTheBatchOnTheFirstReply)
{
    auto block = MakeBlockFrame(0, kBlockOutput, 3, TRUE, FALSE);
    // Unlike the write-end mark, this one ends the batch without a progress event, and the
    // BatchDone it raises has writeEnd false.
    block->SetEndNotify(TRUE);
    cmd.AddCommand(std::move(block));
    Feed(WireReply(kReplyAck, 0, kBlockOutput, 3, 0, {}));
    ASSERT_EQ(notify.Count(WM_DEVICE_BATCH_DONE), 1);
    EXPECT_FALSE(notify.Events<LinkEvent::BatchDone>().back().writeEnd);
    EXPECT_TRUE(notify.Events<LinkEvent::BatchProgress>().empty());
}

TEST_F(KTVCommandTest, UsbEndMarkCountsOnlyOnceTheFrameIsSent)
{
    // Replaces the network kind chosen in SetUp, under which an end mark counts regardless of what
    // was sent.
    cmd.SetTransportKind(TRANSPORT_USB_HID);
    auto read = MakeBlockReadFrame(0, kBlockOutput, 5, TRUE);
    read->SetSeqNo(3);
    read->SetReadEnd(TRUE);
    cmd.AddCommand(std::move(read));
    // Not sent yet (a reply that arrives anyway): no batch end.
    cmd.AddCommand(MakeSlotFrame(kBlockPoll, 0, 0));
    Feed(WireReply(kReplyAck, 0, kBlockOutput, 5, 0, {}));
    // No chunk was ever taken from the read frame, so its send position still says unsent and its
    // read-end mark must not take effect.
    EXPECT_EQ(notify.Count(WM_DEVICE_BATCH_DONE), 0);
}

// ---------------------------------------------------------------------------
// Reply parser: placement
// ---------------------------------------------------------------------------

TEST_F(KTVCommandTest, BlockRepliesLandWhereGroupAndReadMarkSay)
{
    struct Case {
        const char* name;
        int block, channel, group, slot;
        const uint8_t* target;
        int size;
    };
    // Group numbers start at 1, so group 3 is g_GroupImages[2] and group 20 is g_GroupImages[19].
    // Effect records use groups 21 to 40, so group 22 is g_EffectGroups[1], with the effect data
    // behind the name. The group counts only together with kReadMark: group 7 without it goes to
    // the live image.
    const Case cases[] = {
        {"live output", kBlockOutput, 4, 0, kReadMark, g_DeviceImage + OutBlockOffset(4), kOutBlockSize},
        {"output without mark", kBlockOutput, 1, 7, 0, g_DeviceImage + OutBlockOffset(1), kOutBlockSize},
        {"group output", kBlockOutput, 2, 3, kReadMark, g_GroupImages[2] + OutBlockOffset(2), kOutBlockSize},
        {"group music", kBlockMusic, 2, 20, kReadMark, g_GroupImages[19] + kOffMusicBlock, kInputBlockSize},
        {"group mic", kBlockMic, 0, 1, kReadMark, g_GroupImages[0] + kOffMicBlock, kInputBlockSize},
        {"live mic", kBlockMic, 0, 0, kReadMark, g_DeviceImage + kOffMicBlock, kInputBlockSize},
        {"group effect", kBlockEffect, 0, 5, kReadMark, g_GroupImages[4] + kOffEffect, kEffectSize},
        {"effect record", kBlockEffect, 0, 22, kReadMark, g_EffectGroups[1] + kNameSize, kEffectSize},
    };
    for (const auto& c : cases) {
        // Restores the defaults for each row, so bytes stored by an earlier row cannot make a
        // later one pass.
        InitDefaultData();
        cmd.ClearQueue();
        QueuePoll();
        const auto payload = Bytes(c.size, 3);
        EXPECT_TRUE(Feed(WireReply(kReplyData, c.group, c.block, c.channel, c.slot, payload))) << c.name;
        EXPECT_EQ(cmd.GetQueueCount(), 0) << c.name;
        EXPECT_EQ(0, std::memcmp(c.target, payload.data(), static_cast<size_t>(c.size))) << c.name;
    }
}

TEST_F(KTVCommandTest, LiveReadsClampTheirLevels)
{
    // Sets narrow limits of 40 to 90, so the level of 120 sent below must come back as 90.
    g_SystemArea[kSysMusicGainMax] = 90;
    g_SystemArea[kSysMusicGainMin] = 40;
    auto music = Bytes(kInputBlockSize);
    PutI16(music.data() + 78, 120);
    QueuePoll();
    Feed(WireReply(kReplyData, 0, kBlockMusic, 2, 0, music));
    EXPECT_EQ(GetI16(g_DeviceImage + kOffMusicBlock + 78), 90);

    auto mic = Bytes(kInputBlockSize);
    // The level is a signed 16-bit value. Read as unsigned, -5 would be 65531 and end up at the
    // maximum instead of the minimum.
    PutI16(mic.data() + 78, -5);
    QueuePoll();
    Feed(WireReply(kReplyData, 0, kBlockMic, 0, 0, mic));
    EXPECT_EQ(GetI16(g_DeviceImage + kOffMicBlock + 78), g_SystemArea[kSysMicGainMin]);

    auto effect = Bytes(kEffectSize);
    // Here the level is a single byte; 250 is replaced by the maximum kept in the system area.
    effect[139] = 250;
    QueuePoll();
    Feed(WireReply(kReplyData, 0, kBlockEffect, 0, kReadMark, effect));
    EXPECT_EQ(g_DeviceImage[kOffEffect + 139], g_SystemArea[kSysEffectMax]);
}

TEST_F(KTVCommandTest, LastOutputChannelNotifications)
{
    struct Case {
        int group, slot;
        int message; // 0: none
    };
    // Channel 5 is the last output, so its block completes a read. With the read mark, group 10 is
    // announced and group 3 stays silent; group 0 counts as the live image. Without the mark,
    // group 4 is reported as an image read that still carries its group number.
    const Case cases[] = {
        {10, kReadMark, WM_DEVICE_GROUPS_READ},
        {3, kReadMark, 0},
        {0, kReadMark, WM_DEVICE_IMAGE_READ},
        {4, 0, WM_DEVICE_IMAGE_READ},
    };
    for (const auto& c : cases) {
        notify.Clear();
        QueuePoll();
        Feed(WireReply(kReplyData, c.group, kBlockOutput, 5, c.slot, Bytes(kOutBlockSize)));
        const auto all = notify.All();
        if (c.message == 0) {
            EXPECT_TRUE(all.empty()) << c.group;
        } else {
            ASSERT_EQ(all.size(), 1u) << c.group;
            EXPECT_EQ(LinkMessageOf(all[0]), c.message);
            // std::get throws if the event is of another type, so a wrong event fails the test
            // here even though the check above does not stop it.
            const int group = c.message == WM_DEVICE_GROUPS_READ ? std::get<LinkEvent::GroupsRead>(all[0]).lastGroup
                                                                  : std::get<LinkEvent::ImageRead>(all[0]).group;
            EXPECT_EQ(group, c.group);
        }
    }
}

TEST_F(KTVCommandTest, EffectGroupNotifications)
{
    QueuePoll();
    // Group 40 is the last effect record, so with the read mark its reply announces the whole set.
    Feed(WireReply(kReplyData, 40, kBlockEffect, 0, kReadMark, Bytes(kEffectSize)));
    ASSERT_EQ(notify.Events<LinkEvent::EffectGroupsRead>().size(), 1u);
    EXPECT_EQ(notify.Events<LinkEvent::EffectGroupsRead>()[0].lastGroup, 40);
    QueuePoll();
    Feed(WireReply(kReplyData, 25, kBlockEffect, 0, 0, Bytes(kEffectSize)));
    ASSERT_EQ(notify.Events<LinkEvent::EffectGroupRead>().size(), 1u);
    EXPECT_EQ(notify.Events<LinkEvent::EffectGroupRead>()[0].group, 25);
    // Without the read mark the effect goes to the live image although the group number is 25; the
    // first payload byte, 1, shows that it arrived.
    EXPECT_EQ(g_DeviceImage[kOffEffect], 1);
}

// ---------------------------------------------------------------------------
// Reply parser: system items
// ---------------------------------------------------------------------------

TEST_F(KTVCommandTest, NameRepliesAreMadePrintable)
{
    std::vector<uint8_t> name = {'A', 'B', 'C', 0x01, 0x80, 0xFF, 'D', 0, 0, 0, 0, 0, 'E', 'F', 'G'};
    // A guard byte right behind the 15-byte name field; it must still read Z after the store.
    g_GroupImages[3][15] = 0x5A;
    QueuePoll();
    Feed(WireReply(kReplyData, 4, kBlockSystem, 0, 0, name));
    // Only the first 13 bytes come from the reply, with unprintable ones and zeros turned into
    // spaces. The last two places become spaces too, so E at index 12 is kept while F and G at 13
    // and 14 are not.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(g_GroupImages[3]), 16), "ABC   D     E  Z");
    QueuePoll();
    Feed(WireReply(kReplyData, 23, kBlockSystem, 1, 0, name));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(g_EffectGroups[2]), 15), "ABC   D     E  ");
}

// The group dialog stores Chinese names as GBK: a whole double-byte character comes
// back as it went; a byte that is not half of one is still made a space.
TEST_F(KTVCommandTest, NameRepliesKeepWholeGbkCharacters)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> sent; // the first bytes of the reply, zeros behind
        std::string stored;        // the first bytes of the name field, spaces behind up to 13
    };
    // A lead byte is 0x81 to 0xFE and a trail byte 0x40 to 0xFE except 0x7F; a lead without a
    // valid trail becomes one space and the next byte is judged by itself. In the last row B5 is
    // the 13th byte and its trail would be the 14th, which is not copied, so the lead becomes a
    // space. The split literal keeps B from being read as part of the hex escape.
    const std::vector<Case> cases = {
        {"two characters", {0xB5, 0xCD, 0xD2, 0xF4}, "\xB5\xCD\xD2\xF4"},
        {"characters between letters", {'A', 0xB5, 0xCD, 'B'}, "A\xB5\xCD" "B"},
        {"lowest and highest trail", {0x81, 0x40, 0xFE, 0xFE}, "\x81\x40\xFE\xFE"},
        {"lead before a control byte", {0xB5, 0x01, 'A'}, "  A"},
        {"lead before a space", {0xB5, ' ', 'A'}, "  A"},
        {"lead before 0x7F", {0xB5, 0x7F}, " \x7F"},
        {"lead before 0xFF", {0xB5, 0xFF}, ""},
        {"0x80 and 0xFF lead nothing", {0x80, 0xCD, 0xFF, 0xCD}, ""},
        {"a third high byte stands alone", {0xB5, 0xB5, 0xCD}, "\xB5\xB5"},
        {"lead in the last copied byte", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 0xB5, 0xCD},
         "ABCDEFGHIJKL"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> name = c.sent;
        // The reply must be a full 15 bytes, since a shorter name is refused; the added zeros are
        // stored as spaces.
        name.resize(15, 0);
        std::string stored = c.stored;
        // Pads the expectation to the 13 copied bytes; the two spaces appended in the comparisons
        // cover the rest of the field.
        stored.resize(13, ' ');
        g_GroupImages[3][15] = 0x5A;
        QueuePoll();
        Feed(WireReply(kReplyData, 4, kBlockSystem, 0, 0, name));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(g_GroupImages[3]), 16), stored + "  Z") << c.what;
        QueuePoll();
        Feed(WireReply(kReplyData, 23, kBlockSystem, 1, 0, name));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(g_EffectGroups[2]), 15), stored + "  ") << c.what;
    }
}

TEST_F(KTVCommandTest, EverySystemItemLandsInItsField)
{
    struct Case {
        int item;
        std::vector<uint8_t> payload;
        std::function<bool()> stored;
        int message; // 0: none
    };
    const std::vector<uint8_t> id = {'M', 'N', 'Q', 'Z', '-', 'A', 'V', '1', '.', '0', '5'};
    // Item 50 is little-endian: 20 03 gives 0x0320 = 800. Item 18 keeps its first byte as it is,
    // while unprintable bytes behind it become spaces. Items 52 and 99 have no field to inspect,
    // so their rows check the notification and the queue; 99 also shows that an unknown item still
    // counts as answered.
    const Case cases[] = {
        {2, {3, 4, 5, 6}, [] { return g_SystemArea[9] == 3 && g_SystemArea[12] == 6; }, 0},
        {3, Bytes(14), [] { return g_LevelValues[0] == 1 && g_LevelValues[11] == 12; }, WM_DEVICE_LEVELS},
        {4, id, [] { return std::memcmp(g_SystemArea + kSysIdText, "MNQZ-AV1.05", 11) == 0; }, WM_DEVICE_ID_READ},
        {16, std::vector<uint8_t>(40, 0x07), [] { return g_SystemText[0] == ' ' && g_SystemText[39] == ' '; }, 0},
        {17, Bytes(24, 'a'), [] { return g_SystemArea[kSysSerial] == 'a' && g_SystemArea[kSysSerial + 23] == 'a' + 23; }, 0},
        {18, {0x01, 'x', 0x02, 'y', 0x90, 'z', 'w'},
         [] { return g_SystemArea[0] == 1 && g_SystemArea[1] == 'x' && g_SystemArea[2] == ' ' && g_SystemArea[4] == ' '; }, 0},
        {20, {0x33}, [] { return g_SystemArea[7] == 0x33; }, 0},
        {32, {0x44}, [] { return g_SystemArea[15] == 0x44; }, 0},
        {41, {0x45}, [] { return g_SystemArea[24] == 0x45; }, 0},
        {48, {0x46}, [] { return g_SystemArea[25] == 0x46; }, 0},
        {49, {0x47}, [] { return g_SystemArea[26] == 0x47; }, 0},
        {50, {0x20, 0x03}, [] { return GetU16(g_SystemArea + kSysCrossoverLimit) == 800; }, 0},
        {51, {0x00, 0x01}, [] { return g_SystemArea[kSysCrossoverLimitFlag] == 1; }, WM_DEVICE_POSITIONS_READ},
        {52, {2}, [] { return true; }, WM_DEVICE_VIEW_MODE},
        {64, Bytes(50), [] { return g_DelayField[0] == 1 && g_DelayField[49] == 50; }, WM_DEVICE_POSITIONS_READ},
        {99, {1, 2, 3}, [] { return true; }, 0},
    };
    for (const auto& c : cases) {
        // Also keeps one row's value from satisfying the check of a later row, as several items
        // write to the same system area.
        InitDefaultData();
        notify.Clear();
        cmd.ClearQueue();
        QueuePoll();
        EXPECT_TRUE(Feed(WireReply(kReplyData, 0, kBlockSystem, c.item, 0, c.payload))) << c.item;
        EXPECT_EQ(cmd.GetQueueCount(), 0) << "item " << c.item << " leaves the head queued";
        EXPECT_TRUE(c.stored()) << "item " << c.item;
        if (c.message) {
            EXPECT_EQ(notify.Count(c.message), 1) << c.item;
        } else {
            EXPECT_TRUE(notify.All().empty()) << c.item;
        }
    }
}

TEST_F(KTVCommandTest, ShortLevelReplyFillsOnlyItsEntries)
{
    // Fills the table with a value the reply does not contain, so untouched entries can be told
    // from stored ones.
    for (int i = 0; i < kLevelValueCount; ++i)
        g_LevelValues[i] = 99;
    QueuePoll();
    // The last two payload bytes are not levels: 8 bytes fill entries 0 to 5 and leave entry 6 at
    // 99, just as 14 bytes fill 12 entries in the item test.
    Feed(WireReply(kReplyData, 0, kBlockSystem, 3, 0, Bytes(8)));
    EXPECT_EQ(g_LevelValues[5], 6);
    EXPECT_EQ(g_LevelValues[6], 99);
}

TEST_F(KTVCommandTest, AddressTableMarksEntriesAndSkipsImpossibleOnes)
{
    CRecordingNotify second;
    cmd.SetSecondNotifyWnd(&second);
    QueuePoll();
    // Address a marks entry a - 1, so 3 goes to index 2 and 250 to index 249. The values 0, 251
    // and 255 have no entry; 0 would give index -1.
    Feed(WireReply(kReplyData, 0, kBlockSystem, 21, 0, {3, 250, 0, 251, 255}));
    EXPECT_EQ(cmd.GetAddressTable()[2], 3);
    EXPECT_EQ(cmd.GetAddressTable()[249], 250);
    EXPECT_EQ(second.Count(WM_DEVICE_ID_TABLE_FULL), 1);
    // This event goes to the second receiver alone; the main one must not see it.
    EXPECT_EQ(notify.Count(WM_DEVICE_ID_TABLE_FULL), 0);
}

TEST_F(KTVCommandTest, EmptyDataReplyAsksForFirmwareAndKeepsTheHead)
{
    QueuePoll();
    Feed(WireReply(kReplyData, 0, kBlockSystem, 3, 0, {}));
    EXPECT_EQ(notify.Count(WM_DEVICE_NEEDS_FIRMWARE), 1);
    EXPECT_TRUE(cmd.m_bFirmwareRequest.load());
    // An empty data reply is not an answer to the pending frame, which stays queued while the
    // firmware request is raised.
    EXPECT_EQ(cmd.GetQueueCount(), 1);
}

// ---------------------------------------------------------------------------
// Reply parser: hostile replies. Run under AddressSanitizer, a write past any of the
// tables fails the test by itself; the checks below make sure nothing was stored.
// ---------------------------------------------------------------------------

struct Tables {
    // Snapshot of the global tables for a before-and-after comparison. A table added to the driver
    // needs a member here and a line in Take, or stores into it go unnoticed.
    std::vector<uint8_t> image, groups, effects, system, delay, text;
    std::vector<int> levels;
    static Tables Take()
    {
        Tables t;
        t.image.assign(g_DeviceImage, g_DeviceImage + kImageSize);
        // Copies the two-dimensional array as one flat run; sizeof yields its full size in bytes,
        // which is also the element count because the elements are bytes.
        t.groups.assign(&g_GroupImages[0][0], &g_GroupImages[0][0] + sizeof g_GroupImages);
        t.effects.assign(&g_EffectGroups[0][0], &g_EffectGroups[0][0] + sizeof g_EffectGroups);
        t.system.assign(g_SystemArea, g_SystemArea + kSystemAreaSize);
        t.delay.assign(g_DelayField, g_DelayField + kDelayFieldSize);
        t.text.assign(g_SystemText, g_SystemText + kSystemTextSize);
        t.levels.assign(g_LevelValues, g_LevelValues + kLevelValueCount);
        return t;
    }
    // The generated comparison covers each member, so a new one is included without further code.
    bool operator==(const Tables&) const = default;
};

TEST_F(KTVCommandTest, RepliesOutsideTheTablesAreDroppedWhole)
{
    struct Case {
        const char* name;
        int group, block, channel, slot;
        std::vector<uint8_t> payload;
    };
    // Limits just passed: outputs end at channel 5, group images at 20 and effect records at 40.
    // The second name of group 5 is too low, since effect records start at 21 and 5 - 21 would be
    // a negative index. The short rows carry fewer bytes than their item needs.
    const Case cases[] = {
        {"output channel 6", 0, kBlockOutput, 6, 0, Bytes(296)},
        {"output channel 255", 0, kBlockOutput, 255, kReadMark, Bytes(296)},
        {"output group 21 with read mark", 21, kBlockOutput, 0, kReadMark, Bytes(296)},
        {"output group 255 with read mark", 255, kBlockOutput, 0, kReadMark, Bytes(296)},
        {"music channel 9", 0, kBlockMusic, 9, 0, Bytes(112)},
        {"mic channel 3", 0, kBlockMic, 3, 0, Bytes(112)},
        {"mic group 200 with read mark", 200, kBlockMic, 0, kReadMark, Bytes(112)},
        {"effect channel 1", 0, kBlockEffect, 1, 0, Bytes(152)},
        {"effect group 41 with read mark", 41, kBlockEffect, 0, kReadMark, Bytes(152)},
        {"name of group 21", 21, kBlockSystem, 0, 0, Bytes(15)},
        {"second name of group 5", 5, kBlockSystem, 1, 0, Bytes(15)},
        {"second name of group 41", 41, kBlockSystem, 1, 0, Bytes(15)},
        {"short name", 0, kBlockSystem, 0, 0, Bytes(3)},
        {"short input source", 0, kBlockSystem, 2, 0, Bytes(2)},
        {"level reply of one byte", 0, kBlockSystem, 3, 0, Bytes(1)},
        {"short identification", 0, kBlockSystem, 4, 0, Bytes(5)},
        {"short system text", 0, kBlockSystem, 16, 0, Bytes(39)},
        {"short serial", 0, kBlockSystem, 17, 0, Bytes(10)},
        {"short lock code", 0, kBlockSystem, 18, 0, Bytes(6)},
        {"short crossover limit", 0, kBlockSystem, 50, 0, Bytes(1)},
        {"short crossover flag", 0, kBlockSystem, 51, 0, Bytes(1)},
    };
    for (const auto& c : cases) {
        InitDefaultData();
        cmd.ClearQueue();
        QueuePoll();
        // Taken after InitDefaultData and before the reply, so any difference stems from the
        // reply.
        const Tables before = Tables::Take();
        const int rejected = cmd.GetRejectedCount();
        // TRUE although the content is refused: the frame passes the checksum, and only the parser
        // turns it down.
        EXPECT_TRUE(Feed(WireReply(kReplyData, c.group, c.block, c.channel, c.slot, c.payload))) << c.name;
        EXPECT_TRUE(Tables::Take() == before) << c.name;
        // A refused reply does not answer the head, so the poll waits for the acknowledgement
        // below.
        EXPECT_EQ(cmd.GetQueueCount(), 1) << c.name;
        // Compares with the count taken before, since the counter runs on across the rows.
        EXPECT_EQ(cmd.GetRejectedCount(), rejected + 1) << c.name;
        // The link goes on: the next reply is taken.
        EXPECT_TRUE(Feed(WireReply(kReplyAck, 0, 9, 3, 0, {}))) << c.name;
        EXPECT_EQ(cmd.GetQueueCount(), 0) << c.name;
    }
}

TEST_F(KTVCommandTest, OverlongRepliesStoreOnlyWhatFitsTheirTarget)
{
    struct Case {
        const char* name;
        int group, block, channel;
        int payload;
        // Null where no byte is compared; those rows check that the reply is accepted and leave
        // the detection of an overrun to AddressSanitizer.
        const uint8_t* guard; // first byte after the target; must stay as it was
    };
    const Case cases[] = {
        {"music block of 387 bytes", 0, kBlockMusic, 2, kReplyMaxPayload, g_DeviceImage + kOffMusicBlock + 112},
        {"mic block of 200 bytes", 0, kBlockMic, 0, 200, g_DeviceImage + kOffMicBlock + 112},
        {"effect of 387 bytes", 0, kBlockEffect, 0, kReplyMaxPayload, g_DeviceImage + kOffEffect + 152},
        {"output 0 of 387 bytes", 0, kBlockOutput, 0, kReplyMaxPayload, g_DeviceImage + OutBlockOffset(1)},
        {"last output of 387 bytes", 0, kBlockOutput, 5, kReplyMaxPayload, nullptr},
        {"delay field of 387 bytes", 0, kBlockSystem, 64, kReplyMaxPayload, nullptr},
        {"levels of 387 bytes", 0, kBlockSystem, 3, kReplyMaxPayload, nullptr},
        {"effect record 40 of 387", 40, kBlockEffect, 0, kReplyMaxPayload, nullptr},
    };
    for (const auto& c : cases) {
        InitDefaultData();
        cmd.ClearQueue();
        QueuePoll();
        // Read after InitDefaultData has run, so it holds the default value that must survive the
        // store.
        const uint8_t guard = c.guard ? *c.guard : 0;
        // Group 40 needs the read mark to reach its effect record; without it the data would go to
        // the live effect.
        const int slot = c.group ? kReadMark : 0;
        EXPECT_TRUE(Feed(WireReply(kReplyData, c.group, c.block, c.channel, slot,
                                   std::vector<uint8_t>(static_cast<size_t>(c.payload), 0xC3))))
            << c.name;
        // An overlong reply is cut to its target and accepted, unlike a short one, so the head is
        // removed.
        EXPECT_EQ(cmd.GetQueueCount(), 0) << c.name;
        if (c.guard) {
            EXPECT_EQ(*c.guard, guard) << c.name;
        }
    }
    // The last byte of record 40 (index 19) is filled, so the data was cut at the end of the
    // record and not earlier. This relies on the record 40 row being last, because InitDefaultData
    // at the start of another row would wipe it.
    EXPECT_EQ(g_EffectGroups[19][kEffectGroupSize - 1], 0xC3);
}

} // namespace
