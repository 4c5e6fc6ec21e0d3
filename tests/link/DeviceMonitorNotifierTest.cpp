// The GUI-thread watch of arrivals and removals, with a fake access whose
// change descriptor is a pipe.
#include "link/DeviceMonitorNotifier.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Stands in for the real device access: each byte in the pipe is one change, '+' for an arrival
// and anything else for a removal. Announce makes the read end readable, and PollChanges turns the
// waiting bytes into sink calls in the order written.
class PipeAccess : public CHidDeviceAccess {
public:
    // Non-blocking, because PollChanges reads until nothing is left: on an empty pipe the read
    // must fail at once instead of hanging the event loop.
    PipeAccess() { m_ok = ::pipe2(m_pipe, O_NONBLOCK) == 0; }
    ~PipeAccess() override
    {
        if (m_ok) {
            ::close(m_pipe[0]);
            ::close(m_pipe[1]);
        }
    }
    bool Ok() const { return m_ok; }
    void Announce(char what) { ASSERT_EQ(::write(m_pipe[1], &what, 1), 1); }

    std::vector<HidDeviceInfo> Enumerate(uint16_t, uint16_t) override { return {}; }
    std::unique_ptr<CHidDeviceHandle> Open(const std::string&, bool& busy) override
    {
        busy = false;
        return nullptr;
    }
    void SetChangeSink(CDeviceChangeSink* sink) override { m_sink = sink; }
    int ChangeFd() const override { return m_pipe[0]; }
    void PollChanges() override
    {
        char what = 0;
        while (::read(m_pipe[0], &what, 1) == 1 && m_sink)
            m_sink->OnDeviceChange(what == '+' ? DeviceChange::Arrival : DeviceChange::Removal,
                                   {"/dev/hidraw5", kDeviceVendorId, kDeviceProductId, kDeviceVersion});
    }
    CDeviceChangeSink* Sink() const { return m_sink; }

private:
    int m_pipe[2] = {-1, -1};
    bool m_ok = false;
    // Not owned; null means that changes have no receiver.
    CDeviceChangeSink* m_sink = nullptr;
};

struct RecordingSink : CDeviceChangeSink {
    std::vector<DeviceChange> changes;
    void OnDeviceChange(DeviceChange change, const HidDeviceInfo& device) override { changes.push_back(change); }
};

} // namespace

TEST(DeviceMonitorNotifier, DeliversChangesOnTheEventLoop)
{
    std::unique_ptr<QCoreApplication> app;
    // QCoreApplication keeps references to argc and argv, so both must outlive it; static storage
    // ensures that.
    static int argc = 1;
    static char name[] = "test_link";
    static char* argv[] = {name, nullptr};
    // Qt allows one application object per process, so an existing one is reused.
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);

    auto access = std::make_shared<PipeAccess>();
    ASSERT_TRUE(access->Ok());
    RecordingSink sink;
    {
        CDeviceMonitorNotifier watch(access, &sink);
        EXPECT_TRUE(watch.IsWatching());
        EXPECT_EQ(access->Sink(), &sink);
        // Both bytes wait in the pipe until the loop below runs, so '-' then '+' must come out as
        // Removal, Arrival.
        access->Announce('-');
        access->Announce('+');
        QElapsedTimer timer;
        timer.start();
        // The time limit turns a lost change into a failed comparison rather than an endless wait.
        while (sink.changes.size() < 2 && timer.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(sink.changes, (std::vector<DeviceChange>{DeviceChange::Removal, DeviceChange::Arrival}));
    }
    // Gone with the watch: no sink left behind.
    EXPECT_EQ(access->Sink(), nullptr);
}
