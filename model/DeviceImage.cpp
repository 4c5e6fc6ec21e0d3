/*
 * Holds the shared device tables, gives them their start-up contents, maps a frame's block type
 * and channel to a place in the live image, and keeps three input levels within configured limits.
 * InitDefaultData writes the limit pairs that ClampInputLevels reads, so it has to run first: with
 * an all-zero system area each of the three levels would be forced to 0. The functions work
 * directly on the global arrays and take no lock themselves.
 */
#include "model/DeviceImage.h"

#include <cstring>

#include "model/Bytes.h"
#include "model/FrameLayout.h"
#include "model/Globals.h"

uint8_t g_DeviceImage[kImageSize];
uint8_t g_GroupImages[kGroupCount][kImageSize];
uint8_t g_EffectGroups[kEffectGroupCount][kEffectGroupSize];
uint8_t g_SystemArea[kSystemAreaSize];
uint8_t g_DelayField[kDelayFieldSize];
uint8_t g_SystemText[kSystemTextSize];
int g_LevelValues[kLevelValueCount];
int g_SystemReadOrder[kSystemReadCount + 1];

namespace {

constexpr int kDefaultBandFrequency = 1000;
constexpr int kDefaultGainCode = 600; // 0 dB
constexpr int kDefaultBandCount = 9;
constexpr int kEffectDefaultRecords = 8;

constexpr int kSystemReadItems[kSystemReadCount] = {1, 0, 2, 3, 17, 18, 18, 20, 34, 35, 36, 37, 38, 39, 64};

struct SystemDefault {
    int offset;
    uint8_t value;
};
// Single-byte defaults only. The crossover limit takes two bytes, so InitDefaultData writes it
// separately: 500 is stored low byte first, as 244 and 1.
constexpr SystemDefault kSystemDefaults[] = {
    {15, 100}, {16, 10}, {kSysMicGainMax, 90}, {kSysMicGainMin, 40}, {kSysEffectMax, 100},
    {kSysEffectMin, 40}, {kSysMusicGainMax, 90}, {kSysMusicGainMin, 40}, {23, 0}, {24, 0},
    {25, 0}, {26, 0}, {kSysCrossoverLimitFlag, 0},
};
constexpr int kDefaultCrossoverLimit = 500;

void DefaultBandRecords(uint8_t* block, int count)
{
    for (int s = 0; s < count; ++s)
        PutBandRecord(block + kSlotSize * s, kDefaultBandFrequency, kDefaultGainCode, 0, 0, 0);
}

void DefaultInputBlock(uint8_t* block)
{
    block[89] = 0;
    PutU16(block + 90, 0);
    PutU16(block + 92, 0);
    PutU16(block + 94, 0);
    std::memset(block + 100, 0, 4);
}

// max first, then min: a pair whose min exceeds its max leaves the value at the min.
int ClampPair(int value, int maximum, int minimum)
{
    // With limits 90 and 40, 95 becomes 90 and 10 becomes 40. With a crossed pair, max 30 and min
    // 40, 35 drops to 30 and then rises to 40.
    if (value > maximum)
        value = maximum;
    if (value < minimum)
        value = minimum;
    return value;
}

} // namespace

// The channel must fit the type: mic and effect accept only 0, music only 2, outputs 0 to 5.
// Output channel 2 gives 408 + 2 * 296 = 1000, and channel 5 ends exactly at the image size, 2184.
// Test for -1 before adding the result to an image pointer.
int BlockOffset(int blockType, int channel)
{
    switch (blockType) {
    case kBlockMic:
        return channel == 0 ? kOffMicBlock : -1;
    case kBlockEffect:
        return channel == 0 ? kOffEffect : -1;
    case kBlockMusic:
        return channel == kMusicChannel ? kOffMusicBlock : -1;
    case kBlockOutput:
        return channel >= 0 && channel < kOutputChannels ? OutBlockOffset(channel) : -1;
    default:
        return -1;
    }
}

// Looks at the type alone, so a non-zero size does not prove that the channel is valid;
// BlockOffset decides that.
int BlockSize(int blockType)
{
    switch (blockType) {
    case kBlockMic:
    case kBlockMusic:
        return kInputBlockSize;
    case kBlockEffect:
        return kEffectSize;
    case kBlockOutput:
        return kOutBlockSize;
    default:
        return 0;
    }
}

void PutBandRecord(uint8_t* record, int frequency, int gainCode, int qCode, int slope, int type)
{
    PutU16(record, static_cast<unsigned>(frequency));
    PutU16(record + 2, static_cast<unsigned>(gainCode));
    PutU16(record + 4, static_cast<unsigned>(qCode));
    record[6] = static_cast<uint8_t>(slope);
    record[7] = static_cast<uint8_t>(type);
}

void InitDefaultData()
{
    std::memset(g_DeviceImage, 0, sizeof g_DeviceImage);
    std::memset(g_GroupImages, 0, sizeof g_GroupImages);
    std::memset(g_EffectGroups, 0, sizeof g_EffectGroups);
    std::memset(g_SystemArea, 0, sizeof g_SystemArea);

    uint8_t* music = g_DeviceImage + kOffMusicBlock;
    uint8_t* mic = g_DeviceImage + kOffMicBlock;
    music[72] = 0;
    music[74] = 0;
    DefaultInputBlock(music);
    DefaultInputBlock(mic);

    // Nine 8-byte records fill bytes 0 to 71 of a block, clear of the single bytes set above.
    DefaultBandRecords(music, kDefaultBandCount);
    DefaultBandRecords(mic, kDefaultBandCount);
    for (int c = 0; c < kOutputChannels; ++c)
        DefaultBandRecords(g_DeviceImage + OutBlockOffset(c), kDefaultBandCount);

    for (int c = 0; c < kOutputChannels; ++c) {
        uint8_t* out = g_DeviceImage + OutBlockOffset(c);
        out[254] = 0;
        std::memset(out + 268, 0, 12);
        std::memset(out + 284, 0, 4);
    }

    uint8_t* effect = g_DeviceImage + kOffEffect;
    for (int off : {130, 132, 133, 135, 140, 141, 142})
        effect[off] = 0;
    DefaultBandRecords(effect, kEffectDefaultRecords);

    // Stored groups get blank names but no band defaults, so their band records stay all zero. The
    // first name ends in a zero byte after 15 spaces; the second uses all 16 bytes for spaces.
    for (auto& group : g_GroupImages) {
        std::memset(group + kOffName, ' ', 15);
        group[kOffName + 15] = 0;
        std::memset(group + kOffSecondName, ' ', kNameSize);
    }

    std::memset(g_SystemText, ' ', sizeof g_SystemText);

    for (const auto& d : kSystemDefaults)
        g_SystemArea[d.offset] = d.value;
    PutU16(g_SystemArea + kSysCrossoverLimit, kDefaultCrossoverLimit);
    std::memset(g_DelayField, 0, sizeof g_DelayField);
    g_SystemArea[kSysInputSource] = 1;
    std::memset(g_SystemArea + kSysInputSource + 1, 0, 3);

    InitFrameTemplate();

    for (int& v : g_LevelValues)
        v = 0;

    for (int i = 0; i < kSystemReadCount; ++i)
        g_SystemReadOrder[i] = kSystemReadItems[i];
    g_SystemReadOrder[kSystemReadCount] = kIdentificationItem;
}

void ClampInputLevels()
{
    // A reference to the image byte, so the assignment changes the live image. The level and its
    // limits are all bytes, so the cast back loses nothing.
    uint8_t& effect = g_DeviceImage[kOffEffect + 139];
    effect = static_cast<uint8_t>(ClampPair(effect, g_SystemArea[kSysEffectMax], g_SystemArea[kSysEffectMin]));

    // The gain is a signed 16-bit value while its limits are unsigned bytes: a stored -5 is raised
    // to the minimum, 40 by default.
    uint8_t* micGain = g_DeviceImage + kOffMicBlock + 78;
    PutI16(micGain, ClampPair(GetI16(micGain), g_SystemArea[kSysMicGainMax], g_SystemArea[kSysMicGainMin]));

    uint8_t* musicGain = g_DeviceImage + kOffMusicBlock + 78;
    PutI16(musicGain, ClampPair(GetI16(musicGain), g_SystemArea[kSysMusicGainMax], g_SystemArea[kSysMusicGainMin]));
}

BOOL IsChannelLinked(int channel)
{
    if (channel < 0 || channel >= kOutputChannels)
        return FALSE;
    // The channel itself is skipped, as it would always match its own group. With groups 1, 1, 2,
    // 3, 4, 5, channels 0 and 1 are linked and channel 2 is not.
    for (int i = 0; i < kOutputChannels; ++i) {
        if (i != channel && g_LinkGroup[i] == g_LinkGroup[channel])
            return TRUE;
    }
    return FALSE;
}
