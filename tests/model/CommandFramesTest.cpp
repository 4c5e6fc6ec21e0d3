/*
 * Builds command frames from the global device data and compares them byte for byte with frames
 * that the helper Expected assembles on its own. The CommandFrames fixture fills the live image,
 * the group images and the effect records with different running patterns, so a frame taken from a
 * wrong offset or a wrong record does not match. MakeFrame and the more specific Make functions
 * are asked both for frames they must give and for ones they must refuse with an empty result. The
 * SendData tests then cut finished frames into USB reports and follow the read position that
 * NextUsbChunk advances and Rewind resets. Both groups work on shared globals, so InitDefaultData
 * runs before a frame is built.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/Bytes.h"
#include "model/CommandFrames.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Copies exactly GetLength() bytes, so comparing two results also compares the frame lengths.
Bytes FrameBytes(const CSendData& d)
{
    return Bytes(d.GetData(), d.GetData() + d.GetLength());
}

// Header, payload, XOR of bytes 4..end of payload, AA.
Bytes Expected(std::initializer_list<uint8_t> header10, const Bytes& payload)
{
    // The four preamble bytes stay outside the checksum. Callers pass eight header bytes, which
    // puts the length at 12 and 13 and the payload at 14.
    Bytes f = {0x5E, 0x5E, 0x5E, 0xEE};
    for (uint8_t b : header10)
        f.push_back(b);
    // The length goes low byte first: an output block of 296 bytes (0x0128) is written as 28 01.
    f.push_back(static_cast<uint8_t>(payload.size() & 0xFF));
    f.push_back(static_cast<uint8_t>(payload.size() >> 8));
    for (uint8_t b : payload)
        f.push_back(b);
    uint8_t x = 0;
    // For the poll request this is A2^01^00^09^03^08 = A1, the checksum written out in
    // PollRequestIsLiteral.
    for (size_t i = 4; i < f.size(); ++i)
        x ^= f[i];
    f.push_back(x);
    f.push_back(0xAA);
    return f;
}

Bytes Range(const uint8_t* p, int n) { return Bytes(p, p + n); }

class CommandFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The defaults must come first, because the patterns below are meant to replace them.
        InitDefaultData();
        // The factor 7 is odd, so 256 neighbouring bytes all differ and a slightly shifted offset
        // cannot match by chance.
        for (int i = 0; i < kImageSize; ++i)
            g_DeviceImage[i] = static_cast<uint8_t>(i * 7 + 3);
        for (int g = 0; g < kGroupCount; ++g)
            for (int i = 0; i < kImageSize; ++i)
                g_GroupImages[g][i] = static_cast<uint8_t>(i * 3 + g + 1);
        for (int r = 0; r < kEffectGroupCount; ++r)
            for (int i = 0; i < kEffectGroupSize; ++i)
                g_EffectGroups[r][i] = static_cast<uint8_t>(i + 100 + r);
        // The pointer difference is the element's index, so each channel gets a group number of
        // its own and none is linked.
        for (int& g : g_LinkGroup)
            g = static_cast<int>(&g - g_LinkGroup);
    }
    // The arrays are global and outlive the test, so the links and patterns are taken back for
    // whatever test runs next.
    void TearDown() override
    {
        for (int i = 0; i < 6; ++i)
            g_LinkGroup[i] = i;
        InitDefaultData();
    }
};

TEST_F(CommandFrames, PollRequestIsLiteral)
{
    auto d = MakeSlotFrame(kBlockPoll, 0, 0);
    ASSERT_TRUE(d);
    // Spelled out in full instead of going through Expected, so that the frame layout is also
    // checked without that helper.
    const Bytes want = {0x5E, 0x5E, 0x5E, 0xEE, 0xA2, 0x01, 0x00, 0x09, 0x03, 0x00, 0x00, 0x00,
                        0x08, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0xA1, 0xAA};
    EXPECT_EQ(FrameBytes(*d), want);
}

TEST_F(CommandFrames, SlotWritesCopyTheSlotAndLinkOnlyBandCrossoverAndMix)
{
    g_LinkGroup[2] = 0; // CH3 linked with CH1
    struct Case { int type; int channel; int slot; int offset; int link; };
    // Output offsets are 408 + 296 * channel + 8 * slot: channel 2, slot 31 gives 408 + 592 + 248.
    // The link byte is 1 for slots 0, 5, 30, 32 and 33 of the linked channels 0 and 2, and 0 for
    // slots 31, 34 and 36. Channel 0 of types 1 and 2 stays at 0, since links concern output
    // blocks.
    const Case cases[] = {
        {4, 2, 31, 408 + 592 + 248, 0}, {4, 2, 0, 408 + 592, 1},     {4, 2, 30, 408 + 592 + 240, 1},
        {4, 2, 32, 408 + 592 + 256, 1}, {4, 2, 33, 408 + 592 + 264, 1}, {4, 2, 34, 408 + 592 + 272, 0},
        {4, 2, 36, 408 + 592 + 288, 0}, {4, 1, 5, 408 + 296 + 40, 0},   {4, 0, 5, 408 + 40, 1},
        {1, 0, 13, 184 + 104, 0},       {2, 0, 18, 32 + 144, 0},        {3, 2, 11, 296 + 88, 0},
    };
    for (const auto& c : cases) {
        auto d = MakeSlotFrame(c.type, c.channel, c.slot);
        ASSERT_TRUE(d) << c.type << "/" << c.channel << "/" << c.slot;
        const Bytes want = Expected({0xA1, 0x01, 0x00, static_cast<uint8_t>(c.type), static_cast<uint8_t>(c.channel),
                                     static_cast<uint8_t>(c.slot), static_cast<uint8_t>(c.link), 0x00},
                                    Range(g_DeviceImage + c.offset, 8));
        EXPECT_EQ(FrameBytes(*d), want) << c.type << "/" << c.channel << "/" << c.slot;
    }
}

// Each index is just past its range: 296 / 8 = 37 output slots, 14 for type 1 and 19 for type 2.
// Type 3 exists for channel 2 and is refused for channel 0.
TEST_F(CommandFrames, SlotOutsideItsBlockGivesNoFrame)
{
    EXPECT_FALSE(MakeSlotFrame(4, 6, 0));
    EXPECT_FALSE(MakeSlotFrame(4, 0, 37));
    EXPECT_FALSE(MakeSlotFrame(1, 0, 14));
    EXPECT_FALSE(MakeSlotFrame(3, 0, 0));
    EXPECT_FALSE(MakeSlotFrame(2, 0, 19));
    EXPECT_FALSE(MakeSlotFrame(5, 0, 0));
    EXPECT_FALSE(MakeSlotFrame(4, 0, -1));
}

TEST_F(CommandFrames, BlockWritesFromLiveStoredAndEffectRecords)
{
    // Channel 4 now shares group number 3 with channel 3, so its block carries link 1 while
    // channel 1 keeps 0.
    g_LinkGroup[4] = 3;
    struct Case { int group; int type; int channel; BOOL live; BOOL groupImage; const uint8_t* source; int length; int link; };
    // Group g reads g_GroupImages[g - 1]. Effect group 23 reads g_EffectGroups[23 - 21], past its
    // 16 name bytes, and the groupImage flag takes the effect block of group 7 from the group
    // image instead.
    const Case cases[] = {
        {0, 1, 0, TRUE, FALSE, g_DeviceImage + 184, 112, 0},
        {0, 4, 4, TRUE, FALSE, g_DeviceImage + 408 + 4 * 296, 296, 1},
        {5, 4, 1, FALSE, FALSE, g_GroupImages[4] + 408 + 296, 296, 0},
        {0, 2, 0, TRUE, FALSE, g_DeviceImage + 32, 96, 0},
        {7, 2, 0, FALSE, TRUE, g_GroupImages[6] + 32, 96, 0},
        {23, 2, 0, FALSE, FALSE, g_EffectGroups[2] + 16, 96, 0},
        {3, 3, 2, FALSE, FALSE, g_GroupImages[2] + 296, 112, 0},
    };
    for (const auto& c : cases) {
        auto d = MakeBlockFrame(c.group, c.type, c.channel, c.live, c.groupImage);
        ASSERT_TRUE(d) << c.group << "/" << c.type;
        // The 16 extra bytes are 14 before the payload, the checksum and the closing AA.
        EXPECT_EQ(d->GetLength(), 16 + c.length);
        const Bytes want = Expected({0xA1, 0x01, static_cast<uint8_t>(c.group), static_cast<uint8_t>(c.type),
                                     static_cast<uint8_t>(c.channel), 0, static_cast<uint8_t>(c.link), 0},
                                    Range(c.source, c.length));
        EXPECT_EQ(FrameBytes(*d), want) << c.group << "/" << c.type;
    }
    EXPECT_FALSE(MakeBlockFrame(21, 4, 0, FALSE, FALSE)) << "no stored image for group 21";
    EXPECT_FALSE(MakeBlockFrame(41, 2, 0, FALSE, FALSE));
}

TEST_F(CommandFrames, LiveMusicBlockForAGroupSwitchesMusicOn)
{
    // The order matters: the frame for group 0 must leave this byte at 0 before the frame for
    // group 4 sets it in the live image itself, not just in the frame. Byte 75 of the block then
    // lands at 14 + 75 in the frame.
    g_DeviceImage[kOffMusicSwitch] = 0;
    auto live = MakeBlockFrame(0, 3, 2, TRUE, FALSE);
    EXPECT_EQ(g_DeviceImage[kOffMusicSwitch], 0);
    EXPECT_EQ(live->GetData()[14 + 75], 0);
    auto stored = MakeBlockFrame(4, 3, 2, TRUE, FALSE);
    EXPECT_EQ(g_DeviceImage[kOffMusicSwitch], 1);
    EXPECT_EQ(stored->GetData()[14 + 75], 1);
    EXPECT_EQ(stored->GetData()[6], 4);
}

TEST_F(CommandFrames, BlockReadStoreFlag)
{
    // The store flag is the letter 'w' (0x77), the byte the device echoes in its reply
    // and the reply parser keys on.
    struct Case { int group; BOOL intoLive; uint8_t flag; };
    // The flag is dropped in one case, a stored group read into the live image. Group 0 keeps it
    // whatever intoLive says.
    const Case cases[] = {{3, FALSE, 0x77}, {3, TRUE, 0}, {0, TRUE, 0x77}, {0, FALSE, 0x77}, {20, FALSE, 0x77}};
    for (const auto& c : cases) {
        auto d = MakeBlockReadFrame(c.group, 4, 1, c.intoLive, FALSE);
        const Bytes want = Expected({0xA2, 0x01, static_cast<uint8_t>(c.group), 4, 1, c.flag, 0, 0}, Bytes(8, 0));
        EXPECT_EQ(FrameBytes(*d), want) << c.group << " " << c.intoLive;
    }
    EXPECT_EQ(MakeBlockReadFrame(3, 4, 1, FALSE)->GetData()[kFrameSlot], 'w');
}

TEST_F(CommandFrames, SystemReads)
{
    // Item 21 asks with a single payload byte, giving 16 + 1 = 17 bytes, while item 64 sends eight
    // zeros and has 1 instead of 9 after the A2.
    auto item21 = MakeSystemReadFrame(21, 0, 9);
    EXPECT_EQ(FrameBytes(*item21), Expected({0xA2, 9, 0, 9, 21, 0, 0, 0}, Bytes{9}));
    EXPECT_EQ(item21->GetLength(), 17);
    auto item64 = MakeSystemReadFrame(64, 2, 9);
    EXPECT_EQ(FrameBytes(*item64), Expected({0xA2, 1, 2, 9, 64, 0, 0, 0}, Bytes(8, 0)));
}

TEST_F(CommandFrames, SystemWritesCarryTheirPayloads)
{
    for (int i = 0; i < kDelayFieldSize; ++i)
        g_DelayField[i] = static_cast<uint8_t>(200 + i);
    g_SystemArea[9] = 2;
    struct Case { int item; int group; Bytes payload; };
    // Names go out as 15 bytes and a forced zero. The fixture leaves 15 * 7 + 3 = 108 in the
    // sixteenth byte, so a plain copy of 16 bytes would fail.
    auto name = [](const uint8_t* p) { Bytes b(p, p + 15); b.push_back(0); return b; };
    const Case cases[] = {
        {0, 0, name(g_DeviceImage)},
        {0, 5, name(g_GroupImages[4])},
        {1, 0, name(g_DeviceImage + 16)},
        {1, 22, name(g_EffectGroups[1])},
        {2, 0, Range(g_SystemArea + 9, 4)},
        {16, 0, Range(g_SystemText, 40)},
        {18, 0, Range(g_SystemArea, 7)},
        {20, 0, Range(g_SystemArea + 7, 1)},
        {21, 0, Range(g_SystemArea + 8, 1)},
        {32, 0, Range(g_SystemArea + 15, 1)},
        {37, 0, Range(g_SystemArea + 20, 1)},
        {41, 0, Range(g_SystemArea + 24, 1)},
        {48, 0, Range(g_SystemArea + 25, 1)},
        {49, 0, Range(g_SystemArea + 26, 1)},
        {50, 0, Range(g_SystemArea + 30, 2)},
        {51, 0, Range(g_SystemArea + 27, 1)},
        {53, 0, Range(g_SystemArea + 32, 2)},
        {64, 0, Range(g_DelayField, 50)},
    };
    for (const auto& c : cases) {
        auto d = MakeSystemWriteFrame(c.item, c.group);
        ASSERT_TRUE(d) << c.item;
        EXPECT_EQ(FrameBytes(*d), Expected({0xA1, 1, static_cast<uint8_t>(c.group), 9, static_cast<uint8_t>(c.item), 0, 0, 0}, c.payload))
            << "item " << c.item;
    }
    EXPECT_EQ(MakeSystemWriteFrame(64, 0)->GetLength(), 66);
    auto source = MakeSystemWriteFrame(2, 0);
    EXPECT_EQ(source->GetLength(), 20);
    EXPECT_EQ(source->GetData()[14], 2);
    // Item 3 has no write frame, item 1 needs an effect group and so refuses group 5, and item 0
    // has no name for group 21.
    EXPECT_FALSE(MakeSystemWriteFrame(3, 0));
    EXPECT_FALSE(MakeSystemWriteFrame(1, 5));
    EXPECT_FALSE(MakeSystemWriteFrame(0, 21));
}

TEST_F(CommandFrames, TemplatePreambleComesFromStartUp)
{
    // SetUp has already written the preamble, so it is wiped first; otherwise the check would pass
    // on what was left there.
    std::memset(g_FrameTemplate, 0, kFrameTemplateSize);
    InitDefaultData();
    EXPECT_EQ(Range(g_FrameTemplate, 4), (Bytes{0x5E, 0x5E, 0x5E, 0xEE}));
}

TEST_F(CommandFrames, FinishFrameNeverWritesPastItsBuffer)
{
    MakeSlotFrame(4, 0, 0);
    PutU16(g_FrameTemplate + 12, 1000); // a length beyond the template
    uint8_t buffer[40];
    // The filler shows any write past the 30 bytes that FinishFrame is told about, although the
    // length field claims 1000.
    std::memset(buffer, 0xCC, sizeof buffer);
    FinishFrame(buffer, 30);
    EXPECT_EQ(buffer[29], 0xAA);
    EXPECT_EQ(buffer[28], FrameChecksum(buffer, 30));
    for (int i = 30; i < 40; ++i)
        EXPECT_EQ(buffer[i], 0xCC);
    EXPECT_FALSE(MakeFrame(0xA1, 1, 0, 9, 59, 0, 0, nullptr, kMaxFramePayload + 1));
    // The temporary vector dies at the end of this statement, so the frame must hold its own copy
    // of the payload when it is compared below.
    auto fw = MakeFrame(0xA1, 1, 0, 9, 57, 0, 0, Bytes{0x5A}.data(), 1);
    EXPECT_EQ(FrameBytes(*fw), Expected({0xA1, 1, 0, 9, 57, 0, 0, 0}, Bytes{0x5A}));
}

TEST(SendData, UsbChunksOfAShortFrame)
{
    InitDefaultData();
    auto d = MakeSlotFrame(4, 0, 0);
    uint8_t report[kUsbReportSize];
    // A filler other than zero proves that the rest of the report is cleared and not just left
    // alone. The frame's 24 bytes start at index 1, after a zero byte.
    std::memset(report, 0x77, sizeof report);
    ASSERT_TRUE(d->NextUsbChunk(report));
    EXPECT_EQ(report[0], 0);
    EXPECT_EQ(std::memcmp(report + 1, d->GetData(), 24), 0);
    for (int i = 25; i < kUsbReportSize; ++i)
        EXPECT_EQ(report[i], 0) << i;
    EXPECT_FALSE(d->NextUsbChunk(report));
    // Once the frame is used up, no further chunk comes until the read position is put back.
    d->Rewind();
    EXPECT_TRUE(d->NextUsbChunk(report));
}

TEST(SendData, OutputBlockGoesOutAsFiveReports)
{
    InitDefaultData();
    auto d = MakeBlockFrame(0, 4, 0, TRUE, FALSE);
    ASSERT_EQ(d->GetLength(), 312);
    uint8_t report[kUsbReportSize];
    Bytes joined;
    int reports = 0;
    while (d->NextUsbChunk(report)) {
        ++reports;
        // Byte 0 of each report is not frame data and is skipped when the 312 bytes are put
        // together again.
        joined.insert(joined.end(), report + 1, report + kUsbReportSize);
    }
    EXPECT_EQ(reports, 5);
    EXPECT_EQ(Bytes(joined.begin(), joined.begin() + 312), FrameBytes(*d));
    for (size_t i = 312; i < joined.size(); ++i)
        EXPECT_EQ(joined[i], 0);
}

TEST(SendData, EndMarksOverUsbWaitForTheWholeFrame)
{
    CSendData d;
    // 100 bytes need two reports, so after the first one the end marks must still read as false
    // for argument 0. Arguments 1 and 2 show the marks at once, without looking at the position.
    d.SetData(Bytes(100, 1));
    d.SetReadEnd(TRUE);
    d.SetWriteEnd(TRUE);
    EXPECT_FALSE(d.GetReadEnd(0));
    EXPECT_FALSE(d.GetWriteEnd(0));
    EXPECT_TRUE(d.GetReadEnd(1));
    EXPECT_TRUE(d.GetWriteEnd(2));
    uint8_t report[kUsbReportSize];
    d.NextUsbChunk(report);
    EXPECT_FALSE(d.GetReadEnd(0));
    d.NextUsbChunk(report);
    EXPECT_TRUE(d.GetReadEnd(0));
    EXPECT_TRUE(d.GetWriteEnd(0));
    d.SetLength(1000);
    EXPECT_EQ(d.GetLength(), 100) << "a length beyond the frame is limited to it";
}

} // namespace
