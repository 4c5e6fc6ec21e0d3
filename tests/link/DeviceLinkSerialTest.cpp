// The link over a serial port: three tries of an unanswered frame, a corrupt reply
// sent again, and a reply that came too late never taken for the next frame.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "link/DeviceLink.h"
#include "link/HidTransport.h"
#include "link/Transport.h"
#include "tests/link/DeviceLinkFixture.h"

using namespace linktest;
using namespace linktest::device;

namespace {

TEST(DeviceLinkSerial, SilentDeviceGetsThreeTriesThenFailure)
{
    LinkFixture f(TRANSPORT_COM_PORT);
    ASSERT_TRUE(f.ConnectOnline());
    f.sim.SetSilent(true);
    ASSERT_TRUE(f.Pump([&] { return !f.link.IsConnected(); }));
    EXPECT_TRUE(f.Failed());
    // The requests that went unanswered at the end of the log are the tries of the one
    // frame in flight (a poll answered just before the silence comes before them).
    const auto requests = f.sim.Requests();
    int unanswered = 0;
    for (auto r = requests.rbegin(); r != requests.rend() && r->reply == 0; ++r)
        ++unanswered;
    EXPECT_EQ(unanswered, 3);
}

TEST(DeviceLinkSerial, CorruptReplyIsAnsweredByASecondSend)
{
    LinkFixture f(TRANSPORT_COM_PORT);
    ASSERT_TRUE(f.ConnectOnline());
    f.sim.ClearLog();
    f.sim.CorruptReplies(1);
    f.model.RaiseChange(kBlockOutput, 0, 31);
    // The frame whose reply was spoilt goes out again, and the link goes on past it.
    ASSERT_TRUE(f.sim.WaitFor(
        [](const devsim::CDevSimState& s) {
            bool written = false;
            for (const auto& r : s.requests) {
                if (written && r.reply != 0)
                    return true;
                written = written || (r.IsWrite() && r.block == devsim::kBlockOutput && r.reply == 0x51);
            }
            return false;
        },
        kPatienceMs));
    PumpFor(f.link, f.notify, 100);
    EXPECT_TRUE(f.link.IsConnected());
    EXPECT_FALSE(f.Failed());
}

TEST(DeviceLinkSerial, AReplyThatCameAfterItsTimeOutIsNotTakenForTheNextFrame)
{
    LinkFixture f(TRANSPORT_COM_PORT);
    // The identification read is answered late: after its time-out, while its second
    // try waits, so the first answer is taken for the second try. The second try's own
    // answer (a resend request here) then comes while the link waits for the GUI
    // thread's identification check, and lies on the line when the next frame goes out.
    f.sim.SetReplyDelayMs(f.link.Timings().serialReplyWaitMs * 3 / 2);
    std::atomic<int> idReads{0};
    f.sim.SetReplyHook([&](const devsim::CDevSimRequest& r,
                           const std::vector<uint8_t>&) -> std::optional<std::vector<uint8_t>> {
        if (r.IsSystem() && r.item == 4 && ++idReads == 2)
            return devsim::CDevSim::BuildReply(devsim::kReplyResend, 1, r.group, r.block, r.item, r.slot, {});
        return std::nullopt;
    });
    f.Connect(); // notices stay undelivered: the check waits
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    while (f.pty->RepliesWritten() < 2 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(f.pty->RepliesWritten(), 2);
    ASSERT_EQ(idReads.load(), 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // through the line discipline
    f.sim.SetReplyDelayMs(0);

    ASSERT_TRUE(f.Pump([] { return g_bOnline.load() == 1; }));
    // The stale resend request would have rewound the first frame of the full read
    // (the view mode, item 52), and every reply after it would have been one off.
    const auto requests = f.sim.Requests();
    int idTries = 0, viewModeReads = 0;
    for (const auto& r : requests) {
        idTries += r.IsSystem() && r.item == 4;
        viewModeReads += r.IsSystem() && r.item == 52;
    }
    EXPECT_EQ(idTries, 2);
    EXPECT_EQ(viewModeReads, 1);
    EXPECT_TRUE(f.link.IsConnected());
    EXPECT_FALSE(f.Failed());
}

} // namespace
