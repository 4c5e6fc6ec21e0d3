#include <QApplication>
#include <QTimer>
#include <QWindow>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/MainFrame.h"
#include "app/MivraApp.h"

namespace {

// A session without a login manager (a plain X server, a container) has no runtime
// directory; the toolkit then warns on every start and falls back to /tmp/runtime-<user>.
// The same directory is named here, made private, so the start stays quiet. A directory
// of that name that belongs to someone else is left to the toolkit, which refuses it.
void ProvideRuntimeDir()
{
    if (std::getenv("XDG_RUNTIME_DIR"))
        return;
    const passwd* pw = getpwuid(geteuid());
    if (!pw || !pw->pw_name)
        return;
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = (tmp && *tmp) ? tmp : "/tmp";
    if (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    dir += "/runtime-";
    dir += pw->pw_name;
    mkdir(dir.c_str(), 0700);
    struct stat st {};
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return;
    if ((st.st_mode & 0777) != 0700)
        chmod(dir.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 0);
}

// For "--quit-after-start": the frame closes the ordinary way (its worker stops) once the
// window system has the window on screen; a window that never appears ends the run
// with a failure.
void QuitOnceShown(CMainFrame& frame)
{
    constexpr int kPollMs = 50;
    constexpr int kGiveUpMs = 20000;
    auto* poll = new QTimer(&frame);
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, &frame, [&frame, poll, waited] {
        const QWindow* w = frame.windowHandle();
        if (frame.isVisible() && w && w->isExposed()) {
            poll->stop();
            frame.close();
            QCoreApplication::exit(0);
        } else if ((*waited += kPollMs) >= kGiveUpMs) {
            poll->stop();
            std::fputs("r4m-t: the window did not appear\n", stderr);
            QCoreApplication::exit(1);
        }
    });
    poll->start(kPollMs);
}

} // namespace

int main(int argc, char* argv[])
{
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const CCommandLine cmd = ParseCommandLine(args);
    if (cmd.help || cmd.version) {
        std::fputs((cmd.help ? UsageText() : VersionText()).c_str(), stdout);
        return 0;
    }
    // A registration switch ends the program before anything is set up or shown.
    if (cmd.registration != RegistrationSwitch::None)
        return 0;

    UseFixedPixelGeometry();
    ProvideRuntimeDir();
    QApplication qapp(argc, argv);
    CMivraApp theApp;
    if (!theApp.InitInstance(cmd))
        return theApp.ExitInstance();
    if (cmd.quitAfterStart)
        QuitOnceShown(*theApp.MainFrame());
    const int rc = qapp.exec();
    theApp.ExitInstance();
    return rc;
}
