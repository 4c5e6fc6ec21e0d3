/*
 * Moves bytes between one descriptor and the simulator: what is read goes through the collector
 * into Feed, and the replies are queued with the time they fall due. The owner's poll loop calls
 * ReadAvailable when the descriptor is ready, WriteDue to send, and MsUntilDue to choose how long
 * to wait. The wake pipe lets another thread end that wait early.
 */
#include "tools/devsim/DevSimStream.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace devsim {

namespace {
constexpr size_t kReadChunk = 512;
constexpr int kWriteWaitMs = 1000;
} // namespace

bool CDevSimStream::ReadAvailable()
{
    uint8_t buffer[kReadChunk];
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    if (n == 0)
        return false;
    if (n < 0)
        return errno == EAGAIN || errno == EINTR;
    const auto now = std::chrono::steady_clock::now();
    for (const CDevSimOutput& out : m_sim.Feed(m_collector, buffer, static_cast<size_t>(n))) {
        if (out.closeConnection)
            m_bCloseRequested = true;
        else
            m_pending.push_back(CPending{out.bytes, now + std::chrono::milliseconds(out.delayMs)});
    }
    return true;
}

bool CDevSimStream::WriteDue()
{
    const auto now = std::chrono::steady_clock::now();
    // Only the front is examined, so replies leave in the order they were queued: one with no
    // delay still waits behind one due in 100 ms.
    while (!m_pending.empty() && m_pending.front().due <= now) {
        const std::vector<uint8_t>& bytes = m_pending.front().bytes;
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<size_t>(n);
            } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                pollfd p{m_fd, POLLOUT, 0};
                if (::poll(&p, 1, kWriteWaitMs) <= 0)
                    return false;
            } else {
                return false;
            }
        }
        m_pending.pop_front();
        ++m_nWritten;
    }
    return true;
}

int CDevSimStream::MsUntilDue() const
{
    if (m_pending.empty())
        return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_pending.front().due -
                                                                            std::chrono::steady_clock::now());
    // The cast cuts 3.4 ms to 3, so one is added; otherwise the poll would wake just before the
    // reply is due and spin.
    return std::max<int>(0, static_cast<int>(left.count()) + 1);
}

void CDevSimStream::Drop()
{
    m_pending.clear();
    m_collector.Reset();
}

CDevSimWakePipe::CDevSimWakePipe()
{
    // Non-blocking at both ends: Wake cannot hang on a full pipe, and Drain stops once the pipe is
    // empty.
    if (::pipe2(m_fds, O_NONBLOCK | O_CLOEXEC) != 0)
        m_fds[0] = m_fds[1] = -1;
}

CDevSimWakePipe::~CDevSimWakePipe()
{
    for (int fd : m_fds)
        if (fd >= 0)
            ::close(fd);
}

void CDevSimWakePipe::Wake()
{
    const uint8_t b = 1;
    [[maybe_unused]] ssize_t n = ::write(m_fds[1], &b, 1);
}

void CDevSimWakePipe::Drain()
{
    uint8_t buffer[64];
    while (::read(m_fds[0], buffer, sizeof buffer) > 0) {
    }
}

} // namespace devsim
