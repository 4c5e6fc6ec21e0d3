#pragma once
// TCP transport: a blocking client of the device's Wi-Fi module (port 8989),
// with a time-out on the connect and on every read and write. The module is
// taken for the device only after the same identification check as over USB;
// this class moves bytes and trusts nothing.

#include "link/Transport.h"

#include <string>

// The blocking-call limit of the connect: the call is given up once two whole
// seconds have passed. It also leaves room for the one SYN retransmission
// (after 1 s) that a lossy Wi-Fi link often needs.
inline constexpr int kTcpConnectTimeoutMs = 2000;
inline constexpr size_t kTcpReceiveBufferSize = 150;
inline constexpr int kTcpMaxRetries = 2; // reconnects after a missing reply, per outage

class CTcpTransport : public CTransport {
public:
    CTcpTransport(std::string host, int port, int connectTimeoutMs = kTcpConnectTimeoutMs);
    ~CTcpTransport() override;

    TransportKind Kind() const override { return TRANSPORT_NETWORK; }
    // NotFound when the host cannot be resolved or refuses, Timeout when it
    // does not answer within the connect time-out.
    TransportStatus Open() override;
    void Close() override;
    bool IsOpen() const override { return m_fd.load() >= 0; }
    TransportStatus Write(const uint8_t* data, size_t length, int timeoutMs) override;
    TransportStatus Read(uint8_t* buffer, size_t capacity, size_t& received, int timeoutMs) override;
    void Purge() override;
    int ReplyWaitMs(const CSendData& head, bool firmwareMode) const override;
    void Interrupt() override { m_bInterrupted = true; }
    std::string Describe() const override;

private:
    std::string m_strHost;
    int m_nPort;
    int m_nConnectTimeoutMs;
    std::atomic<int> m_fd{-1};
    std::atomic<bool> m_bInterrupted{false};
};
