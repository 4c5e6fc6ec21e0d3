// The link's worker thread: starting and stopping it, its loop over the four
// events, and the data cycle that queues the next change (or the level poll),
// sends the head frame and reads its reply, with what the transport's policy says
// about silence, a lost connection and the reconnects on the worker.
#include "link/DeviceLink.h"

#include <algorithm>
#include <vector>

#include "model/CommandFrames.h"
#include "model/Globals.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;
using Clock = std::chrono::steady_clock;

constexpr int kReadSliceMs = 50;  // a blocked read looks at the quit flag this often
constexpr int kPauseSliceMs = 10; // a pause on the worker looks at the quit flag this often

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The whole frame is handed out: its send position moves to its end, which is what
// the end marks over USB wait for.
void MarkSent(CSendData& frame)
{
    uint8_t scratch[kUsbReportSize];
    while (frame.NextUsbChunk(scratch)) {
    }
}

bool IsLevelPoll(const CSendData& frame)
{
    const uint8_t* f = frame.GetData();
    return f && frame.GetLength() > kFrameChannel && f[kFrameCommand] == kCmdRead
        && f[kFrameBlockType] == kBlockSystem && f[kFrameChannel] == kLevelPollItem;
}

} // namespace

void CDeviceLink::StartIo()
{
    std::lock_guard<std::mutex> guard(m_ioLock);
    m_command.m_bFirmwareRequest = false;
    m_command.m_bResendLimit = false;
    m_bFailurePosted = false;
    m_bUsbOpen = true;
    m_bConnected = true;
    if (!m_thread.joinable()) {
        m_events.ResetAll();
        m_bRunning = true;
        m_bAwake = false;
        m_events.Set(m_bFirmwareMode ? IO_EVENT_FIRMWARE : IO_EVENT_DATA);
        m_thread = std::thread(&CDeviceLink::WorkerLoop, this);
    }
}

void CDeviceLink::StopIo(BOOL bReset)
{
    std::lock_guard<std::mutex> guard(m_ioLock);
    if (m_thread.joinable()) {
        m_events.Reset(IO_EVENT_SUSPEND); // a suspended worker must see the quit
        m_events.Set(IO_EVENT_QUIT);
        // A reconnect on the worker must not keep the GUI thread waiting for its connect.
        if (m_transport)
            m_transport->Interrupt();
        m_thread.join();
    }
    m_bRunning = false;
    if (bReset) {
        m_bAwake = true;
        m_events.ResetAll();
        m_bUsbOpen = false;
        m_bConnected = false;
    }
}

void CDeviceLink::ResumeIoThread()
{
    m_events.Reset(IO_EVENT_SUSPEND);
}

void CDeviceLink::WorkerLoop()
{
    m_bRunning = true;
    m_bAwake = true;
    for (;;) {
        switch (m_events.Wait(m_timings.ioWaitMs)) {
        case IO_EVENT_QUIT:
            m_bRunning = false;
            return;
        case IO_EVENT_SUSPEND:
            m_bAwake = false;
            while (m_events.IsSet(IO_EVENT_SUSPEND) && !m_events.IsSet(IO_EVENT_QUIT))
                Pause(m_timings.cyclePauseMs);
            m_bAwake = true;
            break;
        case IO_EVENT_FIRMWARE:
            if (m_command.m_bFirmwareDone || !m_pFirmware)
                m_events.Reset(IO_EVENT_FIRMWARE);
            else
                m_pFirmware->RunCycle(FirmwarePort());
            break;
        case IO_EVENT_DATA: {
            if (m_bStop || m_command.m_bFirmwareRequest || m_bFailurePosted) {
                // The view stops I/O next; until then the worker idles.
                m_events.Reset(IO_EVENT_DATA);
                break;
            }
            // A cycle that queued a change sent nothing, so the next one follows at
            // once: the change goes out within two cycles without waiting out a pause.
            // The idle poll keeps the pace of one cycle per pause.
            if (UsbDataCycle() != CycleResult::QueuedChange)
                Pause(m_timings.cyclePauseMs);
            break;
        }
        default:
            break; // time-out: nothing to do
        }
    }
}

double CDeviceLink::CycleSeconds() const
{
    return std::chrono::duration<double>(Clock::now() - m_cycleStart).count();
}

void CDeviceLink::PostFailure()
{
    if (m_bFailurePosted.exchange(true))
        return;
    if (!m_bUsbOpen)
        return;
    PostLink(m_pNotify, LinkEvent::ConnectionLost{TransportKindNow(), m_nNetRetry.load()});
}

bool CDeviceLink::PauseOnWorker(int ms)
{
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < until) {
        if (m_events.IsSet(IO_EVENT_QUIT) || !m_bUsbOpen)
            return false;
        Pause(std::min(kPauseSliceMs, std::max(ms, 1)));
    }
    return !m_events.IsSet(IO_EVENT_QUIT);
}

bool CDeviceLink::OnSilence(CSendData* sent)
{
    const TransportPolicy& policy = m_transport->Policy();
    switch (policy.silence) {
    case SilenceAction::Resend: {
        Lock lock(g_csSendQueue);
        const int tries = m_command.GetHeadCommand() == sent && sent ? sent->GetTries() : 0;
        if (tries > 0 && tries < policy.tries) {
            m_command.ResetParser();
            m_command.RewindHead();
            return true;
        }
        break;
    }
    case SilenceAction::Reconnect:
        return ReconnectOnWorker();
    case SilenceAction::Fail:
        break;
    }
    PostFailure();
    return false;
}

bool CDeviceLink::OnLost()
{
    if (m_transport->Policy().silence == SilenceAction::Reconnect)
        return ReconnectOnWorker();
    PostFailure();
    return false;
}

bool CDeviceLink::ReconnectOnWorker()
{
    // The view hears of every missing reply with the reconnects made so far; past the
    // policy's reconnects the connection is lost.
    CTransport& transport = *m_transport;
    const TransportPolicy& policy = transport.Policy();
    const int made = m_nNetRetry.load();
    if (m_bUsbOpen)
        PostLink(m_pNotify, LinkEvent::NetTimeout{made});
    if (made >= policy.tries) {
        PostFailure();
        return false;
    }
    m_nNetRetry = made + 1;
    transport.Close();
    if (!PauseOnWorker(policy.reconnectPauseMs))
        return false;
    const bool open = transport.Open() == TransportStatus::Ok;
    if (!PauseOnWorker(policy.afterReconnectPauseMs))
        return false;
    if (!open) {
        PostFailure();
        return false;
    }
    Lock lock(g_csSendQueue);
    m_command.ResetParser();
    m_command.RewindHead(); // the head goes out again
    return true;
}

CDeviceLink::CycleResult CDeviceLink::UsbDataCycle()
{
    TakeCycleClock();
    CTransport* transport = nullptr;
    std::vector<uint8_t> out;
    CSendData* head = nullptr;
    int replyWaitMs = 0;
    {
        Lock lock(g_csSendQueue);
        transport = m_transport.get();
        if (!transport || !transport->IsOpen() || !m_bUsbOpen)
            return CycleResult::Idle;
        head = m_command.GetHeadCommand();
        if (!head && m_bIdentifying)
            return CycleResult::Idle; // the identification reply is still to be checked
        if (!head) {
            std::unique_ptr<CSendData> next;
            if (m_pModel)
                next = m_pModel->GetNextChangedCommand();
            if (!next)
                next = MakeSlotFrame(kBlockPoll, 0, 0);
            const bool poll = IsLevelPoll(*next);
            m_command.AddCommand(std::move(next));
            // This cycle only queues; the next one sends.
            return poll ? CycleResult::QueuedPoll : CycleResult::QueuedChange;
        }
        if (head->GetSendPosition() < head->GetLength()) {
            out.assign(head->GetData(), head->GetData() + head->GetLength());
            MarkSent(*head);
            head->SetTries(head->GetTries() + 1);
        }
        replyWaitMs = transport->ReplyWaitMs(*head, m_bFirmwareMode);
    }

    // Write step, without the lock: the GUI thread may queue meanwhile.
    if (!out.empty() && transport->SendFrame(out.data(), out.size()) == TransportStatus::Gone) {
        OnLost();
        return CycleResult::Moved;
    }
    ReadReply(head, replyWaitMs);
    return CycleResult::Moved;
}

bool CDeviceLink::ReadReply(CSendData* sent, int replyWaitMs)
{
    CTransport* transport = m_transport.get();
    const TransportPolicy& policy = transport->Policy();
    uint8_t buffer[kReplyBufferSize];
    auto deadline = Clock::now() + std::chrono::milliseconds(replyWaitMs);

    for (;;) {
        if (!m_bUsbOpen || m_events.IsSet(IO_EVENT_QUIT))
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        const int slice = static_cast<int>(std::clamp<long long>(left, 1, kReadSliceMs));
        size_t received = 0;
        const TransportStatus status = transport->Read(buffer, sizeof buffer, received, slice);
        if (status == TransportStatus::Gone || status == TransportStatus::NotOpen) {
            OnLost();
            return false;
        }
        if (status != TransportStatus::Ok || received == 0) {
            if (Clock::now() < deadline)
                continue;
            transport->Purge();
            OnSilence(sent);
            return false;
        }

        BOOL complete = FALSE;
        bool resendLimit = false;
        bool badFrame = false;
        bool answered = false;
        {
            Lock lock(g_csSendQueue);
            m_command.TakeBadFrame();
            complete = policy.inputAsReports ? m_command.OnHidReport(buffer, static_cast<int>(received))
                                             : m_command.OnNetData(buffer, static_cast<int>(received));
            resendLimit = m_command.m_bResendLimit;
            badFrame = m_command.TakeBadFrame();
            answered = complete && m_command.GetHeadCommand() != sent; // taken, not asked again
        }
        if (resendLimit) {
            PostFailure(); // a device that only ever asks again is not a working link
            return false;
        }
        if (complete) {
            // The reconnects are counted for one outage: once the device answers
            // again, a later drop gets its own.
            if (answered)
                m_nNetRetry = 0;
            return true;
        }
        if (badFrame && policy.badFrameIsSilence) {
            OnSilence(sent);
            return false;
        }
        if (policy.inputAsReports) { // every report restarts the wait
            if (CycleSeconds() > m_timings.cycleLimitMs / 1000.0) {
                PauseOnWorker(m_timings.cyclePauseMs);
                PostFailure();
                return false;
            }
            deadline = Clock::now() + std::chrono::milliseconds(replyWaitMs);
        }
    }
}
