#pragma once
// The messages of the preset and mode file commands, in both languages. Each message
// is chosen by one of the two language flags: some by the window language, some by
// the message language.

#include "platform/Types.h"

enum class PresetMessage {
    SingleSaveFailed,
    SingleReadFailed,
    PresetFileFailed,     // byte-image preset file cannot be opened or is refused
    CompleteSaveFailed,
    CompleteReadFailed,
    AllPresetsFileFailed, // byte-image all-presets file cannot be opened or is refused
    ModeReadFailed,
    ModeSaveFailed,
};

// The text in the language that the message's own flag selects (UTF-8).
const char* PresetMessageText(PresetMessage message);
// The text in the given language.
const char* PresetMessageText(PresetMessage message, BOOL chinese);
// TRUE when the message follows g_bChineseMsg, FALSE when it follows g_bChinese.
BOOL PresetMessageUsesMessageLanguage(PresetMessage message);
