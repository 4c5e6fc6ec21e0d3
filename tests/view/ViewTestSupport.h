#pragma once
// Helpers of the window tests: the event loop run until something holds, and the
// link's short timings (tests/link), so that no window test waits seconds for the link.

#include <QApplication>
#include <QElapsedTimer>

#include <functional>

#include "tests/link/LinkTestSupport.h"

namespace viewtest {

inline constexpr int kPatienceMs = 8000; // the sanitizer builds are slow

using linktest::CLinkGlobalsGuard;
using linktest::QuickTimings;

// Runs the event loop until `done` holds; false when it did not within ms.
inline bool SpinUntil(const std::function<bool()>& done, int ms = kPatienceMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

inline void Pause(int ms) { SpinUntil([] { return false; }, ms); }

} // namespace viewtest
