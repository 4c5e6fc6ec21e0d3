/*
 * Checks the model against the two things it produces: the bytes of the global device image and
 * the frames sent for changed items. StoreToImage writes the model into g_DeviceImage, and
 * LoadFromImage reads an image back, limiting some fields and refusing impossible band records.
 * Setters used online raise change flags, which GetNextChangedCommand turns into one frame per
 * call until it answers with the poll. The image, the online flag, the link groups and the message
 * handler are global, so the shared fixture resets them around each test. Byte offsets are written
 * out as numbers, relative to the start of a block.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "model/Bytes.h"
#include "model/ChannelLink.h"
#include "model/CommandFrames.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTV_Data.h"
#include "model/ModelNotify.h"

namespace {

using Bytes = std::vector<uint8_t>;

// What a scan result addresses: block type, channel, slot (for the poll: 9, 3, 0).
struct Address {
    // In the scans below, type 4 goes with a zero-based output channel, type 3 with channel 2 is
    // the music input, and type 9 serves both the poll and the delay field. A slot is an 8-byte
    // unit of its block, so output slot 31 starts at byte 31 * 8 = 248.
    int type;
    int channel;
    int slot;
    // The defaulted comparison covers all three members, and C++20 derives != from it. Comparing
    // whole vectors of addresses in the scan tests depends on it too.
    bool operator==(const Address&) const = default;
};

// Lets gtest print a readable address when an expectation fails; without it the raw bytes of the
// struct would be shown. It must stay in the namespace of Address, where argument-dependent lookup
// finds it.
std::ostream& operator<<(std::ostream& os, const Address& a)
{
    return os << "{" << a.type << "," << a.channel << "," << a.slot << "}";
}

// The braced return fills the members by position, so the order here must match the order in
// Address.
Address AddressOf(const CSendData& d)
{
    const uint8_t* f = d.GetData();
    return {f[kFrameBlockType], f[kFrameChannel], f[kFrameSlot]};
}

constexpr Address kPoll{9, 3, 0};
// Shares block type 9 with the poll and differs in the channel, 64 against 3. Code that looks for
// the end of a scan must therefore compare the whole address, not the type alone.
constexpr Address kDelayField{9, 64, 0};

class ModelFixture : public ::testing::Test {
protected:
    // The globals are reset before the model is built, so that construction and the first setters
    // run offline on the default image. Building the model also puts each output channel back into
    // its own link group.
    void SetUp() override
    {
        g_bOnline = 0;
        g_bDelayFieldPending = 0;
        InitDefaultData();
        model = std::make_unique<CKTV_Data>();
    }
    void TearDown() override
    {
        model.reset();
        g_bOnline = 0;
        g_bDelayFieldPending = 0;
        ResetLinkGroups();
        // A test may install a handler that captures its own local vector by reference. That
        // vector is gone once the test body returns, so the handler must not outlive the test.
        SetModelMessageHandler({});
        InitDefaultData();
    }

    // Scans until the poll, at most `limit` frames.
    std::vector<Address> ScanAll(int limit = 200)
    {
        std::vector<Address> seen;
        // The limit ends the loop even if some flag never drops, and the test then fails on the
        // long list instead of hanging. Scanning consumes the pending changes, so a second call
        // straight after a complete one returns an empty list.
        for (int i = 0; i < limit; ++i) {
            auto d = model->GetNextChangedCommand();
            // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is
            // recorded here and the null check below leaves the loop before the pointer is used.
            EXPECT_TRUE(d);
            if (!d)
                break;
            const Address a = AddressOf(*d);
            if (a == kPoll)
                break;
            seen.push_back(a);
        }
        return seen;
    }

    // Returns a copy, so a snapshot keeps its bytes while later loads and stores change the global
    // image.
    static Bytes Image() { return Bytes(g_DeviceImage, g_DeviceImage + kImageSize); }

    std::unique_ptr<CKTV_Data> model;
};

// ---- construction and storing

TEST_F(ModelFixture, FreshModelStoresItsConstructionValues)
{
    model->StoreToImage();
    const uint8_t* ch4 = g_DeviceImage + OutBlockOffset(3);
    // Slot 33 starts at byte 264 with mix A and mix B. Channels with an odd zero-based index start
    // with 50 and 1, the others with 1 and 50.
    EXPECT_EQ(ch4[264], 50) << "mix A of an odd channel keeps its initial value";
    EXPECT_EQ(ch4[265], 1);
    EXPECT_EQ(ch4[266], 0) << "mix C and D are not written";
    EXPECT_EQ(ch4[248], 0);
    EXPECT_EQ(GetI16(ch4 + 250), 60);
    EXPECT_EQ(ch4[254], 1);
    // These are the limiter codes of a fresh channel. By the texts checked further down, threshold
    // 300 reads 0.0dBu, attack 106 reads 100ms and release 5 reads Atk * 32.
    EXPECT_EQ(GetI16(ch4 + 280), 300);
    EXPECT_EQ(ch4[282], 106);
    EXPECT_EQ(ch4[283], 5);
    // Reading the name as a C string works because SR is shorter than the 8-byte field and a zero
    // follows it. A name that fills the field has no terminator inside it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ch4 + 288)), "SR");
    EXPECT_EQ(GetU16(ch4 + 256), 20);
    EXPECT_EQ(ch4[258], 2);
    EXPECT_EQ(ch4[259], 2);
    EXPECT_EQ(GetU16(ch4 + 260), 20000);
    EXPECT_EQ(GetU16(g_DeviceImage + OutBlockOffset(5) + 260), 500) << "ULF low-pass";
    // Band 17 of CH4: 1000 Hz, bypassed, 0.2 octaves (Q code 15), peaking.
    const uint8_t band17[8] = {0xE8, 0x03, 0x58, 0x02, 15, 0, 2, 0};
    // A band record is 8 bytes with its numbers low byte first: 0x03E8 is 1000 Hz and 0x0258 is
    // gain code 600. The Q code follows in bytes 4 and 5, the slope in byte 6 and the type in byte
    // 7. Band k starts at byte 8 * k.
    EXPECT_EQ(Bytes(ch4 + 8 * 17, ch4 + 8 * 17 + 8), Bytes(band17, band17 + 8));
    EXPECT_EQ(ch4[0], 20);
    EXPECT_EQ(GetU16(ch4 + 8 * 30), 20000);

    const uint8_t* mic = g_DeviceImage + kOffMicBlock;
    // Bytes 72 to 79 are slot 9 of the input block. The last two form the 16-bit gain, 40 for the
    // mic, where the music input starts at 60.
    const Bytes micBasic = {0, 0, 1, 1, 0, 0, 40, 0};
    EXPECT_EQ(Bytes(mic + 72, mic + 80), micBasic);
    EXPECT_EQ(mic[88], 40);
    // 0xF4, 0x01 is the 16-bit value 500, low byte first. The field is signed: the round trip
    // below puts -300 into it.
    EXPECT_EQ(Bytes(mic + 96, mic + 100), (Bytes{0xF4, 0x01, 0, 0}));
    EXPECT_EQ(Bytes(mic + 104, mic + 112), (Bytes{'M', 'i', 'c', ' ', '1', 0, 0, 0}));
    EXPECT_EQ(mic[0 + 7], 1) << "band 0 is a low shelf";
    EXPECT_EQ(mic[8 * 8 + 7], 2) << "band 8 is a high shelf";

    const uint8_t* music = g_DeviceImage + kOffMusicBlock;
    EXPECT_EQ(music[73], 0);
    EXPECT_EQ(music[75], 0);
    EXPECT_EQ(GetI16(music + 76), 0);
    EXPECT_EQ(GetI16(music + 78), 60);
    EXPECT_EQ(Bytes(music + 104, music + 112), (Bytes{'M', 'u', 's', 'i', 'c', ' ', '1', 0}));

    const uint8_t* fx = g_DeviceImage + kOffEffect;
    EXPECT_EQ(Bytes(fx + 128, fx + 132), (Bytes{20, 84, 50, 68}));
    EXPECT_EQ(fx[134], 0);
    EXPECT_EQ(Bytes(fx + 136, fx + 141), (Bytes{18, 50, 0, 40, 50}));
    EXPECT_EQ(fx[143], 0);
    EXPECT_EQ(Bytes(fx + 144, fx + 152), (Bytes{'E', 'f', 'f', 'e', 'c', 't', 0, 0}));
    EXPECT_EQ(GetU16(fx + 120), 20);
    EXPECT_EQ(GetU16(fx + 124), 20000);
}

// The bytes of the image that no model object carries.
struct Range {
    // Ranges are half open: the byte at from belongs to the range and the byte at to does not, so
    // {0, 32} covers bytes 0 to 31.
    int from;
    int to;
    const char* what;
};
std::vector<Range> BytesTheModelDoesNotOwn()
{
    // The first number of each sum is the start of a block: 32 for the effect, 184 for the mic,
    // 296 for the music input. The music block has two more entries than the mic block because the
    // model carries bytes 72 and 74 for the mic but not for the music input.
    std::vector<Range> untouched = {
        {0, 32, "names"},          {32 + 24, 32 + 120, "effect 24..119"}, {32 + 132, 32 + 134, "effect 132..133"},
        {32 + 135, 32 + 136, "effect 135"}, {32 + 141, 32 + 143, "effect 141..142"},
        {184 + 89, 184 + 96, "mic 89..95"}, {184 + 100, 184 + 104, "mic 100..103"},
        {296 + 72, 296 + 73, "music 72"}, {296 + 74, 296 + 75, "music 74"},
        {296 + 89, 296 + 96, "music 89..95"}, {296 + 100, 296 + 104, "music 100..103"},
    };
    for (int c = 0; c < 6; ++c) {
        const int b = OutBlockOffset(c);
        // This range takes in the rest of slot 33 after mix A and B, and the whole of slot 34 (272
        // to 279). The next one is the second half of the limiter slot.
        untouched.push_back({b + 266, b + 280, "output 266..279"});
        untouched.push_back({b + 284, b + 288, "output 284..287"});
    }
    return untouched;
}

// A byte not listed counts as owned. If the store starts or stops writing a byte, the table has to
// follow, because the round trip test expects 0 outside the owned bytes and the loaded value
// inside them.
bool OwnedByTheModel(int i)
{
    for (const Range& r : BytesTheModelDoesNotOwn())
        if (i >= r.from && i < r.to)
            return false;
    return true;
}

TEST_F(ModelFixture, StoringLeavesTheBytesTheModelDoesNotOwn)
{
    // The pattern gives neighbouring bytes different values, 0xA5, 0xA4, 0xA7 and so on, so bytes
    // that were shifted or cleared show up. The cast keeps the low 8 bits, which makes it repeat
    // every 256 bytes.
    for (int i = 0; i < kImageSize; ++i)
        g_DeviceImage[i] = static_cast<uint8_t>(0xA5 ^ i);
    const Bytes before = Image();
    model->StoreToImage();
    const std::vector<Range> untouched = BytesTheModelDoesNotOwn();
    const Bytes after = Image();
    for (const auto& r : untouched)
        for (int i = r.from; i < r.to; ++i)
            EXPECT_EQ(after[i], before[i]) << r.what << " byte " << i;
}

// ---- load and store round trips

TEST_F(ModelFixture, WholeImageRoundTripsThroughTheModel)
{
    // A device image the model can hold: start from what a model writes, then vary every
    // field it carries.
    model->StoreToImage();
    for (int c = 0; c < 6; ++c) {
        uint8_t* b = g_DeviceImage + OutBlockOffset(c);
        // The formulas stay within what the loader accepts: frequencies reach 30 + 15000 + 5 =
        // 15035, gain codes lie between 400 and 795, and Q codes go up to 215. Adding c makes the
        // channels differ, so a block stored into the wrong channel is noticed.
        for (int k = 0; k < 31; ++k)
            PutBandRecord(b + 8 * k, 30 + 500 * k + c, 400 + (k * 13 + c) % 401, (k * 7 + c) % 296, k % 2, k % 3);
        b[248] = 1;
        b[249] = static_cast<uint8_t>(c & 1);
        PutI16(b + 250, 10 + c);
        PutI16(b + 252, 480 * c);
        b[254] = 0;
        b[255] = static_cast<uint8_t>(7 + c);
        PutU16(b + 256, 80 + c);
        b[258] = 1;
        b[259] = 6;
        PutU16(b + 260, 12000 - c);
        b[262] = 0;
        b[263] = 3;
        b[264] = 11;
        b[265] = 0;
        // Mix C and D are not carried by the model. With values other than zero here, the
        // comparison after the cleared store shows that they are neither stored nor made up.
        b[266] = 33;
        b[267] = 44;
        PutI16(b + 280, 123 + c);
        b[282] = 9;
        b[283] = 2;
        std::memcpy(b + 288, "Sub-L 8c", 8); // all eight bytes used
        // Replaces the eighth character with the channel digit, giving Sub-L 80 to Sub-L 85. The
        // last byte of the field is thus tested with a value that differs per channel.
        b[295] = static_cast<uint8_t>('0' + c);
    }
    uint8_t* mic = g_DeviceImage + kOffMicBlock;
    for (int k = 0; k < 9; ++k)
        PutBandRecord(mic + 8 * k, 100 + 900 * k, 400 + 20 * k, 95, 1, k % 3);
    mic[72] = 3;
    mic[73] = 1;
    mic[74] = 9;
    mic[75] = 0;
    PutI16(mic + 76, -5);
    // The gains chosen here, 70 for the mic and 45 for the music input, lie inside the loader's
    // limits. A value outside them would be changed on loading, and the round trip could not give
    // the same bytes back.
    PutI16(mic + 78, 70);
    mic[88] = 99;
    PutI16(mic + 96, -300);
    mic[98] = 0x12;
    mic[99] = 0x34;
    std::memcpy(mic + 104, "Vocal-12", 8);
    uint8_t* music = g_DeviceImage + kOffMusicBlock;
    for (int k = 0; k < 9; ++k)
        PutBandRecord(music + 8 * k, 60 + 700 * k, 800 - 30 * k, 200, 0, k % 3);
    music[73] = 1;
    music[75] = 1;
    PutI16(music + 76, 96);
    PutI16(music + 78, 45);
    music[88] = 7;
    PutI16(music + 96, 321);
    music[98] = 0xAB;
    music[99] = 0xCD;
    std::memcpy(music + 104, "Music 12", 8);
    uint8_t* fx = g_DeviceImage + kOffEffect;
    for (int k = 0; k < 3; ++k)
        PutBandRecord(fx + 8 * k, 200 * (k + 1), 500, 50, 0, 0);
    // Each parameter gets a value made from its own offset, 128 becoming 28, so two swapped
    // parameters would show. By the same rule byte 139 would hold 39, just under its lower limit,
    // and is therefore set separately.
    for (int b : CEffect_Data::kParameterBytes)
        fx[b] = static_cast<uint8_t>(b - 100);
    fx[139] = 60; // inside the effect level limits 40..100
    // Hall is shorter than the stored name Effect. Without clearing the field first, the old
    // letters would follow it and the name would read Hallct.
    std::memset(fx + 144, 0, 8);
    std::memcpy(fx + 144, "Hall", 4);
    PutU16(fx + 120, 150);
    PutU16(fx + 124, 9000);

    // The snapshot has to come before the load, because the loader writes limited values back into
    // the image it is given. Taken later, it would hide a field that the load had altered.
    const Bytes original = Image();
    model->LoadFromImage(g_DeviceImage, 0);
    // Stored into a cleared image: a field the store forgets stays 0 and shows.
    std::memset(g_DeviceImage, 0, kImageSize);
    model->StoreToImage();
    const Bytes stored = Image();
    for (int i = 0; i < kImageSize; ++i)
        EXPECT_EQ(stored[i], OwnedByTheModel(i) ? original[i] : 0) << "image byte " << i;
    // The bytes the model does not carry come back from the original image.
    std::memcpy(g_DeviceImage, original.data(), kImageSize);
    model->StoreToImage();
    // Stops the test on a mismatch, since the second half loads this image and compares with the
    // same snapshot.
    ASSERT_EQ(Image(), original);

    // A second model loading the stored image writes the same bytes again.
    CKTV_Data second;
    second.LoadFromImage(g_DeviceImage, 0);
    InitDefaultData();
    std::memcpy(g_DeviceImage, original.data(), kImageSize);
    second.StoreToImage();
    EXPECT_EQ(Image(), original);
}

TEST_F(ModelFixture, FullEightByteNamesStoreBackWithoutTheLengthError)
{
    std::vector<std::string> messages;
    SetModelMessageHandler([&](const std::string& t) { messages.push_back(t); });
    std::memcpy(g_DeviceImage + OutBlockOffset(1) + 288, "Tweeter8", 8);
    std::memcpy(g_DeviceImage + kOffMicBlock + 104, "MicVocal", 8);
    std::memcpy(g_DeviceImage + kOffMusicBlock + 104, "MusicBGM", 8);
    model->LoadFromImage(g_DeviceImage, 0);
    EXPECT_EQ(model->GetOutput(1)->GetName(), "Tweeter8");
    EXPECT_EQ(model->GetMicInput(0)->GetName(), "MicVocal");
    EXPECT_EQ(model->GetMusicInput(0)->GetName(), "MusicBGM");
    // Clearing the image makes sure that the names compared below were written by the store and
    // are not the bytes copied in above.
    std::memset(g_DeviceImage, 0, kImageSize);
    model->StoreToImage();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(std::memcmp(g_DeviceImage + OutBlockOffset(1) + 288, "Tweeter8", 8), 0);
    EXPECT_EQ(std::memcmp(g_DeviceImage + kOffMicBlock + 104, "MicVocal", 8), 0);
    EXPECT_EQ(std::memcmp(g_DeviceImage + kOffMusicBlock + 104, "MusicBGM", 8), 0);

    // A name longer than the field is refused once per store, bytes unchanged.
    model->GetOutput(1)->SetName("Tweeter-9");
    model->StoreToImage();
    ASSERT_EQ(messages.size(), 1u);
    // The name has nine characters for a field of eight. It is held in the model as it is and
    // refused when stored, so the field still shows the name from the store before.
    EXPECT_EQ(messages[0], "char Len error!");
    EXPECT_EQ(std::memcmp(g_DeviceImage + OutBlockOffset(1) + 288, "Tweeter8", 8), 0);
}

// Each field is pushed past one limit: 25000 comes down to 20000, 0 goes up to 20, the music gain
// -5 becomes 40, the mic gain 120 becomes 90, and the effect parameter 250 becomes 100. Mode 0 is
// needed for the last, since some modes skip the effect block.
TEST_F(ModelFixture, LoaderLimitsCrossoversAndInputLevelsInTheImage)
{
    model->StoreToImage();
    uint8_t* ch2 = g_DeviceImage + OutBlockOffset(1);
    PutI16(ch2 + 256, 25000);
    PutI16(ch2 + 260, 0);
    PutI16(g_DeviceImage + kOffMusicBlock + 78, -5);
    PutI16(g_DeviceImage + kOffMicBlock + 78, 120);
    g_DeviceImage[kOffEffect + 139] = 250;
    model->LoadFromImage(g_DeviceImage, 0);
    // The limited value is expected in the image as well as in the model. LoadFromImage changes
    // the buffer passed to it, so a caller that needs the original bytes must copy them first.
    EXPECT_EQ(GetI16(ch2 + 256), 20000);
    EXPECT_EQ(GetI16(ch2 + 260), 20);
    EXPECT_EQ(model->GetOutput(1)->GetHighPass()->GetFrequency(), 20000);
    EXPECT_EQ(model->GetOutput(1)->GetLowPass()->GetFrequency(), 20);
    EXPECT_EQ(model->GetMusicInput(0)->GetGain(), 40);
    EXPECT_EQ(model->GetMicInput(0)->GetGain(), 90);
    EXPECT_EQ(model->GetEffect()->GetParameter(139), 100);
}

// The crossover fields are u16: the limits apply to the unsigned value, so a corrupt
// high-pass of 40000 Hz is lowered and a corrupt low-pass of 40000 Hz is not taken for a
// negative frequency and crushed to 20 Hz.
TEST_F(ModelFixture, CrossoverLimitsReadTheFieldsUnsigned)
{
    struct Case { unsigned highIn; unsigned lowIn; unsigned highOut; unsigned lowOut; };
    // The high-pass has an upper limit alone and the low-pass a lower limit alone: a high-pass of
    // 0 stays 0, and a low-pass of 0xFFFF stays 65535. The rows around 32767 and 32768 are where a
    // signed reading would go wrong.
    const Case cases[] = {
        {20000, 20, 20000, 20},   {20001, 19, 20000, 20},     {32767, 0, 20000, 20},
        {32768, 32768, 20000, 32768}, {40000, 40000, 20000, 40000}, {0xFFFF, 0xFFFF, 20000, 0xFFFF},
        {0, 20000, 0, 20000},     {150, 9000, 150, 9000},
    };
    model->StoreToImage();
    uint8_t* ch3 = g_DeviceImage + OutBlockOffset(2);
    for (const auto& c : cases) {
        PutU16(ch3 + 256, c.highIn);
        PutU16(ch3 + 260, c.lowIn);
        model->LoadFromImage(g_DeviceImage, -1);
        EXPECT_EQ(GetU16(ch3 + 256), c.highOut) << c.highIn;
        EXPECT_EQ(GetU16(ch3 + 260), c.lowOut) << c.lowIn;
        EXPECT_EQ(model->GetOutput(2)->GetHighPass()->GetFrequency(), static_cast<int>(c.highOut)) << c.highIn;
        EXPECT_EQ(model->GetOutput(2)->GetLowPass()->GetFrequency(), static_cast<int>(c.lowOut)) << c.lowIn;
    }
}

TEST_F(ModelFixture, OnlyDeviceModesReloadTheEffectBlock)
{
    model->StoreToImage();
    g_DeviceImage[kOffEffect + 128] = 77;
    struct Case { int mode; int expected; };
    for (const Case c : {Case{-1, 20}, Case{5, 20}, Case{0, 77}}) {
        // A new model for each mode starts with parameter 128 at 20. With a shared one, 77 from an
        // earlier case could remain and pass for a load.
        CKTV_Data m;
        m.LoadFromImage(g_DeviceImage, c.mode);
        EXPECT_EQ(m.GetEffect()->GetParameter(128), c.expected) << "mode " << c.mode;
    }
    CKTV_Data m;
    m.LoadFromImage(g_DeviceImage, 10);
    EXPECT_EQ(m.GetEffect()->GetParameter(128), 77);
}

TEST_F(ModelFixture, LoadingClearsCrossoverFlagsAndKeepsItemFlags)
{
    g_bOnline = 1;
    CKTV_OutData* ch1 = model->GetOutput(0);
    ch1->SetGain(50);
    ch1->GetHighPass()->SetFrequency(400, TRUE);
    ASSERT_TRUE(ch1->GetHighPass()->IsChanged());
    model->StoreToImage();
    // The flags have to be raised online, as an offline setter clears them. Going offline now does
    // not touch the gain flag, and neither does the load, so it is still up at the end.
    g_bOnline = 0;
    model->LoadFromImage(g_DeviceImage, 0);
    EXPECT_FALSE(ch1->GetHighPass()->IsChanged());
    EXPECT_TRUE(ch1->IsBasicChanged());
}

// ---- the change scan

TEST_F(ModelFixture, NothingChangedGivesTheLevelPoll)
{
    for (int i = 0; i < 3; ++i) {
        auto d = model->GetNextChangedCommand();
        ASSERT_TRUE(d);
        EXPECT_EQ(AddressOf(*d), kPoll);
        EXPECT_EQ(d->GetData()[kFrameCommand], kCmdRead);
    }
}

TEST_F(ModelFixture, ScanFollowsTheFixedOrder)
{
    g_bOnline = 1;
    CKTV_OutData* ch1 = model->GetOutput(0);
    CKTV_OutData* ch4 = model->GetOutput(3);
    // Raised in an order unlike the scan's.
    ch4->SetGain(40);
    ch1->GetBand(20)->SetGainIndex(230);
    ch1->GetBand(3)->SetGainIndex(210);
    ch1->SetLimiterAttack(9);
    ch1->GetLowPass()->SetFrequency(15000, TRUE);
    ch1->SetNameChanged(TRUE);
    ch1->SetMixChanged(TRUE);
    ch1->SetPhase(1);
    model->GetMusicInput(0)->SetItem11Changed(TRUE);
    model->GetMusicInput(0)->SetGain(70);
    g_bDelayFieldPending = 1;

    // The delay field comes first, then the inputs, then the output channels in index order.
    // Within a channel the name goes before the basic item, and the bands come last. Setters that
    // touch the same item share one frame, whatever the order of the edits.
    const std::vector<Address> want = {
        kDelayField, {3, 2, 9}, {3, 2, 11},
        {4, 0, 36}, {4, 0, 31}, {4, 0, 32}, {4, 0, 33}, {4, 0, 35}, {4, 0, 3}, {4, 0, 20},
        {4, 3, 31},
    };
    // ScanAll stops at the poll, so equality also proves that no further frame was pending and
    // that each of these items was sent once.
    EXPECT_EQ(ScanAll(), want);
    EXPECT_FALSE(g_bDelayFieldPending.load());
}

TEST_F(ModelFixture, ScanWritesTheSlotIntoTheLiveImageBeforeFraming)
{
    g_bOnline = 1;
    CKTV_OutData* ch3 = model->GetOutput(2);
    ch3->SetGain(47);
    auto d = model->GetNextChangedCommand();
    ASSERT_EQ(AddressOf(*d), (Address{4, 2, 31}));
    EXPECT_EQ(GetI16(g_DeviceImage + OutBlockOffset(2) + 250), 47);
    EXPECT_EQ(std::memcmp(d->GetData() + 14, g_DeviceImage + OutBlockOffset(2) + 248, 8), 0);
    // 24 bytes are 14 before the slot data, the 8 bytes of the slot and 2 after them.
    EXPECT_EQ(d->GetLength(), 24);
}

TEST_F(ModelFixture, ASteppingBandHoldsBackLaterItems)
{
    g_bOnline = 1;
    CKTV_OutData* ch1 = model->GetOutput(0);
    CFilter* band = ch1->GetBand(0); // 20 Hz
    band->SetFrequency(20000, TRUE);
    model->GetOutput(1)->SetGain(10);
    std::vector<int> sent;
    std::vector<Address> order;
    for (int i = 0; i < 20; ++i) {
        auto d = model->GetNextChangedCommand();
        const Address a = AddressOf(*d);
        if (a == kPoll)
            break;
        order.push_back(a);
        // A band record begins with its frequency, so the 16-bit value at frame offset 14 is the
        // step being sent.
        if (a == Address{4, 0, 0})
            sent.push_back(GetU16(d->GetData() + 14));
    }
    const std::vector<int> steps = {40, 80, 160, 320, 640, 1280, 2560, 5120, 10240, 20000, 20000};
    EXPECT_EQ(sent, steps);
    ASSERT_FALSE(order.empty());
    // Each call sends one frame and starts again from the front of the order, so a band that is
    // still stepping keeps its place ahead of the next channel.
    EXPECT_EQ(order.back(), (Address{4, 1, 31})) << "CH2 waits until CH1's band has arrived";
}

TEST_F(ModelFixture, OfflineSettersChangeValuesAndClearFlags)
{
    g_bOnline = 1;
    CKTV_OutData* ch1 = model->GetOutput(0);
    ch1->SetGain(30);
    ASSERT_TRUE(ch1->IsBasicChanged());
    g_bOnline = 0;
    ch1->SetDelay(96);
    // One flag stands for the whole basic item. The offline edit clears it for the earlier online
    // gain as well, and the scan below finds nothing to send.
    EXPECT_FALSE(ch1->IsBasicChanged());
    EXPECT_EQ(ch1->GetDelay(), 96);
    EXPECT_TRUE(ScanAll().empty());
}

// Clearing every flag also ends every frequency that was still stepping,
// so the first scan after connecting sends nothing stale.
TEST_F(ModelFixture, ClearChangedAllEndsSteppingAndClearsEveryFlag)
{
    g_bOnline = 1;
    CKTV_OutData* ch2 = model->GetOutput(1);
    ch2->GetBand(0)->SetFrequency(16000, TRUE);
    ch2->GetHighPass()->SetFrequency(2000, TRUE);
    ch2->GetLowPass()->SetType(4); // sent frequency 20000, target stays
    model->GetMicInput(0)->GetBand(1)->SetFrequency(10000, TRUE);
    model->GetEffect()->GetFilter(0)->SetFrequency(10000, TRUE);
    ch2->SetLimiterRelease(1);
    model->GetMusicInput(0)->SetSwitch(1);
    ASSERT_NE(ch2->GetBand(0)->GetSentFrequency(), 16000);

    model->ClearChangedAll();

    auto everyFilter = [&](auto&& check) {
        for (int c = 0; c < 6; ++c)
            for (int i = 0; i < model->GetOutput(c)->GetBandCount(); ++i)
                check(*model->GetOutput(c)->GetBand(i));
        // GetBandCount covers the crossovers on an output (33) but not on the music input (9). The
        // inputs are therefore walked to 11 by number, which takes in their two crossovers.
        for (int i = 0; i < 11; ++i) {
            check(*model->GetMicInput(0)->GetBand(i));
            check(*model->GetMusicInput(0)->GetBand(i));
        }
        for (int i = 0; i < 5; ++i)
            check(*model->GetEffect()->GetFilter(i));
    };
    everyFilter([](const CFilter& f) {
        EXPECT_FALSE(f.IsChanged());
        // A cleared flag is not enough: the sent frequency must also equal the target, otherwise a
        // step would still be owed.
        EXPECT_EQ(f.GetSentFrequency(), f.GetFrequency());
    });
    EXPECT_FALSE(ch2->IsLimiterChanged());
    EXPECT_FALSE(model->GetMusicInput(0)->IsBasicChanged());
    EXPECT_TRUE(ScanAll().empty()) << "nothing is sent after the flags were cleared";
}

// Offline, a crossover's sent frequency follows its target at once, so
// the slot that a preset save stores carries the edit.
TEST_F(ModelFixture, OfflineCrossoverEditReachesTheStoredSlot)
{
    CKTV_OutData* ch1 = model->GetOutput(0);
    ch1->GetHighPass()->SetFrequency(2000, TRUE); // from 20 Hz: several octaves up
    ch1->GetLowPass()->SetFrequency(8000, TRUE);
    model->StoreToImage();
    EXPECT_EQ(GetU16(g_DeviceImage + OutBlockOffset(0) + 256), 2000);
    EXPECT_EQ(GetU16(g_DeviceImage + OutBlockOffset(0) + 260), 8000);
}

TEST_F(ModelFixture, OnlineCrossoverRiseIsSteppedAndSlot32CarriesTheSentFrequency)
{
    g_bOnline = 1;
    CKTV_OutData* ch1 = model->GetOutput(0);
    ch1->GetHighPass()->SetFrequency(200, TRUE);
    std::vector<int> sent;
    for (int i = 0; i < 10; ++i) {
        auto d = model->GetNextChangedCommand();
        if (AddressOf(*d) != Address{4, 0, 32})
            break;
        sent.push_back(GetU16(d->GetData() + 14));
    }
    // The rise starts from the construction value of 20 Hz. The frame that repeats 200 is part of
    // the sequence, so a rise takes one frame more than its steps.
    EXPECT_EQ(sent, (std::vector<int>{40, 80, 160, 200, 200}));
}

// ---- linking

TEST_F(ModelFixture, UnlinkedSettersTouchNoOtherChannel)
{
    g_bOnline = 1;
    model->GetOutput(1)->SetGain(40);
    model->GetOutput(1)->SetLimiterThreshold(100);
    // The loop leaves out channel 1, the one that was set. The others must show the construction
    // values, gain 60 and threshold 300.
    for (int c : {0, 2, 3, 4, 5}) {
        EXPECT_EQ(model->GetOutput(c)->GetGain(), 60) << c;
        EXPECT_EQ(model->GetOutput(c)->GetLimiterThreshold(), 300) << c;
        EXPECT_FALSE(model->GetOutput(c)->IsBasicChanged()) << c;
    }
}

TEST_F(ModelFixture, LinkedGainCopiesTheBasicItemButNotOnOffOrDelay)
{
    g_bOnline = 1;
    LinkChannel(1, 0);
    CKTV_OutData* ch1 = model->GetOutput(0);
    CKTV_OutData* ch2 = model->GetOutput(1);
    ch1->SetOutputOn(1);
    ch1->SetDelay(48);
    ch2->SetPhase(1);
    ch2->SetEqMode(0);
    // Clears the flags left by the setup, so that a raised flag on CH1 afterwards can come only
    // from the linked copy.
    ch1->SetBasicChanged(FALSE);
    ch2->SetBasicChanged(FALSE);
    // The edit is made on the channel that was linked to the other, so copying works in that
    // direction too. Setting the gain carries gain, phase and EQ mode across together, while
    // on/off and delay stay with each channel.
    ch2->SetGain(40);
    EXPECT_EQ(ch1->GetGain(), 40);
    EXPECT_EQ(ch1->GetPhase(), 1);
    EXPECT_EQ(ch1->GetEqMode(), 0);
    EXPECT_FALSE(ch1->GetBand(5)->IsGraphic());
    EXPECT_EQ(ch1->GetOutputOn(), 1);
    EXPECT_EQ(ch1->GetDelay(), 48);
    // The receiver is sent first because the scan goes by channel index, not by where the edit
    // began. Taking over the EQ mode changed the bands' graphic state but gave no band frames.
    EXPECT_EQ(ScanAll(), (std::vector<Address>{{4, 0, 31}, {4, 1, 31}}));

    // A phase change alone stays on its channel.
    ch2->SetPhase(0);
    EXPECT_EQ(ch1->GetPhase(), 1);

    // Gain 0 sets gain off on every receiver.
    ch2->SetGain(0);
    EXPECT_TRUE(ch1->GetGainOff());
    EXPECT_EQ(ch1->FormatGain(), "-60.0dB");
}

TEST_F(ModelFixture, EqualEqModeLeavesTheReceiversBandsAlone)
{
    LinkChannel(1, 0);
    CKTV_OutData* ch1 = model->GetOutput(0);
    ch1->GetBand(4)->SetGraphic(FALSE); // out of step with the mode on purpose
    model->GetOutput(1)->SetGain(55);
    // Both channels are in the same EQ mode, so the gain copy does not set the receiver's bands
    // again. If it did, band 4 would have become graphic.
    EXPECT_FALSE(ch1->GetBand(4)->IsGraphic());
}

TEST_F(ModelFixture, LinkedLimiterCopiesAllThreeAndOfflineClearsReceiverFlags)
{
    LinkChannel(4, 2);
    LinkChannel(5, 2);
    CKTV_OutData* ch3 = model->GetOutput(2);
    // Raises the flag by hand, so that finding it down afterwards shows the copy cleared it. Left
    // alone, it would have been down from the start.
    model->GetOutput(4)->SetLimiterChanged(TRUE);
    ch3->SetLimiterAttack(20);
    for (int c : {4, 5}) {
        EXPECT_EQ(model->GetOutput(c)->GetLimiterAttack(), 20);
        EXPECT_EQ(model->GetOutput(c)->GetLimiterThreshold(), 300);
        EXPECT_EQ(model->GetOutput(c)->GetLimiterRelease(), 5);
        EXPECT_FALSE(model->GetOutput(c)->IsLimiterChanged()) << "offline copy clears the flag";
    }
    // Channel 3 lies between the linked channels by index but is not in their group, so it keeps
    // its initial attack of 106.
    EXPECT_EQ(model->GetOutput(3)->GetLimiterAttack(), 106);
}

TEST_F(ModelFixture, LinkedFramesCarryTheLinkFlag)
{
    g_bOnline = 1;
    LinkChannel(1, 0);
    model->GetOutput(0)->GetBand(2)->SetGainIndex(250);
    // The band is edited before the gain, yet slot 31 comes out first. Slot 31 is sent for each
    // linked channel separately, whereas the band frame carries the link flag.
    model->GetOutput(0)->SetGain(50);
    auto basic = model->GetNextChangedCommand();
    ASSERT_EQ(AddressOf(*basic), (Address{4, 0, 31}));
    EXPECT_EQ(basic->GetData()[kFrameLink], 0) << "slot 31 never carries the link flag";
    auto band = model->GetNextChangedCommand();
    ASSERT_EQ(AddressOf(*band), (Address{4, 0, 2}));
    EXPECT_EQ(band->GetData()[kFrameLink], 1);
}

TEST_F(ModelFixture, ApplyPresetCopiesValuesButKeepsIdentity)
{
    CKTV_OutData* ch1 = model->GetOutput(0);
    CKTV_OutData* ch2 = model->GetOutput(1);
    ch1->SetGain(33);
    ch1->SetEqMode(0);
    ch1->SetLimiterThreshold(111);
    ch1->GetBand(7)->SetGainIndex(260);
    ch1->SetPhase(1);
    ch1->SetDelay(100);
    // The receiver calls ApplyPreset and the source is the argument. Gain, EQ mode, limiter and
    // bands come across; phase, delay, name and mix keep the receiver's values, so mix B stays 1
    // here although CH1 has 50.
    ch2->ApplyPreset(*ch1);
    EXPECT_EQ(ch2->GetGain(), 33);
    EXPECT_EQ(ch2->GetEqMode(), 0);
    EXPECT_FALSE(ch2->GetBand(7)->IsGraphic());
    EXPECT_EQ(ch2->GetLimiterThreshold(), 111);
    EXPECT_EQ(ch2->GetBand(7)->GetDeviceGain(), 260);
    EXPECT_EQ(ch2->GetPhase(), 0);
    EXPECT_EQ(ch2->GetDelay(), 0);
    EXPECT_EQ(ch2->GetName(), "FR");
    EXPECT_EQ(ch2->GetMixB(), 1);
}

TEST_F(ModelFixture, ModelRootResetsLinksAndOutputPointers)
{
    g_LinkGroup[3] = 0;
    // Building a model has global effects: it undoes existing links and points g_OutputChannels at
    // its own channels, even while the fixture's model is alive.
    CKTV_Data m;
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(g_LinkGroup[c], c);
        EXPECT_EQ(g_OutputChannels[c], m.GetOutput(c));
    }
}

// ---- channel values, texts, bypass and curve

TEST_F(ModelFixture, ConstructionValuesPerChannel)
{
    struct Case { int channel; const char* name; CArgb colour; int role; int lowPass; int mixA; int mixB; };
    const Case cases[] = {
        {0, "FL", {255, 128, 64, 0}, 9, 20000, 1, 50},     {1, "FR", {255, 255, 0, 0}, 8, 20000, 50, 1},
        {2, "SL", {255, 255, 127, 39}, 7, 20000, 1, 50},   {3, "SR", {255, 255, 180, 0}, 9, 20000, 50, 1},
        {4, "Center", {255, 0, 255, 0}, 8, 20000, 1, 50},  {5, "ULF", {255, 0, 0, 255}, 7, 500, 50, 1},
    };
    for (const auto& c : cases) {
        CKTV_OutData* out = model->GetOutput(c.channel);
        EXPECT_EQ(out->GetName(), c.name);
        EXPECT_EQ(out->GetCurveColorPlus(), c.colour);
        // The count is 31 bands plus the two crossovers. Both crossovers report slot 32, since one
        // 8-byte slot, bytes 256 to 263, holds the pair.
        EXPECT_EQ(out->GetBandCount(), 33);
        EXPECT_EQ(out->GetHighPass()->GetRole(), c.role);
        EXPECT_EQ(out->GetLowPass()->GetRole(), c.role);
        EXPECT_EQ(out->GetHighPass()->GetSlot(), 32);
        EXPECT_EQ(out->GetLowPass()->GetFrequency(), c.lowPass);
        EXPECT_EQ(out->GetMixA(), c.mixA);
        EXPECT_EQ(out->GetMixB(), c.mixB);
        // 50 is the value that counts as off for mix A, so channels with an odd index start with
        // mix A off.
        EXPECT_EQ(out->IsMixAOff(), c.mixA == 50);
        EXPECT_FALSE(out->IsNameChanged());
    }
    EXPECT_EQ(model->GetMicInput(0)->GetCurveColorPlus(), (CArgb{255, 255, 128, 51}));
    EXPECT_EQ(model->GetMusicInput(0)->GetCurveColorPlus(), (CArgb{255, 54, 121, 237}));
    EXPECT_EQ(model->GetEffect()->GetCurveColorPlus(), (CArgb{220, 255, 0, 0}));
    EXPECT_EQ(model->GetEffect()->GetHighPass()->GetRole(), 6);
    EXPECT_EQ(model->GetMusicInput(0)->GetInputIndex(), 2);
}

TEST_F(ModelFixture, OutputTexts)
{
    CKTV_OutData* out = model->GetOutput(0);
    struct AttackCase { uint8_t code; const char* text; };
    // Codes 0 to 6 count tenths of a millisecond from 0.3, and from 7 on the text is code minus 6
    // in whole milliseconds: 7 gives 1ms and 106 gives 100ms. The cases 6 and 7 sit on either side
    // of the change.
    for (const auto& c : {AttackCase{0, "0.3ms"}, AttackCase{6, "0.9ms"}, AttackCase{7, "1ms"}, AttackCase{106, "100ms"}}) {
        out->SetLimiterAttack(c.code);
        EXPECT_EQ(out->FormatLimiterAttack(), c.text) << int(c.code);
    }
    struct ThresholdCase { int16_t code; const char* text; };
    // The text is the code minus 300, in tenths: 123 gives -177 tenths, or -17.7dBu.
    for (const auto& c : {ThresholdCase{300, "0.0dBu"}, ThresholdCase{0, "-30.0dBu"}, ThresholdCase{123, "-17.7dBu"}}) {
        out->SetLimiterThreshold(c.code);
        EXPECT_EQ(out->FormatLimiterThreshold(), c.text) << c.code;
    }
    struct ReleaseCase { uint8_t index; const char* text; };
    // Indexes 0 to 5 have a text, and 6, the first one beyond them, gives an empty string.
    for (const auto& c : {ReleaseCase{0, "Atk * 2"}, ReleaseCase{5, "Atk * 32"}, ReleaseCase{6, ""}}) {
        out->SetLimiterRelease(c.index);
        EXPECT_EQ(out->FormatLimiterRelease(), c.text) << int(c.index);
    }
    out->SetGain(60);
    EXPECT_EQ(out->FormatGain(), "0.0dB");
    out->SetGain(45);
    EXPECT_EQ(out->FormatGain(), "-15.0dB");
    out->SetGain(0);
    EXPECT_EQ(out->GetGain(), 0);
    EXPECT_EQ(out->FormatGain(), "-60.0dB");
    out->StoreBasic(FALSE);
    EXPECT_EQ(GetI16(g_DeviceImage + OutBlockOffset(0) + 250), 0);

    // The fixture does not reset the language flag, so the test saves it and puts it back at the
    // end. The texts are built from the flag on each call: the same phase reads differently after
    // the switch, with no setter in between.
    const int chinese = g_bChinese;
    g_bChinese = 0;
    out->SetPhase(1);
    out->SetOutputOn(0);
    EXPECT_EQ(out->FormatPhase(), "Pol-");
    EXPECT_EQ(out->FormatOutputOn(), "OFF");
    g_bChinese = 1;
    EXPECT_EQ(out->FormatPhase(), "反相");
    EXPECT_EQ(out->FormatOutputOn(), "静音");
    out->SetPhase(0);
    out->SetOutputOn(1);
    EXPECT_EQ(out->FormatPhase(), "正相");
    EXPECT_EQ(out->FormatOutputOn(), "开音");
    g_bChinese = chinese;
}

TEST_F(ModelFixture, StoreMixKeepsMixCAndDAndStoreToImageNeverTouchesSlot34)
{
    uint8_t* b = g_DeviceImage + OutBlockOffset(2);
    // Fills slots 33, 34 and 35 with a value that differs from what this channel stores there, 1
    // and 50 for the mix. StoreMix may change the first two bytes alone, and the full store must
    // still leave slot 34 as it is.
    std::memset(b + 264, 0x5C, 24);
    model->GetOutput(2)->StoreMix(FALSE);
    EXPECT_EQ(b[264], 1);
    EXPECT_EQ(b[265], 50);
    for (int i = 266; i < 272; ++i)
        EXPECT_EQ(b[i], 0x5C) << i;
    model->StoreToImage();
    for (int i = 272; i < 280; ++i)
        EXPECT_EQ(b[i], 0x5C) << i;
}

TEST_F(ModelFixture, BypassAllBandsAndRestore)
{
    CKTV_OutData* out = model->GetOutput(0);
    out->GetBand(3)->SetGainIndex(250);
    EXPECT_FALSE(out->UpdateAllBypassed());
    // The returned count of 33 includes the two crossovers. Band 3 was given a gain beforehand,
    // because the bands of a fresh channel are already bypassed and the change would not show.
    EXPECT_EQ(out->BypassAllBands(TRUE), 33);
    EXPECT_TRUE(out->UpdateAllBypassed());
    out->BypassAllBands(FALSE);
    EXPECT_FALSE(out->UpdateAllBypassed());
    EXPECT_FALSE(out->GetBand(3)->IsBypassed());
}

TEST_F(ModelFixture, FlatChannelsLieOnTheZeroRow)
{
    model->SetGraphRect(CRect(0, 0, 900, 400));
    model->GetOutput(0)->SetGain(10); // gain takes no part in the curve
    model->GetOutput(0)->UpdateCurve();
    // CH6 is left out because its low-pass of 500 Hz bends the curve. Each flat point must lie
    // exactly on row 210 in whole pixels and within 0.05 of it in the float version.
    for (int c = 0; c < 5; ++c) {
        const CChannelCurve& curve = model->GetOutput(c)->GetCurve();
        EXPECT_EQ(curve.GetBaseline(), 210);
        for (int i = 0; i < kGridPoints; ++i) {
            EXPECT_EQ(curve.GetPoints()[i].y, 210) << "channel " << c << " point " << i;
            ASSERT_NEAR(curve.GetPointsF()[i].y, 210.0f, 0.05f);
        }
        EXPECT_EQ(curve.GetPoints()[136].x, 509 + 35);
        EXPECT_EQ(curve.GetPoints()[0].x, 34) << "19.7 Hz lies just left of the plot";
    }
    // CH6's 500 Hz Butterworth low-pass: about -3 dB at the 500 Hz grid point.
    const CChannelCurve& ulf = model->GetOutput(5)->GetCurve();
    // The curve is drawn at 10 pixels per dB and y grows downwards, so 3.01 dB of loss lies about
    // 30 pixels below row 210, near 240.
    EXPECT_NEAR(ulf.GetPointsF()[112].y, 210.0 + 10.0 * 3.01, 1.5);
}

// ---- threads

// The worker scans while the GUI thread edits; both go through the program-wide lock.
TEST_F(ModelFixture, ScanAndSettersRunConcurrently)
{
    g_bOnline = 1;
    std::atomic<bool> stop{false};
    std::atomic<int> frames{0};
    std::thread worker([&] {
        // The worker calls the scan without taking the lock itself. Polls are not counted, so the
        // count tells how many changed items were sent.
        while (!stop) {
            auto d = model->GetNextChangedCommand();
            if (d && AddressOf(*d) != kPoll)
                ++frames;
        }
    });
    CKTV_OutData* ch1 = model->GetOutput(0);
    LinkChannel(1, 0);
    for (int i = 0; i < 2000; ++i) {
        ch1->SetGain(static_cast<int16_t>(i % 120));
        ch1->SetLimiterAttack(static_cast<uint8_t>(i % 50));
        // The guard covers the band edit alone and is released at the end of each pass. Held over
        // the whole loop, it would keep the worker out and nothing would run side by side.
        std::lock_guard<std::recursive_mutex> lock(g_csSendQueue);
        ch1->GetBand(i % 31)->SetGainIndex(i % 400);
    }
    while (true) {
        std::lock_guard<std::recursive_mutex> lock(g_csSendQueue);
        bool pending = false;
        for (int c = 0; c < 2; ++c) {
            CKTV_OutData* out = model->GetOutput(c);
            pending = pending || out->IsBasicChanged() || out->IsLimiterChanged();
            for (int k = 0; k < 31; ++k)
                pending = pending || out->GetBand(k)->IsChanged();
        }
        if (!pending)
            break;
    }
    stop = true;
    // The join comes before the final checks, so the frame count is complete. A std::thread
    // destroyed while still joinable would end the program.
    worker.join();
    EXPECT_GT(frames.load(), 0);
    std::lock_guard<std::recursive_mutex> lock(g_csSendQueue);
    EXPECT_EQ(GetI16(g_DeviceImage + OutBlockOffset(1) + 250), ch1->GetGain()) << "the last gain reached CH2's slot";
}

} // namespace

namespace {

// The start-up image holds zero records for output bands 9..30, which no device writes:
// the loader refuses them (those bands take their construction values) and says how
// many. The store then writes flat, bypassed bands on the ISO centres there, exactly what
// a model stores before any load, and every other byte the model owns as it was. After
// one load and store the image is one the model carries exactly.
TEST_F(ModelFixture, DefaultImageLoadsStoresAndReachesAFixedPoint)
{
    const Bytes startUp = Image();
    // The load returns the number of refused records: bands 9 to 30 are 22 per channel, which
    // makes 132 over six channels.
    EXPECT_EQ(model->LoadFromImage(g_DeviceImage, 0), 6 * 22);
    model->StoreToImage();
    const Bytes once = Image();
    for (int c = 0; c < 6; ++c) {
        const uint8_t* b = once.data() + OutBlockOffset(c);
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(Bytes(b + 8 * k, b + 8 * k + 8), Bytes(startUp.data() + OutBlockOffset(c) + 8 * k,
                                                             startUp.data() + OutBlockOffset(c) + 8 * k + 8))
                << "valid start-up record kept: channel " << c << " band " << k;
        for (int k = 9; k < 31; ++k) {
            uint8_t flat[8];
            // This is the record of a fresh band: the centre frequency from the table, gain code
            // 600, Q code 15, slope 2 and type 0.
            PutBandRecord(flat, g_IsoFreq[k], 600, 15, 2, 0);
            EXPECT_EQ(Bytes(b + 8 * k, b + 8 * k + 8), Bytes(flat, flat + 8)) << "channel " << c << " band " << k;
        }
    }
    CKTV_Data second;
    // No record is refused this time, because the first store replaced the zero records with valid
    // ones.
    EXPECT_EQ(second.LoadFromImage(g_DeviceImage, 0), 0);
    second.StoreToImage();
    EXPECT_EQ(Image(), once);
}

// A refused record gives the band its construction values, not what an earlier image
// left in it: the same image always loads into the same model.
TEST_F(ModelFixture, ImpossibleBandRecordIsRefusedCountedAndGivesTheConstructionBand)
{
    model->StoreToImage();
    // Taken before any edit, this is the reference for what a refused band must become.
    const Bytes fresh = Image();
    // First a sound image with edited bands.
    PutBandRecord(g_DeviceImage + OutBlockOffset(2) + 8 * 4, 5000, 700, 40, 1, 0);
    PutBandRecord(g_DeviceImage + kOffMusicBlock + 8 * 1, 3000, 450, 60, 0, 0);
    PutBandRecord(g_DeviceImage + kOffMicBlock + 8 * 0, 700, 500, 80, 1, 2);
    PutBandRecord(g_DeviceImage + kOffEffect + 8 * 2, 4000, 420, 90, 0, 0);
    ASSERT_EQ(model->LoadFromImage(g_DeviceImage, 0), 0);
    // Makes sure that the edited band really reached the model, so that 50 Hz later on cannot be a
    // value that was there all along.
    ASSERT_EQ(model->GetOutput(2)->GetBand(4)->GetFrequency(), 5000);

    struct Case { int offset; const char* what; };
    // Each case uses another kind of block and another bad field, so the four together show that
    // each loader checks its records. The offsets are used again at the end to compare the stored
    // bytes.
    const Case cases[] = {
        {OutBlockOffset(2) + 8 * 4, "output band, Q code beyond the table"},
        {kOffMusicBlock + 8 * 1, "music band, type 9"},
        {kOffMicBlock + 8 * 0, "mic low shelf, gain code 0"},
        {kOffEffect + 8 * 2, "effect band, slope 200"},
    };
    PutBandRecord(g_DeviceImage + cases[0].offset, 500, 700, 400, 0, 0);
    PutBandRecord(g_DeviceImage + cases[1].offset, 500, 700, 10, 0, 9);
    PutBandRecord(g_DeviceImage + cases[2].offset, 0, 0, 0, 0, 0);
    PutBandRecord(g_DeviceImage + cases[3].offset, 500, 700, 10, 200, 0);
    EXPECT_EQ(model->LoadFromImage(g_DeviceImage, 0), 4);
    EXPECT_EQ(model->GetOutput(2)->GetBand(4)->GetFrequency(), 50);
    EXPECT_TRUE(model->GetOutput(2)->GetBand(4)->IsBypassed());
    // The edited image had made this band type 2, a high shelf. A low shelf here shows that the
    // type is reset along with the numbers.
    EXPECT_EQ(model->GetMicInput(0)->GetBand(0)->GetType(), CFilter::kLowShelf);
    model->StoreToImage();
    for (const auto& c : cases)
        EXPECT_EQ(Bytes(g_DeviceImage + c.offset, g_DeviceImage + c.offset + 8),
                  Bytes(fresh.data() + c.offset, fresh.data() + c.offset + 8))
            << c.what;
}

} // namespace

namespace {

TEST_F(ModelFixture, MusicGainZeroIsWhatSlot9Carries)
{
    g_bOnline = 1;
    CMusic_InData* music = model->GetMusicInput(0);
    g_DeviceImage[kOffMusicBlock + 72] = 0x11;
    g_DeviceImage[kOffMusicBlock + 74] = 0x22;
    // The setter accepts 0 for the music input, although the loader raises a low gain to 40. The
    // limit belongs to loading, not to editing.
    music->SetGain(0);
    music->SetSwitch(1);
    auto d = model->GetNextChangedCommand();
    ASSERT_TRUE(d);
    EXPECT_EQ(AddressOf(*d), (Address{3, 2, 9}));
    const Bytes slot(d->GetData() + 14, d->GetData() + 22);
    EXPECT_EQ(slot, (Bytes{0x11, 0, 0x22, 1, 0, 0, 0, 0})) << "bytes 72 and 74 stay as the image held them";
    EXPECT_TRUE(ScanAll().empty());
}

TEST_F(ModelFixture, InputLoadClearsCrossoverFlagsKeepsItemFlags)
{
    g_bOnline = 1;
    CMusic_InData* music = model->GetMusicInput(0);
    CMIC_InData* mic = model->GetMicInput(0);
    music->GetHighPass()->SetFrequency(300, TRUE);
    mic->GetLowPass()->SetFrequency(3000, TRUE);
    music->SetItem11Changed(TRUE);
    // While online, the store writes the frequency last sent, 20 Hz, and not the target of 300.
    // The load below then makes 20 the target as well, so the edit is gone from the model.
    model->StoreToImage();
    model->LoadFromImage(g_DeviceImage, -1);
    EXPECT_FALSE(music->GetHighPass()->IsChanged());
    EXPECT_FALSE(mic->GetLowPass()->IsChanged());
    EXPECT_TRUE(music->IsItem11Changed());
    // Slot 10 carried the sent frequency, which had not yet started stepping up.
    EXPECT_EQ(music->GetHighPass()->GetFrequency(), 20);
    EXPECT_EQ(music->GetHighPass()->GetSentFrequency(), 20);
}

TEST_F(ModelFixture, InputBandsAndNames)
{
    CMIC_InData* mic = model->GetMicInput(0);
    CMusic_InData* music = model->GetMusicInput(0);
    const int freqs[9] = {40, 80, 160, 317, 632, 1261, 2515, 5018, 10000};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(mic->GetBand(i)->GetFrequency(), freqs[i]);
        EXPECT_EQ(music->GetBand(i)->GetSlot(), i);
    }
    EXPECT_EQ(mic->GetBand(0)->GetType(), CFilter::kLowShelf);
    EXPECT_EQ(mic->GetBand(8)->GetType(), CFilter::kHighShelf);
    EXPECT_EQ(music->GetBand(4)->GetType(), CFilter::kPeaking);
    EXPECT_EQ(music->GetHighPass()->GetSlot(), 10);
    EXPECT_EQ(music->GetLowPass()->GetFrequency(), 20000);
    EXPECT_EQ(music->GetBandCount(), 9);
    // Indexes up to 10 reach the nine bands and the two crossovers; 11 is the first one beyond and
    // gives a null pointer.
    EXPECT_EQ(mic->GetBand(11), nullptr);

    // The mic shortens a long name when it is set. An output channel behaves differently: it keeps
    // the long name, and the store refuses it.
    mic->SetName("Microphone");
    EXPECT_EQ(mic->GetName(), "Micropho") << "the mic keeps the 8 bytes its block holds";
    // The mic takes its name as the bytes stand; the music input trims.
    std::memcpy(g_DeviceImage + kOffMicBlock + 104, " Mic A\0\0", 8);
    std::memcpy(g_DeviceImage + kOffMusicBlock + 104, " BGM  \0\0", 8);
    model->LoadFromImage(g_DeviceImage, -1);
    EXPECT_EQ(mic->GetName(), " Mic A");
    EXPECT_EQ(music->GetName(), "BGM");
}

TEST_F(ModelFixture, EffectBlockKeepsItsSevenCharacterName)
{
    uint8_t* fx = g_DeviceImage + kOffEffect;
    model->StoreToImage();
    // The text fills all eight bytes and leaves no terminator in the field, so the loader has to
    // stop at the field's end. Spaces are trimmed on both sides, and the store fills the rest with
    // zeros.
    std::memcpy(fx + 144, " Stage  ", 8);
    model->LoadFromImage(g_DeviceImage, 0);
    EXPECT_EQ(model->GetEffect()->GetName(), "Stage");
    model->StoreToImage();
    EXPECT_EQ(Bytes(fx + 144, fx + 152), (Bytes{'S', 't', 'a', 'g', 'e', 0, 0, 0}));
    // A preset-file load leaves the object, and the next store writes it back.
    fx[129] = 3;
    // Mode -1 does not read the effect block, so the 3 never reaches the model and the store puts
    // the model's 84 over it.
    model->LoadFromImage(g_DeviceImage, -1);
    model->StoreToImage();
    EXPECT_EQ(fx[129], 84);
}

} // namespace
