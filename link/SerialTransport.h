#pragma once
// Serial-port transport: the COM choice, 57600 baud, 8 data bits, no parity,
// one stop bit, no flow control. POSIX termios, so that the port is opened on
// the GUI thread and used from the worker thread without an event loop; it
// works on pseudo-terminals as on USB serial adapters. The port is opened
// exclusively (TIOCEXCL and an advisory lock): a port held by another program
// reports Busy.
//
// It also serves as the link driver's simpler serial object (Open, Close,
// Write, Read with a time-out, IsOpen).

#include "link/Transport.h"

#include <string>

class CSendData;

// Timing of the serial cycle: how long a reply is awaited, and how often a
// command goes out before the port is closed on error.
inline constexpr int kSerialReplyWaitFirmwareMs = 5000;
inline constexpr int kSerialReplyWaitBatchEndMs = 2000;
inline constexpr int kSerialReplyWaitMs = 500;
inline constexpr int kSerialWritePauseAfterStep54Ms = 4000;
inline constexpr int kSerialWritePauseMs = 10;
inline constexpr int kSerialMaxEmptyPolls = 50;  // polls in a row without a byte before a resend
inline constexpr int kSerialMaxTries = 3;        // sends of one command before the failure path
inline constexpr int kSerialWriteTimeoutMs = 150; // SendHeadSerial's write time-out

int SerialReplyWaitMs(bool bFirmwareMode, bool bEndsBatch);

// "\\.\COM3" or "COM3" style names as the firmware dialog builds them, bare
// names ("ttyUSB0") and device paths ("/dev/ttyUSB0") all map to the device
// path; "" and "NULL" (no port chosen) map to "". A list entry (a friendly
// name such as "USB-Serial (ttyUSB0)", with or without the "\\.\" prefix)
// maps to the port it names.
std::string SerialDevicePath(const std::string& portName);

// Whether the port could be opened for exclusive reading and writing right
// now. Only looks: the port is closed again at once and its line settings are
// left as they were (another program may be using it without a lock).
bool IsSerialPortFree(const std::string& portName);

class CSerialTransport : public CTransport {
public:
    explicit CSerialTransport(std::string portName, int baudRate = kSerialBaudRate);
    ~CSerialTransport() override;

    TransportKind Kind() const override { return TRANSPORT_COM_PORT; }
    TransportStatus Open() override;
    void Close() override;
    bool IsOpen() const override { return m_fd.load() >= 0; }
    TransportStatus Write(const uint8_t* data, size_t length, int timeoutMs) override;
    TransportStatus Read(uint8_t* buffer, size_t capacity, size_t& received, int timeoutMs) override;
    void Purge() override;
    std::string Describe() const override { return m_strPortName; }

    const std::string& PortName() const { return m_strPortName; }

    // The command the serial cycle is sending (the head of the send queue).
    // Only remembered here, never deleted. The link driver calls
    // ForgetCurrentCommand() in RemoveHead and ClearQueue before the command
    // is deleted, so the pointer never dangles.
    void SetCurrentCommand(CSendData* command) { m_pCurrent.store(command); }
    CSendData* CurrentCommand() const { return m_pCurrent.load(); }
    void ForgetCurrentCommand() { m_pCurrent.store(nullptr); }

private:
    std::string m_strPortName;
    int m_nBaudRate;
    std::atomic<int> m_fd{-1};
    std::atomic<CSendData*> m_pCurrent{nullptr};
};
