#pragma once
// Every text the main form shows, in both languages side by side. A window asks for a
// text by its key and the current language.

#include <QString>
#include <QStringList>

enum class MainText {
    // Captions of the toolbar buttons (their faces carry the text; the caption names them).
    ToolAbout,
    ToolReport,
    ToolSystem,
    ToolProgram,
    PresetNameCaption,
    // Delay unit keys and the hidden unit list.
    UnitMs,
    UnitCm,
    UnitInch,
    // Questions and message-box buttons.
    ResetQuestion,
    ButtonOk,
    ButtonCancel,
};

QString Text(MainText key, bool chinese);

// Entries of the crossover type lists and slope lists (the slope list ends with the off
// entry), the delay unit list, and the listening position captions (positions 0..3).
QStringList CrossoverTypeTexts(bool chinese);
QStringList CrossoverSlopeTexts(bool chinese, int slopeSet = 0);
QStringList DelayUnitListTexts(bool chinese);
QString PositionCaption(int position, bool chinese);
// The crossover's caption of channel 0..5: "CH1 · FL", the number and the name the device
// holds for it. A factory name reads in the language ("CH1 · 前左"), another name as it
// stands; an unnamed channel shows its number alone.
QString ChannelCaptionText(int channel, const QString& deviceName, bool chinese);

// A delay of `steps` samples in the unit (0 ms, 1 cm, 2 inch) with its unit text,
// formatted without regard to the locale.
QString FormatDelayText(int steps, int unit, bool chinese);
