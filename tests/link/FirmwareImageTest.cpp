// Firmware files: what is sent for each layout, and what is refused before the
// device is touched.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "link/FirmwareImage.h"

namespace {

// Works the sum out from the image bytes alone, as a check independent of the class. The first
// four bytes are the start word, which step 55 sends and the sum leaves out, so an image of four
// bytes or fewer gives the bare seed.
uint8_t ExpectedChecksum(const std::vector<uint8_t>& mcu)
{
    uint8_t x = 0x12;
    for (size_t i = 4; i < mcu.size(); ++i)
        x ^= mcu[i];
    return x;
}

} // namespace

TEST(FirmwareImage, McuFileOfTenThousandBytes)
{
    const auto file = MakeFirmwareFile(false, 9996);
    ASSERT_EQ(file.size(), 10000u);
    FirmwareFileError error;
    const auto image = CFirmwareImage::Parse(file, error);
    ASSERT_TRUE(image);
    // Parse has to write the error on success too, since the variable starts without a value.
    EXPECT_EQ(error, FirmwareFileError::None);
    EXPECT_FALSE(image->HasDsp());
    ASSERT_EQ(image->Mcu().size(), 9996u);
    // Mcu() drops the magic but keeps the start word, so image byte 0 is file byte 4.
    EXPECT_TRUE(std::equal(image->Mcu().begin(), image->Mcu().end(), file.begin() + 4));
    // 54, 55, 208 full 56 packets and one with 8 bytes, 57.
    EXPECT_EQ(image->McuDataPacketCount(), 209);
    // 9996 bytes less the start word leave 9992 = 208 * 48 + 8, hence 209 data packets; steps 54,
    // 55 and 57 add one reply each.
    EXPECT_EQ(image->ReplyCount(), 212);
    EXPECT_EQ(image->Checksum(), ExpectedChecksum(image->Mcu()));
}

TEST(FirmwareImage, DspFileWithAndWithoutMcuPart)
{
    FirmwareFileError error;
    const auto both = MakeFirmwareFile(true, 1000);
    ASSERT_EQ(both.size(), 0x40004u + 4u + 1000u); // DSP region, "WMCU", the image
    const auto image = CFirmwareImage::Parse(both, error);
    ASSERT_TRUE(image);
    // Of the 0x40000-byte DSP region only the first 0xFFFF bytes are kept: 1489 * 44 + 19 = 65535.
    ASSERT_EQ(image->Dsp().size(), 0xFFFFu);
    EXPECT_TRUE(std::equal(image->Dsp().begin(), image->Dsp().end(), both.begin() + 4));
    EXPECT_EQ(image->Mcu().size(), 1000u);
    // 0x40008 is the outer magic (4), the DSP region (0x40000) and the inner magic (4).
    EXPECT_TRUE(std::equal(image->Mcu().begin(), image->Mcu().end(), both.begin() + 0x40008));
    // 1489 full 59 packets and one with 19 bytes.
    EXPECT_EQ(image->DspPacketCount(), 1490);
    // ceil(996 / 48) = 21 data packets.
    EXPECT_EQ(image->McuDataPacketCount(), 21);
    // In sending order: 54, 58 (erase), the 59 packets, 55, the 56 packets, 57.
    EXPECT_EQ(image->ReplyCount(), 1 + 1 + 1490 + 1 + 21 + 1);

    const auto dspOnly = CFirmwareImage::Parse(MakeFirmwareFile(true, 0), error);
    ASSERT_TRUE(dspOnly);
    EXPECT_FALSE(dspOnly->HasMcu());
    // Without a microcontroller part steps 55 and 56 drop out, but 57 still ends the update.
    EXPECT_EQ(dspOnly->ReplyCount(), 1 + 1 + 1490 + 1);
    EXPECT_EQ(dspOnly->Checksum(), 0x12) << "no microcontroller bytes: the seed alone";
}

TEST(FirmwareImage, RefusesBadOrInconsistentFiles)
{
    // Both helpers take the file by value, so each case starts from an unchanged mcu or dsp.
    auto withByte = [](std::vector<uint8_t> f, size_t at, uint8_t v) {
        f[at] = v;
        return f;
    };
    auto resized = [](std::vector<uint8_t> f, size_t n) {
        f.resize(n, 0);
        return f;
    };
    const auto mcu = MakeFirmwareFile(false, 500);
    const auto dsp = MakeFirmwareFile(true, 500);
    // The length matters as much as the magic: "WDSP" at the head of a 504-byte file counts as a
    // bad magic, not as a truncated DSP file. A right magic with too few or too many bytes behind
    // it is Inconsistent.
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        FirmwareFileError error;
    } cases[] = {
        {"empty file", {}, FirmwareFileError::BadMagic},
        {"short file with a wrong magic", withByte(mcu, 0, 'X'), FirmwareFileError::BadMagic},
        {"WDSP in a file too short for a DSP part", withByte(withByte(withByte(mcu, 1, 'D'), 2, 'S'), 3, 'P'),
         FirmwareFileError::BadMagic},
        {"long file with a wrong magic", withByte(dsp, 3, 'X'), FirmwareFileError::BadMagic},
        {"WMCU magic only", {'W', 'M', 'C', 'U'}, FirmwareFileError::Inconsistent},
        {"microcontroller start word only", resized(mcu, 8), FirmwareFileError::Inconsistent},
        {"DSP part with a broken WMCU magic", withByte(dsp, 0x40005, 'X'), FirmwareFileError::BadMagic},
        {"DSP part with two stray bytes", resized(MakeFirmwareFile(true, 0), 0x40006),
         FirmwareFileError::Inconsistent},
        {"DSP part with an empty WMCU part", resized(dsp, 0x40008), FirmwareFileError::Inconsistent},
        {"microcontroller part larger than any layout allows", resized(dsp, 0x40008 + 0x40000),
         FirmwareFileError::Inconsistent},
    };
    for (const Case& c : cases) {
        // Set anew for each case, so a code left by the previous one cannot pass for this one's.
        FirmwareFileError error = FirmwareFileError::None;
        EXPECT_FALSE(CFirmwareImage::Parse(c.file, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

TEST(FirmwareImage, LoadReadsTheFileAndReportsAMissingOne)
{
    FirmwareFileError error;
    EXPECT_FALSE(CFirmwareImage::Load("/nonexistent/dir/fw.bin", error));
    EXPECT_EQ(error, FirmwareFileError::OpenFailed);

    // Of this process alone: CTest runs tests in parallel processes.
    const std::string path = ::testing::TempDir() + "r4m_" + std::to_string(::getpid()) + "_fw_image_load.bin";
    const auto file = MakeFirmwareFile(false, 300, 7);
    {
        // The inner block closes the stream, which flushes the bytes to disk before Load reads
        // them.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    const auto image = CFirmwareImage::Load(path, error);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Mcu().size(), 300u);
    std::remove(path.c_str());
}
