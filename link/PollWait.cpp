#include "link/PollWait.h"

#include <cerrno>
#include <poll.h>

PollClock::time_point PollDeadline(int timeoutMs)
{
    return PollClock::now() + std::chrono::milliseconds(timeoutMs);
}

int RemainingMs(PollClock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - PollClock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

TransportStatus WaitReadable(int fd, PollClock::time_point deadline, short& revents)
{
    revents = 0;
    for (;;) {
        pollfd pfd{fd, POLLIN, 0};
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
    return TransportStatus::Ok;
}
