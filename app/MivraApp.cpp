/*
 * Runs start-up and shutdown around the one main frame. UseFixedPixelGeometry must come before the
 * QApplication is constructed, InitInstance after it, and ExitInstance follows even when
 * InitInstance returns FALSE.
 */
#include "app/MivraApp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>

#include <cstdlib>

#include "app/AboutDlg.h"
#include "app/AppGlobals.h"
#include "app/ChildFrame.h"
#include "app/Language.h"
#include "app/MainFrame.h"
#include "app/ProgramWiring.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"

void UseFixedPixelGeometry()
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_FONT_DPI", "96");
    // Scale factors inherited from the user's environment would still enlarge the fixed layout, so
    // they are removed.
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
}

// Defined here, where CMainFrame is complete, as the unique_ptr needs to delete it.
CMivraApp::CMivraApp() = default;
CMivraApp::~CMivraApp() = default;

void CMivraApp::ReadSystemLanguage()
{
    g_nSystemLcid = LcidFromLocale(QLocale::system());
    g_bChinese = ChineseFromLcid(g_nSystemLcid);
}

BOOL CMivraApp::InitInstance(const CCommandLine& cmd)
{
    g_bSplashEnabled = cmd.showSplash;

    // The program is no automation server: a registration switch writes nothing and ends it.
    if (cmd.registration != RegistrationSwitch::None)
        return FALSE;

    QCoreApplication::setOrganizationName(QString::fromLatin1(kProfileKey));
    QCoreApplication::setApplicationName(QString::fromLatin1(kProfileApp));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("r4m-t"));

    // The language must be known before the default font is chosen below.
    ReadSystemLanguage();
    InitDefaultData();

    CreateSharedFonts();
    QApplication::setFont(UiFont(kDefaultFontPixels, g_bChinese != 0));

    g_nPageKind = 3;
    g_nCurChannel = 0;

    m_frame = std::make_unique<CMainFrame>();
    // Must precede OpenMainDocument, which takes the session and dialog makers set here; without
    // them the form has no device link.
    WireProgram(*m_frame);
    m_frame->OpenMainDocument();
    m_frame->show();
    if (CChildFrame* child = m_frame->GetActiveChild())
        child->ShowMaximized();
    return TRUE;
}

void CMivraApp::OnAppAbout()
{
    CAboutDlg dlg(m_frame.get());
    dlg.exec();
}

int CMivraApp::ExitInstance()
{
    // Destroying the frame stops the link's worker before the process-wide hooks are released; a
    // null frame is fine.
    m_frame.reset();
    UnwireProgram();
    return 0;
}
