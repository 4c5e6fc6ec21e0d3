/*
 * Looks up the text of a message in one constant table, whose rows hold both languages and a flag
 * saying which global picks between them. The one-argument form reads that flag, takes the
 * matching global and passes it to the two-argument form, so both end in the same search.
 */
#include "files/PresetFileMessages.h"

#include "model/Globals.h"

namespace {

struct MessageText {
    PresetMessage message;
    const char* chinese;
    const char* english;
    BOOL messageLanguage;
};

// The doubled spaces of two English texts are part of them.
constexpr MessageText kMessages[] = {
    {PresetMessage::SingleSaveFailed, "保存音乐文件错误!", "Save MusicFile Error!", FALSE},
    {PresetMessage::SingleReadFailed, "读场景文件错误!", "Read presets file  error!", FALSE},
    {PresetMessage::PresetFileFailed, "文件错误!", "error for file!", TRUE},
    {PresetMessage::CompleteSaveFailed, "保存整机场景文件错误!", "Save all presets file error!", FALSE},
    {PresetMessage::CompleteReadFailed, "读整机场景文件错误!", "Read all presets file error!", FALSE},
    {PresetMessage::AllPresetsFileFailed, "读所有音乐文件错误!", "Read all MusicFile Error", TRUE},
    {PresetMessage::ModeReadFailed, "读模式文件错误!", "Read Mode File  Error", TRUE},
    {PresetMessage::ModeSaveFailed, "保存模式文件错误!", "Save Mode File Error!", TRUE},
};

const MessageText& Find(PresetMessage message)
{
    for (const MessageText& m : kMessages) {
        if (m.message == message)
            return m;
    }
    // A value without a row gets the first row, text and flag alike, so an enumerator added
    // without a row would show the single-save error.
    return kMessages[0];
}

} // namespace

const char* PresetMessageText(PresetMessage message, BOOL chinese)
{
    const MessageText& m = Find(message);
    return chinese ? m.chinese : m.english;
}

BOOL PresetMessageUsesMessageLanguage(PresetMessage message) { return Find(message).messageLanguage; }

const char* PresetMessageText(PresetMessage message)
{
    // With g_bChineseMsg set and g_bChinese clear, ModeReadFailed comes out in Chinese but
    // SingleReadFailed in English.
    const BOOL chinese = PresetMessageUsesMessageLanguage(message) ? g_bChineseMsg : g_bChinese;
    return PresetMessageText(message, chinese);
}
