#pragma once
// Helpers of the link tests: quick timings for the link and the firmware update, a
// notification sink that records what the link posts, a small model that hands out
// queued changes, reply frames as the device sends them, and a pump that plays the GUI
// thread (delivers notices to the link). No Qt here: the tests that run a Qt event
// loop wait on it with EventLoopWait.h.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "link/DeviceLink.h"
#include "link/FirmwareUpdate.h"
#include "link/LinkModel.h"
#include "link/LinkNotify.h"
#include "model/CommandFrames.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "platform/Settings.h"

namespace linktest {

// The link's waits cut short, so that no test waits seconds for a time-out; still
// long enough for a loaded machine (and the sanitizers) to answer in time.
inline CLinkTimings QuickTimings()
{
    CLinkTimings t;
    t.ioWaitMs = 100;
    t.usbReadTimeoutMs = 300;
    t.netWriteTimeoutMs = 300;
    t.netConnectTimeoutMs = 500;
    t.netReplyWaitMs = 300;
    t.netReplyWaitStep55Ms = 600;
    t.serialReplyWaitMs = 150;
    t.serialReplyWaitBatchEndMs = 300;
    t.serialReplyWaitFirmwareMs = 500;
    t.cycleLimitMs = 450;
    t.disconnectPauseMs = 20;
    t.reconnectPauseMs = 20;
    return t;
}

// The firmware update's waits cut short in the same spirit, for a simulator that
// restarts in 10 ms (CDevSim::SetRebootMs).
inline CFirmwareTimings QuickFirmwareTimings()
{
    CFirmwareTimings t;
    t.handshakeMs = 60;
    t.handshakeIntervalMs = 5;
    t.afterHandshakeMs = 20;
    t.afterEnterMs = 250; // 25 times the simulated restart
    t.reconnectMs = 10000;
    t.cycleLimitMs = 10000;
    t.idleMs = 5;
    t.replyWaitScale = 0.1; // 54: 300 ms, 56: 200 ms, 58: 3 s
    return t;
}

// Saves the program-wide state a link test may change and puts it back when it goes,
// however the test ended (the whole suite runs in one process). Make it the first
// member of a fixture, or the first object of a test.
class CLinkGlobalsGuard {
public:
    CLinkGlobalsGuard() = default;
    ~CLinkGlobalsGuard()
    {
        SetHidDeviceAccess(m_access);
        SetSettingsStore(m_store);
        g_nTransport = m_transport;
        g_strComPort = m_comPort;
        g_strDeviceHost = m_host;
        g_nDevicePort = m_port;
        g_bOnline = m_online;
        g_bBulkTransfer = m_bulk;
        g_bDelayFieldPending = m_delayPending;
        g_nViewMode = m_viewMode;
    }
    CLinkGlobalsGuard(const CLinkGlobalsGuard&) = delete;
    CLinkGlobalsGuard& operator=(const CLinkGlobalsGuard&) = delete;

private:
    std::shared_ptr<CHidDeviceAccess> m_access = GetHidDeviceAccess();
    std::shared_ptr<CSettingsStore> m_store = GetSettingsStore();
    int m_transport = g_nTransport.load();
    std::string m_comPort = g_strComPort;
    std::string m_host = g_strDeviceHost;
    int m_port = g_nDevicePort;
    int m_online = g_bOnline.load();
    int m_bulk = g_bBulkTransfer.load();
    int m_delayPending = g_bDelayFieldPending.load();
    int m_viewMode = g_nViewMode;
};

class CRecordingNotify : public ILinkNotify {
public:
    void PostLinkNotice(const LinkNotice& notice) override
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_pending.push_back(notice);
            m_all.push_back(notice);
        }
        m_wake.notify_all();
    }
    // The link's timers: held back until they are due (not recorded in All()).
    void PostLinkNoticeAfter(int ms, const LinkNotice& notice) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_timers.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(ms), notice});
    }
    // Next undelivered notice, waiting up to timeoutMs.
    bool Pop(LinkNotice& out, int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const auto now = std::chrono::steady_clock::now();
            for (auto t = m_timers.begin(); t != m_timers.end(); ++t) {
                if (t->first <= now) {
                    out = t->second;
                    m_timers.erase(t);
                    return true;
                }
            }
            if (!m_pending.empty()) {
                out = m_pending.front();
                m_pending.pop_front();
                return true;
            }
            if (now >= end)
                return false;
            m_wake.wait_until(lock, std::min(end, now + std::chrono::milliseconds(5)));
        }
    }
    std::vector<LinkNotice> All() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return {m_all.begin(), m_all.end()};
    }
    // The events of one kind, in the order they came.
    template <class Event>
    std::vector<Event> Events() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        std::vector<Event> out;
        for (const auto& e : m_all)
            if (const Event* event = std::get_if<Event>(&e))
                out.push_back(*event);
        return out;
    }
    // The events labelled with one window-message number.
    int Count(int message) const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        int n = 0;
        for (const auto& e : m_all)
            n += LinkMessageOf(e) == message;
        return n;
    }
    // The alerts of one kind, in the order they came.
    std::vector<LinkAlert> Alerts(LinkAlertKind kind) const
    {
        std::vector<LinkAlert> out;
        for (const auto& e : Events<LinkEvent::Alert>())
            if (e.alert.kind == kind)
                out.push_back(e.alert);
        return out;
    }
    bool HasAlert(LinkAlertKind kind) const { return !Alerts(kind).empty(); }
    int FirmwareStatusCount(FirmwareStatusText text) const
    {
        int n = 0;
        for (const auto& e : Events<LinkEvent::FirmwareStatus>())
            n += e.text == text;
        return n;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_pending.clear();
        m_all.clear();
    }

private:
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<LinkNotice> m_pending;
    std::deque<LinkNotice> m_all;
    std::vector<std::pair<std::chrono::steady_clock::time_point, LinkNotice>> m_timers;
};

// The model's side as the link sees it: changes are slot writes queued by the test
// (a "setter"), handed out one per empty-queue cycle, the level poll otherwise.
class CFakeLinkModel : public ILinkModel {
public:
    struct Change {
        int blockType, channel, slot;
    };
    void RaiseChange(int blockType, int channel, int slot)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_changes.push_back({blockType, channel, slot});
    }
    std::unique_ptr<CSendData> GetNextChangedCommand() override
    {
        Change c{kBlockPoll, 0, 0};
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (!m_changes.empty()) {
                c = m_changes.front();
                m_changes.pop_front();
            }
            ++m_nScans;
        }
        if (onScan)
            onScan(c.blockType != kBlockPoll);
        return MakeSlotFrame(c.blockType, c.channel, c.slot);
    }
    void ClearChangedAll() override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_changes.clear();
        ++m_nClears;
    }
    void LoadFromImage(int mode) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_nLoads;
        m_nLastLoadMode = mode;
    }
    void StoreToImage() override { ++m_nStores; }
    bool GetOutputOn(int channel) override { return m_on[channel]; }
    void SetOutputOn(int channel, bool on) override
    {
        m_on[channel] = on;
        g_DeviceImage[OutBlockOffset(channel) + 248] = on ? 1 : 0;
    }
    void ClearOutputBasicChanged(int) override {}
    std::unique_ptr<CSendData> MakeOutputBasicFrame(int channel) override
    {
        return MakeSlotFrame(kBlockOutput, channel, 31);
    }
    void StoreOutputToImage(int) override {}

    int Loads() const { std::lock_guard<std::mutex> lock(m_lock); return m_nLoads; }
    int Clears() const { std::lock_guard<std::mutex> lock(m_lock); return m_nClears; }
    int Scans() const { std::lock_guard<std::mutex> lock(m_lock); return m_nScans; }
    int PendingChanges() const { std::lock_guard<std::mutex> lock(m_lock); return static_cast<int>(m_changes.size()); }

    std::function<void(bool change)> onScan; // called on the worker thread
    int m_nStores = 0;
    bool m_on[6] = {true, true, true, true, true, true};

private:
    mutable std::mutex m_lock;
    std::deque<Change> m_changes;
    int m_nScans = 0, m_nClears = 0, m_nLoads = 0, m_nLastLoadMode = -1;
};

// A reply frame from its start byte EE on (no preamble).
inline std::vector<uint8_t> ReplyFrame(uint8_t code, int group, int block, int channel, int slot,
                                       const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> f;
    f.reserve(payload.size() + 13);
    for (int b : {0xEE, static_cast<int>(code), 1, group, block, channel, slot, 0, 0,
                  static_cast<int>(payload.size() & 0xFF), static_cast<int>(payload.size() >> 8)})
        f.push_back(static_cast<uint8_t>(b));
    for (uint8_t b : payload)
        f.push_back(b);
    uint8_t x = 0;
    for (size_t i = 1; i < f.size(); ++i)
        x ^= f[i];
    f.push_back(x);
    f.push_back(0xAA);
    return f;
}

// The same on the wire: 5E 5E 5E first.
inline std::vector<uint8_t> WireReply(uint8_t code, int group, int block, int channel, int slot,
                                      const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> w(3, 0x5E);
    for (uint8_t b : ReplyFrame(code, group, block, channel, slot, payload))
        w.push_back(b);
    return w;
}

// Plays the GUI thread: delivers posted notices to the link until `done` holds.
inline bool PumpUntil(CDeviceLink& link, CRecordingNotify& notify, const std::function<bool()>& done,
                      int timeoutMs = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        LinkNotice n;
        if (notify.Pop(n, 10))
            link.HandleNotice(n);
    }
    return true;
}

// Delivers whatever is pending for a while (lets late notices run).
inline void PumpFor(CDeviceLink& link, CRecordingNotify& notify, int ms)
{
    PumpUntil(link, notify, [] { return false; }, ms);
}

} // namespace linktest
