#pragma once
// What the program takes from its command line: the automation-server registration
// switches, which end the program at once (it registers nothing), and the splash switch.

#include <string>
#include <string_view>
#include <vector>

enum class RegistrationSwitch { None, RegServer, UnregServer };

struct CCommandLine {
    RegistrationSwitch registration = RegistrationSwitch::None;
    // FALSE when the program was started as an embedded or automation server; the splash
    // window then stays away.
    bool showSplash = true;
};

// The whole command line as one text, arguments after the program name joined by blanks,
// as the system hands a program its raw line.
std::string JoinCommandLine(const std::vector<std::string>& argsAfterProgram);

// At each '-' or '/' the whole rest of the line is compared, ignoring case, with
// "UnregServer" and then "RegServer": the switch counts only at the very end of the line.
RegistrationSwitch FindRegistrationSwitch(std::string_view rawLine);

// The standard flags the class library knew: "/Embedding" and "/Automation" (either
// prefix, any case) turn the splash off.
CCommandLine ParseCommandLine(const std::vector<std::string>& argsAfterProgram);
