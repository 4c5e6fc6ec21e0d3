/*
 * Pins down the state that InitDefaultData leaves in the global image, group names, system area
 * and read order, and the functions that work on that state. The tests change single bytes or link
 * numbers, call ClampInputLevels or IsChannelLinked and look at the result, while BlockOffset is
 * checked as plain address arithmetic. The fixture restores the defaults and separates the
 * channels before each of its tests.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "model/Bytes.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"

namespace {

class DeviceImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitDefaultData();
        for (int i = 0; i < kOutputChannels; ++i)
            g_LinkGroup[i] = i;
    }
};

TEST_F(DeviceImageTest, OutputBandsNineToThirtyStartZeroAndFirstNineAreDefaultBands)
{
    for (int c = 0; c < kOutputChannels; ++c) {
        const uint8_t* block = g_DeviceImage + OutBlockOffset(c);
        for (int s = 0; s < 31; ++s) {
            const uint8_t* rec = block + 8 * s;
            // Records are 8 bytes long. Slots 0 to 8 carry default values and slots 9 to 30 stay
            // all zero in the two words checked.
            if (s < 9) {
                EXPECT_EQ(GetU16(rec), 1000) << c << "/" << s;
                EXPECT_EQ(GetU16(rec + 2), 600);
            } else {
                EXPECT_EQ(GetU16(rec), 0) << c << "/" << s;
                EXPECT_EQ(GetU16(rec + 2), 0);
            }
        }
    }
    // effect area: eight default records
    EXPECT_EQ(GetU16(g_DeviceImage + kOffEffect + 8 * 7), 1000);
    EXPECT_EQ(GetU16(g_DeviceImage + kOffEffect + 8 * 8), 0);
}

TEST_F(DeviceImageTest, GroupNamesAreSpacesAndLiveNamesZero)
{
    for (const auto& group : g_GroupImages) {
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(group[i], ' ');
        // The first name ends in a zero byte at index 15, but the second fills its 16 bytes with
        // spaces up to index 31.
        EXPECT_EQ(group[15], 0);
        for (int i = 16; i < 32; ++i)
            EXPECT_EQ(group[i], ' ');
    }
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(g_DeviceImage[i], 0);
}

TEST_F(DeviceImageTest, SystemAreaDefaultsAndReadOrder)
{
    const uint8_t expected[kSystemAreaSize] = {
        0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 100, 10, 90, 40, 100, 40, 90, 40,
    };
    uint8_t want[kSystemAreaSize];
    std::memcpy(want, expected, sizeof want);
    // The word at offset 30 holds 500, which does not fit in one byte of the table, so it is
    // written into a copy.
    PutU16(want + 30, 500);
    EXPECT_EQ(0, std::memcmp(want, g_SystemArea, kSystemAreaSize));
    for (uint8_t b : g_DelayField)
        EXPECT_EQ(b, 0);
    for (uint8_t b : g_SystemText)
        EXPECT_EQ(b, ' ');

    const int order[] = {1, 0, 2, 3, 17, 18, 18, 20, 34, 35, 36, 37, 38, 39, 64, 4};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(g_SystemReadOrder[i], order[i]);
}

// The flag word tells a signed 16-bit value from a single byte, which decides how the test stores
// the value and reads it back.
struct ClampCase {
    const char* name;
    int offset;
    bool word;
    int value;
    int expected;
};

TEST_F(DeviceImageTest, ClampInputLevelsLimitsEachPair)
{
    const ClampCase cases[] = {
        {"music gain below min", kOffMusicBlock + 78, true, -5, 40},
        {"music gain above max", kOffMusicBlock + 78, true, 120, 90},
        {"mic gain above max", kOffMicBlock + 78, true, 120, 90},
        {"mic gain inside", kOffMicBlock + 78, true, 60, 60},
        {"effect level above max", kOffEffect + 139, false, 250, 100},
        {"effect level below min", kOffEffect + 139, false, 3, 40},
    };
    for (const auto& c : cases) {
        // Each case starts from the default limits, 40 to 90 for the two gains and 40 to 100 for
        // the effect level, with nothing left from the case before.
        InitDefaultData();
        if (c.word)
            PutI16(g_DeviceImage + c.offset, c.value);
        else
            g_DeviceImage[c.offset] = static_cast<uint8_t>(c.value);
        ClampInputLevels();
        const int got = c.word ? GetI16(g_DeviceImage + c.offset) : g_DeviceImage[c.offset];
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST_F(DeviceImageTest, ClampWithInvertedPairLeavesTheMinimum)
{
    // The maximum is applied first and the minimum last: 70 drops to 30 and is then raised to 50.
    // Swapping the two steps would give 30.
    g_SystemArea[kSysMusicGainMax] = 30;
    g_SystemArea[kSysMusicGainMin] = 50;
    PutI16(g_DeviceImage + kOffMusicBlock + 78, 70);
    ClampInputLevels();
    EXPECT_EQ(GetI16(g_DeviceImage + kOffMusicBlock + 78), 50);
}

TEST_F(DeviceImageTest, IsChannelLinkedFollowsLinkGroups)
{
    for (int c = 0; c < kOutputChannels; ++c)
        EXPECT_FALSE(IsChannelLinked(c));
    // Channel 0 already has number 0, so both channels now share it and both count as linked, not
    // just the one that was changed.
    g_LinkGroup[1] = 0;
    EXPECT_TRUE(IsChannelLinked(0));
    EXPECT_TRUE(IsChannelLinked(1));
    for (int c = 2; c < kOutputChannels; ++c)
        EXPECT_FALSE(IsChannelLinked(c));
}

TEST(BlockOffsetTest, AddressesEveryBlockAndRefusesOthers)
{
    EXPECT_EQ(BlockOffset(kBlockMic, 0), 184);
    EXPECT_EQ(BlockOffset(kBlockMusic, 2), 296);
    EXPECT_EQ(BlockOffset(kBlockEffect, 0), 32);
    EXPECT_EQ(BlockOffset(kBlockOutput, 5), 408 + 296 * 5);
    // The sixth output block ends exactly where the image ends: 408 + 5 * 296 + 296 = 2184.
    EXPECT_EQ(BlockOffset(kBlockOutput, 5) + BlockSize(kBlockOutput), kImageSize);
    EXPECT_EQ(BlockOffset(kBlockOutput, 6), -1);
    EXPECT_EQ(BlockOffset(kBlockMusic, 0), -1);
    EXPECT_EQ(BlockOffset(0, 0), -1);
    EXPECT_EQ(BlockOffset(5, 0), -1);
}

} // namespace
