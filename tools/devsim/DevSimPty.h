#pragma once
// The simulator behind a pseudo-terminal, as the device on a serial cable.
//
//   devsim::CDevSim sim;
//   devsim::CDevSimPty pty(sim);
//   ASSERT_TRUE(pty.Start());
//   g_strComPort = pty.SlavePath();   // e.g. "/dev/pts/7"; open it at 57600 8N1
//
// The simulator keeps a descriptor of the slave open in raw mode, so the line
// settings are raw before the program opens it and the master never sees a hang-up
// when the program closes and reopens the port. While the simulator is unplugged,
// the bytes that arrive are dropped and nothing is answered (a pulled cable).

#include <atomic>
#include <string>
#include <thread>

#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimStream.h"

namespace devsim {

class CDevSimPty {
public:
    explicit CDevSimPty(CDevSim& sim);
    ~CDevSimPty();
    CDevSimPty(const CDevSimPty&) = delete;
    CDevSimPty& operator=(const CDevSimPty&) = delete;

    bool Start();
    void Stop();
    std::string SlavePath() const { return m_strSlave; }
    // Replies written to the line so far (they are in the program's input queue).
    int RepliesWritten() const { return m_nWritten.load(); }

private:
    void Run();

    CDevSim& m_sim;
    int m_masterFd = -1;
    int m_slaveFd = -1;
    std::string m_strSlave;
    std::atomic<bool> m_bQuit{false};
    std::atomic<int> m_nWritten{0};
    CDevSimWakePipe m_wake;
    std::thread m_thread;
};

} // namespace devsim
