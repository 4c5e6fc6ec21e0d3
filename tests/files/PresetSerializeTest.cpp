/*
 * Checks the preset, all-presets and mode file formats by storing the global tables, comparing the
 * bytes at fixed offsets and loading them back. One serialize function handles both directions: an
 * empty CByteArchive makes it store, one built from bytes makes it load. The tables are filled
 * from a numbered pattern before each test and usually refilled with another number between
 * storing and loading, so that matching data must have come from the file. Refused input is judged
 * by its status and by snapshots of the tables taken before and after. The last tests go through
 * real files in a scratch folder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "files/PresetSerialize.h"
#include "model/Bytes.h"
#include "model/DeviceImage.h"
#include "platform/ByteArchive.h"
#include "tests/files/FileTestSupport.h"

namespace {

using filetest::CTablesSnapshot;
using filetest::FillAllTables;

// A failed status is recorded without stopping, so the caller still receives whatever bytes were
// written.
std::vector<uint8_t> Store(FileStatus (*serialize)(CByteArchive&))
{
    CByteArchive ar;
    EXPECT_EQ(serialize(ar), FileStatus::Ok);
    return ar.Bytes();
}

// Returns the status unchecked, since many callers expect a refusal.
FileStatus Load(FileStatus (*serialize)(CByteArchive&), const std::vector<uint8_t>& bytes)
{
    CByteArchive ar(bytes);
    return serialize(ar);
}

// The leading 0x10 is the length of the 16 characters that follow, so the contents of each format
// begin at offset 17. The size assertion protects the reads below it, but it ends only this
// helper; the calling test carries on.
void ExpectMagic(const std::vector<uint8_t>& file, std::string_view magic)
{
    ASSERT_GE(file.size(), 17u);
    EXPECT_EQ(file[0], 0x10);
    EXPECT_EQ(std::string(file.begin() + 1, file.begin() + 17), magic);
}

class PresetSerializeTest : public ::testing::Test {
protected:
    void SetUp() override { FillAllTables(7); }
};

TEST_F(PresetSerializeTest, PresetFileHoldsMagicThenLiveImageWithMusicSwitchSet)
{
    // Cleared first, so the 1 found in the file must have been put there by the store.
    g_DeviceImage[kOffMusicSwitch] = 0;
    const std::vector<uint8_t> file = Store(SerializePreset);
    ASSERT_EQ(file.size(), 2201u);
    ExpectMagic(file, "qzds-PNQZ-AV1.00");
    EXPECT_EQ(file[17 + 371], 1);
    // The whole image is compared, switch included, so storing must also have set the switch in
    // g_DeviceImage and not just in the file.
    EXPECT_EQ(0, std::memcmp(file.data() + 17, g_DeviceImage, kImageSize));
}

TEST_F(PresetSerializeTest, AllPresetsFileHoldsGroupsLiveImageAndDelayAtTheirOffsets)
{
    const std::vector<uint8_t> file = Store(SerializeAllPresets);
    // 17 bytes of magic, 20 groups of 2184, the live image of 2184 and a delay table of 50 make
    // 45931. The live image thus starts at 17 + 43680 = 43697 and the delay table at 45881.
    ASSERT_EQ(file.size(), 45931u);
    ExpectMagic(file, "qzdA-PNQZ-AV1.00");
    for (int g = 1; g <= 20; ++g) {
        EXPECT_EQ(0, std::memcmp(file.data() + 17 + 2184 * (g - 1), g_GroupImages[g - 1], kImageSize)) << g;
        EXPECT_EQ(file[17 + 2184 * (g - 1) + 371], 1) << g;
    }
    EXPECT_EQ(0, std::memcmp(file.data() + 43697, g_DeviceImage, kImageSize));
    EXPECT_EQ(file[43697 + 371], 1);
    EXPECT_EQ(0, std::memcmp(file.data() + 45881, g_DelayField, kDelayFieldSize));
}

TEST_F(PresetSerializeTest, ModeFileHoldsCurrentPositionAndItsSixSignedDelays)
{
    g_DelayField[kDelayCurrentPosition] = 2;
    // Covers both ends of the signed 16-bit range and both sides of zero. Values are stored low
    // byte first: 960 is 0x03C0 and becomes C0 03, and -32768 becomes 00 80.
    const int delays[6] = {960, -1, 0, 1, 32767, -32768};
    for (int c = 0; c < 6; ++c)
        PutI16(g_DelayField + DelayOffset(2, c), delays[c]);

    const std::vector<uint8_t> file = Store(SerializeModeFile);
    const std::vector<uint8_t> expected = {0x10, 'q', 'z', 'd', 'c', '-', 'P', 'N', 'Q', 'Z', '-', 'A', 'V', '1',
        '.', '0', '0', 2, 0xC0, 0x03, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00, 0xFF, 0x7F, 0x00, 0x80};
    EXPECT_EQ(file, expected);
}

TEST_F(PresetSerializeTest, PresetAndAllPresetsFilesReadBackWhatTheyStored)
{
    const std::vector<uint8_t> preset = Store(SerializePreset);
    const std::vector<uint8_t> live(g_DeviceImage, g_DeviceImage + kImageSize);
    // Overwrites the live image, so the comparison after the load cannot pass on data that was
    // there already.
    FillAllTables(12);
    ASSERT_EQ(Load(SerializePreset, preset), FileStatus::Ok);
    EXPECT_EQ(std::vector<uint8_t>(g_DeviceImage, g_DeviceImage + kImageSize), live);

    const std::vector<uint8_t> all = Store(SerializeAllPresets);
    FillAllTables(13);
    // The effect groups are not carried by the file. They are captured after the refill and must
    // still hold these values once the load is done.
    const std::vector<uint8_t> effect(&g_EffectGroups[0][0], &g_EffectGroups[0][0] + sizeof g_EffectGroups);
    ASSERT_EQ(Load(SerializeAllPresets, all), FileStatus::Ok);
    EXPECT_EQ(Store(SerializeAllPresets), all); // the same images and delay table again
    EXPECT_EQ(std::vector<uint8_t>(&g_EffectGroups[0][0], &g_EffectGroups[0][0] + sizeof g_EffectGroups), effect);
}

// The file is stored at position 1 and loaded while position 3 is current. The delays must go to
// the row named in the file, and the current position must stay as it was.
TEST_F(PresetSerializeTest, LoadingAModeFileFillsItsRowAndTheLoadedPositionOnly)
{
    g_DelayField[kDelayCurrentPosition] = 1;
    for (int c = 0; c < 6; ++c)
        PutI16(g_DelayField + DelayOffset(1, c), 100 * (c + 1));
    const std::vector<uint8_t> file = Store(SerializeModeFile);

    FillAllTables(3);
    g_DelayField[kDelayCurrentPosition] = 3;
    // The expected table is built by hand from the state before the load: row 1 and the
    // loaded-position byte change, and every other byte has to stay equal.
    uint8_t expected[kDelayFieldSize];
    std::memcpy(expected, g_DelayField, sizeof expected);
    for (int c = 0; c < 6; ++c)
        PutI16(expected + DelayOffset(1, c), 100 * (c + 1));
    expected[kDelayLoadedPosition] = 1;

    ASSERT_EQ(Load(SerializeModeFile, file), FileStatus::Ok);
    EXPECT_EQ(0, std::memcmp(g_DelayField, expected, sizeof expected));
    EXPECT_EQ(g_DelayField[kDelayCurrentPosition], 3);
}

// Storing with position 5 succeeds, and the load brings it down to 3. A mode file is stricter: an
// out-of-range position is refused there on both save and load.
TEST_F(PresetSerializeTest, AllPresetsFileWithPositionAboveThreeMakesItThree)
{
    g_DelayField[kDelayCurrentPosition] = 5;
    const std::vector<uint8_t> file = Store(SerializeAllPresets);
    FillAllTables(4);
    ASSERT_EQ(Load(SerializeAllPresets, file), FileStatus::Ok);
    EXPECT_EQ(g_DelayField[kDelayCurrentPosition], 3);
}

TEST_F(PresetSerializeTest, SavingAModeFileAtAnInvalidPositionWritesNothing)
{
    g_DelayField[kDelayCurrentPosition] = 4;
    CByteArchive ar;
    EXPECT_EQ(SerializeModeFile(ar), FileStatus::BadPosition);
    // The position has to be checked before the magic is written, or the archive would hold part
    // of a file.
    EXPECT_TRUE(ar.Bytes().empty());
}

// Every refused file: a clear status, and every table exactly as it was.
TEST_F(PresetSerializeTest, RefusedFilesChangeNothing)
{
    FillAllTables(21);
    const std::vector<uint8_t> preset = Store(SerializePreset);
    const std::vector<uint8_t> all = Store(SerializeAllPresets);
    const std::vector<uint8_t> mode = Store(SerializeModeFile);
    using Edit = std::function<std::vector<uint8_t>(std::vector<uint8_t>)>;
    // Each edit takes its bytes by value, so the three stored files stay intact for the cases that
    // follow.
    const Edit same = [](std::vector<uint8_t> b) { return b; };
    const Edit shortByOne = [](std::vector<uint8_t> b) { b.pop_back(); return b; };
    const Edit onlyMagic = [](std::vector<uint8_t> b) { b.resize(17); return b; };
    const Edit halfMagic = [](std::vector<uint8_t> b) { b.resize(9); return b; };
    const Edit empty = [](std::vector<uint8_t>) { return std::vector<uint8_t>{}; };
    const Edit trailing = [](std::vector<uint8_t> b) { b.push_back(0); return b; };
    // Byte 0 is the length, so index 4 is the fourth character of the magic, the one that tells
    // "qzdA" from the other formats.
    const Edit lowerCaseA = [](std::vector<uint8_t> b) { b[4] = 'a'; return b; };
    const Edit upperCase = [](std::vector<uint8_t> b) { b[1] = 'Q'; return b; };
    const Edit magicLength15 = [](std::vector<uint8_t> b) { b[0] = 15; return b; };
    // The file keeps its size, yet WrongSize is expected, whereas a length of 15 counts as
    // WrongMagic.
    const Edit hugeLength = [](std::vector<uint8_t> b) { b[0] = 0xFF; b[1] = 0xFF; b[2] = 0xFF; return b; };
    // Offset 17 is the first byte after the magic, which in a mode file is the position; 4 is the
    // first value refused.
    const Edit position = [](std::vector<uint8_t> b) { b[17] = 4; return b; };
    const Edit position255 = [](std::vector<uint8_t> b) { b[17] = 255; return b; };
    const Edit random = [](std::vector<uint8_t> b) {
        filetest::FillPattern(b.data(), b.size(), 99);
        return b;
    };

    struct Case {
        const char* name;
        FileStatus (*serialize)(CByteArchive&);
        const std::vector<uint8_t>* file;
        Edit edit;
        FileStatus expected;
    };
    // A complete but foreign magic is reported ahead of a wrong length: an all-presets file read
    // as a preset has 45931 bytes instead of 2201 and still gives WrongMagic. WrongSize is for
    // files whose magic is right but whose length is not, and for those cut off inside the magic.
    const Case cases[] = {
        {"preset short by one", SerializePreset, &preset, shortByOne, FileStatus::WrongSize},
        {"preset only magic", SerializePreset, &preset, onlyMagic, FileStatus::WrongSize},
        {"preset half magic", SerializePreset, &preset, halfMagic, FileStatus::WrongSize},
        {"preset empty", SerializePreset, &preset, empty, FileStatus::WrongSize},
        {"preset trailing byte", SerializePreset, &preset, trailing, FileStatus::WrongSize},
        {"preset magic case", SerializePreset, &preset, upperCase, FileStatus::WrongMagic},
        {"preset magic length", SerializePreset, &preset, magicLength15, FileStatus::WrongMagic},
        {"preset huge string length", SerializePreset, &preset, hugeLength, FileStatus::WrongSize},
        {"preset random", SerializePreset, &preset, random, FileStatus::WrongMagic},
        {"all-presets file as preset", SerializePreset, &all, same, FileStatus::WrongMagic},
        {"mode file as preset", SerializePreset, &mode, same, FileStatus::WrongMagic},
        {"all short by one", SerializeAllPresets, &all, shortByOne, FileStatus::WrongSize},
        {"all only magic", SerializeAllPresets, &all, onlyMagic, FileStatus::WrongSize},
        {"all trailing byte", SerializeAllPresets, &all, trailing, FileStatus::WrongSize},
        {"all magic lower-case a", SerializeAllPresets, &all, lowerCaseA, FileStatus::WrongMagic},
        {"all random", SerializeAllPresets, &all, random, FileStatus::WrongMagic},
        {"preset file as all", SerializeAllPresets, &preset, same, FileStatus::WrongMagic},
        {"mode short by one", SerializeModeFile, &mode, shortByOne, FileStatus::WrongSize},
        {"mode only magic", SerializeModeFile, &mode, onlyMagic, FileStatus::WrongSize},
        {"mode trailing byte", SerializeModeFile, &mode, trailing, FileStatus::WrongSize},
        {"mode position 4", SerializeModeFile, &mode, position, FileStatus::BadPosition},
        {"mode position 255", SerializeModeFile, &mode, position255, FileStatus::BadPosition},
        {"mode random", SerializeModeFile, &mode, random, FileStatus::WrongSize},
        {"preset file as mode", SerializeModeFile, &preset, same, FileStatus::WrongMagic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The files were stored from pattern 21, so with pattern 22 in the tables even a partly
        // applied load would show. Refilling for each case also keeps one failure from affecting
        // the next.
        FillAllTables(22);
        const CTablesSnapshot before = CTablesSnapshot::Take();
        EXPECT_EQ(Load(c.serialize, c.edit(*c.file)), c.expected);
        EXPECT_TRUE(CTablesSnapshot::Take() == before);
    }
}

TEST_F(PresetSerializeTest, WholeFileLoadsReportOpenAndSizeFailuresFirst)
{
    filetest::CScratchFolder folder;
    const CTablesSnapshot before = CTablesSnapshot::Take();
    EXPECT_EQ(LoadPresetFile(folder.File("missing.qzds")), FileStatus::CannotOpen);
    // A folder can be opened for reading on Linux, but reading from it fails, hence CannotRead and
    // not CannotOpen.
    EXPECT_EQ(LoadAllPresetsFile(folder.Path().string()), FileStatus::CannotRead); // a folder

    // One byte over the limit. The zeros are no valid magic either, so TooLarge also shows that
    // the size is checked before the contents.
    std::vector<uint8_t> huge(kMaxPresetFileSize + 1, 0);
    filetest::WriteBytes(folder.File("huge.trvb"), huge);
    EXPECT_EQ(LoadModeFile(folder.File("huge.trvb")), FileStatus::TooLarge);
    EXPECT_TRUE(CTablesSnapshot::Take() == before);
}

TEST_F(PresetSerializeTest, WholeFileSaveAndLoadKeepTheBytes)
{
    filetest::CScratchFolder folder;
    const std::string path = folder.File("a.qzda");
    ASSERT_EQ(SaveAllPresetsFile(path), FileStatus::Ok);
    EXPECT_EQ(filetest::ReadBytes(path), Store(SerializeAllPresets));
    const CTablesSnapshot saved = CTablesSnapshot::Take();
    FillAllTables(8);
    ASSERT_EQ(LoadAllPresetsFile(path), FileStatus::Ok);
    // Limits the comparison to the 21 images, which are the first 21 * 2184 = 45864 bytes of the
    // snapshot. The file does not restore everything FillAllTables overwrote; the effect groups,
    // for one, are not in it.
    const std::size_t images = kImageSize * (1 + kGroupCount); // live image, then the groups
    EXPECT_EQ(0, std::memcmp(CTablesSnapshot::Take().bytes.data(), saved.bytes.data(), images));

    // The parent folders do not exist, and a save is expected to fail rather than create them.
    EXPECT_EQ(SaveModeFile(folder.File("no/such/folder.trvb")), FileStatus::CannotWrite);
}

} // namespace
