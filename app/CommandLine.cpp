/*
 * Turns the arguments into a CCommandLine that main and CMivraApp::InitInstance act on; nothing is
 * printed or ended here. Help, version and splash switches are matched argument by argument, while
 * the registration switch is searched for in the joined line.
 */
#include "app/CommandLine.h"

#include <cctype>

#ifndef R4M_VERSION
// A build that defines R4M_VERSION must give text, since VersionText concatenates it.
#define R4M_VERSION "0"
#endif

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter: tolower is undefined for a negative char, which a byte above 127 can
        // be where char is signed.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool IsSwitchPrefix(char c) { return c == '-' || c == '/'; }

} // namespace

std::string JoinCommandLine(const std::vector<std::string>& argsAfterProgram)
{
    std::string line;
    for (const std::string& a : argsAfterProgram) {
        if (!line.empty())
            line += ' ';
        line += a;
    }
    return line;
}

RegistrationSwitch FindRegistrationSwitch(std::string_view rawLine)
{
    for (size_t i = 0; i < rawLine.size(); ++i) {
        if (!IsSwitchPrefix(rawLine[i]))
            continue;
        // "/Embedding /RegServer" matches at its second slash. "/RegServer /Embedding" gives None:
        // the first rest is "RegServer /Embedding", the second "Embedding". The prefix need not
        // start an argument, so "x-RegServer" matches too.
        std::string_view rest = rawLine.substr(i + 1);
        if (EqualsNoCase(rest, "UnregServer"))
            return RegistrationSwitch::UnregServer;
        if (EqualsNoCase(rest, "RegServer"))
            return RegistrationSwitch::RegServer;
    }
    return RegistrationSwitch::None;
}

CCommandLine ParseCommandLine(const std::vector<std::string>& argsAfterProgram)
{
    CCommandLine cmd;
    for (const std::string& a : argsAfterProgram) {
        // The Linux switches are written exactly, as every Linux program takes them.
        if (a == "--help" || a == "-h")
            cmd.help = true;
        else if (a == "--version")
            cmd.version = true;
        else if (a == "--quit-after-start")
            cmd.quitAfterStart = true;
        // Skips an empty argument before a[0] is read, and a lone prefix. Just one prefix
        // character is removed below, so "--Embedding" leaves "-Embedding" and keeps the splash.
        if (a.size() < 2 || !IsSwitchPrefix(a[0]))
            continue;
        std::string_view flag = std::string_view(a).substr(1);
        if (EqualsNoCase(flag, "Embedding") || EqualsNoCase(flag, "Automation"))
            cmd.showSplash = false;
    }
    cmd.registration = FindRegistrationSwitch(JoinCommandLine(argsAfterProgram));
    return cmd;
}

std::string UsageText()
{
    return "Usage: r4m-t [option]\n"
           "Tunes a six-channel car-audio DSP connected over USB, a serial port or TCP.\n"
           "\n"
           "  -h, --help            print this text and end\n"
           "  --version             print the program's version and end\n"
           "  --quit-after-start    show the window, then end (checks an installation)\n"
           "  /RegServer, /UnregServer\n"
           "                        end at once: the program registers no automation server\n"
           "  /Embedding, /Automation\n"
           "                        start without the splash window\n"
           "\n"
           "Presets start in the folder DataFile of the working directory, or of the\n"
           "documents folder when the working directory cannot take it.\n";
}

std::string VersionText() { return std::string("r4m-t ") + R4M_VERSION + "\n"; }
