/*
 * Connects to a host and port over TCP, trying the resolved addresses in turn until one answers or
 * the common deadline runs out. A waiting connect is polled in short slices, so an Interrupt from
 * another thread is noticed soon. The connected socket is kept in m_fd, where -1 means closed:
 * Write, Read and Purge load it, and Close swaps it out. Reads and writes go through shared
 * descriptor helpers that are given a table of socket calls and failure mappings.
 */
#include "link/TcpTransport.h"

#include <algorithm>

#include "model/SendData.h"

#include "link/KTVCommand.h"
#include "link/PollWait.h"

#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kConnectSliceMs = 20; // a waiting connect looks at the interrupt this often

// One connect attempt with a time-out; the socket stays non-blocking.
TransportStatus ConnectOne(const addrinfo* address, int timeoutMs, const std::atomic<bool>& interrupted, int& fdOut)
{
    // A non-blocking socket makes connect return EINPROGRESS instead of holding the thread for the
    // system's own, much longer, time-out.
    const int fd = ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                            address->ai_protocol);
    if (fd < 0)
        return TransportStatus::Error;
    if (::connect(fd, address->ai_addr, address->ai_addrlen) != 0) {
        if (errno != EINPROGRESS) {
            ::close(fd);
            return TransportStatus::NotFound;
        }
        pollfd pfd{fd, POLLOUT, 0};
        const PollClock::time_point deadline = PollDeadline(timeoutMs);
        int ready = 0;
        for (;;) {
            const int left = RemainingMs(deadline);
            if (left == 0 || interrupted)
                break;
            // The wait is cut into slices: with 50 ms left it polls for about 20, 20 and 10 ms,
            // and looks at the interrupt flag between them.
            ready = ::poll(&pfd, 1, std::min(left, kConnectSliceMs));
            if (ready > 0 || (ready < 0 && errno != EINTR))
                break;
            // A signal leaves ready at -1; resetting it lets a deadline or interrupt on the next
            // pass end as Timeout rather than Error.
            ready = 0;
        }
        if (ready <= 0) {
            ::close(fd);
            return ready == 0 ? TransportStatus::Timeout : TransportStatus::Error;
        }
        // A socket also becomes writable when its connect has failed, so SO_ERROR has to tell
        // success from refusal.
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
            ::close(fd);
            return TransportStatus::NotFound;
        }
    }
    // Frames are small and each waits for its reply: no coalescing delay.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    fdOut = fd;
    return TransportStatus::Ok;
}

TransportStatus SocketReadFailure(ssize_t n, int error)
{
    // A receive of 0 bytes is the peer's orderly close, and ECONNRESET its abrupt one; both end
    // the connection.
    return n == 0 || error == ECONNRESET ? TransportStatus::Gone : TransportStatus::Error;
}

TransportStatus SocketWriteFailure(int error)
{
    return error == EPIPE || error == ECONNRESET ? TransportStatus::Gone : TransportStatus::Error;
}

// A peer that went away must not raise SIGPIPE in the program.
constexpr DescriptorCalls kSocketCalls{
    [](int fd, uint8_t* buffer, size_t capacity) { return ::recv(fd, buffer, capacity, 0); },
    [](int fd, const uint8_t* data, size_t length) { return ::send(fd, data, length, MSG_NOSIGNAL); },
    SocketReadFailure,
    SocketWriteFailure,
};

} // namespace

CTcpTransport::CTcpTransport(std::string host, int port, int connectTimeoutMs)
    : m_strHost(std::move(host)), m_nPort(port), m_nConnectTimeoutMs(connectTimeoutMs)
{
}

CTcpTransport::~CTcpTransport()
{
    Close();
}

std::string CTcpTransport::Describe() const
{
    return m_strHost + ":" + std::to_string(m_nPort);
}

TransportStatus CTcpTransport::Open()
{
    Close();
    // Ports outside 1 to 65535 cannot name a service, so they fail before any lookup.
    if (m_strHost.empty() || m_nPort <= 0 || m_nPort > 65535)
        return TransportStatus::NotFound;
    addrinfo hints{};
    // Both IPv4 and IPv6 addresses are accepted, which is why the lookup may yield several
    // candidates.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* list = nullptr;
    const std::string service = std::to_string(m_nPort);
    if (::getaddrinfo(m_strHost.c_str(), service.c_str(), &hints, &list) != 0 || !list)
        return TransportStatus::NotFound;
    TransportStatus status = TransportStatus::NotFound;
    // The clock starts after the name lookup and is shared by all addresses: if the first uses
    // 1500 of 2000 ms, the second gets 500.
    const PollClock::time_point deadline = PollDeadline(m_nConnectTimeoutMs);
    for (const addrinfo* address = list; address; address = address->ai_next) {
        const int left = RemainingMs(deadline);
        if (left == 0) {
            status = TransportStatus::Timeout;
            break;
        }
        int fd = -1;
        // An interrupt between two attempts ends the search here, before another socket is made.
        if (m_bInterrupted) {
            status = TransportStatus::Timeout;
            break;
        }
        // Each attempt overwrites the status, so when none succeeds the caller learns how the last
        // one ended. The loop is left by break rather than return, so that the address list is
        // freed on every path.
        status = ConnectOne(address, left, m_bInterrupted, fd);
        if (status == TransportStatus::Ok) {
            m_fd = fd;
            break;
        }
    }
    ::freeaddrinfo(list);
    return status;
}

int CTcpTransport::ReplyWaitMs(const CSendData& head, bool) const
{
    // The device erases its flash before it answers step 55.
    return head.GetStepCode() == FW_STEP_MCU_START ? Policy().replyWaitLongMs : Policy().replyWaitMs;
}

void CTcpTransport::Close()
{
    const int fd = m_fd.exchange(-1);
    if (fd >= 0)
        ::close(fd);
}

void CTcpTransport::Purge()
{
    const int fd = m_fd.load();
    if (fd < 0)
        return;
    uint8_t scrap[256];
    // MSG_DONTWAIT ends the loop as soon as the receive buffer is empty; a closed peer or an error
    // ends it too. Bytes already sent cannot be called back.
    while (::recv(fd, scrap, sizeof scrap, MSG_DONTWAIT) > 0) {
    }
}

TransportStatus CTcpTransport::Write(const uint8_t* data, size_t length, int timeoutMs)
{
    return WriteDescriptor(m_fd.load(), kSocketCalls, data, length, timeoutMs);
}

TransportStatus CTcpTransport::Read(uint8_t* buffer, size_t capacity, size_t& received, int timeoutMs)
{
    return ReadDescriptor(m_fd.load(), kSocketCalls, buffer, capacity, received, timeoutMs);
}
