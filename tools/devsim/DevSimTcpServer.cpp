/*
 * Serves the simulator to TCP clients from one thread that polls the wake pipe, the listening
 * socket and the clients together. Other threads do not touch the clients: a plug change or Stop
 * sets an atomic flag and wakes the poll, and Run acts on it. Start opens the socket before
 * launching the thread, and Stop joins the thread before closing the socket. The counters are
 * atomics so that tests can read them meanwhile.
 */
#include "tools/devsim/DevSimTcpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace devsim {

namespace {
constexpr int kBacklog = 4;
constexpr int kIdlePollMs = 500;
} // namespace

CDevSimTcpServer::CDevSimTcpServer(CDevSim& sim) : m_sim(sim)
{
    // Registered for the object's whole life, not just while the thread runs. The callback only
    // flags and wakes, because the client list is local to Run.
    m_nListener = sim.AddPlugListener([this](bool) {
        m_bPlugChanged = true;
        m_wake.Wake();
    });
}

CDevSimTcpServer::~CDevSimTcpServer()
{
    Stop();
    m_sim.RemovePlugListener(m_nListener);
}

bool CDevSimTcpServer::Start(int port)
{
    Stop();
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listenFd < 0)
        return false;
    const int on = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    socklen_t len = sizeof addr;
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(m_listenFd, kBacklog) != 0 ||
        ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        return false;
    }
    // Read back through getsockname, so that with port 0 this is the port the system picked.
    m_nPort = ntohs(addr.sin_port);
    m_bQuit = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

void CDevSimTcpServer::Stop()
{
    // The thread must end first, as Run still polls and accepts on m_listenFd. Calling this when
    // nothing was started does no harm.
    if (m_thread.joinable()) {
        m_bQuit = true;
        m_wake.Wake();
        m_thread.join();
    }
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
    }
    m_nClients = 0;
}

void CDevSimTcpServer::Run()
{
    std::vector<std::unique_ptr<CDevSimStream>> clients;
    // CDevSimStream does not close its descriptor, so each one is closed here before the objects
    // go.
    auto closeAll = [&] {
        for (auto& c : clients)
            ::close(c->Fd());
        clients.clear();
    };
    while (!m_bQuit) {
        std::vector<pollfd> fds;
        fds.push_back({m_wake.ReadFd(), POLLIN, 0});
        fds.push_back({m_listenFd, POLLIN, 0});
        int timeout = kIdlePollMs;
        for (auto& c : clients) {
            fds.push_back({c->Fd(), POLLIN, 0});
            const int due = c->MsUntilDue();
            if (due >= 0 && due < timeout)
                timeout = due;
        }
        ::poll(fds.data(), fds.size(), timeout);
        if (m_bQuit)
            break;
        if (fds[0].revents & POLLIN)
            m_wake.Drain();
        const bool plugged = m_sim.IsPlugged();
        if (m_bPlugChanged.exchange(false) && !plugged)
            closeAll();
        if (fds[1].revents & POLLIN) {
            const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd >= 0) {
                if (!plugged) {
                    ::close(fd);
                } else {
                    const int on = 1;
                    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                    clients.push_back(std::make_unique<CDevSimStream>(m_sim, fd));
                    ++m_nAccepted;
                }
            }
        }
        for (size_t i = 0; i < clients.size();) {
            CDevSimStream& c = *clients[i];
            const pollfd* p = nullptr;
            // Entries 0 and 1 are the pipe and the listener. Clients are matched by descriptor,
            // not position: one accepted in this turn has no entry yet, and erasing shifts the
            // list. Such a client is not read until the next poll.
            for (size_t k = 2; k < fds.size(); ++k)
                if (fds[k].fd == c.Fd())
                    p = &fds[k];
            bool alive = true;
            if (p && (p->revents & (POLLIN | POLLHUP | POLLERR)))
                alive = c.ReadAvailable() && !c.CloseRequested();
            if (alive)
                alive = c.WriteDue();
            if (!alive) {
                ::close(c.Fd());
                clients.erase(clients.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
        m_nClients = static_cast<int>(clients.size());
    }
    closeAll();
    m_nClients = 0;
}

} // namespace devsim
