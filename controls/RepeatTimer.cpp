/*
 * Runs periodic callbacks from a QTimer or from a manual clock; the constructor picks one for the
 * timer's whole life. Under a clock, Start records a due time and Advance picks the earliest due
 * timer; both sources end in Fire. The installed clock is a global pointer saved and restored by
 * each clock, so nested clocks must be destroyed in reverse order of creation.
 */
#include "controls/RepeatTimer.h"

#include <algorithm>

namespace {
CManualClock* g_installedClock = nullptr;
}

CManualClock::CManualClock() : m_previous(g_installedClock)
{
    g_installedClock = this;
}

CManualClock::~CManualClock()
{
    // Timers that outlive the clock must not detach from it later. They have no QTimer either, so
    // they stay silent from here on.
    for (CRepeatTimer* t : m_timers)
        t->m_clock = nullptr;
    g_installedClock = m_previous;
}

CManualClock* CManualClock::Installed()
{
    return g_installedClock;
}

void CManualClock::Attach(CRepeatTimer* t)
{
    m_timers.push_back(t);
}

void CManualClock::Detach(CRepeatTimer* t)
{
    m_timers.erase(std::remove(m_timers.begin(), m_timers.end(), t), m_timers.end());
}

void CManualClock::Advance(int64_t ms)
{
    const int64_t end = m_nowMs + ms;
    for (;;) {
        // The earliest due timer fires next; a tick may stop or start timers.
        CRepeatTimer* next = nullptr;
        for (CRepeatTimer* t : m_timers)
            if (t->m_active && t->m_dueMs <= end && (!next || t->m_dueMs < next->m_dueMs))
                next = t;
        if (!next)
            break;
        m_nowMs = next->m_dueMs;
        // Moved on before the tick, so that a Start inside the callback keeps its new due time. A
        // 100 ms timer started at 0 fires at 100 and 200 during Advance(250), and is then due at
        // 300.
        next->m_dueMs += next->m_intervalMs;
        next->Fire();
    }
    m_nowMs = end;
}

CRepeatTimer::CRepeatTimer(std::function<void()> onTick) : m_onTick(std::move(onTick))
{
    m_clock = CManualClock::Installed();
    if (m_clock) {
        m_clock->Attach(this);
    } else {
        m_qtimer = new QTimer;
        QObject::connect(m_qtimer, &QTimer::timeout, [this] { Fire(); });
    }
}

CRepeatTimer::~CRepeatTimer()
{
    if (m_clock)
        m_clock->Detach(this);
    delete m_qtimer;
}

void CRepeatTimer::Start(int intervalMs)
{
    // An interval of 0 would leave the due time standing still and Advance would never end.
    m_intervalMs = std::max(1, intervalMs);
    m_active = true;
    if (m_qtimer) {
        m_qtimer->start(m_intervalMs);
    } else if (m_clock) {
        m_dueMs = m_clock->NowMs() + m_intervalMs;
    }
}

void CRepeatTimer::Stop()
{
    m_active = false;
    if (m_qtimer)
        m_qtimer->stop();
}

void CRepeatTimer::Fire()
{
    if (m_active && m_onTick)
        m_onTick();
}
