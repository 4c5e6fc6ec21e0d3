#pragma once
// Helpers of the window tests: the event loop run until something holds, and the
// link's short timings, both from the link tests, so that no window test waits seconds
// for the link.

#include "tests/link/EventLoopWait.h"
#include "tests/link/LinkTestSupport.h"

namespace viewtest {

using linktest::CLinkGlobalsGuard;
using linktest::kPatienceMs;
using linktest::QuickTimings;
using linktest::SpinUntil;

inline void Pause(int ms) { SpinUntil([] { return false; }, ms); }

} // namespace viewtest
