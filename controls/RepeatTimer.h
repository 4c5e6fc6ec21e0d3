#pragma once
// The periodic window timers of the controls (slider 50 ms, button repeat 80 ms, spin
// 400 ms...). In the program a QTimer drives each; a test installs a manual clock and
// advances it, so that rate limits are checked without sleeping.

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <vector>

class CRepeatTimer;

// A clock that moves only when told to; every timer created while it is installed runs on it.
class CManualClock {
public:
    CManualClock();
    ~CManualClock();
    CManualClock(const CManualClock&) = delete;
    CManualClock& operator=(const CManualClock&) = delete;

    int64_t NowMs() const { return m_nowMs; }
    // Moves time forward, firing every due tick in time order.
    void Advance(int64_t ms);

    static CManualClock* Installed();

private:
    friend class CRepeatTimer;
    void Attach(CRepeatTimer* t);
    void Detach(CRepeatTimer* t);

    int64_t m_nowMs = 0;
    std::vector<CRepeatTimer*> m_timers;
    CManualClock* m_previous = nullptr;
};

class CRepeatTimer {
public:
    explicit CRepeatTimer(std::function<void()> onTick);
    ~CRepeatTimer();
    CRepeatTimer(const CRepeatTimer&) = delete;
    CRepeatTimer& operator=(const CRepeatTimer&) = delete;

    // Starts (or restarts) ticking every intervalMs, the first tick one interval from now.
    void Start(int intervalMs);
    void Stop();
    bool IsActive() const { return m_active; }
    int Interval() const { return m_intervalMs; }

private:
    friend class CManualClock;
    void Fire();

    std::function<void()> m_onTick;
    CManualClock* m_clock = nullptr;
    QTimer* m_qtimer = nullptr;
    bool m_active = false;
    int m_intervalMs = 0;
    int64_t m_dueMs = 0;
};
