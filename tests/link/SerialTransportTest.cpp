// The serial transport over a pseudo-terminal pair: the test holds the
// master side, the transport opens the slave as its port.
#include "link/SerialPortName.h"
#include "link/SerialTransport.h"
#include "model/SendData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// Owns the master descriptor and keeps the slave only as a path, so the transport under test opens
// the slave itself, as it would a real port. Nothing in the constructor throws on a failed call; a
// pair that could not be set up reports it through Ok().
class PtyPair {
public:
    PtyPair()
    {
        // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test
        // process, so a later hang-up or a ^C byte on it cannot signal the test.
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        // The slave can be opened once grantpt and unlockpt have both succeeded. ptsname returns a
        // pointer to a static buffer, so the name is copied into the string at once.
        if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0)
            if (const char* name = ::ptsname(m_master))
                m_slavePath = name;
    }
    ~PtyPair() { CloseMaster(); }
    bool Ok() const { return m_master >= 0 && !m_slavePath.empty(); }
    int Master() const { return m_master; }
    const std::string& SlavePath() const { return m_slavePath; }
    // Closing the master is how a test hangs up the line. The descriptor is reset to -1, so the
    // destructor's second call does nothing.
    void CloseMaster()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }
    // Reads exactly `count` bytes from the master within a second.
    std::vector<uint8_t> ReadMaster(size_t count)
    {
        std::vector<uint8_t> bytes;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        // Waits in slices of at most 50 ms so that the deadline is looked at again even when no
        // data comes.
        while (bytes.size() < count && std::chrono::steady_clock::now() < deadline) {
            pollfd pfd{m_master, POLLIN, 0};
            if (::poll(&pfd, 1, 50) <= 0)
                continue;
            uint8_t chunk[256];
            // The limit keeps bytes beyond `count` in the terminal. For 312 bytes the first read
            // takes at most 256, and after a full one the next asks for 56.
            const ssize_t n = ::read(m_master, chunk, std::min(sizeof chunk, count - bytes.size()));
            if (n > 0)
                bytes.insert(bytes.end(), chunk, chunk + n);
        }
        // On a time-out this holds fewer bytes than asked for, so the caller's comparison fails
        // instead of the test hanging.
        return bytes;
    }

private:
    int m_master = -1;
    std::string m_slavePath;
};

// Builds a repeatable pattern: 0x5E, 0x65, 0x6C and so on, with the cast wrapping at 256 (index 23
// gives 0xFF, index 24 gives 0x06). As 7 is odd, any 256 bytes in a row hold every byte value
// once, so a frame of 312 covers them all.
std::vector<uint8_t> Frame(size_t length)
{
    std::vector<uint8_t> frame(length);
    for (size_t i = 0; i < length; ++i)
        frame[i] = static_cast<uint8_t>(i * 7 + 0x5E);
    return frame;
}

class SerialTransportTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test opens an empty slave
    // path.
    void SetUp() override { ASSERT_TRUE(pty.Ok()); }
    PtyPair pty;
};

} // namespace

TEST_F(SerialTransportTest, OpensRaw57600EightNOne)
{
    CSerialTransport port(pty.SlavePath());
    ASSERT_EQ(port.Open(), TransportStatus::Ok);
    EXPECT_TRUE(port.IsOpen());
    // On Linux the master reports the slave's line settings.
    termios tio{};
    ASSERT_EQ(::tcgetattr(pty.Master(), &tio), 0);
    EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B57600));
    EXPECT_EQ(::cfgetispeed(&tio), static_cast<speed_t>(B57600));
    // CSIZE is a mask over several bits, so the masked value is compared with CS8 rather than
    // tested for being non-zero.
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    // With ICANON input would be held back until a line ends, and with ECHO the device's own bytes
    // would be sent back to it.
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u); // 0x0A must not become 0D 0A
    port.Close();
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(SerialTransportTest, MovesWholeFramesBothWays)
{
    CSerialTransport port(pty.SlavePath());
    ASSERT_EQ(port.Open(), TransportStatus::Ok);
    // A 312-byte block write with every byte value a raw line must keep.
    std::vector<uint8_t> frame = Frame(312);
    // Puts bytes a cooked terminal would translate, swallow or act on side by side near the start
    // of the frame.
    frame[3] = 0x0A;
    frame[4] = 0x0D;
    frame[5] = 0x11; // XON
    frame[6] = 0x03; // ^C
    ASSERT_EQ(port.Write(frame.data(), frame.size(), 500), TransportStatus::Ok);
    EXPECT_EQ(pty.ReadMaster(frame.size()), frame);

    // The reply carries 0x0A, 0x0D and 0x00 as well, so input translation on the slave side would
    // show up as a difference.
    const std::vector<uint8_t> reply = {0x5E, 0x5E, 0x5E, 0xEE, 0x51, 0x0A, 0x0D, 0x00, 0xAA};
    ASSERT_EQ(::write(pty.Master(), reply.data(), reply.size()), static_cast<ssize_t>(reply.size()));
    std::vector<uint8_t> got;
    uint8_t buffer[64];
    // One Read may deliver just part of the reply, so the pieces are joined until all nine bytes
    // are there. A time-out fails the ASSERT and ends the loop.
    while (got.size() < reply.size()) {
        size_t received = 0;
        ASSERT_EQ(port.Read(buffer, sizeof buffer, received, 500), TransportStatus::Ok);
        got.insert(got.end(), buffer, buffer + received);
    }
    EXPECT_EQ(got, reply);
}

TEST_F(SerialTransportTest, ReadTimesOutWhenTheDeviceIsSilent)
{
    CSerialTransport port(pty.SlavePath());
    ASSERT_EQ(port.Open(), TransportStatus::Ok);
    uint8_t buffer[16];
    // Starts at a non-zero value so that the check below proves Read sets the count to zero on a
    // time-out.
    size_t received = 5;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.Read(buffer, sizeof buffer, received, 100), TransportStatus::Timeout);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(received, 0u);
    // The lower bound leaves 10 ms for timer rounding; the upper one is wide enough for a loaded
    // machine yet still catches a wait that ignores the time-out.
    EXPECT_GE(elapsed, std::chrono::milliseconds(90));
    EXPECT_LT(elapsed, std::chrono::milliseconds(1500));
}

TEST_F(SerialTransportTest, SecondOpenOfAPortInUseIsBusy)
{
    CSerialTransport first(pty.SlavePath());
    ASSERT_EQ(first.Open(), TransportStatus::Ok);
    CSerialTransport second(pty.SlavePath());
    EXPECT_EQ(second.Open(), TransportStatus::Busy);
    EXPECT_FALSE(second.IsOpen());
    first.Close();
    // The same object that was refused opens now, so a Busy result must leave nothing behind that
    // blocks a later attempt.
    EXPECT_EQ(second.Open(), TransportStatus::Ok);
}

TEST_F(SerialTransportTest, FreePortProbeOnlyLooks)
{
    // Someone else's settings on the line: the probe must leave them alone.
    termios before{};
    // The settings belong to the pair, so they can be set and read through the master without
    // opening the slave, which would disturb what is being tested.
    ASSERT_EQ(::tcgetattr(pty.Master(), &before), 0);
    ::cfsetispeed(&before, B9600);
    ::cfsetospeed(&before, B9600);
    ASSERT_EQ(::tcsetattr(pty.Master(), TCSANOW, &before), 0);

    EXPECT_TRUE(IsSerialPortFree(pty.SlavePath()));
    termios after{};
    ASSERT_EQ(::tcgetattr(pty.Master(), &after), 0);
    EXPECT_EQ(::cfgetospeed(&after), static_cast<speed_t>(B9600));
    EXPECT_EQ(after.c_lflag, before.c_lflag);

    {
        // Lives in its own block because its destructor, with no call to Close, has to give the
        // port back before the next probe.
        CSerialTransport holder(pty.SlavePath());
        ASSERT_EQ(holder.Open(), TransportStatus::Ok);
        EXPECT_FALSE(IsSerialPortFree(pty.SlavePath()));
    }
    EXPECT_TRUE(IsSerialPortFree(pty.SlavePath()));
    // The probe did not take the lock with it: the port still opens.
    CSerialTransport port(pty.SlavePath());
    EXPECT_EQ(port.Open(), TransportStatus::Ok);

    // The last name exists and can be opened but is no terminal, so being able to open a path is
    // not enough to count as a free port.
    for (const char* name : {"NULL", "", "/dev/r4m-no-such-port", "/dev/null"})
        EXPECT_FALSE(IsSerialPortFree(name)) << name;
}

TEST_F(SerialTransportTest, PortsThatDoNotExistAreNotFound)
{
    for (const char* name : {"NULL", "", "/dev/r4m-no-such-port"}) {
        CSerialTransport port(name);
        EXPECT_EQ(port.Open(), TransportStatus::NotFound) << name;
        EXPECT_FALSE(port.IsOpen());
    }
    // The device node exists, so this is not NotFound; it fails because terminal settings cannot
    // be applied to it.
    CSerialTransport notATty("/dev/null");
    EXPECT_EQ(notATty.Open(), TransportStatus::Error);
}

TEST_F(SerialTransportTest, HangUpWhileTheWorkerReadsIsGone)
{
    // Opened on this (GUI) thread, read on a worker, as the link does.
    CSerialTransport port(pty.SlavePath());
    ASSERT_EQ(port.Open(), TransportStatus::Ok);
    // Written by the worker and read here after join(), which orders the two accesses, so no
    // atomic is needed.
    TransportStatus last = TransportStatus::Ok;
    std::thread worker([&] {
        uint8_t buffer[16];
        size_t received = 0;
        // Short reads of 20 ms repeat through silence; any status other than Timeout or Ok ends
        // the thread, so the join below depends on the hang-up being reported.
        do
            last = port.Read(buffer, sizeof buffer, received, 20);
        while (last == TransportStatus::Timeout || last == TransportStatus::Ok);
    });
    // Gives the worker time to be inside its read loop, so the hang-up meets a running reader and
    // not one yet to start.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pty.CloseMaster();
    worker.join();
    EXPECT_EQ(last, TransportStatus::Gone);
}

TEST_F(SerialTransportTest, PurgeDropsUnreadInput)
{
    CSerialTransport port(pty.SlavePath());
    ASSERT_EQ(port.Open(), TransportStatus::Ok);
    const uint8_t stale[] = {1, 2, 3};
    ASSERT_EQ(::write(pty.Master(), stale, sizeof stale), 3);
    // The bytes have to reach the slave's input queue before Purge; any that came later would
    // survive it and be read below.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    port.Purge();
    uint8_t buffer[8];
    size_t received = 0;
    // With the three stale bytes gone the line is silent, so a time-out is the proof that they
    // were dropped.
    EXPECT_EQ(port.Read(buffer, sizeof buffer, received, 50), TransportStatus::Timeout);
}
