#pragma once
// What the program takes from its command line: the automation-server registration
// switches, which end the program at once (it registers nothing), the splash switch, and
// the switches of a Linux program: help, version, and a start that shows the window and
// ends (to check an installation).

#include <string>
#include <string_view>
#include <vector>

enum class RegistrationSwitch { None, RegServer, UnregServer };

struct CCommandLine {
    RegistrationSwitch registration = RegistrationSwitch::None;
    // FALSE when the program was started as an embedded or automation server; the splash
    // window then stays away.
    bool showSplash = true;
    bool help = false;           // "--help" or "-h": print the usage and end
    bool version = false;        // "--version": print the name and version and end
    bool quitAfterStart = false; // "--quit-after-start": end once the window is shown
};

// The whole command line as one text, arguments after the program name joined by blanks,
// as the system hands a program its raw line.
std::string JoinCommandLine(const std::vector<std::string>& argsAfterProgram);

// At each '-' or '/' the whole rest of the line is compared, ignoring case, with
// "UnregServer" and then "RegServer": the switch counts only at the very end of the line.
RegistrationSwitch FindRegistrationSwitch(std::string_view rawLine);

// The standard flags the class library knew: "/Embedding" and "/Automation" (either
// prefix, any case) turn the splash off. Anything the program does not know is ignored,
// as the class library ignored it.
CCommandLine ParseCommandLine(const std::vector<std::string>& argsAfterProgram);

// What "--help" prints.
std::string UsageText();
// What "--version" prints: the program's name and version, one line.
std::string VersionText();
