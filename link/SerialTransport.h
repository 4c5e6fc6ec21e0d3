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

// Sends of one command before the failure path (the reply waits are link timings).
inline constexpr int kSerialMaxTries = 3;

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
    TransportStatus SendFrame(const uint8_t* frame, size_t length) override;
    int ReplyWaitMs(const CSendData& head, bool firmwareMode) const override;
    std::string Describe() const override { return m_strPortName; }

    const std::string& PortName() const { return m_strPortName; }

private:
    std::string m_strPortName;
    int m_nBaudRate;
    std::atomic<int> m_fd{-1};
};
