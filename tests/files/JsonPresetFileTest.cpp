/*
 * Checks the JSON preset format of CJsonPresetFile in both directions, from the global tables to a
 * tree, text and scrambled bytes, and back again. A test typically fills the tables with one
 * seeded pattern, builds a tree or file from them, refills them with another seed and then reads,
 * so bytes that come from the file differ from bytes that were left alone. Files the format would
 * not write are made by editing a built cJSON tree and passing it through FileOf. The tables are
 * globals shared by all tests, so the fixture refills them before each test. Building also changes
 * the live image, so the order of building and taking a snapshot matters.
 */
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "files/JsonPresetFile.h"
#include "model/DeviceImage.h"
#include "tests/files/FileTestSupport.h"

namespace {

using filetest::CTablesSnapshot;
using filetest::FillAllTables;

// Lets unique_ptr own a whole tree: cJSON_Delete frees the root with all its children, so pointers
// obtained through At must not outlive the Json they came from.
struct JsonDeleter {
    void operator()(cJSON* p) const { cJSON_Delete(p); }
};
using Json = std::unique_ptr<cJSON, JsonDeleter>;

// A fixed clock for the upload time, which makes repeated builds print the same text. It stands
// for "2026-03-04 05:06:07".
std::tm FixedTime()
{
    std::tm t{};
    t.tm_year = 2026 - 1900;
    // tm_mon counts from 0, so 2 is March, while tm_mday counts from 1.
    t.tm_mon = 2;
    t.tm_mday = 4;
    t.tm_hour = 5;
    t.tm_min = 6;
    t.tm_sec = 7;
    return t;
}

// Differs from FixedTime in the year alone, so a test can tell the time stored in a file from the
// time stamped by a later build.
std::tm OtherTime()
{
    std::tm t = FixedTime();
    t.tm_year = 2031 - 1900;
    return t;
}

// Lists the keys in the order in which the tree links them, which is also the order they are
// printed in. The item must be a non-null object: array elements have no key string to copy.
std::vector<std::string> Keys(const cJSON* object)
{
    std::vector<std::string> keys;
    for (const cJSON* c = object->child; c != nullptr; c = c->next)
        keys.emplace_back(c->string);
    return keys;
}

// Turns an array of numbers into table bytes for comparison. An element of another type is
// reported but does not stop the walk, so the result keeps one byte per element.
std::vector<uint8_t> Numbers(const cJSON* array)
{
    std::vector<uint8_t> values;
    for (const cJSON* c = array->child; c != nullptr; c = c->next) {
        EXPECT_TRUE(cJSON_IsNumber(c));
        values.push_back(static_cast<uint8_t>(c->valueint));
    }
    return values;
}

std::vector<uint8_t> Bytes(const uint8_t* p, std::size_t n) { return std::vector<uint8_t>(p, p + n); }

// Follows object keys downwards with exact letter case. A missing key gives null, and cJSON's
// lookup on null gives null again, so a broken path ends as null instead of crashing here. The
// result still belongs to the tree.
cJSON* At(cJSON* item, std::initializer_list<const char*> path)
{
    for (const char* key : path)
        item = cJSON_GetObjectItemCaseSensitive(item, key);
    return item;
}

// Prints a tree as the writer does and scrambles it: a file's bytes.
std::vector<uint8_t> FileOf(const cJSON* tree)
{
    // cJSON_Print allocates the text, so it goes back through cJSON_free. strlen leaves out the
    // terminating zero, so the file bytes end with the last character of the JSON.
    char* text = cJSON_Print(tree);
    std::vector<uint8_t> bytes(text, text + std::strlen(text));
    cJSON_free(text);
    CJsonPresetFile::Scramble(bytes.data(), bytes.size());
    return bytes;
}

// Takes the file by value because scrambling works in place; the caller's bytes stay scrambled.
// Scrambling a second time restores the text, as XOR with the same offsets cancels out.
std::string PlainText(std::vector<uint8_t> file)
{
    CJsonPresetFile::Scramble(file.data(), file.size());
    return std::string(file.begin(), file.end());
}

// Key order shared by the "bxw" and "client" blocks. The order is part of what is tested, not just
// the set of keys.
const std::vector<std::string> kCompanyKeyOrder = {"company_brand", "company_briefing_en", "company_briefing_zh",
    "company_contacts", "company_name", "company_qq", "company_tel", "company_web", "company_weixin"};

// Gives each test freshly filled tables and a new preset object with a fixed clock. Without the
// refill, the changes one test makes to the global tables would reach the next.
class JsonPresetFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillAllTables(5);
        m_file.SetClock(FixedTime);
    }
    CJsonPresetFile m_file;
};

TEST_F(JsonPresetFileTest, ScrambleXorsEachByteWithItsOffsetInItsBlock)
{
    // Zero bytes XORed with the offset show the offset itself, so the values below are the key
    // stream. Two full blocks and 10 bytes more also cover a short last block.
    std::vector<uint8_t> data(2 * kJsonScrambleBlockLength + 10, 0);
    CJsonPresetFile::Scramble(data.data(), data.size());
    EXPECT_EQ(data[0], 0);
    EXPECT_EQ(data[1], 1);
    EXPECT_EQ(data[255], 255);
    EXPECT_EQ(data[256], 0);   // low 8 bits of the offset
    // Offset 300 keeps its low 8 bits: 300 - 256 = 44.
    EXPECT_EQ(data[300], 44);
    EXPECT_EQ(data[kJsonScrambleBlockLength], 0); // a new block starts at offset 0
    EXPECT_EQ(data[kJsonScrambleBlockLength + 3], 3);
    EXPECT_EQ(data[2 * kJsonScrambleBlockLength + 9], 9);

    std::vector<uint8_t> text(3000);
    filetest::FillPattern(text.data(), text.size(), 1);
    std::vector<uint8_t> twice = text;
    CJsonPresetFile::Scramble(twice.data(), twice.size());
    // Makes sure that scrambling changed something; otherwise the round trip below would pass even
    // if the function did nothing.
    EXPECT_NE(twice, text);
    CJsonPresetFile::Scramble(twice.data(), twice.size());
    EXPECT_EQ(twice, text);
    // An empty input with a null pointer must be accepted. There is no result to check, only that
    // the call returns.
    CJsonPresetFile::Scramble(nullptr, 0);
}

TEST_F(JsonPresetFileTest, SingleTreeHasTheKeysInOrderAndTheLiveBlocks)
{
    Json tree(m_file.BuildSingle());
    // In a single file "data" comes before "fileType"; the complete file has them the other way
    // round.
    EXPECT_EQ(Keys(tree.get()), (std::vector<std::string>{"bxw", "client", "data_info", "data", "fileType"}));
    EXPECT_EQ(Keys(At(tree.get(), {"bxw"})), kCompanyKeyOrder);
    EXPECT_EQ(Keys(At(tree.get(), {"client"})), kCompanyKeyOrder);
    EXPECT_EQ(Keys(At(tree.get(), {"data_info"})),
        (std::vector<std::string>{"data_android_version", "data_car_brand", "data_car_type", "data_eff_briefing",
            "data_encryption_bool", "data_encryption_byte", "data_group_name", "data_group_num", "data_head_data",
            "data_ios_version", "data_json_version", "data_machine_type", "data_mcu_version", "data_pc_version",
            "data_upload_time", "data_user_info", "data_user_mailbox", "data_user_name", "data_user_tel"}));
    EXPECT_TRUE(cJSON_IsFalse(At(tree.get(), {"data_info", "data_encryption_bool"})));
    EXPECT_TRUE(cJSON_IsNumber(At(tree.get(), {"data_info", "data_head_data"})));
    EXPECT_EQ(At(tree.get(), {"data_info", "data_head_data"})->valueint, 94);
    EXPECT_STREQ(At(tree.get(), {"data_info", "data_upload_time"})->valuestring, "2026-03-04 05:06:07");
    EXPECT_STREQ(At(tree.get(), {"fileType"})->valuestring, "single");

    cJSON* data = At(tree.get(), {"data"});
    EXPECT_EQ(Keys(data), (std::vector<std::string>{"music", "output", "system"}));
    cJSON* music = At(data, {"music", "music"});
    ASSERT_EQ(cJSON_GetArraySize(music), 1);
    // The inner "music" is a list of blocks holding one entry, so its child is the block with the
    // 112 numbers from image offset 296.
    EXPECT_EQ(Numbers(music->child), Bytes(g_DeviceImage + 296, 112));
    cJSON* output = At(data, {"output", "output"});
    ASSERT_EQ(cJSON_GetArraySize(output), 6);
    // Output block c starts at 408 + 296 * c, directly after the music block (296 + 112 = 408).
    // The last one, c = 5, covers offsets 1888 to 2183.
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(Numbers(cJSON_GetArrayItem(output, c)), Bytes(g_DeviceImage + 408 + 296 * c, 296)) << c;

    cJSON* system = At(data, {"system"});
    EXPECT_EQ(Keys(system), (std::vector<std::string>{"cur_password_data", "eff_group_name", "out_led",
                                "pc_source_set", "sound_delay_field", "system_data", "system_group_name",
                                "system_spk_type"}));
    // The first 24 bytes of the system area are split into three blocks of 8: password bytes at 0,
    // source set at 8, system data at 16.
    EXPECT_EQ(Numbers(At(system, {"cur_password_data"})), Bytes(g_SystemArea, 8));
    EXPECT_EQ(Numbers(At(system, {"pc_source_set"})), Bytes(g_SystemArea + 8, 8));
    EXPECT_EQ(Numbers(At(system, {"system_data"})), Bytes(g_SystemArea + 16, 8));
    EXPECT_EQ(Numbers(At(system, {"sound_delay_field"})), Bytes(g_DelayField, 50));
    // These four arrays hold 16 zeros although the tables are full of pattern bytes, so their
    // content is not taken from the tables.
    for (const char* zeros : {"eff_group_name", "out_led", "system_group_name", "system_spk_type"})
        EXPECT_EQ(Numbers(At(system, {zeros})), std::vector<uint8_t>(16, 0)) << zeros;
}

// The defaults that the format fixes (the others are neutral values of ours).
TEST_F(JsonPresetFileTest, ANewRecordWritesTheFixedDefaults)
{
    // A separate object whose metadata nobody has touched, so the values found are the defaults
    // themselves.
    CJsonPresetFile fresh;
    Json tree(fresh.BuildSingle());
    struct Case {
        std::initializer_list<const char*> path;
        const char* text;
    };
    // Path and expected text of each fixed default. The briefing is given as raw bytes because the
    // format stores GBK, not UTF-8.
    const Case texts[] = {
        {{"bxw", "company_brand"}, "BXW"},
        {{"client", "company_brand"}, "20"},
        {{"client", "company_briefing_en"}, "QZ"},
        {{"client", "company_qq"}, "QQ"},
        {{"client", "company_weixin"}, "WEIXIN"},
        {{"data_info", "data_car_brand"}, "2016-02-30"},
        {{"data_info", "data_eff_briefing"}, "\xC4\xBE\xBC\xAA\xCB\xFB"},
        {{"data_info", "data_group_name"}, "Share"},
        {{"data_info", "data_json_version"}, "JsonV1.00"},
        {{"data_info", "data_machine_type"}, "15"},
        {{"data_info", "data_mcu_version"}, "MNQZ-AV1.00"},
        {{"data_info", "data_pc_version"}, "PNQZ-AV1.00"},
        {{"data_info", "data_user_info"}, "MC"},
        {{"data_info", "data_user_mailbox"}, ""},
    };
    for (const Case& c : texts) {
        const cJSON* item = At(tree.get(), c.path);
        // cJSON_IsString is false for null too, so a missing key stops the test here before
        // valuestring is read through a null pointer.
        ASSERT_TRUE(cJSON_IsString(item)) << c.text;
        EXPECT_STREQ(item->valuestring, c.text);
    }
    const std::pair<const char*, int> numbers[] = {
        {"data_encryption_byte", 0}, {"data_group_num", 0}, {"data_head_data", 94}};
    for (const auto& [key, value] : numbers) {
        const cJSON* item = At(tree.get(), {"data_info", key});
        ASSERT_TRUE(cJSON_IsNumber(item)) << key;
        EXPECT_EQ(item->valueint, value) << key;
    }
    EXPECT_EQ(fresh.FileKind(), "single");
    // The default record has no upload time of its own; the time in a tree is stamped when the
    // tree is built.
    EXPECT_EQ(CJsonPresetFile::DefaultMetadata().info.uploadTime, "");
}

TEST_F(JsonPresetFileTest, WritingPutsASpaceIntoCh1sNameAndKeepsItInTheLiveImage)
{
    // Byte 288 of CH1's block, image offset 696. A value other than a space is put there first so
    // that the change made by building can be seen.
    g_DeviceImage[408 + 288] = 'F';
    Json tree(m_file.BuildSingle());
    // Building is not read-only: it writes the space back into the live image. Tests that compare
    // whole blocks therefore take their snapshot after the build.
    EXPECT_EQ(g_DeviceImage[408 + 288], 0x20);
    EXPECT_EQ(cJSON_GetArrayItem(cJSON_GetArrayItem(At(tree.get(), {"data", "output", "output"}), 0), 288)->valueint,
        0x20);
}

TEST_F(JsonPresetFileTest, CompleteTreePutsFileTypeFirstAndCarriesTwentyGroups)
{
    Json tree(m_file.BuildComplete());
    EXPECT_EQ(Keys(tree.get()), (std::vector<std::string>{"bxw", "client", "data_info", "fileType", "data"}));
    EXPECT_STREQ(At(tree.get(), {"fileType"})->valuestring, "complete");
    cJSON* data = At(tree.get(), {"data"});
    ASSERT_TRUE(cJSON_IsArray(data));
    // Entry 0 is the live image together with the system block; entries 1 to 20 are the stored
    // groups and carry no "system".
    ASSERT_EQ(cJSON_GetArraySize(data), 21);
    EXPECT_EQ(Keys(cJSON_GetArrayItem(data, 0)), (std::vector<std::string>{"music", "output", "system"}));
    for (int g = 1; g <= 20; ++g) {
        cJSON* entry = cJSON_GetArrayItem(data, g);
        EXPECT_EQ(Keys(entry), (std::vector<std::string>{"music", "output"})) << g;
        // Entry g belongs to g_GroupImages[g - 1], because entry 0 is taken by the live image.
        EXPECT_EQ(Numbers(At(entry, {"music", "music"})->child), Bytes(g_GroupImages[g - 1] + 296, 112)) << g;
        EXPECT_EQ(Numbers(cJSON_GetArrayItem(At(entry, {"output", "output"}), 5)),
            Bytes(g_GroupImages[g - 1] + 408 + 296 * 5, 296))
            << g;
    }
}

TEST_F(JsonPresetFileTest, FileIsTheScrambledFormattedPrintWithGbkBytesKept)
{
    const std::string text = PlainText(m_file.MakeSingle());
    // rfind with position 0 can match only at the very start, so this is a "starts with" test. The
    // expected text also fixes the tab and newline layout of the formatted print.
    EXPECT_EQ(text.rfind("{\n\t\"bxw\":\t{\n\t\t\"company_brand\":\t\"BXW\",\n", 0), 0u);
    // The GBK bytes must appear unchanged in the text, neither escaped nor converted.
    EXPECT_NE(text.find("\"data_eff_briefing\":\t\"\xC4\xBE\xBC\xAA\xCB\xFB\""), std::string::npos);
    EXPECT_NE(text.find("\"data_machine_type\":\t\"15\""), std::string::npos);
    EXPECT_NE(text.find("\"data_encryption_bool\":\tfalse"), std::string::npos);
    // The file ends with the closing brace: no newline and no terminating zero follow.
    EXPECT_EQ(text.back(), '}');
    EXPECT_EQ(text.find('\0'), std::string::npos);

    // A second build can be compared with the first text because the clock is fixed and the tables
    // have not been refilled in between.
    Json tree(m_file.BuildSingle());
    char* print = cJSON_Print(tree.get());
    EXPECT_EQ(text, std::string(print));
    cJSON_free(print);
}

TEST_F(JsonPresetFileTest, SingleAndCompleteFilesReadBackTheirImagesMetadataAndKind)
{
    filetest::CScratchFolder folder;
    m_file.Metadata().info.userName = "Tuner \xD5\xC5"; // GBK bytes stay bytes
    m_file.Metadata().company[kCompanyWeb] = "www.example.org";

    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "single");
        // Written from seed 40 or 41 and read over seed 42, so a block the reader skipped would
        // keep bytes of the wrong pattern.
        FillAllTables(complete ? 40 : 41);
        // Position 2 is within the range the reader keeps, so the delay field can be compared byte
        // for byte; a value above 3 would come back as 3.
        g_DelayField[kDelayCurrentPosition] = 2;
        const std::string path = folder.File(complete ? "all.lumx" : "one.lumx");
        ASSERT_EQ(complete ? m_file.WriteComplete(path) : m_file.WriteSingle(path), FileStatus::Ok);
        // Taken after the write, since building puts the space into CH1's name and the file
        // carries that space.
        const CTablesSnapshot written = CTablesSnapshot::Take();
        const CJsonMetadata meta = m_file.Metadata();

        CJsonPresetFile reader;
        FillAllTables(42);
        // What the file does not carry keeps its bytes from before the read.
        std::vector<uint8_t> expected = CTablesSnapshot::Take().bytes;
        // Marks one range as carried by the file. The offsets are the same in both snapshots
        // because Take appends the tables in a fixed order.
        auto copy = [&](std::size_t offset, std::size_t n) {
            std::memcpy(expected.data() + offset, written.bytes.data() + offset, n);
        };
        // Offsets in a snapshot: the live image comes first, then 20 group images, then the effect
        // groups, so the system area starts after 21 images and the effect groups.
        const std::size_t groups = kImageSize, system = kImageSize * 21 + sizeof g_EffectGroups;
        // A single file carries image 0 only, a complete one also groups 1 to 20. Group 3, for
        // example, starts at kImageSize + kImageSize * 2, which is three images in.
        for (int g = 0; g <= (complete ? 20 : 0); ++g) {
            const std::size_t image = g == 0 ? 0 : groups + kImageSize * (g - 1);
            copy(image + 296, 112);
            copy(image + 408, 296 * 6);
        }
        // Of the system area only the three 8-byte blocks travel in the file. The rest of it, the
        // first 296 bytes of each image, the effect groups and the system text must survive the
        // read.
        copy(system, 24);
        copy(system + kSystemAreaSize, kDelayFieldSize);

        ASSERT_EQ(complete ? reader.ReadComplete(path) : reader.ReadSingle(path), FileStatus::Ok);
        EXPECT_TRUE(CTablesSnapshot::Take().bytes == expected);
        EXPECT_EQ(reader.Metadata().company, meta.company);
        EXPECT_EQ(reader.Metadata().client, meta.client);
        EXPECT_EQ(reader.Metadata().info, meta.info);
        EXPECT_EQ(reader.FileKind(), complete ? "complete" : "single");
    }
}

TEST_F(JsonPresetFileTest, NextWriteCarriesTheReadMetadataWithItsOwnUploadTime)
{
    m_file.Metadata().info.carType = "Coupe";
    const std::vector<uint8_t> file = m_file.MakeSingle();
    CJsonPresetFile reader;
    reader.SetClock(OtherTime);
    ASSERT_EQ(reader.TakeSingle(file.data(), file.size()), FileStatus::Ok);
    // Reading takes over the time stored in the file, not the reader's own clock.
    EXPECT_EQ(reader.Metadata().info.uploadTime, "2026-03-04 05:06:07");
    Json again(reader.BuildSingle());
    EXPECT_STREQ(At(again.get(), {"data_info", "data_car_type"})->valuestring, "Coupe");
    // Building stamps the time anew from the reader's clock, while the other metadata, such as the
    // car type, is passed on as read.
    EXPECT_STREQ(At(again.get(), {"data_info", "data_upload_time"})->valuestring, "2031-03-04 05:06:07");
}

// Values and shapes that the reader takes as the format says.
TEST_F(JsonPresetFileTest, NumbersBecomeTheirLowByteAndShortOrLongArraysFillWhatFits)
{
    Json tree(m_file.BuildSingle());
    cJSON* music = At(tree.get(), {"data", "music", "music"})->child;
    // Each replacement with the byte it must become. Fractions are cut towards zero before the low
    // byte is taken: -2.7 becomes -2, and -2 + 256 = 254. Elements that are not numbers become 0
    // and still use up their position.
    const std::pair<cJSON*, uint8_t> values[] = {
        {cJSON_CreateNumber(300), 44}, {cJSON_CreateNumber(-1), 255}, {cJSON_CreateNumber(256), 0},
        {cJSON_CreateNumber(2.7), 2}, {cJSON_CreateNumber(-2.7), 254}, {cJSON_CreateString("7"), 0},
        {cJSON_CreateNull(), 0}, {cJSON_CreateTrue(), 0}, {cJSON_CreateArray(), 0},
    };
    // The replacing item now belongs to the tree and the old one is freed, so the values need no
    // clean-up of their own.
    for (int i = 0; i < static_cast<int>(std::size(values)); ++i)
        cJSON_ReplaceItemInArray(music, i, values[i].first);
    // Makes the music list 120 long. Without a limit of 112 the last eight values would land on
    // image offsets 408 to 415, the start of CH1.
    for (int i = 112; i < 120; ++i)
        cJSON_AddItemToArray(music, cJSON_CreateNumber(1)); // must not reach CH1
    // CH1 and CH3 get only 3 values, CH2 gets 300.
    cJSON* output = At(tree.get(), {"data", "output", "output"});
    // CH2's block holds 296 bytes, so 4 of the 300 values are surplus and would land on offsets
    // 1000 to 1003, where CH3 begins.
    std::vector<int> long300(300, 9);
    cJSON_ReplaceItemInArray(output, 1, cJSON_CreateIntArray(long300.data(), 300));
    const int three[3] = {1, 2, 3};
    cJSON_ReplaceItemInArray(output, 0, cJSON_CreateIntArray(three, 3));
    cJSON_ReplaceItemInArray(output, 2, cJSON_CreateIntArray(three, 3));
    const std::vector<uint8_t> file = FileOf(tree.get());

    FillAllTables(6);
    const CTablesSnapshot before = CTablesSnapshot::Take();
    ASSERT_EQ(m_file.TakeSingle(file.data(), file.size()), FileStatus::Ok);
    for (int i = 0; i < static_cast<int>(std::size(values)); ++i)
        EXPECT_EQ(g_DeviceImage[296 + i], values[i].second) << i;
    EXPECT_EQ(Bytes(g_DeviceImage + 408, 3), (std::vector<uint8_t>{1, 2, 3}));
    // CH1's own list covers only its first 3 bytes, so surplus music values would show here from
    // offset 411 on.
    EXPECT_EQ(Bytes(g_DeviceImage + 408 + 3, 293), Bytes(before.bytes.data() + 408 + 3, 293));
    EXPECT_EQ(Bytes(g_DeviceImage + 408 + 296, 296), std::vector<uint8_t>(296, 9));
    EXPECT_EQ(Bytes(g_DeviceImage + 408 + 592, 3), (std::vector<uint8_t>{1, 2, 3}));
    // Surplus values of CH2 at 1000 to 1002 could be hidden by CH3's own 1, 2, 3, but the fourth,
    // at 1003 (408 + 595), would show up as a 9.
    EXPECT_EQ(Bytes(g_DeviceImage + 408 + 595, 293), Bytes(before.bytes.data() + 408 + 595, 293));
}

TEST_F(JsonPresetFileTest, KeysInOtherLetterCaseAreAccepted)
{
    Json tree(m_file.BuildSingle());
    // Detaching keeps the item alive, and adding it again under the new name gives it back to the
    // object as its last child. The renamed keys therefore change their place as well as their
    // case.
    auto rename = [](cJSON* object, const char* from, const char* to) {
        cJSON* item = cJSON_DetachItemFromObjectCaseSensitive(object, from);
        cJSON_AddItemToObject(object, to, item);
    };
    rename(tree.get(), "bxw", "BXW");
    rename(At(tree.get(), {"client"}), "company_brand", "Company_Brand");
    // At compares letter case exactly, so only the inner "music" may be renamed here; an outer key
    // must keep its name for as long as later paths go through it.
    rename(At(tree.get(), {"data", "music"}), "music", "MUSIC");
    rename(At(tree.get(), {"data", "system"}), "cur_password_data", "CUR_PASSWORD_DATA");
    rename(tree.get(), "fileType", "FILETYPE");
    const std::vector<uint8_t> file = FileOf(tree.get());
    EXPECT_EQ(m_file.TakeSingle(file.data(), file.size()), FileStatus::Ok);
}

TEST_F(JsonPresetFileTest, CompleteFileTakesEntriesUpToGroupTwentyAndLeavesMissingGroups)
{
    Json tree(m_file.BuildComplete());
    cJSON* data = At(tree.get(), {"data"});
    // Raises the list from 21 to 25 entries. The extra ones are texts, so the reader would have to
    // refuse them if it looked at their type.
    for (int extra = 0; extra < 4; ++extra)
        cJSON_AddItemToArray(data, cJSON_CreateString("ignored"));
    const std::vector<uint8_t> file25 = FileOf(tree.get());
    // Deleting at index 5 until five entries are left keeps the live image and groups 1 to 4.
    while (cJSON_GetArraySize(data) > 5)
        cJSON_DeleteItemFromArray(data, 5);
    const std::vector<uint8_t> file5 = FileOf(tree.get());
    const CTablesSnapshot written = CTablesSnapshot::Take();

    FillAllTables(50);
    EXPECT_EQ(m_file.TakeComplete(file25.data(), file25.size()), FileStatus::Ok);
    EXPECT_EQ(g_GroupImages[19][408], written.bytes[kImageSize * 20 + 408]);

    FillAllTables(51);
    const CTablesSnapshot before = CTablesSnapshot::Take();
    ASSERT_EQ(m_file.TakeComplete(file5.data(), file5.size()), FileStatus::Ok);
    for (int g = 1; g <= 20; ++g) {
        // Groups 1 to 4 must come from the file, later ones from before the read. In a snapshot
        // group g starts at kImageSize * g, since the live image takes the first place.
        const uint8_t* source = (g <= 4 ? written : before).bytes.data() + kImageSize * g;
        // Music and the six output blocks lie next to each other, so one comparison of 112 + 1776
        // bytes from offset 296 covers them all.
        EXPECT_EQ(Bytes(g_GroupImages[g - 1] + 296, 112 + 296 * 6), Bytes(source + 296, 112 + 296 * 6)) << g;
    }
}

TEST_F(JsonPresetFileTest, EncryptionFlagKeepsTheTypeReadAndIsWrittenFalse)
{
    Json tree(m_file.BuildSingle());
    cJSON_ReplaceItemInObject(At(tree.get(), {"data_info"}), "data_encryption_bool", cJSON_CreateTrue());
    const std::vector<uint8_t> file = FileOf(tree.get());
    ASSERT_EQ(m_file.TakeSingle(file.data(), file.size()), FileStatus::Ok);
    // The flag read from the file is kept in the metadata, yet the next build writes false
    // whatever is stored there.
    EXPECT_EQ(m_file.Metadata().info.encryptionBool, 1);
    Json again(m_file.BuildSingle());
    EXPECT_TRUE(cJSON_IsFalse(At(again.get(), {"data_info", "data_encryption_bool"})));
}

TEST_F(JsonPresetFileTest, ListeningPositionAboveThreeBecomesThree)
{
    for (bool complete : {false, true}) {
        g_DelayField[kDelayCurrentPosition] = 9;
        const std::vector<uint8_t> file = complete ? m_file.MakeComplete() : m_file.MakeSingle();
        // Cleared between making and taking the file, so the 3 found afterwards must have been set
        // by the read.
        g_DelayField[kDelayCurrentPosition] = 0;
        ASSERT_EQ(complete ? m_file.TakeComplete(file.data(), file.size()) : m_file.TakeSingle(file.data(), file.size()),
            FileStatus::Ok);
        EXPECT_EQ(g_DelayField[kDelayCurrentPosition], 3) << complete;
    }
}

// The text ends at its first zero byte and whatever follows the JSON value is ignored,
// as the format has always been read; the value itself is taken whole.
TEST_F(JsonPresetFileTest, BytesAfterTheJsonTextAreIgnored)
{
    const std::string text = PlainText(m_file.MakeSingle());
    const CTablesSnapshot written = CTablesSnapshot::Take();
    // Tails with a zero byte inside give their length explicitly; built from the plain literal,
    // the string would end at that zero. The tail with a second JSON object must not change the
    // file kind either.
    const std::string tails[] = {
        std::string("\n\r\t "),
        std::string("\n\0\0", 3),
        std::string("x"),
        std::string("\0{}", 3),
        std::string("{\"fileType\": \"complete\"}"),
        std::string("\xFF\xFE garbage ]]]"),
    };
    for (const std::string& tail : tails) {
        SCOPED_TRACE(testing::PrintToString(tail));
        const std::string padded = text + tail;
        std::vector<uint8_t> file(padded.begin(), padded.end());
        // Scrambled as one piece, because the tail's bytes depend on their offset in the whole
        // file and not on where the tail begins.
        CJsonPresetFile::Scramble(file.data(), file.size());
        FillAllTables(31);
        CJsonPresetFile reader;
        ASSERT_EQ(reader.TakeSingle(file.data(), file.size()), FileStatus::Ok);
        EXPECT_EQ(Bytes(g_DeviceImage + 296, 112 + 296 * 6), Bytes(written.bytes.data() + 296, 112 + 296 * 6));
        EXPECT_EQ(reader.FileKind(), "single");
    }
}

// Block lists shorter than the format writes, or holding other values than arrays, are
// taken as far as they go: what they do not carry stays as it was.
TEST_F(JsonPresetFileTest, BlockListsFillOnlyTheBlocksTheyHold)
{
    using Edit = std::function<void(cJSON*)>;
    // The key appears twice in the path because the list sits inside an object of the same name:
    // data.music.music and data.output.output.
    auto blocks = [](cJSON* root, const char* key) { return At(root, {"data", key, key}); };
    // Deletes at index n until n entries are left, so the first n keep their order. With n = 0 the
    // list stays in place but is empty.
    auto keepFirst = [](cJSON* array, int n) {
        while (cJSON_GetArraySize(array) > n)
            cJSON_DeleteItemFromArray(array, n);
    };
    struct Case {
        const char* name;
        Edit edit;
        bool musicTaken;
        std::vector<bool> outputTaken; // CH1..CH6
    };
    // An entry that is not an array is skipped without moving the ones behind it: with a text as
    // output block 4, blocks 5 and 6 still go to CH5 and CH6.
    const Case cases[] = {
        {"no music block", [&](cJSON* r) { keepFirst(blocks(r, "music"), 0); }, false, {1, 1, 1, 1, 1, 1}},
        {"music block a number",
            [&](cJSON* r) { cJSON_ReplaceItemInArray(blocks(r, "music"), 0, cJSON_CreateNumber(5)); }, false,
            {1, 1, 1, 1, 1, 1}},
        {"no output blocks", [&](cJSON* r) { keepFirst(blocks(r, "output"), 0); }, true, {0, 0, 0, 0, 0, 0}},
        {"five output blocks", [&](cJSON* r) { keepFirst(blocks(r, "output"), 5); }, true, {1, 1, 1, 1, 1, 0}},
        {"output block 4 a text",
            [&](cJSON* r) { cJSON_ReplaceItemInArray(blocks(r, "output"), 3, cJSON_CreateString("x")); }, true,
            {1, 1, 1, 0, 1, 1}},
        {"output block 2 an empty object",
            [&](cJSON* r) { cJSON_ReplaceItemInArray(blocks(r, "output"), 1, cJSON_CreateObject()); }, true,
            {1, 0, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillAllTables(60);
        CJsonPresetFile writer;
        Json tree(writer.BuildSingle());
        // Taken after the build and before the edit, so it holds the bytes that an unedited file
        // would carry.
        const CTablesSnapshot written = CTablesSnapshot::Take();
        c.edit(tree.get());
        const std::vector<uint8_t> file = FileOf(tree.get());

        FillAllTables(61);
        const CTablesSnapshot before = CTablesSnapshot::Take();
        ASSERT_EQ(m_file.TakeSingle(file.data(), file.size()), FileStatus::Ok);
        const CTablesSnapshot after = CTablesSnapshot::Take();
        auto part = [](const CTablesSnapshot& s, std::size_t offset, std::size_t n) {
            return Bytes(s.bytes.data() + offset, n);
        };
        // Each block is compared with exactly one source: the written tables if the file still
        // holds the block, otherwise the tables as they were before the read.
        EXPECT_EQ(part(after, 296, 112), part(c.musicTaken ? written : before, 296, 112));
        for (int ch = 0; ch < 6; ++ch)
            EXPECT_EQ(part(after, 408 + 296 * ch, 296), part(c.outputTaken[ch] ? written : before, 408 + 296 * ch, 296))
                << "CH" << ch + 1;
    }

    // A stored group's entry with two output blocks changes only those two.
    FillAllTables(62);
    CJsonPresetFile writer;
    Json tree(writer.BuildComplete());
    const CTablesSnapshot written = CTablesSnapshot::Take();
    // Entry 20 is the last stored group, g_GroupImages[19], and only its CH1 and CH2 are left in
    // the file.
    keepFirst(At(cJSON_GetArrayItem(At(tree.get(), {"data"}), 20), {"output", "output"}), 2);
    const std::vector<uint8_t> file = FileOf(tree.get());
    FillAllTables(63);
    const CTablesSnapshot before = CTablesSnapshot::Take();
    ASSERT_EQ(m_file.TakeComplete(file.data(), file.size()), FileStatus::Ok);
    const uint8_t* group20 = g_GroupImages[19];
    const std::size_t at = kImageSize * 20;
    EXPECT_EQ(Bytes(group20 + 408, 2 * 296), Bytes(written.bytes.data() + at + 408, 2 * 296));
    EXPECT_EQ(Bytes(group20 + 408 + 2 * 296, 4 * 296), Bytes(before.bytes.data() + at + 408 + 2 * 296, 4 * 296));
}

// Every refused file: a clear status, the tables and the metadata exactly as they were.
class JsonRejectionTest : public JsonPresetFileTest {
protected:
    // Refills the tables before taking the snapshot, so the bytes to be refused must be made
    // before the call. The metadata is compared as well: a refused file must not leave some of its
    // texts behind.
    void ExpectRefused(CJsonPresetFile& file, const std::vector<uint8_t>& bytes, bool complete, FileStatus expected)
    {
        FillAllTables(77);
        const CTablesSnapshot before = CTablesSnapshot::Take();
        const CJsonMetadata meta = file.Metadata();
        EXPECT_EQ(complete ? file.TakeComplete(bytes.data(), bytes.size()) : file.TakeSingle(bytes.data(), bytes.size()),
            expected);
        EXPECT_TRUE(CTablesSnapshot::Take() == before);
        EXPECT_TRUE(file.Metadata() == meta);
    }
};

// Returns exactly `depth` arrays inside each other; the innermost counts as the first, so the loop
// starts at 1. The caller owns the result.
cJSON* Nested(int depth)
{
    cJSON* item = cJSON_CreateArray();
    for (int i = 1; i < depth; ++i) {
        cJSON* outer = cJSON_CreateArray();
        cJSON_AddItemToArray(outer, item);
        item = outer;
    }
    return item;
}

TEST_F(JsonRejectionTest, TreesThatBreakAnAcceptanceRule)
{
    using Edit = std::function<void(cJSON*)>;
    // Makes an edit that deletes one key. The path is copied into a vector because the array
    // behind an initializer_list is gone by the time the edit runs. At an array the step is read
    // as an index, so {"data", "7"} leads to entry 7.
    auto remove = [](std::initializer_list<const char*> path, const char* key) {
        std::vector<const char*> p(path);
        return Edit([p, key](cJSON* root) {
            cJSON* o = root;
            for (const char* k : p)
                o = cJSON_IsArray(o) ? cJSON_GetArrayItem(o, std::atoi(k)) : cJSON_GetObjectItemCaseSensitive(o, k);
            cJSON_DeleteItemFromObjectCaseSensitive(o, key);
        });
    };
    // Takes a function that makes the new item rather than the item itself: the item is created
    // only when the edit runs, and from then on the tree owns it.
    auto replace = [](std::initializer_list<const char*> path, const char* key, std::function<cJSON*()> make) {
        std::vector<const char*> p(path);
        return Edit([p, key, make](cJSON* root) {
            cJSON* o = root;
            for (const char* k : p)
                o = cJSON_IsArray(o) ? cJSON_GetArrayItem(o, std::atoi(k)) : cJSON_GetObjectItemCaseSensitive(o, k);
            cJSON_ReplaceItemInObjectCaseSensitive(o, key, make());
        });
    };
    // Keeps only the pointer, so it must be given texts that outlive the case table, as string
    // literals do.
    auto text = [](const char* s) { return std::function<cJSON*()>([s] { return cJSON_CreateString(s); }); };
    auto number = [](double v) { return std::function<cJSON*()>([v] { return cJSON_CreateNumber(v); }); };
    auto array = [] { return std::function<cJSON*()>([] { return cJSON_CreateArray(); }); };
    auto object = [] { return std::function<cJSON*()>([] { return cJSON_CreateObject(); }); };
    auto nested = [](int depth) { return std::function<cJSON*()>([depth] { return Nested(depth); }); };

    struct Case {
        const char* name;
        bool complete;
        Edit edit;
        FileStatus expected;
    };
    // Values are matched exactly, unlike keys: "20 " and "Single" are refused. A music or output
    // list must itself be an array, although wrong entries inside it are tolerated. An empty
    // "data" array counts as a missing item, since entry 0 is required. The 200 nested arrays are
    // still within the parser's limit, so that file fails on its type and not as NotJson.
    const std::vector<Case> cases = {
        {"no company block", false, remove({}, "bxw"), FileStatus::MissingItem},
        {"company block is a text", false, replace({}, "bxw", text("x")), FileStatus::WrongType},
        {"client without web", false, remove({"client"}, "company_web"), FileStatus::MissingItem},
        {"company tel a number", false, replace({"bxw"}, "company_tel", number(1)), FileStatus::WrongType},
        {"no data info", false, remove({}, "data_info"), FileStatus::MissingItem},
        {"info without user tel", false, remove({"data_info"}, "data_user_tel"), FileStatus::MissingItem},
        {"info without encryption flag", false, remove({"data_info"}, "data_encryption_bool"), FileStatus::MissingItem},
        {"group number a text", false, replace({"data_info"}, "data_group_num", text("0")), FileStatus::WrongType},
        {"head data an array", false, replace({"data_info"}, "data_head_data", array()), FileStatus::WrongType},
        {"pc version a number", false, replace({"data_info"}, "data_pc_version", number(1)), FileStatus::WrongType},
        {"no file type", false, remove({}, "fileType"), FileStatus::MissingItem},
        {"file type a number", false, replace({}, "fileType", number(1)), FileStatus::WrongType},
        {"file type deeply nested", false, replace({}, "fileType", nested(200)), FileStatus::WrongType},
        {"client brand BXW", false, replace({"client"}, "company_brand", text("BXW")), FileStatus::WrongIdentity},
        {"client brand with a space", false, replace({"client"}, "company_brand", text("20 ")),
            FileStatus::WrongIdentity},
        {"machine type 16", false, replace({"data_info"}, "data_machine_type", text("16")), FileStatus::WrongIdentity},
        {"file type complete", false, replace({}, "fileType", text("complete")), FileStatus::WrongKind},
        {"file type in capitals", false, replace({}, "fileType", text("Single")), FileStatus::WrongKind},
        {"no data", false, remove({}, "data"), FileStatus::MissingItem},
        {"data an array", false, replace({}, "data", array()), FileStatus::WrongType},
        {"no music", false, remove({"data"}, "music"), FileStatus::MissingItem},
        {"music an array", false, replace({"data"}, "music", array()), FileStatus::WrongType},
        {"music blocks a number", false, replace({"data", "music"}, "music", number(3)), FileStatus::WrongType},
        {"output blocks an object", false, replace({"data", "output"}, "output", object()), FileStatus::WrongType},
        {"no system", false, remove({"data"}, "system"), FileStatus::MissingItem},
        {"no password bytes", false, remove({"data", "system"}, "cur_password_data"), FileStatus::MissingItem},
        {"no system data", false, remove({"data", "system"}, "system_data"), FileStatus::MissingItem},
        {"delay field a text", false, replace({"data", "system"}, "sound_delay_field", text("0")),
            FileStatus::WrongType},
        {"source set an object", false, replace({"data", "system"}, "pc_source_set", object()), FileStatus::WrongType},
        {"complete: file type single", true, replace({}, "fileType", text("single")), FileStatus::WrongKind},
        {"complete: data an object", true, replace({}, "data", object()), FileStatus::WrongType},
        {"complete: data empty", true, replace({}, "data", array()), FileStatus::MissingItem},
        {"complete: entry 0 without system", true, remove({"data", "0"}, "system"), FileStatus::MissingItem},
        {"complete: entry 7 without output", true, remove({"data", "7"}, "output"), FileStatus::MissingItem},
        {"complete: entry 3 a number", true,
            [](cJSON* root) { cJSON_ReplaceItemInArray(At(root, {"data"}), 3, cJSON_CreateNumber(3)); },
            FileStatus::WrongType},
        {"root an array", false,
            [](cJSON* root) {
                // The root belongs to the unique_ptr and cannot be exchanged, so it is turned into
                // an empty array in place. Deleting the first child frees its siblings too, and
                // the pointer must then be cleared or the tree's own deletion would free them
                // again.
                cJSON_Delete(root->child);
                root->child = nullptr;
                root->type = cJSON_Array;
            },
            FileStatus::WrongType},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CJsonPresetFile writer;
        Json tree(c.complete ? writer.BuildComplete() : writer.BuildSingle());
        // The edit has to come before FileOf, which prints the tree as it stands at that moment.
        c.edit(tree.get());
        ExpectRefused(m_file, FileOf(tree.get()), c.complete, c.expected);
    }
}

TEST_F(JsonRejectionTest, AFileOfOneKindIsRefusedByTheOtherReader)
{
    const std::vector<uint8_t> single = m_file.MakeSingle();
    const std::vector<uint8_t> complete = m_file.MakeComplete();
    // "data" also has the wrong shape for the other reader, an object instead of an array or the
    // reverse. WrongKind is expected all the same, so the file kind must be judged before the
    // shape of "data".
    ExpectRefused(m_file, single, true, FileStatus::WrongKind);
    ExpectRefused(m_file, complete, false, FileStatus::WrongKind);
}

TEST_F(JsonRejectionTest, BytesThatAreNoJsonFile)
{
    const std::vector<uint8_t> good = m_file.MakeSingle();
    // 3000 open brackets pass cJSON's default nesting limit of 1000, so the parser gives up
    // instead of recursing further.
    std::string deep(3000, '[');
    std::vector<uint8_t> deepFile(deep.begin(), deep.end());
    CJsonPresetFile::Scramble(deepFile.data(), deepFile.size());
    std::vector<uint8_t> random(5000);
    filetest::FillPattern(random.data(), random.size(), 3);
    // The reader scrambles this plain text instead of restoring it. The quote at offset 3, for
    // example, becomes 0x22 ^ 3 = 0x21, an exclamation mark, and the JSON is broken there.
    std::vector<uint8_t> plain = good;
    CJsonPresetFile::Scramble(plain.data(), plain.size()); // an unscrambled text
    // The text ends at its first zero byte, so a zero inside a string cuts the JSON short.
    std::string cut = PlainText(good);
    // Overwrites the first letter of the default group name, so the text before the zero ends
    // inside an open string.
    cut[cut.find("Share")] = '\0';
    std::vector<uint8_t> zeroInText(cut.begin(), cut.end());
    CJsonPresetFile::Scramble(zeroInText.data(), zeroInText.size());
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"zero byte inside a text", zeroInText},
        {"not scrambled", plain},
        {"nesting deeper than the parser goes", deepFile},
        {"random bytes", random},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both readers must give the same status, because text that cannot be parsed has no file
        // kind to judge.
        ExpectRefused(m_file, c.bytes, false, FileStatus::NotJson);
        ExpectRefused(m_file, c.bytes, true, FileStatus::NotJson);
    }
}

TEST_F(JsonRejectionTest, FilesThatCannotBeReadOrAreTooLarge)
{
    filetest::CScratchFolder folder;
    // A huge array makes a file larger than any preset file: refused before reading.
    Json tree(m_file.BuildSingle());
    // In the formatted print each value takes about five characters, "255" with a comma and a
    // space, so the file grows to roughly 4.5 million bytes.
    std::vector<int> huge(900000, 255);
    cJSON_AddItemToArray(At(tree.get(), {"data", "music", "music"}), cJSON_CreateIntArray(huge.data(), 900000));
    // Taken after BuildSingle, which may change CH1's name byte in the live image; the reads below
    // must change nothing more.
    const CTablesSnapshot before = CTablesSnapshot::Take();
    const CJsonMetadata meta = m_file.Metadata();
    EXPECT_EQ(m_file.ReadSingle(folder.File("missing.lumx")), FileStatus::CannotOpen);
    // A folder given as the path is reported as a failed read, unlike the missing file above,
    // which cannot be opened at all.
    EXPECT_EQ(m_file.ReadComplete(folder.Path().string()), FileStatus::CannotRead);
    const std::vector<uint8_t> file = FileOf(tree.get());
    // Guards the two checks below: if the limit were raised above this file's size, they would no
    // longer test it.
    ASSERT_GT(file.size(), kMaxPresetFileSize);
    filetest::WriteBytes(folder.File("huge.lumx"), file);
    EXPECT_EQ(m_file.ReadSingle(folder.File("huge.lumx")), FileStatus::TooLarge);
    // The same limit holds for bytes already in memory, not only for a file on disk.
    EXPECT_EQ(m_file.TakeSingle(file.data(), file.size()), FileStatus::TooLarge);
    EXPECT_TRUE(CTablesSnapshot::Take() == before);
    EXPECT_TRUE(m_file.Metadata() == meta);

    // The folders in the path do not exist, and writing reports that instead of creating them.
    EXPECT_EQ(m_file.WriteSingle(folder.File("no/such/folder.lumx")), FileStatus::CannotWrite);
}

} // namespace
