/*
 * Checks that the microphone and music inputs store their items in the right place of
 * g_DeviceImage and address the frames to match. Two tables, one of inputs and one of store
 * methods, are crossed so that each pair runs through the same checks by way of the base class
 * CInputChannel. The image is shared by the whole program, so the fixture fills it with a pattern
 * before a test and calls InitDefaultData afterwards. A last test covers two bytes that the
 * microphone alone writes back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "model/CommandFrames.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/MIC_InData.h"
#include "model/Music_InData.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The two inputs share their block code; what must still differ between them is the block
// a store writes and the address its frame carries.
struct InputCase {
    const char* name;
    // Start of the input's block in the image; slot n begins at blockOffset + kSlotSize * n.
    int blockOffset;
    int blockType;
    int channel;
};

struct SlotCase {
    const char* item;
    int slot;
    // Points to a base class member, so one row serves both inputs. TRUE asks for a frame, while
    // FALSE stores just the same but returns null.
    std::unique_ptr<CSendData> (CInputChannel::*store)(BOOL);
};

const InputCase kInputs[] = {
    {"mic", kOffMicBlock, kBlockMic, 0},
    {"music", kOffMusicBlock, kBlockMusic, kMusicChannel},
};

const SlotCase kSlots[] = {
    {"basic", 9, &CInputChannel::StoreBasic},
    {"crossover", 10, &CInputChannel::StoreCrossover},
    {"item 11", 11, &CInputChannel::StoreItem11},
    {"item 12", 12, &CInputChannel::StoreItem12},
};

std::unique_ptr<CInputChannel> MakeInput(const InputCase& in)
{
    std::unique_ptr<CInputChannel> input;
    if (in.blockType == kBlockMic) {
        auto mic = std::make_unique<CMIC_InData>();
        mic->InitBands(8, 10, 20000);
        // The caller owns the input through the base pointer, so CInputChannel must have a virtual
        // destructor.
        input = std::move(mic);
    } else {
        auto music = std::make_unique<CMusic_InData>();
        music->InitBands(8, 10, 20000);
        input = std::move(music);
    }
    return input;
}

Bytes Image() { return Bytes(g_DeviceImage, g_DeviceImage + kImageSize); }

class InputChannelFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_bOnline = 0;
        // A pattern in every byte, so a store that strays from its slot shows.
        for (int i = 0; i < kImageSize; ++i)
            g_DeviceImage[i] = static_cast<uint8_t>(0xA5 ^ i);
    }
    void TearDown() override { InitDefaultData(); }
};

TEST_F(InputChannelFixture, EachStoreWritesOnlyItsSlotAndFramesItsOwnAddress)
{
    for (const InputCase& in : kInputs) {
        for (const SlotCase& s : kSlots) {
            SCOPED_TRACE(std::string(in.name) + " " + s.item);
            auto input = MakeInput(in);
            // The copy is taken after the input is built, so only the two stores that follow can
            // account for a difference.
            const Bytes before = Image();
            EXPECT_EQ(((*input).*s.store)(FALSE), nullptr);
            auto frame = ((*input).*s.store)(TRUE);
            ASSERT_TRUE(frame);

            const uint8_t* f = frame->GetData();
            EXPECT_EQ(f[kFrameBlockType], in.blockType);
            EXPECT_EQ(f[kFrameChannel], in.channel);
            EXPECT_EQ(f[kFrameSlot], s.slot);

            const int slotStart = in.blockOffset + kSlotSize * s.slot;
            const Bytes after = Image();
            EXPECT_EQ(Bytes(f + kFrameHeaderSize, f + kFrameHeaderSize + kSlotSize),
                      Bytes(after.begin() + slotStart, after.begin() + slotStart + kSlotSize))
                << "the frame carries the slot as stored";
            // The scan covers the whole image, so a write into the other input's block is caught
            // too.
            for (int i = 0; i < kImageSize; ++i) {
                if (i < slotStart || i >= slotStart + kSlotSize) {
                    ASSERT_EQ(after[i], before[i]) << "byte " << i << " outside the slot changed";
                }
            }
        }
    }
}

TEST_F(InputChannelFixture, OnlyTheMicOwnsBytes72And74)
{
    for (const InputCase& in : kInputs) {
        SCOPED_TRACE(in.name);
        auto input = MakeInput(in);
        uint8_t* block = g_DeviceImage + in.blockOffset;
        block[72] = 7;
        block[74] = 0;
        input->LoadFromBlock(block);
        // The block is altered behind the input's back: a byte that returns to 7 or 0 was written
        // from the input's own copy, and one that keeps 0x11 or 0x22 was not touched.
        block[72] = 0x11;
        block[74] = 0x22;
        input->StoreBasic(FALSE);
        if (in.blockType == kBlockMic) {
            // The unchecked cast holds because MakeInput builds a CMIC_InData for kBlockMic.
            const auto& mic = static_cast<const CMIC_InData&>(*input);
            EXPECT_EQ(mic.GetLevel(), 7);
            EXPECT_EQ(mic.GetByte74(), 0);
            EXPECT_EQ(block[72], 7);
            EXPECT_EQ(block[74], 0);
        } else {
            EXPECT_EQ(block[72], 0x11);
            EXPECT_EQ(block[74], 0x22);
        }
    }
}

} // namespace
