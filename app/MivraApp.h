#pragma once
// The application object: start-up in its fixed order and the end of the run.

#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/Types.h"

class CMainFrame;

// Organisation and application name of the program's settings store.
inline constexpr const char* kProfileKey = "Local AppWizard-Generated Applications";
inline constexpr const char* kProfileApp = "R4M-T";
// Default font of the controls that set none: the system's 8-point dialog font at 96 dpi.
inline constexpr int kDefaultFontPixels = 12;

// The layout is fixed in pixels (it was drawn for 96 dots per inch): asks the toolkit,
// before it starts, to scale nothing and to take 96 dpi for point sizes.
void UseFixedPixelGeometry();

class CMivraApp {
public:
    CMivraApp();
    ~CMivraApp();

    // Needs a running QApplication. FALSE ends the program.
    BOOL InitInstance(const CCommandLine& cmd);
    int ExitInstance();

    CMainFrame* MainFrame() const { return m_frame.get(); }

    // The About box, modal. Only the removed menu carried this command.
    void OnAppAbout();

    // Start-up step: language from the system's default locale.
    static void ReadSystemLanguage();

private:
    std::unique_ptr<CMainFrame> m_frame;
};
