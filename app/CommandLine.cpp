#include "app/CommandLine.h"

#include <cctype>

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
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
        if (a.size() < 2 || !IsSwitchPrefix(a[0]))
            continue;
        std::string_view flag = std::string_view(a).substr(1);
        if (EqualsNoCase(flag, "Embedding") || EqualsNoCase(flag, "Automation"))
            cmd.showSplash = false;
    }
    cmd.registration = FindRegistrationSwitch(JoinCommandLine(argsAfterProgram));
    return cmd;
}
