/*
 * Maps a locale to a numeric identifier by table search, and that identifier to the 0 or 1 kept in
 * g_bChinese. CMivraApp::ReadSystemLanguage runs both steps at start-up and stores both results.
 */
#include "app/Language.h"

#include <iterator>

namespace {

struct LcidEntry {
    QLocale::Language language;
    QLocale::Territory territory;
    int lcid;
};

// The locales a car-audio installer is likely to run; the rest read as unknown.
const LcidEntry kLcidTable[] = {
    {QLocale::Chinese, QLocale::China, 2052},
    {QLocale::Chinese, QLocale::Taiwan, 1028},
    {QLocale::Chinese, QLocale::HongKong, 3076},
    {QLocale::Chinese, QLocale::Singapore, 4100},
    {QLocale::Chinese, QLocale::Macau, 5124},
    {QLocale::English, QLocale::UnitedStates, 1033},
    {QLocale::English, QLocale::UnitedKingdom, 2057},
    {QLocale::German, QLocale::Germany, 1031},
    {QLocale::French, QLocale::France, 1036},
    {QLocale::Spanish, QLocale::Spain, 3082},
    {QLocale::Italian, QLocale::Italy, 1040},
    {QLocale::Portuguese, QLocale::Brazil, 1046},
    {QLocale::Russian, QLocale::Russia, 1049},
    {QLocale::Japanese, QLocale::Japan, 1041},
    {QLocale::Korean, QLocale::SouthKorea, 1042},
};

} // namespace

int LcidFromLocale(const QLocale& locale)
{
    for (const LcidEntry& e : kLcidTable) {
        // Language and territory must both match: German in Austria finds no row and returns
        // 0x1000, which ChineseFromLcid turns into 0, English. The first matching row wins.
        if (e.language == locale.language() && e.territory == locale.territory())
            return e.lcid;
    }
    return kLcidUnknown;
}

int ChineseFromLcid(int lcid) { return lcid == kLcidChinesePrC ? 1 : 0; }
