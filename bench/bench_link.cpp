// The link against the device simulator: how fast a setter's change reaches the
// transport, how long connecting takes until online, and what the idle link costs.
//
// Targets: a change within two cycles (median under 15 ms, p99 under 25 ms over 1000
// changes); connect to online under 0.8 s on loopback TCP and in-process HID; idle
// CPU under 2% of one core with the level poll every second cycle.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "link/DeviceLink.h"
#include "link/KTVDataLinkModel.h"
#include "link/Transport.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimHidDevice.h"
#include "tools/devsim/DevSimTcpServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Plays the GUI thread's queue: notices wait here until the bench delivers them.
class CQueueNotify : public ILinkNotify {
public:
    void PostLinkNotice(const LinkNotice& notice) override
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_queue.push_back(notice);
        }
        // Notified after the lock is released, so the woken thread doesn't run straight into a
        // mutex still held here.
        m_wake.notify_one();
    }
    // Waits up to ms for a notice and takes the oldest. The predicate is tested before sleeping
    // and after each wake, so a notice already queued returns at once and a spurious wake doesn't
    // end the wait. On a timeout it returns false and leaves out untouched.
    bool Pop(LinkNotice& out, int ms)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        if (!m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !m_queue.empty(); }))
            return false;
        out = m_queue.front();
        m_queue.pop_front();
        return true;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<LinkNotice> m_queue;
};

// Member order matters: adapter is built on model, and hid or tcp on sim, so model and sim are
// declared ahead of them.
struct CBench {
    explicit CBench(TransportKind kind) : kind(kind)
    {
        InitDefaultData();
        // ConnectSeconds waits for this flag to become nonzero; one left set by an earlier bench
        // would end that wait at once.
        g_bOnline = 0;
        if (kind == TRANSPORT_USB_HID) {
            hid = std::make_shared<devsim::CDevSimHidDevice>(sim);
            SetHidDeviceAccess(hid);
        } else {
            tcp = std::make_unique<devsim::CDevSimTcpServer>(sim);
            // Port 0 lets the system pick a free port, so the real number can be read from Port()
            // only after Start.
            tcp->Start(0);
            g_strDeviceHost = "127.0.0.1";
            g_nDevicePort = tcp->Port();
        }
        link = std::make_unique<CDeviceLink>();
        link->SetNotify(&notify);
        link->SetModel(&adapter);
    }
    ~CBench()
    {
        // The link goes first, while the notify queue, the adapter and the simulated device it was
        // given still exist.
        link.reset();
        if (hid)
            SetHidDeviceAccess(nullptr);
        g_nTransport = TRANSPORT_USB_HID;
    }
    // Connects and delivers notices until online; the time it took.
    double ConnectSeconds()
    {
        const auto t0 = Clock::now();
        g_nTransport = kind;
        link->ConnectByTransport();
        // Each pass blocks in Pop for at most 5 ms, so a change of g_bOnline is noticed soon even
        // when no notice arrives. After giving up, the clock is read once more, so callers
        // recognise a failed connect by a result above 5.
        while (g_bOnline.load() == 0 && Clock::now() - t0 < std::chrono::seconds(5)) {
            LinkNotice n;
            if (notify.Pop(n, 5))
                link->HandleNotice(n);
        }
        return std::chrono::duration<double>(Clock::now() - t0).count();
    }

    TransportKind kind;
    devsim::CDevSim sim;
    std::shared_ptr<devsim::CDevSimHidDevice> hid;
    std::unique_ptr<devsim::CDevSimTcpServer> tcp;
    CQueueNotify notify;
    CKTV_Data model;
    CKTVDataLinkModel adapter{model};
    std::unique_ptr<CDeviceLink> link;
};

// Takes its own copy to sort, so the caller's order stays. The index is p times the count, capped
// at the last element: of 1000 values, 0.5 reads v[500], 0.99 v[990], and 1.0 would be 1000 but is
// held to 999, the maximum. v must hold at least one value.
double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const size_t at = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    return v[at];
}

void BM_SetterToTransport(benchmark::State& state)
{
    CBench b(static_cast<TransportKind>(state.range(0)));
    if (b.ConnectSeconds() > 5) {
        state.SkipWithError("no connection");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        ms.clear();
        // The pauses follow a fixed sequence from 0.5 to just under 20.5 ms, so runs are
        // comparable: i = 1 waits 8419 us, i = 3 waits 4257 us.
        for (int i = 0; i < 1000; ++i) {
            const int channel = i % kOutputChannels;
            // Counted before the edit and for this channel alone; taken later, the count could
            // already include the awaited write, and the wait below would miss it.
            const int before = b.sim.Inspect([channel](const devsim::CDevSimState& s) {
                return s.CountRequests(devsim::kCommandWrite, devsim::kBlockOutput, channel);
            });
            // A random moment within the cycle, as a user's edit comes.
            std::this_thread::sleep_for(std::chrono::microseconds(500 + (i * 7919) % 20000));
            // Started before the lock is taken, so time spent waiting for g_csSendQueue counts
            // towards the latency.
            const auto t0 = Clock::now();
            {
                std::lock_guard<std::recursive_mutex> lock(g_csSendQueue);
                b.model.GetOutput(channel)->SetGain(static_cast<int16_t>(100 + i % 200));
            }
            b.sim.WaitFor(
                [channel, before](const devsim::CDevSimState& s) {
                    return s.CountRequests(devsim::kCommandWrite, devsim::kBlockOutput, channel) > before;
                },
                1000);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
    }
    state.counters["median_ms"] = Percentile(ms, 0.5);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
    state.counters["max_ms"] = Percentile(ms, 1.0);
}
// One iteration already holds 1000 samples and sleeps about 10 s in total; the counters carry the
// result, as the reported time includes those sleeps.
BENCHMARK(BM_SetterToTransport)->Arg(TRANSPORT_USB_HID)->Arg(TRANSPORT_NETWORK)->Iterations(1)->Unit(benchmark::kSecond);

void BM_ConnectToOnline(benchmark::State& state)
{
    const auto kind = static_cast<TransportKind>(state.range(0));
    std::vector<double> seconds;
    for (auto _ : state) {
        // A new simulator and link for each pass, so every connect starts from nothing. Only the
        // manual time is reported, which keeps building and tearing them down out of the figure.
        CBench b(kind);
        const double s = b.ConnectSeconds();
        state.SetIterationTime(s);
        seconds.push_back(s);
        if (g_bOnline.load() == 0)
            state.SkipWithError("not online");
    }
    state.counters["worst_s"] = Percentile(seconds, 1.0);
}
BENCHMARK(BM_ConnectToOnline)->Arg(TRANSPORT_USB_HID)->Arg(TRANSPORT_NETWORK)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// CPU time of all threads in the process, so the simulator and the bench's own loop are counted
// along with the link.
double ProcessCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_IdleConnected(benchmark::State& state)
{
    CBench b(static_cast<TransportKind>(state.range(0)));
    if (b.ConnectSeconds() > 5) {
        state.SkipWithError("no connection");
        return;
    }
    double cpu = 0, wall = 0;
    int polls = 0;
    for (auto _ : state) {
        // Polls made while connecting are subtracted, leaving those of the idle window.
        const int polls0 = b.sim.Snapshot().levelPolls;
        const double c0 = ProcessCpuSeconds();
        const auto t0 = Clock::now();
        // The GUI thread delivers the level notices as it would.
        while (Clock::now() - t0 < std::chrono::seconds(3)) {
            LinkNotice n;
            // Sleeping in Pop rather than spinning keeps this loop from adding much to the CPU
            // time being measured.
            if (b.notify.Pop(n, 50))
                b.link->HandleNotice(n);
        }
        cpu = ProcessCpuSeconds() - c0;
        wall = std::chrono::duration<double>(Clock::now() - t0).count();
        polls = b.sim.Snapshot().levelPolls - polls0;
    }
    // Divided by the measured time, as the last Pop can run past 3 s. For example, 0.06 s of CPU
    // over 3 s gives 2 percent.
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
    state.counters["polls_per_s"] = polls / wall;
}
BENCHMARK(BM_IdleConnected)->Arg(TRANSPORT_USB_HID)->Arg(TRANSPORT_NETWORK)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
