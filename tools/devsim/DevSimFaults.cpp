// The simulated device's faults: the switches that make it ask again, corrupt,
// drop or delay replies, and its plugging: unplug and replug, the reboot after
// firmware step 54 on the simulator's own thread, and the plug listeners.
#include "tools/devsim/DevSim.h"

#include <chrono>

namespace devsim {

CDevSim::CDevSim()
{
    ResetState();
    m_rebootThread = std::thread([this] { RebootThread(); });
}

CDevSim::~CDevSim()
{
    {
        // Set under the mutex so that the reboot thread cannot check m_bQuit, miss the wake-up and
        // then go to sleep for good.
        std::lock_guard lock(m_rebootMutex);
        m_bQuit = true;
    }
    m_rebootWake.notify_all();
    if (m_rebootThread.joinable())
        m_rebootThread.join();
}

// Takes no lock itself. The reboot delay, the plug state and a pending replug stay as they are.
void CDevSim::ResetFaultsLocked()
{
    m_resendIndices.clear();
    m_resendMatches.clear();
    m_corruptMatches.clear();
    m_unplugMatches.clear();
    m_closeMatches.clear();
    m_bResendAlways = false;
    m_nCorruptCount = 0;
    m_bSilent = false;
    m_droppedItems.clear();
    m_nReplyDelayMs = 0;
    m_hook = nullptr;
}

// Spends one use of the first entry, in the order added, that has uses left and accepts the
// request. An entry added with times 2 matches twice and is then erased; one added with 0 never
// matches.
bool CDevSim::TakeMatch(std::vector<std::pair<DevSimMatch, int>>& list, const CDevSimRequest& req)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->second > 0 && it->first(req)) {
            if (--it->second == 0)
                list.erase(it);
            return true;
        }
    }
    return false;
}
// ---- Faults -----------------------------------------------------------------------------

void CDevSim::ResendFrames(const std::set<int>& indices)
{
    Change([&] { m_resendIndices = indices; });
}

// Calls add up: each appends an entry with its own count, while ResendFrames replaces the whole
// set.
void CDevSim::ResendWhen(DevSimMatch match, int times)
{
    Change([&] { m_resendMatches.emplace_back(std::move(match), times); });
}

void CDevSim::SetResendAlways(bool on)
{
    Change([&] { m_bResendAlways = on; });
}

void CDevSim::CorruptReplies(int count)
{
    Change([&] { m_nCorruptCount = count; });
}

void CDevSim::CorruptWhen(DevSimMatch match, int times)
{
    Change([&] { m_corruptMatches.emplace_back(std::move(match), times); });
}

void CDevSim::UnplugWhen(DevSimMatch match, int times)
{
    Change([&] { m_unplugMatches.emplace_back(std::move(match), times); });
}

void CDevSim::CloseConnectionWhen(DevSimMatch match, int times)
{
    Change([&] { m_closeMatches.emplace_back(std::move(match), times); });
}

void CDevSim::SetSilent(bool on)
{
    Change([&] { m_bSilent = on; });
}

void CDevSim::DropItem(int item, bool drop)
{
    Change([&] {
        if (drop)
            m_droppedItems.insert(item);
        else
            m_droppedItems.erase(item);
    });
}

void CDevSim::SetReplyDelayMs(int ms)
{
    Change([&] { m_nReplyDelayMs = ms; });
}

void CDevSim::SetReplyHook(DevSimReplyHook hook)
{
    Change([&] { m_hook = std::move(hook); });
}

// The delay is read when a reboot begins, so a replug already scheduled keeps its time.
void CDevSim::SetRebootMs(int ms)
{
    Change([&] { m_nRebootMs = ms; });
}

bool CDevSim::IsPlugged() const
{
    std::lock_guard lock(m_mutex);
    return m_bPlugged;
}

// Setting the state the device already has does nothing: no listener is called and plugCycles,
// which counts arrivals, stays put.
void CDevSim::SetPlugged(bool plugged)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_bPlugged == plugged)
            return;
        m_bPlugged = plugged;
        if (plugged)
            ++m_state.plugCycles;
    }
    m_changed.notify_all();
    // m_mutex is free again here, so a listener can call IsPlugged. Holding the listener mutex
    // through the calls means that RemovePlugListener, called from another thread, returns only
    // once no listener is running.
    std::lock_guard lock(m_listenerMutex);
    for (auto& [id, listener] : m_listeners)
        listener(plugged);
}

// The thread is not woken: it sleeps on to the old time, finds nothing pending and waits again.
void CDevSim::CancelReplug()
{
    std::lock_guard lock(m_rebootMutex);
    m_bReplugPending = false;
}

void CDevSim::Unplug()
{
    CancelReplug();
    SetPlugged(false);
}

void CDevSim::Replug()
{
    CancelReplug();
    SetPlugged(true);
}

void CDevSim::Reboot()
{
    int ms = 0;
    {
        std::lock_guard lock(m_mutex);
        ms = m_nRebootMs;
    }
    // The removal comes before the replug is scheduled. With a delay of 0 the thread could
    // otherwise plug in a device that is still plugged, which does nothing, and the removal after
    // it would last.
    SetPlugged(false);
    {
        std::lock_guard lock(m_rebootMutex);
        m_replugAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        m_bReplugPending = true;
    }
    m_rebootWake.notify_all();
}

void CDevSim::RebootThread()
{
    std::unique_lock lock(m_rebootMutex);
    while (!m_bQuit) {
        if (!m_bReplugPending) {
            m_rebootWake.wait(lock);
            continue;
        }
        // An early wake-up only loops, which picks up a quit, a cancel or a new time. The clock is
        // checked again because another Reboot may have moved m_replugAt during the wait.
        if (m_rebootWake.wait_until(lock, m_replugAt) == std::cv_status::timeout && m_bReplugPending &&
            std::chrono::steady_clock::now() >= m_replugAt) {
            m_bReplugPending = false;
            // Released while the listeners run, so that Unplug or Reboot on another thread need
            // not wait for them to get this mutex.
            lock.unlock();
            SetPlugged(true);
            lock.lock();
        }
    }
}

// A listener hears of changes only, not of the present state; the HID device asks IsPlugged for
// that.
int CDevSim::AddPlugListener(DevSimPlugListener listener)
{
    std::lock_guard lock(m_listenerMutex);
    const int id = m_nNextListener++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void CDevSim::RemovePlugListener(int id)
{
    std::lock_guard lock(m_listenerMutex);
    m_listeners.erase(id);
}
} // namespace devsim
