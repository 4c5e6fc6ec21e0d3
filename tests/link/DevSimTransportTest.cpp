// The simulator's three frontends: the in-process HID device behind the device-access
// interface, TCP on loopback and the pseudo-terminal. Each is driven with raw bytes
// here, as the program's transports drive them.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimHidDevice.h"
#include "tools/devsim/DevSimPty.h"
#include "tools/devsim/DevSimTcpServer.h"

using namespace devsim;

namespace {

// For what happens at once on an idle machine: generous, since a loaded one may be slow.
constexpr int kWaitMs = 30000;

std::vector<uint8_t> ReadItemFrame(int item)
{
    return CDevSim::BuildRequest(kCommandRead, 0, kBlockSystem, static_cast<uint8_t>(item), 0, std::vector<uint8_t>(8));
}

// Writes a frame as 65-byte output reports, report ID 0 first.
int WriteReports(CHidDeviceHandle& h, const std::vector<uint8_t>& frame)
{
    int reports = 0;
    for (size_t at = 0; at < frame.size(); at += 64) {
        uint8_t report[65] = {};
        std::memcpy(report + 1, frame.data() + at, std::min<size_t>(64, frame.size() - at));
        if (h.Write(report, sizeof report) != 65)
            return -1;
        ++reports;
    }
    return reports;
}

// Reads input reports until a whole reply frame is there.
std::optional<CDevSimReplyFrame> ReadReply(CHidDeviceHandle& h, int timeoutMs, int* reports = nullptr)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 8; ++i) {
        uint8_t data[64];
        const int n = h.ReadTimeout(data, sizeof data, timeoutMs);
        if (n <= 0)
            return std::nullopt;
        EXPECT_EQ(n, 64);
        bytes.insert(bytes.end(), data, data + n);
        if (reports)
            *reports = i + 1;
        if (auto r = CDevSim::ParseReply(bytes))
            return r;
    }
    return std::nullopt;
}

struct RecordingSink : CDeviceChangeSink {
    std::atomic<int> arrivals{0};
    std::atomic<int> removals{0};
    void OnDeviceChange(DeviceChange change, const HidDeviceInfo& device) override
    {
        EXPECT_EQ(device.path, "devsim:hid0");
        (change == DeviceChange::Arrival ? arrivals : removals)++;
    }
};

std::optional<CDevSimReplyFrame> ReadStreamReply(int fd, int timeoutMs)
{
    std::vector<uint8_t> bytes;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        uint8_t buffer[512];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return std::nullopt;
        bytes.insert(bytes.end(), buffer, buffer + n);
        if (auto r = CDevSim::ParseReply(bytes))
            return r;
    }
    return std::nullopt;
}

bool WriteAll(int fd, const std::vector<uint8_t>& bytes)
{
    return ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

int ConnectLoopback(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

TEST(DevSimHid, EnumeratesAndOpensExclusively)
{
    CDevSim sim;
    CDevSimHidDevice hid(sim);
    EXPECT_TRUE(hid.Enumerate(0x1234, 0x5750).empty());
    hid.SetForeignSibling(true);
    const auto list = hid.Enumerate(kUsbVendor, kUsbProduct);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].releaseNumber, 0x0100);
    EXPECT_EQ(list[1].releaseNumber, kUsbRelease);
    EXPECT_EQ(list[1].path, hid.Path());

    bool busy = false;
    auto first = hid.Open(hid.Path(), busy);
    ASSERT_TRUE(first);
    EXPECT_FALSE(busy);
    EXPECT_FALSE(hid.Open(hid.Path(), busy));
    EXPECT_TRUE(busy);
    first.reset();
    EXPECT_TRUE(hid.Open(hid.Path(), busy));

    hid.SetHeldElsewhere(true);
    EXPECT_FALSE(hid.Open(hid.Path(), busy));
    EXPECT_TRUE(busy);
}

TEST(DevSimHid, MovesFramesAsSixtyFourByteReports)
{
    CDevSim sim;
    CDevSimHidDevice hid(sim);
    bool busy = false;
    auto h = hid.Open(hid.Path(), busy);
    ASSERT_TRUE(h);

    // A 312-byte block write goes out as five reports and is acknowledged in one.
    std::vector<uint8_t> block(296);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(i * 3);
    ASSERT_EQ(WriteReports(*h, CDevSim::BuildRequest(kCommandWrite, 0, kBlockOutput, 3, 0, block)), 5);
    int reports = 0;
    auto ack = ReadReply(*h, kWaitMs, &reports);
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->code, kReplyAck);
    EXPECT_EQ(reports, 1);

    // Reading it back takes five input reports, the last one zero-padded.
    WriteReports(*h, CDevSim::BuildRequest(kCommandRead, 0, kBlockOutput, 3, kReadMark, std::vector<uint8_t>(8)));
    auto data = ReadReply(*h, kWaitMs, &reports);
    ASSERT_TRUE(data);
    EXPECT_EQ(reports, 5);
    EXPECT_EQ(data->payload, block);
    EXPECT_TRUE(data->checksumOk);

    // Nothing more: the read times out with 0.
    uint8_t buf[64];
    EXPECT_EQ(h->ReadTimeout(buf, sizeof buf, 20), 0);
    EXPECT_EQ(hid.ReportsWritten(), 6);
}

TEST(DevSimHid, DelayedRepliesWaitTheirTime)
{
    CDevSim sim;
    CDevSimHidDevice hid(sim);
    bool busy = false;
    auto h = hid.Open(hid.Path(), busy);
    sim.SetReplyDelayMs(150);
    // Only a lower bound: a slow machine makes the reply later, never earlier.
    const auto start = std::chrono::steady_clock::now();
    WriteReports(*h, ReadItemFrame(4));
    EXPECT_TRUE(ReadReply(*h, kWaitMs));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
}

TEST(DevSimHid, UnplugFailsTheHandleAndTellsTheSink)
{
    CDevSim sim;
    CDevSimHidDevice hid(sim);
    RecordingSink sink;
    hid.SetChangeSink(&sink);
    bool busy = false;
    auto h = hid.Open(hid.Path(), busy);
    ASSERT_TRUE(h);

    // A read waiting on another thread ends with -1 when the device leaves.
    std::atomic<int> result{1};
    std::thread reader([&] {
        uint8_t buf[64];
        result = h->ReadTimeout(buf, sizeof buf, kWaitMs);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    sim.Unplug();
    reader.join();
    EXPECT_EQ(result.load(), -1);
    EXPECT_EQ(sink.removals.load(), 1);
    EXPECT_TRUE(hid.Enumerate(kUsbVendor, kUsbProduct).empty());
    EXPECT_FALSE(hid.Open(hid.Path(), busy));

    sim.Replug();
    EXPECT_EQ(sink.arrivals.load(), 1);
    uint8_t report[65] = {};
    EXPECT_EQ(h->Write(report, sizeof report), -1) << "a handle from before the removal stays dead";
    auto again = hid.Open(hid.Path(), busy);
    ASSERT_TRUE(again);
    WriteReports(*again, ReadItemFrame(4));
    EXPECT_TRUE(ReadReply(*again, kWaitMs));
    hid.SetChangeSink(nullptr);
}

TEST(DevSimHid, RebootsAfterTheReplyToStepFiftyFour)
{
    CDevSim sim;
    sim.SetRebootMs(80);
    CDevSimHidDevice hid(sim);
    RecordingSink sink;
    hid.SetChangeSink(&sink);
    std::mutex plugMutex;
    std::vector<bool> plugs;
    const int listener = sim.AddPlugListener([&](bool plugged) {
        std::lock_guard lock(plugMutex);
        plugs.push_back(plugged);
    });
    bool busy = false;
    auto h = hid.Open(hid.Path(), busy);

    // Handshake reports are counted and not answered.
    uint8_t hs[65] = {};
    for (int i = 1; i < 65; i += 2) {
        hs[i] = 0x43;
        hs[i + 1] = 0x11;
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(h->Write(hs, sizeof hs), 65);
    uint8_t buf[64];
    EXPECT_EQ(h->ReadTimeout(buf, sizeof buf, 20), 0);
    EXPECT_EQ(sim.Firmware().handshakeReports, 3);

    WriteReports(*h, CDevSim::BuildRequest(kCommandWrite, 0, kBlockSystem, kStepEnter, 0, std::vector<uint8_t>(16)));
    auto ack = ReadReply(*h, kWaitMs);
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->item, kStepEnter);
    // The removal is told before the read of the reply returns; whether the replug
    // has followed by now depends on the scheduler, so only its order is checked.
    EXPECT_EQ(sink.removals.load(), 1);
    uint8_t report[65] = {};
    EXPECT_EQ(h->Write(report, sizeof report), -1) << "the handle from before the restart is dead";
    ASSERT_TRUE(sim.WaitFor([](const CDevSimState& s) { return s.plugCycles >= 1; }, kWaitMs));
    EXPECT_TRUE(sim.IsPlugged());
    for (int i = 0; i < kWaitMs / 5 && sink.arrivals.load() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(sink.arrivals.load(), 1);
    // The plug listeners are told after the device is back on the bus, from the
    // reboot thread; wait for the second notice rather than race it.
    auto plugNotices = [&] {
        std::lock_guard lock(plugMutex);
        return plugs.size();
    };
    for (int i = 0; i < kWaitMs / 5 && plugNotices() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    {
        std::lock_guard lock(plugMutex);
        EXPECT_EQ(plugs, (std::vector<bool>{false, true}));
    }
    EXPECT_TRUE(hid.Open(hid.Path(), busy));
    sim.RemovePlugListener(listener);
    hid.SetChangeSink(nullptr);
}

TEST(DevSimHid, UnplugWhenLandsOnTheChosenFrame)
{
    CDevSim sim;
    CDevSimHidDevice hid(sim);
    RecordingSink sink;
    hid.SetChangeSink(&sink);
    bool busy = false;
    auto h = hid.Open(hid.Path(), busy);
    sim.UnplugWhen([](const CDevSimRequest& r) { return r.IsSystem() && r.item == 52; });
    ASSERT_EQ(WriteReports(*h, ReadItemFrame(4)), 1);
    EXPECT_TRUE(ReadReply(*h, kWaitMs));
    EXPECT_EQ(WriteReports(*h, ReadItemFrame(52)), -1) << "the write of that frame fails";
    EXPECT_EQ(sink.removals.load(), 1);
    EXPECT_FALSE(sim.IsPlugged());
    const auto requests = sim.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].reply, 0) << "not answered";
    sim.Replug();
    auto again = hid.Open(hid.Path(), busy);
    ASSERT_TRUE(again);
    WriteReports(*again, ReadItemFrame(52));
    EXPECT_TRUE(ReadReply(*again, kWaitMs)) << "one frame only";
    hid.SetChangeSink(nullptr);
}

TEST(DevSimHid, ScopeServesTheProgramsHidTransport)
{
    CDevSim sim;
    CDevSimHidScope usb(sim);
    usb.Device().SetForeignSibling(true); // the transport must pass over release 0x0100
    auto transport = CreateTransport(TRANSPORT_USB_HID);
    ASSERT_EQ(transport->Open(), TransportStatus::Ok);
    EXPECT_EQ(transport->Describe(), usb.Device().Path());
    const auto frame = ReadItemFrame(4);
    uint8_t report[65] = {};
    std::memcpy(report + 1, frame.data(), frame.size());
    ASSERT_EQ(transport->Write(report, sizeof report, 20), TransportStatus::Ok);
    uint8_t in[65];
    size_t received = 0;
    ASSERT_EQ(transport->Read(in, sizeof in, received, kWaitMs), TransportStatus::Ok);
    ASSERT_EQ(received, 65u);
    auto reply = CDevSim::ParseReply(std::vector<uint8_t>(in + 1, in + 65));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->item, 4);
    sim.Unplug();
    EXPECT_EQ(transport->Read(in, sizeof in, received, 100), TransportStatus::Gone);
}

TEST(DevSimTcp, ServesClientsOnAnyFreePort)
{
    CDevSim sim;
    CDevSimTcpServer a(sim), b(sim);
    ASSERT_TRUE(a.Start(0));
    ASSERT_TRUE(b.Start(0));
    EXPECT_NE(a.Port(), 0);
    EXPECT_NE(a.Port(), b.Port());

    const int fd = ConnectLoopback(a.Port());
    ASSERT_GE(fd, 0);
    // A frame in two pieces.
    const auto frame = ReadItemFrame(4);
    ASSERT_TRUE(WriteAll(fd, std::vector<uint8_t>(frame.begin(), frame.begin() + 9)));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(WriteAll(fd, std::vector<uint8_t>(frame.begin() + 9, frame.end())));
    auto r = ReadStreamReply(fd, kWaitMs);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->item, 4);
    EXPECT_EQ(std::string(r->payload.begin(), r->payload.begin() + 7), "MNQZ-AV");

    // Unplugged: the client is closed, new ones are refused until the replug.
    sim.Unplug();
    uint8_t byte;
    pollfd p{fd, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, kWaitMs), 1);
    EXPECT_EQ(::read(fd, &byte, 1), 0);
    ::close(fd);
    sim.Replug();
    const int again = ConnectLoopback(a.Port());
    ASSERT_GE(again, 0);
    ASSERT_TRUE(WriteAll(again, ReadItemFrame(52)));
    EXPECT_TRUE(ReadStreamReply(again, kWaitMs));
    ::close(again);
}

TEST(DevSimTcp, CloseConnectionWhenDropsOnlyThatClient)
{
    CDevSim sim;
    CDevSimTcpServer tcp(sim);
    ASSERT_TRUE(tcp.Start(0));
    sim.CloseConnectionWhen([](const CDevSimRequest& r) { return r.IsSystem() && r.item == 4; });

    // The matching frame gets no reply: the module closes the connection.
    const int fd = ConnectLoopback(tcp.Port());
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(WriteAll(fd, ReadItemFrame(4)));
    uint8_t byte;
    pollfd p{fd, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, kWaitMs), 1);
    EXPECT_EQ(::read(fd, &byte, 1), 0);
    ::close(fd);

    // The device stays on the bus: a new connection is taken and answered, the same
    // frame included, since the switch was for one frame.
    const int again = ConnectLoopback(tcp.Port());
    ASSERT_GE(again, 0);
    ASSERT_TRUE(WriteAll(again, ReadItemFrame(4)));
    auto r = ReadStreamReply(again, kWaitMs);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->item, 4);
    ::close(again);
    EXPECT_TRUE(sim.IsPlugged());
    const auto s = sim.Snapshot();
    ASSERT_EQ(s.requests.size(), 2u);
    EXPECT_EQ(s.repliesSent, 1);
}

TEST(DevSimPtyTest, AnswersOnTheSlaveSide)
{
    CDevSim sim;
    CDevSimPty pty(sim);
    ASSERT_TRUE(pty.Start());
    ASSERT_EQ(pty.SlavePath().rfind("/dev/pts/", 0), 0u);
    const int fd = ::open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    termios tio{};
    ASSERT_EQ(::tcgetattr(fd, &tio), 0);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u) << "the line is raw before the program sets it";

    // Bytes that a cooked line would change (0x0D, 0x0A, 0x03) must arrive as they are.
    const std::vector<uint8_t> slot = {0x0D, 0x0A, 0x03, 0x11, 0x13, 0x7F, 0x1A, 0x04};
    ASSERT_TRUE(WriteAll(fd, CDevSim::BuildRequest(kCommandWrite, 0, kBlockOutput, 0, 3, slot)));
    auto ack = ReadStreamReply(fd, kWaitMs);
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->code, kReplyAck);
    ASSERT_TRUE(WriteAll(fd, CDevSim::BuildRequest(kCommandRead, 0, kBlockOutput, 0, kReadMark, std::vector<uint8_t>(8))));
    auto data = ReadStreamReply(fd, kWaitMs);
    ASSERT_TRUE(data);
    EXPECT_TRUE(std::equal(slot.begin(), slot.end(), data->payload.begin() + 24));

    // A pulled cable: nothing comes back.
    sim.Unplug();
    ASSERT_TRUE(WriteAll(fd, ReadItemFrame(4)));
    EXPECT_FALSE(ReadStreamReply(fd, 200));
    sim.Replug();
    ASSERT_TRUE(WriteAll(fd, ReadItemFrame(4)));
    EXPECT_TRUE(ReadStreamReply(fd, kWaitMs));
    ::close(fd);
}
