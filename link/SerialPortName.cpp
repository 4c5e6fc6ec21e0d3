/*
 * Turns the names a port may go by into a device path, and probes whether that path can be opened
 * and locked at this moment.
 */
#include "link/SerialPortName.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

std::string SerialDevicePath(const std::string& portName)
{
    std::string name = portName;
    const std::string windowsPrefix = "\\\\.\\";
    if (name.rfind(windowsPrefix, 0) == 0)
        name.erase(0, windowsPrefix.size());
    if (name.empty() || name == "NULL")
        return {};
    if (name[0] == '/')
        return name;
    // The bracketed part may itself be a path or "NULL", so both checks are repeated on it.
    name = PortNameFromFriendlyName(name);
    if (name.empty() || name == "NULL")
        return {};
    if (name[0] == '/')
        return name;
    return "/dev/" + name;
}

std::string PortNameFromFriendlyName(const std::string& friendlyName)
{
    const std::string::size_type open = friendlyName.rfind(" (");
    // At least one character must stand between the brackets: "A (b)" has open 1 and size 5 and
    // gives "b", while "A ()" has size 4 and comes back whole.
    if (open == std::string::npos || friendlyName.size() < open + 4 || friendlyName.back() != ')')
        return friendlyName;
    return friendlyName.substr(open + 2, friendlyName.size() - open - 3);
}

bool IsSerialPortFree(const std::string& portName)
{
    const std::string path = SerialDevicePath(portName);
    if (path.empty())
        return false;
    // O_NONBLOCK keeps the open from waiting for a carrier signal.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false; // held exclusively (EBUSY), missing, or not ours to open
    // The lock is what our own open takes besides TIOCEXCL; closing drops it.
    const bool free = ::isatty(fd) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}
