#pragma once
// Program-wide objects that only the windows use: the shared fonts, the dialog background
// and the pointers to the one main view and the windows around it. The core's globals
// (language, channel, lock, link groups...) live in model/Globals.h.

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QString>

class CDisplayDlg;
class CKTVCommand;
class CLockDataDlg;
class CMivraView;
class QWidget;

// "Arial" of the original layout is metric-compatible with Liberation Sans; Chinese texts
// need a CJK family of their own, named explicitly so that no fallback search decides.
inline constexpr const char* kLatinFamily = "Liberation Sans";
inline constexpr const char* kCjkFamily = "Noto Sans CJK SC";

// Background of the main view and the dialogs, RGB(227, 228, 238).
inline constexpr QRgb kDialogBackRgb = 0xFFE3E4EE;

extern QFont g_fontArial14; // 14 pixels: the delay manager
extern QFont g_fontArial16; // 16 pixels: the group dialog
extern QBrush g_brDialogBack;

extern CMivraView* g_pMainView;
extern QWidget* g_pLinkNotifyWnd;
extern QWidget* g_pNoticeOwner;
// Set by the main view: its link driver with the send queue, the modeless transfer notice
// and the hidden lock monitor. Null until then.
extern CKTVCommand* g_pSendQueue;
extern CDisplayDlg* g_pDisplayDlg;
extern CLockDataDlg* g_pLockDlg;

// True when the splash window may show (the command line did not start the program as a
// server); the splash window reads it.
extern bool g_bSplashEnabled;

// Builds the fonts and the brush (start-up).
void CreateSharedFonts();

// A font of the given pixel size for a text of the current language: the CJK family for
// Chinese, the Latin family (with the CJK family behind it) otherwise.
QFont UiFont(int pixelSize, bool chinese, int weight = QFont::Normal);
