#include <QApplication>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/MivraApp.h"

int main(int argc, char* argv[])
{
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const CCommandLine cmd = ParseCommandLine(args);
    // A registration switch ends the program before anything is set up or shown.
    if (cmd.registration != RegistrationSwitch::None)
        return 0;

    UseFixedPixelGeometry();
    QApplication qapp(argc, argv);
    CMivraApp theApp;
    if (!theApp.InitInstance(cmd))
        return theApp.ExitInstance();
    const int rc = qapp.exec();
    theApp.ExitInstance();
    return rc;
}
