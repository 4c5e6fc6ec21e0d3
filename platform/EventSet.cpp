/*
 * Keeps the event flags under one mutex and wakes waiters through a condition variable. Indices
 * outside 0..3 are ignored, or read as not set.
 */
#include "platform/EventSet.h"

void CEventSet::Set(int index)
{
    if (index < 0 || index >= kCount)
        return;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_signalled[index] = true;
    }
    // Notified after the lock is released, so a woken thread need not block on it.
    m_changed.notify_all();
}

void CEventSet::Reset(int index)
{
    if (index < 0 || index >= kCount)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    m_signalled[index] = false;
}

void CEventSet::ResetAll()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_signalled.fill(false);
}

bool CEventSet::IsSet(int index) const
{
    if (index < 0 || index >= kCount)
        return false;
    std::lock_guard<std::mutex> guard(m_lock);
    return m_signalled[index];
}

int CEventSet::LowestSignalled() const
{
    for (int i = 0; i < kCount; ++i)
        if (m_signalled[i])
            return i;
    return kTimeout;
}

int CEventSet::Wait(int timeoutMs)
{
    std::unique_lock<std::mutex> guard(m_lock);
    // The predicate is tested before sleeping and after each wake-up, so an event set earlier
    // returns at once. A negative timeout acts as 0, a plain poll.
    m_changed.wait_for(guard, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs),
                       [this] { return LowestSignalled() != kTimeout; });
    return LowestSignalled();
}
