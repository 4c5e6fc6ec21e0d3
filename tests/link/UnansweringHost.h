#pragma once
// A network host that never answers, for the tests that end a connect under way: a
// listener on loopback whose queue is full, and a count of the sockets still connecting
// to it.

#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "link/Transport.h"

namespace linktest {

// A host on loopback that takes no connection: its listen queue is full, so a
// connect's SYN goes unanswered and the connect waits out its time-out.
class CUnansweringHost {
public:
    CUnansweringHost()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&a), size) != 0 || ::listen(m_listener, 0) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &size) != 0)
            return;
        m_port = ntohs(a.sin_port);
        for (int& f : m_fillers) {
            f = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(f, reinterpret_cast<sockaddr*>(&a), sizeof a);
        }
        QThread::msleep(50); // the fillers' handshakes complete and fill the queue
    }
    ~CUnansweringHost()
    {
        for (int f : m_fillers)
            if (f >= 0)
                ::close(f);
        if (m_listener >= 0)
            ::close(m_listener);
    }
    CUnansweringHost(const CUnansweringHost&) = delete;
    CUnansweringHost& operator=(const CUnansweringHost&) = delete;
    int Port() const { return m_port; }
    // The network transport's setting points at this host.
    void MakeTheDevicesAddress() const
    {
        g_nTransport = TRANSPORT_NETWORK;
        g_strDeviceHost = "127.0.0.1";
        g_nDevicePort = m_port;
    }

private:
    int m_listener = -1;
    int m_port = 0;
    int m_fillers[3] = {-1, -1, -1};
};

// Sockets of this machine still connecting to a loopback port (SYN_SENT in the
// kernel's table).
inline int ConnectingSockets(int port)
{
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line); // the heading
    int count = 0;
    while (std::getline(table, line)) {
        char remote[64] = {};
        char state[8] = {};
        if (std::sscanf(line.c_str(), "%*s %*s %63s %7s", remote, state) != 2)
            continue;
        const char* colon = std::strchr(remote, ':');
        if (colon && std::strtol(colon + 1, nullptr, 16) == port && std::string(state) == "02")
            ++count;
    }
    return count;
}

} // namespace linktest
