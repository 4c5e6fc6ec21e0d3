// The program's frame builders against the simulator's own reading of the request
// layout: two independent readings of one protocol must agree on every frame, and
// what the program sends must land where the program meant it.

#include <gtest/gtest.h>

#include <cstring>

#include "model/CommandFrames.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "tools/devsim/DevSim.h"

namespace {

class DevSimProtocol : public ::testing::Test {
protected:
    // The defaults come first because the patterns then overwrite parts of them. Each table gets
    // its own formula, so bytes taken from the wrong table show up: live byte 408 is 408 * 13 + 5,
    // which is 189 modulo 256, and group images also differ from each other by g. A link group
    // equal to the channel's own number means that no channels are linked.
    void SetUp() override
    {
        InitDefaultData();
        for (int c = 0; c < 6; ++c)
            g_LinkGroup[c] = c;
        for (int i = 0; i < kImageSize; ++i)
            g_DeviceImage[i] = static_cast<uint8_t>(i * 13 + 5);
        for (int g = 0; g < kGroupCount; ++g)
            for (int i = 0; i < kImageSize; ++i)
                g_GroupImages[g][i] = static_cast<uint8_t>(i * 7 + g);
        for (int i = 0; i < kSystemAreaSize; ++i)
            g_SystemArea[i] = static_cast<uint8_t>(i + 1);
        for (int i = 0; i < kDelayFieldSize; ++i)
            g_DelayField[i] = static_cast<uint8_t>(3 * i);
    }

    // The tables are globals that outlive the fixture, so the patterns and a changed link group
    // would otherwise reach the next test in the process.
    void TearDown() override
    {
        InitDefaultData();
        for (int c = 0; c < 6; ++c)
            g_LinkGroup[c] = c;
    }

    // Sends a frame the program built; returns the reply code (0 when none).
    int Send(const std::unique_ptr<CSendData>& frame)
    {
        EXPECT_TRUE(frame);
        if (!frame)
            return 0;
        // The frame is copied by its own length, so a wrong length from the builder reaches the
        // simulator as it is and shows up as a broken frame.
        const std::vector<uint8_t> bytes(frame->GetData(), frame->GetData() + frame->GetLength());
        const auto out = sim.HandleFrame(bytes);
        if (out.empty())
            return 0;
        const auto reply = devsim::CDevSim::ParseReply(out[0].bytes);
        return reply ? reply->code : 0;
    }

    void ExpectConforming()
    {
        // Errors pile up in the simulator from its creation, so one call after the last frame
        // covers all that were sent. Each is reported with its own text, without ending the test.
        const auto errors = sim.Snapshot().protocolErrors;
        for (const auto& e : errors)
            ADD_FAILURE() << e;
    }

    devsim::CDevSim sim;
};

} // namespace

TEST_F(DevSimProtocol, EverySlotWriteLandsInTheDevicesImage)
{
    struct Block {
        int type, channel, slots, offset;
    };
    // Type, channel, slot count and image offset. With 8 bytes a slot the blocks adjoin: type 2
    // covers 32 to 183, type 1 184 to 295, type 3 296 to 407, and the output channels follow from
    // 408 in steps of 296.
    const Block blocks[] = {{1, 0, 14, 184}, {2, 0, 19, 32}, {3, 2, 14, 296}, {4, 0, 37, 408}, {4, 3, 37, 408 + 3 * 296},
                            {4, 5, 37, 408 + 5 * 296}};
    for (const Block& b : blocks)
        for (int s = 0; s < b.slots; ++s)
            EXPECT_EQ(Send(MakeSlotFrame(b.type, b.channel, s)), devsim::kReplyAck) << b.type << "/" << s;
    // CH1 and CH2 linked: the link flag goes with the band slots, never with slot 31.
    g_LinkGroup[1] = 0;
    // The replies are not looked at here, since a misplaced link flag is still answered; it is
    // ExpectConforming that would report it. Channel 1 was not in the table above, so its block is
    // compared separately at 408 + 296.
    for (int s = 0; s < 37; ++s)
        Send(MakeSlotFrame(4, 1, s));
    ExpectConforming();
    const auto image = sim.Snapshot().image;
    for (const Block& b : blocks)
        EXPECT_EQ(0, std::memcmp(image.data() + b.offset, g_DeviceImage + b.offset, 8 * b.slots)) << b.type;
    EXPECT_EQ(0, std::memcmp(image.data() + 408 + 296, g_DeviceImage + 408 + 296, 296));
}

TEST_F(DevSimProtocol, BlockWritesAndReadsRoundTrip)
{
    // Live blocks, then stored group 3 from its group image.
    Send(MakeBlockFrame(0, 3, 2, TRUE, FALSE));
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(Send(MakeBlockFrame(0, 4, c, TRUE, FALSE)), devsim::kReplyAck);
        EXPECT_EQ(Send(MakeBlockFrame(3, 4, c, FALSE, TRUE)), devsim::kReplyAck);
    }
    Send(MakeBlockFrame(0, 1, 0, TRUE, FALSE));
    Send(MakeBlockFrame(0, 2, 0, TRUE, FALSE));
    Send(MakeBlockFrame(25, 2, 0, FALSE, FALSE));
    // Reads: into live, fetch a stored group, recall a group.
    EXPECT_EQ(Send(MakeBlockReadFrame(0, 4, 1, TRUE)), devsim::kReplyData);
    EXPECT_EQ(Send(MakeBlockReadFrame(3, 4, 1, FALSE)), devsim::kReplyData);
    // TRUE with a stored group makes this a recall, which overwrites the device's live music
    // block. The FALSE read before it only fetches. That is why the live music is compared with
    // the device's own group 3 at the end, and not with g_DeviceImage.
    EXPECT_EQ(Send(MakeBlockReadFrame(3, 3, 2, TRUE)), devsim::kReplyData);
    ExpectConforming();

    const auto s = sim.Snapshot();
    for (int c = 0; c < 6; ++c) {
        const int at = 408 + 296 * c;
        // The live channels and group 3 were written in turns from tables with different patterns,
        // so a write that went to the wrong one of the two would fail one of these comparisons.
        EXPECT_EQ(0, std::memcmp(s.image.data() + at, g_DeviceImage + at, 296)) << c;
        EXPECT_EQ(0, std::memcmp(s.groups[2].data() + at, g_GroupImages[2] + at, 296)) << c;
    }
    EXPECT_EQ(0, std::memcmp(s.image.data() + 184, g_DeviceImage + 184, 112));
    EXPECT_EQ(0, std::memcmp(s.image.data() + 32, g_DeviceImage + 32, 96));
    EXPECT_EQ(0, std::memcmp(s.effectGroups[4].data() + 16, g_EffectGroups[4] + 16, 96));
    // The recall of group 3's music block replaced the live one on the device.
    EXPECT_EQ(0, std::memcmp(s.image.data() + 296, s.groups[2].data() + 296, 112));
}

TEST_F(DevSimProtocol, SystemWritesAndReadsConform)
{
    const int writes[] = {2, 16, 18, 20, 21, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 48, 49, 50, 51, 53, 64};
    for (int item : writes)
        EXPECT_EQ(Send(MakeSystemWriteFrame(item, 0)), devsim::kReplyAck) << item;
    Send(MakeSystemWriteFrame(0, 0));
    Send(MakeSystemWriteFrame(0, 4));
    Send(MakeSystemWriteFrame(1, 0));
    Send(MakeSystemWriteFrame(1, 30));

    // Every read of the connection: identification, the full system read, item 21.
    EXPECT_EQ(Send(MakeSystemReadFrame(4, 0, 0)), devsim::kReplyData);
    EXPECT_EQ(Send(MakeSystemReadFrame(52, 0, 0)), devsim::kReplyData);
    for (int g = 1; g <= 10; ++g)
        EXPECT_EQ(Send(MakeSystemReadFrame(0, g, 0)), devsim::kReplyData) << g;
    for (int i = 0; i < kSystemReadCount; ++i)
        EXPECT_EQ(Send(MakeSystemReadFrame(g_SystemReadOrder[i], 0, 0)), devsim::kReplyData) << g_SystemReadOrder[i];
    EXPECT_EQ(Send(MakeSystemReadFrame(21, 0, 1)), devsim::kReplyData);
    // For block type 7 MakeSlotFrame builds a read, answered with data, whereas for types 1 to 4
    // it builds writes, answered with an acknowledgement.
    EXPECT_EQ(Send(MakeSlotFrame(7, 0, 0)), devsim::kReplyData) << "the level poll";
    ExpectConforming();

    const auto s = sim.Snapshot();
    EXPECT_EQ(0, std::memcmp(s.systemArea.data() + 9, g_SystemArea + 9, 4));
    // These ten bytes are items 32 to 41, one byte each. Item 2 fills the four bytes from offset
    // 9, item 50 the two from 30, and item 51 the one at 27.
    EXPECT_EQ(0, std::memcmp(s.systemArea.data() + 15, g_SystemArea + 15, 10));
    EXPECT_EQ(0, std::memcmp(s.systemArea.data() + 30, g_SystemArea + 30, 2));
    EXPECT_EQ(s.systemArea[27], g_SystemArea[27]);
    EXPECT_EQ(0, std::memcmp(s.delayField.data(), g_DelayField, kDelayFieldSize));
    EXPECT_EQ(0, std::memcmp(s.groups[3].data(), g_GroupImages[3], 15));
}

TEST(DevSimLayoutCheck, FlagsFramesThatBreakTheLayout)
{
    using devsim::CDevSim;
    const std::vector<uint8_t> eight(8, 0);
    struct Case {
        const char* what;
        std::vector<uint8_t> frame;
    } cases[] = {
        {"read with a payload byte set", CDevSim::BuildRequest(0xA2, 0, 9, 3, 0, {0, 0, 1, 0, 0, 0, 0, 0})},
        {"system write of the wrong length", CDevSim::BuildRequest(0xA1, 0, 9, 2, 0, {1, 2, 3})},
        {"write of a read-only item", CDevSim::BuildRequest(0xA1, 0, 9, 4, 0, std::vector<uint8_t>(12))},
        {"link flag on the basic slot", CDevSim::BuildRequest(0xA1, 0, 4, 0, 31, eight, 1)},
        {"link flag on a firmware packet", CDevSim::BuildRequest(0xA1, 0, 9, 54, 0, std::vector<uint8_t>(16), 1)},
        {"firmware start word too short", CDevSim::BuildRequest(0xA1, 0, 9, 55, 0, std::vector<uint8_t>(3))},
        {"block write of the wrong size", CDevSim::BuildRequest(0xA1, 0, 4, 0, 0, std::vector<uint8_t>(100))},
        {"unknown block type", CDevSim::BuildRequest(0xA1, 0, 6, 0, 0, eight)},
        {"wrong device address", CDevSim::BuildRequest(0xA2, 0, 9, 3, 0, eight, 0, 2)},
    };
    // A simulator per case pins exactly one error to the frame named in the message; a shared one
    // would add them up.
    for (const Case& c : cases) {
        CDevSim sim;
        sim.HandleFrame(c.frame);
        EXPECT_EQ(sim.Snapshot().protocolErrors.size(), 1u) << c.what;
    }
    CDevSim sim;
    auto broken = CDevSim::BuildRequest(0xA2, 0, 9, 3, 0, eight);
    // Flipping a bit always makes the checksum wrong. The same frame sent intact afterwards must
    // add nothing, which shows that the count comes from the damage and not from the request.
    broken[broken.size() - 2] ^= 1;
    sim.HandleFrame(broken);
    sim.HandleFrame(CDevSim::BuildRequest(0xA2, 0, 9, 3, 0, eight));
    EXPECT_EQ(sim.Snapshot().protocolErrors.size(), 1u) << "only the broken frame";
}
