#include <gtest/gtest.h>

#include <cstring>

#include "files/PresetFileMessages.h"
#include "model/Globals.h"

namespace {

// The JSON messages follow the window language, the byte-image and mode messages the
// message language; the two flags differ here so that a wrong choice shows.
TEST(PresetFileMessagesTest, EachMessageFollowsItsOwnLanguageFlag)
{
    const int chinese = g_bChinese, chineseMsg = g_bChineseMsg;
    g_bChinese = 1;
    g_bChineseMsg = 0;
    EXPECT_STREQ(PresetMessageText(PresetMessage::SingleReadFailed), "读场景文件错误!");
    EXPECT_STREQ(PresetMessageText(PresetMessage::CompleteSaveFailed), "保存整机场景文件错误!");
    EXPECT_STREQ(PresetMessageText(PresetMessage::PresetFileFailed), "error for file!");
    EXPECT_STREQ(PresetMessageText(PresetMessage::ModeReadFailed), "Read Mode File  Error");
    g_bChinese = 0;
    g_bChineseMsg = 1;
    EXPECT_STREQ(PresetMessageText(PresetMessage::SingleReadFailed), "Read presets file  error!");
    EXPECT_STREQ(PresetMessageText(PresetMessage::AllPresetsFileFailed), "读所有音乐文件错误!");
    EXPECT_STREQ(PresetMessageText(PresetMessage::ModeSaveFailed), "保存模式文件错误!");
    g_bChinese = chinese;
    g_bChineseMsg = chineseMsg;
}

} // namespace
