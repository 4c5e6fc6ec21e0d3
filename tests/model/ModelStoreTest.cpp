// Storing the model into the device image: what a fresh model writes, the bytes it
// never touches, and whole images that go through a load and a store unchanged.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/model/ModelTestSupport.h"

namespace {

using namespace modeltest;

TEST_F(ModelFixture, FreshModelStoresItsConstructionValues)
{
    model->StoreToImage();
    const uint8_t* ch4 = g_DeviceImage + OutBlockOffset(3);
    EXPECT_EQ(ch4[264], 50) << "mix A of an odd channel keeps its initial value";
    EXPECT_EQ(ch4[265], 1);
    EXPECT_EQ(ch4[266], 0) << "mix C and D are not written";
    EXPECT_EQ(ch4[248], 0);
    EXPECT_EQ(GetI16(ch4 + 250), 60);
    EXPECT_EQ(ch4[254], 1);
    EXPECT_EQ(GetI16(ch4 + 280), 300);
    EXPECT_EQ(ch4[282], 106);
    EXPECT_EQ(ch4[283], 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ch4 + 288)), "SR");
    EXPECT_EQ(GetU16(ch4 + 256), 20);
    EXPECT_EQ(ch4[258], 2);
    EXPECT_EQ(ch4[259], 2);
    EXPECT_EQ(GetU16(ch4 + 260), 20000);
    EXPECT_EQ(GetU16(g_DeviceImage + OutBlockOffset(5) + 260), 500) << "ULF low-pass";
    // Band 17 of CH4: 1000 Hz, bypassed, 0.2 octaves (Q code 15), peaking.
    const uint8_t band17[8] = {0xE8, 0x03, 0x58, 0x02, 15, 0, 2, 0};
    EXPECT_EQ(Bytes(ch4 + 8 * 17, ch4 + 8 * 17 + 8), Bytes(band17, band17 + 8));
    EXPECT_EQ(ch4[0], 20);
    EXPECT_EQ(GetU16(ch4 + 8 * 30), 20000);

    const uint8_t* mic = g_DeviceImage + kOffMicBlock;
    const Bytes micBasic = {0, 0, 1, 1, 0, 0, 40, 0};
    EXPECT_EQ(Bytes(mic + 72, mic + 80), micBasic);
    EXPECT_EQ(mic[88], 40);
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
    int from;
    int to;
    const char* what;
};
std::vector<Range> BytesTheModelDoesNotOwn()
{
    std::vector<Range> untouched = {
        {0, 32, "names"},          {32 + 24, 32 + 120, "effect 24..119"}, {32 + 132, 32 + 134, "effect 132..133"},
        {32 + 135, 32 + 136, "effect 135"}, {32 + 141, 32 + 143, "effect 141..142"},
        {184 + 89, 184 + 96, "mic 89..95"}, {184 + 100, 184 + 104, "mic 100..103"},
        {296 + 72, 296 + 73, "music 72"}, {296 + 74, 296 + 75, "music 74"},
        {296 + 89, 296 + 96, "music 89..95"}, {296 + 100, 296 + 104, "music 100..103"},
    };
    for (int c = 0; c < 6; ++c) {
        const int b = OutBlockOffset(c);
        untouched.push_back({b + 266, b + 280, "output 266..279"});
        untouched.push_back({b + 284, b + 288, "output 284..287"});
    }
    return untouched;
}

bool OwnedByTheModel(int i)
{
    for (const Range& r : BytesTheModelDoesNotOwn())
        if (i >= r.from && i < r.to)
            return false;
    return true;
}

TEST_F(ModelFixture, StoringLeavesTheBytesTheModelDoesNotOwn)
{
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

TEST_F(ModelFixture, WholeImageRoundTripsThroughTheModel)
{
    // A device image the model can hold: start from what a model writes, then vary every
    // field it carries.
    model->StoreToImage();
    for (int c = 0; c < 6; ++c) {
        uint8_t* b = g_DeviceImage + OutBlockOffset(c);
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
        b[266] = 33;
        b[267] = 44;
        PutI16(b + 280, 123 + c);
        b[282] = 9;
        b[283] = 2;
        std::memcpy(b + 288, "Sub-L 8c", 8); // all eight bytes used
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
    for (int b : CEffect_Data::kParameterBytes)
        fx[b] = static_cast<uint8_t>(b - 100);
    fx[139] = 60; // inside the effect level limits 40..100
    std::memset(fx + 144, 0, 8);
    std::memcpy(fx + 144, "Hall", 4);
    PutU16(fx + 120, 150);
    PutU16(fx + 124, 9000);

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
    EXPECT_EQ(messages[0], "char Len error!");
    EXPECT_EQ(std::memcmp(g_DeviceImage + OutBlockOffset(1) + 288, "Tweeter8", 8), 0);
}

// The start-up image holds zero records for output bands 9..30, which no device writes:
// the loader refuses them (those bands take their construction values) and says how
// many. The store then writes flat, bypassed bands on the ISO centres there, exactly what
// a model stores before any load, and every other byte the model owns as it was. After
// one load and store the image is one the model carries exactly.
TEST_F(ModelFixture, DefaultImageLoadsStoresAndReachesAFixedPoint)
{
    const Bytes startUp = Image();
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
            PutBandRecord(flat, g_IsoFreq[k], 600, 15, 2, 0);
            EXPECT_EQ(Bytes(b + 8 * k, b + 8 * k + 8), Bytes(flat, flat + 8)) << "channel " << c << " band " << k;
        }
    }
    CKTV_Data second;
    EXPECT_EQ(second.LoadFromImage(g_DeviceImage, 0), 0);
    second.StoreToImage();
    EXPECT_EQ(Image(), once);
}

} // namespace
