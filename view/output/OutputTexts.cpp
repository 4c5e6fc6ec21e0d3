/*
 * Keeps the output page's wording and button face numbers in constant tables and hands them out by
 * language or slope set. The functions hold no state and take the language as an argument, so a
 * caller has to ask again after a language switch. Both languages list the crossover types in the
 * same order, so an index stays valid across the switch.
 */
#include "view/output/OutputTexts.h"

#include <array>

namespace {

struct Pair {
    OutputText key;
    const char* english;
    const char* chinese;
};
constexpr Pair kTexts[] = {
    {OutputText::AskBypassAll, "Whether ByPass All EQ?", "是否直通所有均衡？"},
    {OutputText::AskRestoreAll, "Whether Restore All EQ?", "是否恢复所有均衡？"},
    {OutputText::AskToGraphic, "Whether the PEQMode convert to GEQMode?", "是否把参量均衡模式转换为图示均衡模式?"},
    {OutputText::AskToParametric, "Whether the GEQMode convert to PEQMode?", "是否把图示均衡模式转换为参量均衡模式?"},
    {OutputText::AskResetAll, "Whether the reset all EQ?", "是否重置所有均衡?"},
    {OutputText::Yes, "Yes", "是"},
    {OutputText::No, "No", "否"},
    {OutputText::Ok, "OK", "确定"},
    {OutputText::Cancel, "Cancel", "取消"},
};

// The rows fill reset, eqMode and allBypass in that order. Within each state, hover and pressed
// share one face.
constexpr CPageFaces kEnglishFaces{
    {3300, 3301, 3301, 3300, 3301, 3301},
    {3312, 3313, 3313, 3310, 3311, 3311},
    {8822, 8823, 8823, 8820, 8821, 8821},
};
constexpr CPageFaces kChineseFaces{
    {3302, 3303, 3303, 3302, 3303, 3303},
    {3318, 3319, 3319, 3316, 3317, 3317},
    {8812, 8813, 8813, 8810, 8811, 8811},
};

} // namespace

QString OutputPageText(OutputText key, bool chinese)
{
    for (const Pair& p : kTexts)
        if (p.key == key)
            return QString::fromUtf8(chinese ? p.chinese : p.english);
    // Reached only by a key that has no entry in kTexts, which then shows as an empty text.
    return {};
}

QStringList OutputTypeNames(bool chinese)
{
    if (chinese)
        return {QStringLiteral("宁克"), QStringLiteral("贝塞尔"), QStringLiteral("巴特沃斯")};
    return {QStringLiteral("Link_Ril"), QStringLiteral("Bessel"), QStringLiteral("Butter_W")};
}

QStringList OutputSlopeNames(int slopeSet)
{
    // Position 1 is 24 dB/Oct here but 18 dB/Oct in the longer list, so an index must not be
    // carried from one set to the other.
    if (slopeSet == 1)
        return {QStringLiteral("12dB/Oct"), QStringLiteral("24dB/Oct")};
    return {QStringLiteral("12dB/Oct"), QStringLiteral("18dB/Oct"), QStringLiteral("24dB/Oct"),
            QStringLiteral("30dB/Oct"), QStringLiteral("36dB/Oct"), QStringLiteral("42dB/Oct"),
            QStringLiteral("48dB/Oct")};
}

QStringList OutputReleaseNames()
{
    return {QStringLiteral("Atk × 2"), QStringLiteral("Atk × 4"), QStringLiteral("Atk × 6"),
            QStringLiteral("Atk × 8"), QStringLiteral("Atk × 16"), QStringLiteral("Atk × 32")};
}

const CPageFaces& OutputPageFaces(bool chinese)
{
    return chinese ? kChineseFaces : kEnglishFaces;
}
