#pragma once

// Reading and writing a non-blocking descriptor until a deadline, shared by the
// serial and TCP transports: one read loop and one write loop. Each transport
// gives the calls it makes (read or recv, write or send) and what their
// failures mean to it; the waiting, the retries and the hang-up are common.

#include "link/Transport.h"

#include <chrono>
#include <sys/types.h>

using PollClock = std::chrono::steady_clock;

// The moment a transfer of timeoutMs from now runs out.
PollClock::time_point PollDeadline(int timeoutMs);

// Milliseconds left until the deadline, 0 once it has passed.
int RemainingMs(PollClock::time_point deadline);

struct DescriptorCalls {
    ssize_t (*read)(int fd, uint8_t* buffer, size_t capacity);
    ssize_t (*write)(int fd, const uint8_t* data, size_t length);
    // A read that took nothing: n is 0 (the peer closed) or -1 with errno
    // `error`, an interrupted or would-block read excepted.
    TransportStatus (*readFailure)(ssize_t n, int error);
    // A write that failed with errno `error`, an interrupted or would-block
    // write excepted.
    TransportStatus (*writeFailure)(int error);
};

// Waits up to timeoutMs for input and takes whatever arrived, 1..capacity
// bytes. Timeout with received 0 when nothing came; Gone when poll calls the
// descriptor invalid; NotOpen for fd -1; Error for a buffer without room.
TransportStatus ReadDescriptor(int fd, const DescriptorCalls& calls, uint8_t* buffer, size_t capacity,
                               size_t& received, int timeoutMs);

// Ok only when every byte was written within timeoutMs. Gone when the line
// hung up while the write waited for room.
TransportStatus WriteDescriptor(int fd, const DescriptorCalls& calls, const uint8_t* data, size_t length,
                                int timeoutMs);
