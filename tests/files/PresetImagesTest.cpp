// The working copy of a preset file and the tables the link's worker writes.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>

#include "files/PresetImages.h"
#include "model/Globals.h"

namespace {

// While another thread holds g_csSendQueue (the worker placing a reply), a commit
// must wait for it, and then write the whole copy.
TEST(PresetImages, CommitWaitsForTheSendQueueLock)
{
    CPresetImages copy;
    copy.Capture();
    const uint8_t before = g_DeviceImage[kOffOutBlock];
    copy.live[kOffOutBlock] = static_cast<uint8_t>(before + 1);

    std::promise<void> locked;
    std::promise<void> release;
    std::thread worker([&] {
        std::lock_guard<std::recursive_mutex> lock(g_csSendQueue);
        locked.set_value();
        release.get_future().wait();
    });
    locked.get_future().wait();
    auto commit = std::async(std::launch::async, [&] { copy.Commit(); });
    EXPECT_EQ(commit.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    release.set_value();
    worker.join();
    commit.get();
    EXPECT_EQ(g_DeviceImage[kOffOutBlock], static_cast<uint8_t>(before + 1));
    g_DeviceImage[kOffOutBlock] = before;
}

} // namespace
