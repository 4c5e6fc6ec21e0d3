// The TCP transport against a loopback server run by the test.
#include "link/TcpTransport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A listening socket on 127.0.0.1 with an ephemeral port.
class LoopbackServer {
public:
    // The address is bound with port 0, so the kernel picks a free one and getsockname reads it
    // back into the same structure. Should any step fail, the chain stops and the port stays 0,
    // which the fixture's SetUp checks for.
    LoopbackServer()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (m_listen >= 0 && ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && ::listen(m_listen, 4) == 0
            && ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~LoopbackServer()
    {
        CloseClient();
        if (m_listen >= 0)
            ::close(m_listen);
    }
    int Port() const { return m_port; }
    // Waits at most one second for a connection, so a client that never connects fails the test
    // instead of blocking it. The new descriptor replaces the old one without closing it: call
    // CloseClient before accepting again.
    bool Accept()
    {
        pollfd pfd{m_listen, POLLIN, 0};
        if (::poll(&pfd, 1, 1000) <= 0)
            return false;
        m_client = ::accept(m_listen, nullptr, nullptr);
        return m_client >= 0;
    }
    int Client() const { return m_client; }
    // Ends the connection from the peer's side while the listener stays open, so a client can
    // connect again. Repeated calls do nothing.
    void CloseClient()
    {
        if (m_client >= 0)
            ::close(m_client);
        m_client = -1;
    }
    // Collects until at least `count` bytes are there, and gives up after a second of silence, a
    // close or an error. A read is not cut to the remaining count, so surplus bytes from the
    // sender are returned too and make the caller's comparison fail.
    std::vector<uint8_t> Receive(size_t count)
    {
        std::vector<uint8_t> bytes;
        while (bytes.size() < count) {
            pollfd pfd{m_client, POLLIN, 0};
            if (::poll(&pfd, 1, 1000) <= 0)
                break;
            uint8_t chunk[512];
            const ssize_t n = ::recv(m_client, chunk, sizeof chunk, 0);
            if (n <= 0)
                break;
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        return bytes;
    }

private:
    int m_listen = -1;
    int m_client = -1;
    int m_port = 0;
};

class TcpTransportTest : public ::testing::Test {
protected:
    // Open and Accept can run one after the other on this thread because the kernel completes the
    // handshake into the listen queue before accept is called.
    void SetUp() override
    {
        ASSERT_GT(server.Port(), 0);
        ASSERT_EQ(transport.Open(), TransportStatus::Ok);
        ASSERT_TRUE(server.Accept());
    }
    // Must be declared before the transport, whose initialiser reads the port from it. Members are
    // destroyed in reverse order, so the transport goes first.
    LoopbackServer server;
    CTcpTransport transport{"127.0.0.1", server.Port()};
};

} // namespace

TEST_F(TcpTransportTest, SendsFramesWholeAndReceivesReplies)
{
    EXPECT_TRUE(transport.IsOpen());
    std::vector<uint8_t> frame(312);
    // Counts 0 to 255 and then 0 to 55, so each byte value is in the frame at least once.
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<uint8_t>(i);
    ASSERT_EQ(transport.Write(frame.data(), frame.size(), 500), TransportStatus::Ok);
    EXPECT_EQ(server.Receive(frame.size()), frame);

    // A reply longer than the receive buffer arrives in buffer-sized pieces.
    std::vector<uint8_t> reply(309, 0x53);
    ASSERT_EQ(::send(server.Client(), reply.data(), reply.size(), 0), static_cast<ssize_t>(reply.size()));
    std::vector<uint8_t> got;
    uint8_t buffer[kTcpReceiveBufferSize];
    // The number of pieces is not fixed, since TCP keeps no message borders; what must hold is
    // that no piece exceeds the buffer and that together they equal the reply.
    while (got.size() < reply.size()) {
        size_t received = 0;
        ASSERT_EQ(transport.Read(buffer, sizeof buffer, received, 1000), TransportStatus::Ok);
        ASSERT_LE(received, sizeof buffer);
        got.insert(got.end(), buffer, buffer + received);
    }
    EXPECT_EQ(got, reply);
}

TEST_F(TcpTransportTest, SilentPeerTimesOut)
{
    uint8_t buffer[kTcpReceiveBufferSize];
    // Non-zero to begin with, so the last check shows that the time-out cleared it.
    size_t received = 3;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(transport.Read(buffer, sizeof buffer, received, 100), TransportStatus::Timeout);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(90));
    EXPECT_EQ(received, 0u);
}

TEST_F(TcpTransportTest, PeerClosingWhileTheWorkerReadsIsGone)
{
    TransportStatus last = TransportStatus::Ok;
    std::thread worker([&] {
        uint8_t buffer[kTcpReceiveBufferSize];
        size_t received = 0;
        // Only a time-out keeps the loop going. The peer sends nothing here, so an Ok would end
        // the thread with the wrong status and fail the check after the join.
        do
            last = transport.Read(buffer, sizeof buffer, received, 20);
        while (last == TransportStatus::Timeout);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    server.CloseClient();
    worker.join();
    EXPECT_EQ(last, TransportStatus::Gone);
    // Writing into a closed connection fails too, without killing the program.
    const uint8_t frame[24] = {0x5E};
    TransportStatus status = TransportStatus::Ok;
    // The kernel can accept a write before the peer's reset has come back, so the first attempts
    // may still report Ok. The loop tries up to 50 times and stops at the first other status.
    for (int i = 0; i < 50 && status == TransportStatus::Ok; ++i)
        status = transport.Write(frame, sizeof frame, 100);
    EXPECT_EQ(status, TransportStatus::Gone);
}

TEST_F(TcpTransportTest, ReopenConnectsAgain)
{
    // Closing first also empties the server's client slot, which the Accept below fills with the
    // new connection.
    server.CloseClient();
    ASSERT_EQ(transport.Reopen(), TransportStatus::Ok);
    ASSERT_TRUE(server.Accept());
    const uint8_t frame[3] = {1, 2, 3};
    ASSERT_EQ(transport.Write(frame, sizeof frame, 100), TransportStatus::Ok);
    // Receiving the bytes on the newly accepted socket shows that Write uses the new connection
    // and not the closed one.
    EXPECT_EQ(server.Receive(3), std::vector<uint8_t>(frame, frame + 3));
    transport.Close();
    EXPECT_FALSE(transport.IsOpen());
}

TEST(TcpTransportOpen, NothingListeningIsNotFound)
{
    // The port number outlives the block, the listener does not. That gives a port which was valid
    // a moment ago and now refuses connections.
    int port = 0;
    {
        LoopbackServer gone;
        port = gone.Port();
    }
    ASSERT_GT(port, 0);
    CTcpTransport transport("127.0.0.1", port);
    EXPECT_EQ(transport.Open(), TransportStatus::NotFound);
    EXPECT_FALSE(transport.IsOpen());
}

TEST(TcpTransportOpen, BadAddressesAreRefusedBeforeConnecting)
{
    const struct {
        const char* host;
        int port;
    } cases[] = {{"", 8989}, {"127.0.0.1", 0}, {"127.0.0.1", 70000}};
    // An empty host and ports outside 1 to 65535 must be caught before the number is cut to 16
    // bits: 70000 would otherwise become 4464, a valid port of some other service.
    for (const auto& c : cases) {
        CTcpTransport transport(c.host, c.port);
        EXPECT_EQ(transport.Open(), TransportStatus::NotFound) << c.host << ":" << c.port;
    }
}

TEST(TcpTransportOpen, UnansweredConnectEndsAtTheTimeOut)
{
    // A listener whose accept queue is full drops further handshakes, as a
    // module that has gone off the air does: the connect must give up.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // With a backlog of 0 Linux still queues one finished connection, which the first transport
    // takes up. Nothing here calls accept, so the queue stays full.
    ASSERT_EQ(::listen(listener, 0), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
    const int port = ntohs(address.sin_port);

    CTcpTransport first("127.0.0.1", port);
    ASSERT_EQ(first.Open(), TransportStatus::Ok); // fills the queue
    CTcpTransport second("127.0.0.1", port, 200);
    const auto start = std::chrono::steady_clock::now();
    const TransportStatus status = second.Open();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // GTEST_SKIP returns from the test, so the listener has to be closed before it.
    if (status == TransportStatus::Ok) {
        ::close(listener);
        GTEST_SKIP() << "this kernel accepted beyond the backlog";
    }
    EXPECT_EQ(status, TransportStatus::Timeout);
    EXPECT_FALSE(second.IsOpen());
    // Both bounds belong to the 200 ms given to the second transport, with 10 ms allowed for
    // rounding below and ample room above.
    EXPECT_GE(elapsed, std::chrono::milliseconds(190));
    EXPECT_LT(elapsed, std::chrono::milliseconds(1500));

    // An interrupt (the link stopping its worker mid-reconnect) ends the wait at once.
    CTcpTransport third("127.0.0.1", port, 20000);
    TransportStatus interrupted = TransportStatus::Ok;
    // Taken before the thread starts, so the measured time includes the 50 ms pause. The limit of
    // one second is far below the 20-second time-out, so only the interrupt can explain an early
    // end.
    const auto begin = std::chrono::steady_clock::now();
    std::thread opener([&] { interrupted = third.Open(); });
    // Lets the opener get into its wait, so that Interrupt acts on a connect already under way.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    third.Interrupt();
    opener.join();
    EXPECT_EQ(interrupted, TransportStatus::Timeout);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(1000));
    // The interrupt is not used up by the Open it ended: later calls on the same object give up as
    // well. To connect again, a caller needs another transport or some explicit reset.
    EXPECT_EQ(third.Open(), TransportStatus::Timeout) << "an interrupted transport stays given up";
    ::close(listener);
}
