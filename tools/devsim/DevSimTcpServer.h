#pragma once
// The simulator as the device's Wi-Fi module: a TCP server on loopback.
//
//   devsim::CDevSim sim;
//   devsim::CDevSimTcpServer tcp(sim);
//   ASSERT_TRUE(tcp.Start(0));        // 0: any free port, so tests run in parallel
//   g_strDeviceHost = "127.0.0.1"; g_nDevicePort = tcp.Port();
//
// Each client has its own collector. While the simulator is unplugged, clients are
// closed and new ones are closed as soon as they are accepted. One thread serves
// every client; Stop (or the destructor) ends it.

#include <atomic>
#include <mutex>
#include <thread>

#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimStream.h"

namespace devsim {

class CDevSimTcpServer {
public:
    explicit CDevSimTcpServer(CDevSim& sim);
    ~CDevSimTcpServer();
    CDevSimTcpServer(const CDevSimTcpServer&) = delete;
    CDevSimTcpServer& operator=(const CDevSimTcpServer&) = delete;

    // Listens on 127.0.0.1:port (0 picks one); false when it cannot.
    bool Start(int port = 0);
    void Stop();
    int Port() const { return m_nPort.load(); }
    int ClientCount() const { return m_nClients.load(); }
    int ConnectionsAccepted() const { return m_nAccepted.load(); }

private:
    void Run();

    CDevSim& m_sim;
    int m_nListener = 0;
    int m_listenFd = -1;
    std::atomic<int> m_nPort{0};
    std::atomic<int> m_nClients{0};
    std::atomic<int> m_nAccepted{0};
    std::atomic<bool> m_bQuit{false};
    std::atomic<bool> m_bPlugChanged{false};
    CDevSimWakePipe m_wake;
    std::thread m_thread;
};

} // namespace devsim
