#pragma once

// Waiting on a non-blocking descriptor until a deadline, shared by the serial
// and TCP transports. Each caller keeps its own reading/writing and its own
// idea of what a hang-up looks like; only the poll round is common.

#include "link/Transport.h"

#include <chrono>

using PollClock = std::chrono::steady_clock;

// The moment a transfer of timeoutMs from now runs out.
PollClock::time_point PollDeadline(int timeoutMs);

// Milliseconds left until the deadline, 0 once it has passed.
int RemainingMs(PollClock::time_point deadline);

// Waits until fd is readable, retrying an interrupted poll with the time left.
// Ok: readable, revents holds what poll reported. Timeout: the deadline
// passed. Error: poll failed.
TransportStatus WaitReadable(int fd, PollClock::time_point deadline, short& revents);

// One wait for room to write. Timeout: no time was left to wait. Error: poll
// failed. Ok: the caller tries the write again; revents holds what poll
// reported (0 when it was interrupted or the time ran out meanwhile).
TransportStatus WaitWritable(int fd, PollClock::time_point deadline, short& revents);
