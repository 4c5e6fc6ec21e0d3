#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/EventSet.h"

TEST(EventSet, LowestSignalledEventWinsAndStaysSetUntilReset)
{
    CEventSet events;
    events.Set(3);
    events.Set(1);
    EXPECT_EQ(events.Wait(0), 1);
    EXPECT_EQ(events.Wait(0), 1); // manual reset: still set
    events.Reset(1);
    EXPECT_EQ(events.Wait(0), 3);
    events.ResetAll();
    EXPECT_EQ(events.Wait(0), CEventSet::kTimeout);
}

TEST(EventSet, WaitTimesOutOrWakesWhenAnotherThreadSets)
{
    CEventSet events;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(events.Wait(30), CEventSet::kTimeout);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(25));

    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        events.Set(2);
    });
    // The wait ends when the event is set; its long limit only guards a loaded machine.
    EXPECT_EQ(events.Wait(60000), 2);
    setter.join();
    events.Set(9); // outside the set: ignored
    events.Set(-1);
    EXPECT_FALSE(events.IsSet(0));
}
