/*
 * Pins down the byte format of CByteArchive by storing strings and bytes, then reading them back.
 * A default-built archive stores and hands its result out through Bytes(); one built from a byte
 * vector loads. The cases check both the exact bytes and the read position, because a failed read
 * must leave the archive and the caller's output as they were.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ByteArchive.h"

namespace {

std::vector<uint8_t> Stored(const std::string& text)
{
    CByteArchive ar;
    ar.WriteString(text);
    return ar.Bytes();
}

TEST(ByteArchiveTest, StringsUseTheShortestLengthForm)
{
    const std::string magic = "qzds-PNQZ-AV1.00";
    std::vector<uint8_t> expected = {0x10};
    expected.insert(expected.end(), magic.begin(), magic.end());
    EXPECT_EQ(Stored(magic), expected);
    EXPECT_EQ(Stored(""), std::vector<uint8_t>{0x00});

    struct Case {
        std::size_t length;
        std::vector<uint8_t> head;
    };
    // Lengths on both sides of each change of form. 254 still fits one byte; 255 takes the 0xFF
    // marker and a 16-bit length, low byte first, so 300 = 0x012C gives 2C 01. 70000 = 0x00011170
    // goes past 16 bits and gives 70 11 01 00.
    const Case cases[] = {
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {300, {0xFF, 0x2C, 0x01}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}}, // 0xFFFE would read as the wide marker
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string text(c.length, 'x');
        const std::vector<uint8_t> bytes = Stored(text);
        ASSERT_EQ(bytes.size(), c.head.size() + c.length);
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + c.head.size()), c.head);

        CByteArchive in(bytes);
        std::string back;
        ASSERT_TRUE(in.ReadString(back));
        EXPECT_EQ(back, text);
        EXPECT_EQ(in.Remaining(), 0u);
    }
}

TEST(ByteArchiveTest, ShortOrWideStringsFailAndReadNothing)
{
    // Each entry breaks at another stage: no length, too little text, a cut 16-bit length, and so
    // on up to a 32-bit length of 0xFFFFFFFF.
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        {0x03, 'a', 'b'},
        {0xFF, 0x05},
        {0xFF, 0x05, 0x00, 'a'},
        {0xFF, 0xFF, 0xFF, 0x01, 0x00},
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'},
        {0xFF, 0xFE, 0xFF, 0x01, 'a', 0},
    };
    for (const auto& bytes : bad) {
        CByteArchive in(bytes);
        std::string text = "kept";
        EXPECT_FALSE(in.ReadString(text));
        EXPECT_EQ(text, "kept");
        EXPECT_EQ(in.Position(), 0u);
    }
}

TEST(ByteArchiveTest, BytesReadOnlyWhenEnoughAreLeftAndOnlyInTheirDirection)
{
    CByteArchive out;
    const uint8_t data[3] = {1, 2, 3};
    out.Write(data, 3);
    out.WriteByte(4);
    EXPECT_TRUE(out.IsStoring());
    uint8_t b = 0;
    EXPECT_FALSE(out.ReadByte(b));
    EXPECT_EQ(out.Bytes(), (std::vector<uint8_t>{1, 2, 3, 4}));

    CByteArchive in(out.Bytes());
    EXPECT_TRUE(in.IsLoading());
    in.WriteByte(9);
    uint8_t four[5] = {0, 0, 0, 0, 7};
    // Five bytes are asked for and four are left, so none may be taken.
    EXPECT_FALSE(in.Read(four, 5));
    EXPECT_EQ(four[4], 7);
    EXPECT_EQ(in.Remaining(), 4u);
    ASSERT_TRUE(in.Read(four, 3));
    ASSERT_TRUE(in.ReadByte(b));
    EXPECT_EQ(b, 4);
    EXPECT_FALSE(in.ReadByte(b));
    EXPECT_TRUE(in.Read(four, 0));
}

} // namespace
