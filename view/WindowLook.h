#pragma once
// The look that every window shares: the fonts, the dialog background and the font of a
// text of either language. Built once at start-up (CreateSharedFonts).

#include <QBrush>
#include <QColor>
#include <QFont>

// "Arial" of the original layout is metric-compatible with Liberation Sans; Chinese texts
// need a CJK family of their own, named explicitly so that no fallback search decides.
inline constexpr const char* kLatinFamily = "Liberation Sans";
inline constexpr const char* kCjkFamily = "Noto Sans CJK SC";

// Background of the main view and the dialogs, RGB(227, 228, 238).
inline constexpr QRgb kDialogBackRgb = 0xFFE3E4EE;

extern QFont g_fontArial14; // 14 pixels: the delay manager
extern QFont g_fontArial16; // 16 pixels: the group dialog
extern QBrush g_brDialogBack;

// Builds the fonts and the brush (start-up).
void CreateSharedFonts();

// The dialog background, also before start-up has built the brush.
QBrush DialogBackBrush();

// A font of the given pixel size for a text of the current language: the CJK family for
// Chinese, the Latin family (with the CJK family behind it) otherwise.
QFont UiFont(int pixelSize, bool chinese, int weight = QFont::Normal);
