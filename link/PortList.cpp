/*
 * Copies what Qt reports about each serial port into plain structs and, on request, leaves out
 * those that can't be opened now.
 */
#include "link/PortList.h"

#include "link/SerialPortName.h"

#include <QSerialPortInfo>

std::vector<SerialPortInfo> ListSerialPorts(bool bSkipBusy)
{
    std::vector<SerialPortInfo> ports;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        SerialPortInfo info;
        info.devicePath = port.systemLocation().toStdString();
        info.portName = port.portName().toStdString();
        info.description = port.description().toStdString();
        info.bOnUsb = port.hasVendorIdentifier();
        // "USB Serial" on ttyUSB0 becomes "USB Serial (ttyUSB0)"; without a description it reads
        // "ttyUSB0 (ttyUSB0)".
        info.friendlyName = (info.description.empty() ? info.portName : info.description) + " (" + info.portName + ")";
        // The port is probed only when bSkipBusy is set.
        if (bSkipBusy && !IsSerialPortFree(info.devicePath))
            continue; // held by another program, or not ours to open
        ports.push_back(std::move(info));
    }
    return ports;
}
