/*
 * Puts the simulated device behind a pseudo-terminal, so that a program can open it like a serial
 * port. Start opens both ends, sets the slave to raw mode and launches a thread. That thread owns
 * a CDevSimStream on the master end, reading requests and writing replies as they fall due. Stop
 * wakes and joins the thread before it closes the descriptors.
 */
#include "tools/devsim/DevSimPty.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace devsim {

namespace {
constexpr int kIdlePollMs = 500;
constexpr size_t kDropChunk = 512;
constexpr useconds_t kHangupPauseUs = 10000;
} // namespace

CDevSimPty::CDevSimPty(CDevSim& sim) : m_sim(sim) {}

CDevSimPty::~CDevSimPty()
{
    Stop();
}

bool CDevSimPty::Start()
{
    Stop();
    m_masterFd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_masterFd < 0)
        return false;
    char name[128] = {};
    if (::grantpt(m_masterFd) != 0 || ::unlockpt(m_masterFd) != 0 ||
        ::ptsname_r(m_masterFd, name, sizeof name) != 0) {
        Stop();
        return false;
    }
    m_strSlave = name;
    // Kept open for the whole run, so the master doesn't hang up when a client closes its own end.
    m_slaveFd = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slaveFd < 0) {
        Stop();
        return false;
    }
    termios tio{};
    if (::tcgetattr(m_slaveFd, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::cfsetspeed(&tio, B57600);
        ::tcsetattr(m_slaveFd, TCSANOW, &tio);
    }
    ::fcntl(m_masterFd, F_SETFL, ::fcntl(m_masterFd, F_GETFL) | O_NONBLOCK);
    m_bQuit = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

void CDevSimPty::Stop()
{
    if (m_thread.joinable()) {
        m_bQuit = true;
        m_wake.Wake();
        m_thread.join();
    }
    if (m_slaveFd >= 0)
        ::close(m_slaveFd);
    if (m_masterFd >= 0)
        ::close(m_masterFd);
    m_slaveFd = m_masterFd = -1;
}

void CDevSimPty::Run()
{
    CDevSimStream stream(m_sim, m_masterFd);
    while (!m_bQuit) {
        int timeout = kIdlePollMs;
        // A negative value means no reply is waiting; otherwise the sleep is cut short to send it
        // on time.
        const int due = stream.MsUntilDue();
        if (due >= 0 && due < timeout)
            timeout = due;
        pollfd fds[2] = {{m_wake.ReadFd(), POLLIN, 0}, {m_masterFd, POLLIN, 0}};
        ::poll(fds, 2, timeout);
        if (m_bQuit)
            break;
        if (fds[0].revents & POLLIN)
            m_wake.Drain();
        // While unplugged, pending stream data is dropped and incoming bytes are read and thrown
        // away, so they can't be answered after replugging.
        if (!m_sim.IsPlugged()) {
            stream.Drop();
            if (fds[1].revents & POLLIN) {
                uint8_t sink[kDropChunk];
                [[maybe_unused]] ssize_t n = ::read(m_masterFd, sink, sizeof sink);
            }
            continue;
        }
        if (fds[1].revents & POLLIN)
            stream.ReadAvailable();
        else if (fds[1].revents & (POLLHUP | POLLERR))
            ::usleep(kHangupPauseUs); // no reader on the slave side for a moment
        stream.WriteDue();
        m_nWritten = stream.RepliesWritten();
    }
}

} // namespace devsim
