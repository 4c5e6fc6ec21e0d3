#include "link/PortList.h"

#include "link/SerialTransport.h"

#include <QSerialPortInfo>

std::string PortNameFromFriendlyName(const std::string& friendlyName)
{
    const std::string::size_type open = friendlyName.rfind(" (");
    if (open == std::string::npos || friendlyName.size() < open + 4 || friendlyName.back() != ')')
        return friendlyName;
    return friendlyName.substr(open + 2, friendlyName.size() - open - 3);
}

std::vector<SerialPortInfo> ListSerialPorts(bool bSkipBusy)
{
    std::vector<SerialPortInfo> ports;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        SerialPortInfo info;
        info.devicePath = port.systemLocation().toStdString();
        info.portName = port.portName().toStdString();
        info.description = port.description().toStdString();
        info.bOnUsb = port.hasVendorIdentifier();
        info.friendlyName = (info.description.empty() ? info.portName : info.description) + " (" + info.portName + ")";
        if (bSkipBusy && !IsSerialPortFree(info.devicePath))
            continue; // held by another program, or not ours to open
        ports.push_back(std::move(info));
    }
    return ports;
}
