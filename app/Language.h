#pragma once
// The language of the interface at start-up comes from the system's default locale,
// counted as the Windows locale identifiers that the help dialog shows.

#include <QLocale>

inline constexpr int kLcidChinesePrC = 2052; // Chinese, People's Republic of China
inline constexpr int kLcidUnknown = 0x1000;  // a locale without an identifier of its own

// Locale identifier of a locale; kLcidUnknown for one the table does not know.
int LcidFromLocale(const QLocale& locale);

// 1 (Chinese) only for 2052; Taiwan, Hong Kong and every other locale start in English.
int ChineseFromLcid(int lcid);
