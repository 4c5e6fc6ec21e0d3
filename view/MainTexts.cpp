/*
 * Supplies the main form's wording in English or Chinese, chosen by a flag on each call. Fixed
 * words are looked up by key, crossover names come from the output page's texts, and delay texts
 * are computed from a step count. No language is remembered here, so after a switch the caller has
 * to ask again and set the new text.
 */
#include "view/MainTexts.h"

#include <iterator>

#include "model/Conversions.h"
#include "view/DelayUnits.h"
#include "view/output/OutputTexts.h"

namespace {

// Both strings are UTF-8, as Pick decodes them. ChannelCaptionText reuses the type for its names
// and leaves the key unread.
struct Pair {
    MainText key;
    const char* english;
    const char* chinese;
};

const Pair kTexts[] = {
    {MainText::ToolAbout, "About", "关于"},
    {MainText::ToolReport, "Report", "报告"},
    {MainText::ToolSystem, "System", "系统"},
    {MainText::ToolProgram, "Program", "程序"},
    {MainText::PresetNameCaption, "Name", "  组名"},
    {MainText::UnitMs, "ms", "毫秒"},
    {MainText::UnitCm, "cm", "厘米"},
    {MainText::UnitInch, "inch", "英寸"},
    {MainText::ResetQuestion, "Whether the reset all EQ?", "是否重置所有均衡?"},
    {MainText::ButtonOk, "OK", "确定"},
    {MainText::ButtonCancel, "Cancel", "取消"},
};

QString Pick(const char* english, const char* chinese, bool zh)
{
    return QString::fromUtf8(zh ? chinese : english);
}

} // namespace

QString Text(MainText key, bool chinese)
{
    for (const Pair& p : kTexts)
        if (p.key == key)
            return Pick(p.english, p.chinese, chinese);
    // A key without a row in kTexts gives an empty text, not an error.
    return QString();
}

// The type and slope names are the output page's; the form's slope list ends with off.
QStringList CrossoverTypeTexts(bool chinese) { return OutputTypeNames(chinese); }

// The off entry belongs to slope set 0; view mode 2's set has its two slopes alone.
QStringList CrossoverSlopeTexts(bool chinese, int slopeSet)
{
    QStringList slopes = OutputSlopeNames(slopeSet);
    // Appended last, so the indexes of the real slopes stay the same with or without it.
    if (slopeSet == 0)
        slopes << (chinese ? QStringLiteral("关闭") : QStringLiteral("OFF"));
    return slopes;
}

QStringList DelayUnitListTexts(bool chinese)
{
    if (chinese)
        return {QStringLiteral("毫秒"), QStringLiteral("厘米"), QStringLiteral("英寸")};
    return {QStringLiteral("Ms"), QStringLiteral("Cm"), QStringLiteral("In")};
}

QString PositionCaption(int position, bool chinese)
{
    // In Qt button and label texts a doubled ampersand shows as one; a single one would mark a
    // shortcut letter.
    static const char* const kEnglish[] = {"L&&Front", "C&&Front", "R&&Front", "C&&Rear"};
    static const char* const kChinese[] = {"前左", "前中置", "前右", "后中置"};
    if (position < 0 || position >= static_cast<int>(std::size(kEnglish)))
        return QString();
    return Pick(kEnglish[position], kChinese[position], chinese);
}

QString ChannelCaptionText(int channel, const QString& deviceName, bool chinese)
{
    static const Pair kFactoryNames[] = {
        {{}, "FL", "前左"}, {{}, "FR", "前右"}, {{}, "SL", "后左"},
        {{}, "SR", "后右"}, {{}, "Center", "中置"}, {{}, "ULF", "超低"},
    };
    const QString number = QStringLiteral("CH%1").arg(channel + 1);
    // A name of blanks counts as none, leaving just the number: channel 2 gives CH3.
    const QString name = deviceName.trimmed();
    if (name.isEmpty())
        return number;
    QString shown = name;
    // Only an exact, case-sensitive factory name is translated, on whichever channel it stands;
    // other names are shown as the device gave them.
    for (const Pair& p : kFactoryNames)
        if (name == QLatin1String(p.english))
            shown = Pick(p.english, p.chinese, chinese);
    return number + QStringLiteral(" · ") + shown;
}

QString FormatDelayText(int steps, int unit, bool chinese)
{
    const double ms = DelayStepsToMs(steps);
    // A unit without a case of its own ends up as milliseconds. Those ask for three decimals, cm
    // and inch for two, and the unit follows without a space.
    switch (ValidDelayUnit(unit)) {
    case kDelayUnitCm:
        return QString::fromStdString(FormatFixed(ms * kCmPerMs, 2)) + Pick("CM", "厘米", chinese);
    case kDelayUnitInch:
        return QString::fromStdString(FormatFixed(ms * kInchPerMs, 2)) + Pick("INCH", "英寸", chinese);
    default:
        return QString::fromStdString(FormatFixed(ms, 3)) + Pick("MS", "毫秒", chinese);
    }
}
