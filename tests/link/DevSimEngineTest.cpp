// The simulator's engine on its own: frames in, replies out, with no transport.
// The link's end-to-end tests trust these answers, so they are checked here
// against the frame layout byte by byte.

#include <gtest/gtest.h>

#include <cstring>

#include "tools/devsim/DevSim.h"

using namespace devsim;

namespace {

// A reply as it came off the engine: the parsed bytes plus two properties that travel beside the
// bytes and not in them, the delay and the reboot flag.
struct Reply {
    CDevSimReplyFrame frame;
    int delayMs = 0;
    bool reboot = false;
};

class DevSimEngine : public ::testing::Test {
protected:
    CDevSim sim;

    // Returns nothing both when the engine stays silent and when its answer can't be parsed; the
    // second case also records a failure, so a test that expects silence still tells the two
    // apart. A reply with a bad checksum does parse and comes back with checksumOk false. Check
    // the result before using -> on it wherever silence is possible.
    std::optional<Reply> Send(const std::vector<uint8_t>& frame)
    {
        auto out = sim.HandleFrame(frame);
        if (out.empty())
            return std::nullopt;
        EXPECT_EQ(out.size(), 1u);
        auto parsed = CDevSim::ParseReply(out[0].bytes);
        EXPECT_TRUE(parsed.has_value());
        if (!parsed)
            return std::nullopt;
        return Reply{*parsed, out[0].delayMs, out[0].reboot};
    }
    std::optional<Reply> Write(uint8_t group, uint8_t block, uint8_t item, uint8_t slot,
                               const std::vector<uint8_t>& payload)
    {
        return Send(CDevSim::BuildRequest(kCommandWrite, group, block, item, slot, payload));
    }
    // The default slot, kReadMark, makes a block read leave the live image alone. With slot 0 a
    // read of a stored group also recalls it, so pass 0 for blocks only when that is wanted; the
    // system reads below pass 0 as well. The eight zero bytes are the payload a conforming read
    // carries.
    std::optional<Reply> Read(uint8_t group, uint8_t block, uint8_t item, uint8_t slot = kReadMark,
                              std::vector<uint8_t> payload = std::vector<uint8_t>(8, 0))
    {
        return Send(CDevSim::BuildRequest(kCommandRead, group, block, item, slot, payload));
    }
};

// Neighbouring bytes differ by 7 modulo 256, so data stored one byte off fails a comparison:
// Pattern(8, 1) is 1, 8, 15, 22, 29, 36, 43, 50. Two different seeds differ at every index. The
// sequence repeats after 256 bytes, so byte 256 of a 296-byte block equals byte 0.
std::vector<uint8_t> Pattern(size_t n, uint8_t seed)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(seed + 7 * i);
    return v;
}

} // namespace

TEST(DevSimCollector, FindsFramesWhereverTheStreamIsCut)
{
    const auto a = CDevSim::BuildRequest(kCommandRead, 0, kBlockSystem, 3, 0, std::vector<uint8_t>(8, 0));
    // The payload is made of the same byte that opens a frame, so a collector that looked for a
    // start inside a frame it is still reading would cut this one apart.
    const auto b = CDevSim::BuildRequest(kCommandWrite, 0, kBlockOutput, 2, 0, std::vector<uint8_t>(296, 0x5E));
    std::vector<uint8_t> stream = {0x00, 0x11, 0x5E, 0x5E, 0x5E, 0x5E}; // noise and a fourth 5E
    stream.insert(stream.end(), a.begin(), a.end());
    stream.insert(stream.end(), 40, 0x00); // report padding
    stream.insert(stream.end(), b.begin(), b.end());
    // Cut 0 gives the first Feed nothing and the second the whole stream. Other cuts may fall
    // inside the noise, a header, a payload or the padding, and the collector has to keep the
    // partial frame between the two calls.
    for (size_t cut = 0; cut <= stream.size(); cut += 13) {
        CDevSimCollector c;
        auto first = c.Feed(stream.data(), cut);
        auto second = c.Feed(stream.data() + cut, stream.size() - cut);
        // A frame is returned by the call that completes it, so the two results are joined in
        // order before counting.
        first.insert(first.end(), second.begin(), second.end());
        ASSERT_EQ(first.size(), 2u) << "cut at " << cut;
        EXPECT_EQ(first[0], a);
        EXPECT_EQ(first[1], b);
    }
}

TEST(DevSimCollector, ImpossibleLengthYieldsTheHeaderAndResynchronises)
{
    auto bad = CDevSim::BuildRequest(kCommandWrite, 0, kBlockOutput, 0, 0, {});
    // Read low byte first, like the length in a reply, these bytes give 0x7FFF, or 32767, against
    // the 296 bytes of an output block. A collector that waited for that many bytes would swallow
    // the good frame behind it.
    bad[kReqLength] = 0xFF;
    bad[kReqLength + 1] = 0x7F;
    const auto good = CDevSim::BuildRequest(kCommandRead, 0, kBlockSystem, 4, 0, std::vector<uint8_t>(8, 0));
    std::vector<uint8_t> stream = bad;
    stream.insert(stream.end(), good.begin(), good.end());
    CDevSimCollector c;
    const auto frames = c.Feed(stream.data(), stream.size());
    ASSERT_EQ(frames.size(), 2u);
    // The bad frame is cut down to its header instead of being dropped, so two frames come out.
    // What follows that header is passed over until the next start is found.
    EXPECT_EQ(frames[0].size(), static_cast<size_t>(kRequestHeaderSize));
    EXPECT_EQ(frames[1], good);
}

TEST_F(DevSimEngine, ReplyEchoesTheHeaderAndCarriesAValidChecksum)
{
    const auto raw = sim.HandleFrame(CDevSim::BuildRequest(kCommandRead, 3, kBlockOutput, 4, kReadMark,
                                                           std::vector<uint8_t>(8, 0)));
    ASSERT_EQ(raw.size(), 1u);
    const auto& bytes = raw[0].bytes;
    // Three lead bytes, 13 fixed bytes counted from the start byte, and 296 of payload make 312.
    // Of the 13, indexes 0 to 10 are the header; the checksum and the end byte follow the payload
    // at 307 and 308.
    ASSERT_EQ(bytes.size(), 3u + 13u + 296u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{0x5E, 0x5E, 0x5E, 0xEE}));
    const uint8_t* f = bytes.data() + 3; // from the start byte
    EXPECT_EQ(f[1], kReplyData);
    EXPECT_EQ(f[3], 3);        // group
    EXPECT_EQ(f[4], kBlockOutput);
    EXPECT_EQ(f[5], 4);        // channel
    EXPECT_EQ(f[6], kReadMark);
    // The length counts the payload alone and is sent low byte first: 296 is 0x0128, so f[9] is
    // 0x28 and f[10] is 0x01.
    EXPECT_EQ(f[9] | (f[10] << 8), 296);
    uint8_t x = 0;
    // The checksum is the XOR of indexes 1 to 306, from the byte after the start byte to the last
    // payload byte. The start byte, the checksum itself and the end byte stay out of it.
    for (int i = 1; i < 13 + 296 - 2; ++i)
        x ^= f[i];
    EXPECT_EQ(f[13 + 296 - 2], x);
    EXPECT_EQ(f[13 + 296 - 1], kEndByte);
}

TEST_F(DevSimEngine, WritesAreStoredWhereTheFrameAddressesThem)
{
    // Slot write into the live CH3 block, slot 5.
    const auto slot = Pattern(8, 1);
    auto r = Write(0, kBlockOutput, 2, 5, slot);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->frame.code, kReplyAck);
    EXPECT_EQ(r->frame.slot, 5);
    // Whole block into stored group 3, CH6.
    const auto block = Pattern(296, 9);
    // Stored groups are numbered from 1 because group 0 is the live image, so group 3 is found in
    // groups[2] below.
    ASSERT_EQ(Write(3, kBlockOutput, 5, 0, block)->frame.code, kReplyAck);
    // Music block into the live image, effect area into effect group 25.
    const auto music = Pattern(112, 20);
    const auto effect = Pattern(96, 30);
    Write(0, kBlockMusic, kMusicChannel, 0, music);
    Write(25, kBlockEffect, 0, 0, effect);

    const CDevSimState s = sim.Snapshot();
    // An output channel begins at 408 + 296 * channel and a slot is 8 bytes, so slot 5 of channel
    // 2 is at 408 + 592 + 40 = 1040.
    EXPECT_EQ(0, std::memcmp(s.image.data() + 408 + 296 * 2 + 40, slot.data(), 8));
    EXPECT_EQ(0, std::memcmp(s.groups[2].data() + 408 + 296 * 5, block.data(), 296));
    EXPECT_NE(0, std::memcmp(s.image.data() + 408 + 296 * 5, block.data(), 296)) << "live CH6 untouched";
    EXPECT_EQ(0, std::memcmp(s.image.data() + 296, music.data(), 112));
    // Effect groups are numbered from 21, so group 25 is index 4. Their effect area begins at byte
    // 16, whereas in the live image it begins at byte 32.
    EXPECT_EQ(0, std::memcmp(s.effectGroups[4].data() + 16, effect.data(), 96));

    // A later read returns what was written.
    auto back = Read(3, kBlockOutput, 5);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->frame.payload, block);
    EXPECT_EQ(Read(0, kBlockMusic, kMusicChannel)->frame.payload, music);
}

TEST_F(DevSimEngine, WritesOutsideTheImageAreAcknowledgedButNotStored)
{
    const CDevSimState before = sim.Snapshot();
    // The sizes sit just past real limits. An output block has 37 slots, 0 to 36, so slot 37 of
    // channel 0 would fall on the first bytes of channel 1. The effect area holds 19 slots, 152
    // bytes, and 160 would run into the microphone block behind it.
    struct Case {
        uint8_t group, block, item, slot;
        size_t size;
    } cases[] = {
        {0, kBlockOutput, 6, 0, 8},     // no CH7
        {0, kBlockOutput, 0, 37, 8},    // slot past the block
        {0, kBlockMic, 1, 0, 112},      // mic is channel 0 only
        {21, kBlockOutput, 0, 0, 296},  // effect groups hold effect areas only
        {41, kBlockEffect, 0, 0, 96},   // no effect group 41
        {0, kBlockEffect, 0, 0, 160},   // longer than the effect area
        {0, 7, 0, 0, 8},                // unknown block type
    };
    for (const Case& c : cases) {
        auto r = Write(c.group, c.block, c.item, c.slot, Pattern(c.size, 3));
        ASSERT_TRUE(r);
        // An acknowledgement only says that the frame arrived intact. Whether it changed anything
        // is told by the stored flag in the request log and by comparing the tables.
        EXPECT_EQ(r->frame.code, kReplyAck);
    }
    const CDevSimState after = sim.Snapshot();
    EXPECT_EQ(after.image, before.image);
    EXPECT_EQ(after.groups, before.groups);
    EXPECT_EQ(after.effectGroups, before.effectGroups);
    for (const auto& req : after.requests)
        EXPECT_FALSE(req.stored) << "request " << req.index;
}

TEST_F(DevSimEngine, ReadWithoutTheMarkRecallsTheGroupIntoTheLiveImage)
{
    const auto block = Pattern(296, 77);
    // This write goes to stored group 4 alone; the live image gets the block only through the read
    // that follows, whose slot is 0 and not kReadMark. Channel 1 starts at 408 + 296 = 704 in the
    // live image.
    Write(4, kBlockOutput, 1, 0, block);
    auto r = Read(4, kBlockOutput, 1, 0);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->frame.slot, 0);
    EXPECT_EQ(r->frame.payload, block);
    EXPECT_EQ(0, std::memcmp(sim.Snapshot().image.data() + 408 + 296, block.data(), 296));
}

TEST_F(DevSimEngine, AnswersEverySystemItemTheProgramReads)
{
    sim.SetIdText("MNQZ-AV1.23");
    sim.SetSerial("SN-42");
    sim.SetViewMode(2);
    // Filling the area with 100 + index makes a reply name its own source: 109 in the answer to
    // item 2 means offset 9, and 130, 131 for item 50 mean offsets 30 and 31. Item 21 answers 1
    // and item 52 the view mode, neither of which comes from this pattern.
    std::array<uint8_t, kSystemAreaSize> area{};
    for (int i = 0; i < kSystemAreaSize; ++i)
        area[i] = static_cast<uint8_t>(100 + i);
    sim.SetSystemArea(area.data());
    std::array<uint8_t, kDelayFieldSize> delays{};
    delays[0] = 48;
    delays[48] = 2;
    sim.SetDelayField(delays.data());

    struct Case {
        int item;
        std::vector<uint8_t> payload;
    };
    const std::vector<Case> cases = {
        {2, {109, 110, 111, 112}},
        {4, {'M', 'N', 'Q', 'Z', '-', 'A', 'V', '1', '.', '2', '3', 0}},
        {18, {100, 101, 102, 103, 104, 105, 106}},
        {20, {107}},
        {21, {1}},
        {32, {115}},
        {39, {122}},
        {41, {124}},
        {48, {125}},
        {49, {126}},
        {50, {130, 131}},
        {51, {0, 127}},
        {52, {2}},
        {53, {132, 133}},
    };
    for (const Case& c : cases) {
        auto r = Read(0, kBlockSystem, static_cast<uint8_t>(c.item), 0);
        ASSERT_TRUE(r) << "item " << c.item;
        EXPECT_EQ(r->frame.code, kReplyData) << "item " << c.item;
        EXPECT_EQ(r->frame.item, c.item);
        EXPECT_EQ(r->frame.payload, c.payload) << "item " << c.item;
    }
    auto serial = Read(0, kBlockSystem, 17, 0);
    // The serial number is sent in a fixed field of 24 bytes, so only its first five characters
    // are compared with the text that was set.
    ASSERT_EQ(serial->frame.payload.size(), 24u);
    EXPECT_EQ(std::string(serial->frame.payload.begin(), serial->frame.payload.begin() + 5), "SN-42");
    EXPECT_EQ(Read(0, kBlockSystem, 16, 0)->frame.payload, std::vector<uint8_t>(40, ' '));
    auto delay = Read(0, kBlockSystem, 64, 0);
    EXPECT_EQ(delay->frame.payload, std::vector<uint8_t>(delays.begin(), delays.end()));
    // Names: live, stored group 7, effect group 30's name as item 1.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Read(7, kBlockSystem, 0, 0)->frame.payload.data())),
              "SIM GROUP 7");
    // The text ends at the first zero byte of the payload. The pointer refers to a temporary reply
    // that lives until the end of the full expression, so the string has to be built inside that
    // same expression.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Read(30, kBlockSystem, 1, 0)->frame.payload.data())),
              "SIM EFFECT 30");
    EXPECT_EQ(Read(0, kBlockSystem, 0, 0)->frame.payload.size(), 16u);
    // An item the device does not know is acknowledged without data.
    EXPECT_EQ(Read(0, kBlockSystem, 99, 0)->frame.code, kReplyAck);
}

TEST_F(DevSimEngine, SystemWritesLandInTheSystemTables)
{
    Write(0, kBlockSystem, 2, 0, {3, 4, 5, 6});
    Write(0, kBlockSystem, 35, 0, {77});
    // Low byte first, 0x20 and 0x03 make 0x0320, which is 800.
    Write(0, kBlockSystem, 50, 0, {0x20, 0x03});
    // Item 51 is written as one byte but read back as two, a zero and then the value.
    Write(0, kBlockSystem, 51, 0, {1});
    Write(0, kBlockSystem, 64, 0, Pattern(50, 5));
    Write(0, kBlockSystem, 16, 0, std::vector<uint8_t>(40, 'T'));
    Write(5, kBlockSystem, 0, 0, {'N', 'E', 'W', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Item 2 takes four bytes. Had this single 9 been stored in part, systemArea[9] would be 9
    // below instead of the 3 from the first write.
    Write(0, kBlockSystem, 2, 0, {9}); // too short: ignored
    const CDevSimState s = sim.Snapshot();
    EXPECT_EQ(s.systemArea[9], 3);
    EXPECT_EQ(s.systemArea[12], 6);
    // Items 32 to 41 occupy offsets 15 to 24 in order, so item 35 lands at 15 + 3 = 18.
    EXPECT_EQ(s.systemArea[18], 77);
    EXPECT_EQ(s.systemArea[30] | (s.systemArea[31] << 8), 800);
    EXPECT_EQ(s.systemArea[27], 1);
    EXPECT_EQ(std::vector<uint8_t>(s.delayField.begin(), s.delayField.end()), Pattern(50, 5));
    EXPECT_EQ(s.systemText[39], 'T');
    EXPECT_STREQ(reinterpret_cast<const char*>(s.groups[4].data()), "NEW");
    // And the reads return them.
    EXPECT_EQ(Read(0, kBlockSystem, 51, 0)->frame.payload, (std::vector<uint8_t>{0, 1}));
}

TEST_F(DevSimEngine, LevelsChangeFromPollToPoll)
{
    auto a = Read(0, kBlockSystem, 3, 0);
    auto b = Read(0, kBlockSystem, 3, 0);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->frame.payload.size(), static_cast<size_t>(kLevelPayloadSize));
    EXPECT_NE(a->frame.payload, b->frame.payload);
    const CDevSimState s = sim.Snapshot();
    EXPECT_EQ(s.levelPolls, 2);
    // The state keeps the levels of the latest poll, so it must match the second reply, and taking
    // a snapshot must not advance them.
    EXPECT_TRUE(std::equal(s.levels.begin(), s.levels.end(), b->frame.payload.begin()));
}

TEST_F(DevSimEngine, BrokenFramesGetAResendRequestAndChangeNothing)
{
    const CDevSimState before = sim.Snapshot();
    auto checksum = CDevSim::BuildRequest(kCommandWrite, 0, kBlockOutput, 0, 1, Pattern(8, 2));
    // The last two bytes of a frame are its checksum and its end byte. Flipping one bit of the
    // checksum leaves the header readable, which lets the resend request echo slot 1.
    checksum[checksum.size() - 2] ^= 0x40;
    auto end = CDevSim::BuildRequest(kCommandWrite, 0, kBlockOutput, 0, 1, Pattern(8, 2));
    end.back() = 0xAB;
    for (const auto& frame : {checksum, end}) {
        auto r = Send(frame);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->frame.code, kReplyResend);
        EXPECT_EQ(r->frame.slot, 1);
        // The request to resend is itself a well-formed reply; only the frame it answers was
        // broken.
        EXPECT_TRUE(r->frame.checksumOk);
    }
    const CDevSimState after = sim.Snapshot();
    EXPECT_EQ(after.image, before.image);
    EXPECT_EQ(after.badFrames, 2);
}

TEST_F(DevSimEngine, FaultSwitches)
{
    const auto poll = CDevSim::BuildRequest(kCommandRead, 0, kBlockSystem, 3, 0, std::vector<uint8_t>(8, 0));
    const auto write = CDevSim::BuildRequest(kCommandWrite, 0, kBlockOutput, 1, 2, Pattern(8, 4));

    // Resend to chosen frames (by arrival index): the write is not stored.
    sim.ResendFrames({2});
    EXPECT_EQ(Send(poll)->frame.code, kReplyData);
    EXPECT_EQ(Send(write)->frame.code, kReplyResend);
    EXPECT_FALSE(sim.Requests().back().stored);
    EXPECT_EQ(Send(write)->frame.code, kReplyAck);
    sim.ResendFrames({});

    // Resend by match, a number of times.
    sim.ResendWhen([](const CDevSimRequest& r) { return r.IsWrite(); }, 2);
    EXPECT_EQ(Send(write)->frame.code, kReplyResend);
    EXPECT_EQ(Send(poll)->frame.code, kReplyData);
    EXPECT_EQ(Send(write)->frame.code, kReplyResend);
    EXPECT_EQ(Send(write)->frame.code, kReplyAck);

    sim.SetResendAlways(true);
    EXPECT_EQ(Send(poll)->frame.code, kReplyResend);
    sim.SetResendAlways(false);

    // Corrupt checksums.
    sim.CorruptReplies(1);
    EXPECT_FALSE(Send(poll)->frame.checksumOk);
    EXPECT_TRUE(Send(poll)->frame.checksumOk);
    sim.CorruptWhen([](const CDevSimRequest& r) { return r.IsWrite(); });
    EXPECT_TRUE(Send(poll)->frame.checksumOk);
    EXPECT_FALSE(Send(write)->frame.checksumOk);

    // Silence, dropped items, delays.
    sim.SetSilent(true);
    EXPECT_FALSE(Send(poll));
    sim.SetSilent(false);
    // The poll reads item 3 and is dropped, while the write addresses item 1 and still gets its
    // answer.
    sim.DropItem(3);
    EXPECT_FALSE(Send(poll));
    EXPECT_TRUE(Send(write));
    sim.DropItem(3, false);
    sim.SetReplyDelayMs(40);
    EXPECT_EQ(Send(poll)->delayMs, 40);
    sim.SetReplyDelayMs(0);

    // Unplugged: nothing answered.
    sim.Unplug();
    EXPECT_FALSE(Send(poll));
    sim.Replug();
    EXPECT_TRUE(Send(poll));
}

TEST_F(DevSimEngine, ReplyHookReplacesOrSuppressesReplies)
{
    const auto malformed = CDevSim::BuildReply(kReplyData, 1, 0, kBlockSystem, 3, 0, {1});
    // The hook has three outcomes: bytes replace the reply, an empty vector suppresses it, and
    // nullopt lets the engine's own reply through. It captures malformed by reference, so it must
    // not be called after this test body ends.
    sim.SetReplyHook([&](const CDevSimRequest& r, const std::vector<uint8_t>&) -> std::optional<std::vector<uint8_t>> {
        if (r.IsSystem() && r.item == 3)
            return malformed;
        if (r.IsSystem() && r.item == 4)
            return std::vector<uint8_t>{};
        return std::nullopt;
    });
    auto out = sim.HandleFrame(CDevSim::BuildRequest(kCommandRead, 0, kBlockSystem, 3, 0, std::vector<uint8_t>(8)));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].bytes, malformed);
    EXPECT_TRUE(sim.HandleFrame(CDevSim::BuildRequest(kCommandRead, 0, kBlockSystem, 4, 0, std::vector<uint8_t>(8)))
                    .empty());
    EXPECT_EQ(Read(0, kBlockSystem, 52, 0)->frame.payload, std::vector<uint8_t>{1});
}

TEST_F(DevSimEngine, IdentificationAndFirmwareStateSwitches)
{
    sim.SetIdText("ABCD-XY1.00");
    EXPECT_EQ(sim.Snapshot().IdString(), "ABCD-XY1.00");
    sim.SetIdText("MNQZ-AV1.05");
    // Only the digit before the dot changes, so 1.05 becomes 2.05 and the rest of the
    // identification stays.
    sim.SetMajorVersion('2');
    EXPECT_EQ(sim.Snapshot().IdString(), "MNQZ-AV2.05");

    sim.SetNeedsFirmware(true);
    auto r = Read(0, kBlockSystem, 4, 0);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->frame.code, kReplyData);
    // A device waiting for firmware still answers reads with the data code, but without payload,
    // so the code alone does not show this state. The end step below brings the payloads back: 11
    // characters and a zero make 12 bytes.
    EXPECT_TRUE(r->frame.payload.empty());
    EXPECT_TRUE(Read(0, kBlockOutput, 0)->frame.payload.empty());
    Write(0, kBlockSystem, kStepEnd, 0, {0x12});
    EXPECT_EQ(Read(0, kBlockSystem, 4, 0)->frame.payload.size(), 12u);
}

TEST_F(DevSimEngine, KeepsTheFirmwareBytesOfEveryStep)
{
    const auto dsp0 = Pattern(44, 1);
    const auto dsp1 = Pattern(19, 2);
    const auto mcu = Pattern(48, 3);
    // A packet is a four-byte address, low byte first, then up to 44 data bytes, padded with zeros
    // to 48. The 19 bytes of dsp1 therefore travel with 25 bytes of padding.
    auto dspPacket = [](uint32_t address, std::vector<uint8_t> data) {
        std::vector<uint8_t> p = {static_cast<uint8_t>(address), static_cast<uint8_t>(address >> 8),
                                  static_cast<uint8_t>(address >> 16), static_cast<uint8_t>(address >> 24)};
        p.insert(p.end(), data.begin(), data.end());
        p.resize(48, 0);
        return p;
    };
    auto enter = Write(0, kBlockSystem, kStepEnter, 0, std::vector<uint8_t>(16, 0));
    ASSERT_TRUE(enter);
    EXPECT_EQ(enter->frame.code, kReplyAck);
    EXPECT_EQ(enter->frame.item, kStepEnter);
    EXPECT_TRUE(enter->reboot);
    Write(0, kBlockSystem, kStepDspErase, 0, std::vector<uint8_t>(16, 0));
    Write(0, kBlockSystem, kStepDspData, 0, dspPacket(0, dsp0));
    // 65516 is 44 * 1489, the address of the last chunk, and 65516 + 19 = 65535 = 0xFFFF, the size
    // of the image. The padding would reach beyond that end and must not lengthen it. Jumping here
    // from address 0 does not keep the bytes from being stored.
    Write(0, kBlockSystem, kStepDspData, 0, dspPacket(65516, dsp1));
    Write(0, kBlockSystem, kStepMcuStart, 0, {9, 8, 7, 6});
    Write(0, kBlockSystem, kStepMcuData, 0, mcu);
    auto end = Write(0, kBlockSystem, kStepEnd, 0, {0x5A});
    EXPECT_FALSE(end->reboot);

    const CDevSimFirmware fw = sim.Firmware();
    EXPECT_EQ(fw.steps, (std::vector<int>{54, 58, 59, 59, 55, 56, 57}));
    EXPECT_EQ(fw.enterCount, 1);
    EXPECT_TRUE(fw.dspErased);
    ASSERT_EQ(fw.dsp.size(), 0xFFFFu);
    EXPECT_TRUE(std::equal(dsp0.begin(), dsp0.end(), fw.dsp.begin()));
    EXPECT_TRUE(std::equal(dsp1.begin(), dsp1.end(), fw.dsp.begin() + 65516));
    EXPECT_EQ(fw.dsp[44], 0xFF) << "unwritten bytes stay erased";
    EXPECT_EQ(fw.dspHighWater, 0xFFFF);
    EXPECT_EQ(fw.mcuStart, (std::vector<uint8_t>{9, 8, 7, 6}));
    EXPECT_EQ(fw.mcu, mcu);
    EXPECT_EQ(fw.checksum, 0x5A);
    EXPECT_TRUE(fw.done);
}

TEST(DevSimFirmwareOrder, StepsOutOfTheLoadersOrderAreNoted)
{
    auto step = [](int item, std::vector<uint8_t> payload) {
        return CDevSim::BuildRequest(kCommandWrite, 0, kBlockSystem, static_cast<uint8_t>(item), 0, payload);
    };
    // Successive data packets are 44 bytes apart, so after address 0 the engine expects 44; going
    // straight to 88 counts as one error.
    auto dsp = [&](uint32_t address) {
        std::vector<uint8_t> p(48, 0);
        for (int i = 0; i < 4; ++i)
            p[i] = static_cast<uint8_t>(address >> (8 * i));
        return step(kStepDspData, p);
    };
    const auto zeros16 = std::vector<uint8_t>(16, 0);
    struct Case {
        const char* what;
        std::vector<std::vector<uint8_t>> frames;
        size_t errors;
    } cases[] = {
        {"in order", {step(54, zeros16), step(58, zeros16), dsp(0), dsp(44), step(55, {1, 2, 3, 4}),
                      step(56, std::vector<uint8_t>(48, 9)), step(57, {0x12})}, 0},
        {"DSP data before the erase", {step(54, zeros16), dsp(0)}, 1},
        {"a DSP address skipped", {step(54, zeros16), step(58, zeros16), dsp(0), dsp(88)}, 1},
        {"microcontroller data before the start word", {step(54, zeros16), step(56, std::vector<uint8_t>(48))}, 1},
        {"end without data", {step(54, zeros16), step(57, {0x12})}, 1},
    };
    for (const Case& c : cases) {
        CDevSim sim;
        for (const auto& frame : c.frames) {
            const auto out = sim.HandleFrame(frame);
            ASSERT_EQ(out.size(), 1u) << c.what;
            // Steps out of order are still acknowledged, so the sender can't notice them. They
            // show only in protocolErrors, and a new simulator per case keeps the counts apart.
            EXPECT_EQ(CDevSim::ParseReply(out[0].bytes)->code, kReplyAck) << c.what;
        }
        EXPECT_EQ(sim.Snapshot().protocolErrors.size(), c.errors) << c.what;
    }
}

TEST_F(DevSimEngine, WaitForSeesFramesFromAnotherThread)
{
    std::thread t([&] {
        for (int i = 0; i < 5; ++i)
            sim.HandleFrame(CDevSim::BuildRequest(kCommandRead, 0, kBlockSystem, 3, 0, std::vector<uint8_t>(8)));
    });
    // This is an EXPECT and not an ASSERT because a fatal failure would return before join, and
    // destroying a joinable thread ends the whole program.
    EXPECT_TRUE(sim.WaitForRequests(5, 30000));
    t.join();
    EXPECT_EQ(sim.Inspect([](const CDevSimState& s) { return s.CountRequests(kCommandRead, kBlockSystem, 3); }), 5);
    sim.ClearLog();
    EXPECT_EQ(sim.RequestCount(), 0);
}
