#include <gtest/gtest.h>

#include <QCoreApplication>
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
        seen.push_back(static_cast<int>(n.lParam));
    });
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i)
            PostLinkMessage(&dispatcher, WM_DEVICE_LEVELS, 0, i);
    });
    worker.join();
    EXPECT_TRUE(seen.empty()); // nothing runs on the posting thread
    for (int i = 0; i < 20 && seen.size() < 50; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(seen.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(seen[static_cast<size_t>(i)], i);
    EXPECT_FALSE(wrongThread);
}
