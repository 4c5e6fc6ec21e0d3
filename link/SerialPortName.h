#pragma once
// The names a serial port goes by (a device path, a bare name, a Windows-style
// "\\.\COM3", a list entry's friendly name) and whether it is free right now.
// Both the port list and the serial transport use them; neither needs the other.

#include <string>

// "\\.\COM3" or "COM3" style names as the firmware dialog builds them, bare
// names ("ttyUSB0") and device paths ("/dev/ttyUSB0") all map to the device
// path; "" and "NULL" (no port chosen) map to "". A list entry (a friendly
// name such as "USB-Serial (ttyUSB0)", with or without the "\\.\" prefix)
// maps to the port it names.
std::string SerialDevicePath(const std::string& portName);

// The port name at the end of a friendly name ("USB Serial (ttyUSB0)" gives
// "ttyUSB0"); the whole text when it does not end that way.
std::string PortNameFromFriendlyName(const std::string& friendlyName);

// Whether the port could be opened for exclusive reading and writing right
// now. Only looks: the port is closed again at once and its line settings are
// left as they were (another program may be using it without a lock).
bool IsSerialPortFree(const std::string& portName);
