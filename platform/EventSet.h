#pragma once
// A small set of manual-reset events that one thread waits on, as the worker thread
// waits on quit, suspend, firmware transfer and data transfer. A set event stays set
// until it is reset; a wait returns the lowest signalled index, so an earlier event
// always wins over a later one.

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>

class CEventSet {
public:
    static constexpr int kCount = 4;
    static constexpr int kTimeout = -1;

    void Set(int index);
    void Reset(int index);
    void ResetAll();
    bool IsSet(int index) const;

    // Lowest signalled index, or kTimeout when none was set within timeoutMs.
    int Wait(int timeoutMs);

private:
    int LowestSignalled() const; // caller holds m_lock

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::array<bool, kCount> m_signalled{};
};
