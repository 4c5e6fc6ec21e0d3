#pragma once
// Waits on the Qt event loop, for the tests that run a link session or a window: the
// queued notices and the timers run while the test waits. Qt Core only, so the link
// tests keep building without the windows.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace linktest {

inline constexpr int kPatienceMs = 8000; // the sanitizer builds are slow

// Runs the event loop until `done` holds; false when it did not within ms.
inline bool SpinUntil(const std::function<bool()>& done, int ms = kPatienceMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace linktest
