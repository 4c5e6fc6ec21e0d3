#pragma once
// The serial ports of the machine, for the firmware dialog's and the
// transport dialog's port lists.

#include <string>
#include <vector>

struct SerialPortInfo {
    std::string devicePath;   // e.g. a /dev/ttyUSB0
    std::string portName;     // e.g. ttyUSB0
    std::string friendlyName; // description followed by " (" port name ")"
    bool bOnUsb = false;
    std::string description;
};

// Every present serial port, in the system's order. With bSkipBusy the ports
// that cannot be opened exclusively right now (busy, or no access)
// are left out. Errors are not
// thrown: a machine whose ports cannot be listed simply shows none ("NULL").
std::vector<SerialPortInfo> ListSerialPorts(bool bSkipBusy);
