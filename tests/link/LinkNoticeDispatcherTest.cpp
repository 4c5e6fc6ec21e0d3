#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "link/LinkNoticeDispatcher.h"

TEST(LinkNoticeDispatcher, NoticesPostedOnAnyThreadArriveInOrderOnTheOwnersThread)
{
    std::unique_ptr<QCoreApplication> app;
    static int argc = 1;
    static char name[] = "test_link";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);

    std::vector<int> seen;
    bool wrongThread = false;
    const auto owner = std::this_thread::get_id();
    CLinkNoticeDispatcher dispatcher([&](const LinkNotice& n) {
        wrongThread |= std::this_thread::get_id() != owner;
        seen.push_back(std::get<LinkEvent::BatchProgress>(n).position);
    });
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i)
            PostLink(&dispatcher, LinkEvent::BatchProgress{i});
    });
    worker.join();
    EXPECT_TRUE(seen.empty()); // nothing runs on the posting thread
    // Everything is posted already; the deadline only guards a badly loaded machine.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (seen.size() < 50 && std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(seen.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(seen[static_cast<size_t>(i)], i);
    EXPECT_FALSE(wrongThread);
}
