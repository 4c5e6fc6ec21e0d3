/*
 * Moves bytes through a non-blocking descriptor within one overall deadline. Both transfers fix
 * the deadline once at the start and measure each wait against it, so retries don't extend the
 * time allowed. Reading waits first and returns after one successful read; writing tries first,
 * waits only when nothing was taken, and goes on until all bytes are out. What a failed call means
 * is left to the transport's function pointers.
 */
#include "link/PollWait.h"

#include <cerrno>
#include <poll.h>

namespace {

bool IsRetry(int error) { return error == EINTR || error == EAGAIN || error == EWOULDBLOCK; }

// Waits until fd is readable, retrying an interrupted poll with the time left.
// Ok: readable, revents holds what poll reported. Timeout: the deadline
// passed. Error: poll failed.
TransportStatus WaitReadable(int fd, PollClock::time_point deadline, short& revents)
{
    revents = 0;
    for (;;) {
        pollfd pfd{fd, POLLIN, 0};
        // With no time left this polls with 0 and returns at once, so a read with timeout 0 still
        // picks up input that is already there.
        const int ready = ::poll(&pfd, 1, RemainingMs(deadline));
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return TransportStatus::Error;
        }
        if (ready == 0)
            return TransportStatus::Timeout;
        revents = pfd.revents;
        return TransportStatus::Ok;
    }
}

// One wait for room to write. Timeout: no time was left to wait. Error: poll
// failed. Ok: the caller tries the write again; revents holds what poll
// reported (0 when it was interrupted or the time ran out meanwhile).
TransportStatus WaitWritable(int fd, PollClock::time_point deadline, short& revents)
{
    revents = 0;
    const int left = RemainingMs(deadline);
    if (left == 0)
        return TransportStatus::Timeout;
    pollfd pfd{fd, POLLOUT, 0};
    const int ready = ::poll(&pfd, 1, left);
    if (ready < 0 && errno != EINTR)
        return TransportStatus::Error;
    if (ready > 0)
        revents = pfd.revents;
    // An interrupted or expired poll also ends here with revents 0; the caller writes once more,
    // and its next wait reports the timeout if the time is gone.
    return TransportStatus::Ok;
}

} // namespace

PollClock::time_point PollDeadline(int timeoutMs)
{
    return PollClock::now() + std::chrono::milliseconds(timeoutMs);
}

int RemainingMs(PollClock::time_point deadline)
{
    // The cast drops fractions: 0.9 ms left counts as 0, which callers treat as expired. A
    // negative remainder also becomes 0, because poll would take a negative timeout as endless.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - PollClock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

TransportStatus ReadDescriptor(int fd, const DescriptorCalls& calls, uint8_t* buffer, size_t capacity,
                               size_t& received, int timeoutMs)
{
    received = 0;
    if (fd < 0)
        return TransportStatus::NotOpen;
    if (buffer == nullptr || capacity == 0)
        return TransportStatus::Error;
    const PollClock::time_point deadline = PollDeadline(timeoutMs);
    for (;;) {
        short revents = 0;
        const TransportStatus wait = WaitReadable(fd, deadline, revents);
        if (wait != TransportStatus::Ok)
            return wait;
        // A hang-up is not tested here: bytes that arrived before it can still be read, and once
        // they are gone the read's own result goes to readFailure.
        if (revents & POLLNVAL)
            return TransportStatus::Gone;
        const ssize_t n = calls.read(fd, buffer, capacity);
        if (n > 0) {
            received = static_cast<size_t>(n);
            return TransportStatus::Ok;
        }
        if (n < 0 && IsRetry(errno)) {
            // poll can report a descriptor readable and the read still find nothing; without this
            // test such a descriptor could keep the loop going past the deadline.
            if (RemainingMs(deadline) == 0)
                return TransportStatus::Timeout;
            continue;
        }
        // A read of 0 bytes doesn't set errno, so 0 is passed instead of a stale value.
        return calls.readFailure(n, n < 0 ? errno : 0);
    }
}

TransportStatus WriteDescriptor(int fd, const DescriptorCalls& calls, const uint8_t* data, size_t length,
                                int timeoutMs)
{
    if (fd < 0)
        return TransportStatus::NotOpen;
    if (data == nullptr && length > 0)
        return TransportStatus::Error;
    const PollClock::time_point deadline = PollDeadline(timeoutMs);
    size_t done = 0;
    while (done < length) {
        // Continues after the part already taken: of 100 bytes with 60 accepted, the next call
        // offers the 40 from data + 60. After a timeout or an error the caller isn't told how many
        // went out.
        const ssize_t n = calls.write(fd, data + done, length - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && !IsRetry(errno))
            return calls.writeFailure(errno);
        short revents = 0;
        const TransportStatus wait = WaitWritable(fd, deadline, revents);
        if (wait != TransportStatus::Ok)
            return wait;
        // If POLLOUT is reported along with the hang-up, the write is tried again and its errno
        // decides the result.
        if ((revents & (POLLHUP | POLLERR | POLLNVAL)) && !(revents & POLLOUT))
            return TransportStatus::Gone;
    }
    return TransportStatus::Ok;
}
