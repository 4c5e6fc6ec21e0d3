#pragma once
// One byte-stream connection to the program (a TCP client or the pseudo-terminal):
// its collector and the replies waiting for their due time. Used by the poll loops
// of CDevSimTcpServer and CDevSimPty on their own thread only.

#include <chrono>
#include <cstdint>
#include <deque>
#include <vector>

#include "tools/devsim/DevSim.h"

namespace devsim {

class CDevSimStream {
public:
    CDevSimStream(CDevSim& sim, int fd) : m_sim(sim), m_fd(fd) {}
    int Fd() const { return m_fd; }
    // Reads what is there; false when the peer closed or the read failed.
    bool ReadAvailable();
    // Writes every reply that is due; false when the peer is gone.
    bool WriteDue();
    // Milliseconds until the next reply is due, -1 when none waits.
    int MsUntilDue() const;
    void Drop();
    // A frame asked the module to close this connection (see CloseConnectionWhen).
    bool CloseRequested() const { return m_bCloseRequested; }
    // Replies written whole to the peer so far.
    int RepliesWritten() const { return m_nWritten; }

private:
    struct CPending {
        std::vector<uint8_t> bytes;
        std::chrono::steady_clock::time_point due;
    };
    CDevSim& m_sim;
    int m_fd;
    CDevSimCollector m_collector;
    std::deque<CPending> m_pending;
    bool m_bCloseRequested = false;
    int m_nWritten = 0;
};

// A pipe that wakes a poll loop from another thread.
class CDevSimWakePipe {
public:
    CDevSimWakePipe();
    ~CDevSimWakePipe();
    int ReadFd() const { return m_fds[0]; }
    void Wake();
    void Drain();

private:
    int m_fds[2] = {-1, -1};
};

} // namespace devsim
