#include "link/DeviceLink.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "model/CommandFrames.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;
using Clock = std::chrono::steady_clock;

constexpr int kViewModeItem = 52;
constexpr int kNameItem = 0;
constexpr int kDelayFieldItem = 64;
constexpr int kFirstDeviceGroup = 1;
constexpr int kBasicSlot = 31;
constexpr int kOnOffOffset = 248; // the on/off byte of the basic slot in an output block
constexpr int kLastChannel = kOutputChannels - 1;
constexpr int kReadSliceMs = 50;  // a blocked read looks at the quit flag this often
constexpr int kPauseSliceMs = 10; // a pause on the worker looks at the quit flag this often
constexpr int kNoticeOwnerNone = 0;  // the read after connecting disables the main view
constexpr int kNoticeOwnerGroup = 1; // batches disable the group dialog while it is open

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

// The worker-side helpers as the firmware cycle sees them.
class CDeviceLink::CPort : public IFirmwarePort {
public:
    explicit CPort(CDeviceLink& link) : m_link(link) {}
    CTransport* Transport() override { return m_link.Transport(); }
    CKTVCommand& Command() override { return m_link.Command(); }
    bool IsUsbOpen() const override { return m_link.IsUsbOpen(); }
    bool Reopen() override
    {
        CTransport* transport = m_link.Transport();
        return transport && transport->Reopen() == TransportStatus::Ok;
    }
    void PostFailure() override { m_link.PostFailure(); }
    void SetFirmwareStep(int step) override { m_link.SetFirmwareStep(step); }
    bool ShouldStop() const override { return m_link.IsStopFlag() || m_link.IsEventSet(IO_EVENT_QUIT); }
    ILinkNotify* Notify() const override { return m_link.Notify(); }

private:
    CDeviceLink& m_link;
};

void CDeviceLink::PostAlert(const LinkAlert& alert) const
{
    PostLink(m_pNotify, LinkEvent::Alert{alert});
}

CDeviceLink::CDeviceLink() : m_port(std::make_unique<CPort>(*this)) {}

IFirmwarePort& CDeviceLink::FirmwarePort() { return *m_port; }

CDeviceLink::~CDeviceLink()
{
    StopIo(TRUE);
    CloseTransport();
}

void CDeviceLink::SetNotify(ILinkNotify* notify)
{
    m_pNotify = notify;
    m_command.SetNotifyWnd(notify);
}

int CDeviceLink::TransportKindNow() const
{
    return m_transport ? m_transport->Kind() : g_nTransport.load();
}

// ---------------------------------------------------------------------------
// Worker thread
// ---------------------------------------------------------------------------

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
                m_pFirmware->RunCycle(*m_port);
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

// ---------------------------------------------------------------------------
// Transports
// ---------------------------------------------------------------------------

// An open on the helper thread. The thread keeps it alive until it has ended; the
// link takes the transport over on the Opened event, or lets it go with the thread.
struct CDeviceLink::COpening {
    std::mutex lock;
    ILinkNotify* notify = nullptr; // null once the link gave the open up
    std::unique_ptr<CTransport> transport;
    TransportKind kind = TRANSPORT_USB_HID;
    bool open = false;
    bool quiet = false;
};

CDeviceLink::OpenResult CDeviceLink::OpenTransport(TransportKind kind, bool quiet)
{
    if (m_thread.joinable())
        StopIo(TRUE);
    CloseTransport();
    std::unique_ptr<CTransport> transport = CreateTransport(kind, m_timings);
    if (!transport)
        return OpenResult::Failed;
    if (transport->Policy().openMayWait) {
        auto opening = std::make_shared<COpening>();
        opening->notify = m_pNotify;
        opening->kind = kind;
        opening->quiet = quiet;
        CTransport* opened = transport.get();
        opening->transport = std::move(transport);
        m_opening = opening;
        const int generation = ++m_nOpenGeneration;
        std::thread([opening, opened, generation] {
            const bool open = opened->Open() == TransportStatus::Ok;
            std::lock_guard<std::mutex> lock(opening->lock);
            opening->open = open;
            if (opening->notify)
                opening->notify->PostLinkNotice(LinkEvent::Opened{generation});
        }).detach();
        return OpenResult::Pending;
    }
    if (transport->Open() != TransportStatus::Ok)
        return OpenResult::Failed;
    Lock lock(g_csSendQueue);
    m_transport = std::move(transport);
    m_command.SetTransportKind(kind); // the end marks are judged by the transport in use
    return OpenResult::Open;
}

void CDeviceLink::AbandonOpening()
{
    if (!m_opening)
        return;
    std::lock_guard<std::mutex> lock(m_opening->lock);
    m_opening->notify = nullptr; // the thread closes what it opened when it ends
    if (m_opening->transport)
        m_opening->transport->Interrupt();
    m_opening.reset();
}

void CDeviceLink::OnOpened(int generation)
{
    if (!m_opening || generation != m_nOpenGeneration)
        return; // given up meanwhile
    std::shared_ptr<COpening> opening = std::move(m_opening);
    std::unique_ptr<CTransport> transport;
    bool open = false;
    {
        std::lock_guard<std::mutex> lock(opening->lock);
        transport = std::move(opening->transport);
        open = opening->open;
    }
    if (!open) {
        if (!opening->quiet)
            ReportOpenFailure(opening->kind);
        return;
    }
    {
        Lock lock(g_csSendQueue);
        m_transport = std::move(transport);
        m_command.SetTransportKind(opening->kind);
    }
    BeginConnection();
}

void CDeviceLink::ReportOpenFailure(TransportKind kind)
{
    switch (kind) {
    case TRANSPORT_COM_PORT:
        PostAlert(LinkAlert{.kind = LinkAlertKind::ComOpenFailed, .transport = TRANSPORT_COM_PORT});
        break;
    case TRANSPORT_NETWORK:
        ShowConnectFailure();
        SetConnectButtonState(FALSE);
        break;
    case TRANSPORT_USB_HID:
        PostAlert(LinkAlert{.kind = LinkAlertKind::ConnectFailed, .transport = TRANSPORT_USB_HID});
        break;
    }
}

void CDeviceLink::CloseTransport()
{
    AbandonOpening();
    // The worker must be gone before its transport is.
    if (m_thread.joinable())
        StopIo(TRUE);
    std::unique_ptr<CTransport> old;
    {
        Lock lock(g_csSendQueue);
        old = std::move(m_transport);
    }
    if (old) {
        old->Close();
        m_closedAt = Clock::now(); // the next open waits out the disconnect pause
    }
}

void CDeviceLink::ResetConnectionState()
{
    m_bConnected = false;
    m_bIdentifying = false;
    g_bBulkTransfer = 0;
    g_bOnline = 0;
    g_bDelayFieldPending = 0;
    PostLink(m_pNotify, LinkEvent::BatchProgress{0});
    if (m_pModel)
        m_pModel->ClearChangedAll();
    SetConnectButtonState(FALSE);
}

BOOL CDeviceLink::OpenUsbDevice()
{
    m_bUsbOpen = false;
    return OpenTransport(TRANSPORT_USB_HID) == OpenResult::Open ? TRUE : FALSE;
}

void CDeviceLink::CloseUsbDevice() { CloseByTransport(); }

BOOL CDeviceLink::ConnectNet()
{
    g_nTransport = TRANSPORT_NETWORK;
    return ConnectByTransport();
}

void CDeviceLink::CloseNet() { CloseByTransport(); }

BOOL CDeviceLink::OpenComPort()
{
    g_nTransport = TRANSPORT_COM_PORT;
    return ConnectByTransport();
}

void CDeviceLink::CloseComPort() { CloseByTransport(); }

void CDeviceLink::CloseByTransport()
{
    // Whatever is open goes the same way; the transport knows how to close itself.
    CloseTransport();
    ResetConnectionState();
}

BOOL CDeviceLink::ConnectByTransport()
{
    const auto kind = static_cast<TransportKind>(g_nTransport.load());
    m_bUsbOpen = false;
    switch (OpenTransport(kind)) {
    case OpenResult::Open:
        BeginConnection();
        return TRUE;
    case OpenResult::Pending:
        return TRUE; // the connection begins on the Opened event
    case OpenResult::Failed:
        break;
    }
    ReportOpenFailure(kind);
    return FALSE;
}

// ---------------------------------------------------------------------------
// Connection
// ---------------------------------------------------------------------------

void CDeviceLink::BeginConnection()
{
    m_command.ClearQueue();
    if (m_pModel)
        m_pModel->ClearChangedAll();
    m_nBatchCounter = 0;
    m_nNetRetry = 0;
    m_bConnected = true;
    m_bIdentifying = true;
    {
        // Every transport identifies the device before anything else is read or written.
        // The text of an earlier connection is forgotten: only this device's answer may
        // pass the check.
        Lock lock(g_csSendQueue);
        std::memset(g_SystemArea + kSysIdText, ' ', kSysIdTextSize);
        QueueSystemRead(FALSE);
    }
    SetConnectButtonState(TRUE);
    StartIo();
}

void CDeviceLink::OnAutoConnect()
{
    if (!m_bConnected)
        Connect(PendingConnect::Auto);
}

void CDeviceLink::OnConnectButton()
{
    if (m_bConnected) {
        StopIo(TRUE);
        CloseByTransport();
        return;
    }
    Connect(PendingConnect::Button);
}

void CDeviceLink::Connect(PendingConnect how)
{
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_closedAt).count();
    const int left = m_timings.disconnectPauseMs - static_cast<int>(since);
    if (left <= 0) {
        ConnectNow(how);
        return;
    }
    // A press replaces an arrival's connect that waits; the newest timer counts.
    if (m_pending != PendingConnect::Button)
        m_pending = how;
    PostLinkTimer(m_pNotify, left, LINK_TIMER_CONNECT, ++m_nTimerGeneration);
}

void CDeviceLink::ConnectNow(PendingConnect how)
{
    m_pending = PendingConnect::None;
    if (how == PendingConnect::Auto) {
        // By the transport setting, quietly: a device that is not there is no news.
        m_bUsbOpen = false;
        if (OpenTransport(static_cast<TransportKind>(g_nTransport.load()), true) == OpenResult::Open)
            BeginConnection();
        return;
    }
    ConnectByTransport(); // says itself why it could not connect
}

void CDeviceLink::OnTimer(int timer, int generation)
{
    if (timer != LINK_TIMER_CONNECT) {
        if (m_pFirmware)
            m_pFirmware->OnTimer(timer);
        return;
    }
    if (generation != m_nTimerGeneration || m_pending == PendingConnect::None)
        return; // a later request took its place, or nothing waits
    if (m_bConnected) {
        m_pending = PendingConnect::None;
        return;
    }
    Connect(m_pending); // waits again when a close came meanwhile
}

void CDeviceLink::CloseForUpdate()
{
    if (m_bConnected) {
        StopIo(TRUE);
        CloseByTransport();
    }
}

bool CDeviceLink::OpenForUpdate()
{
    return OpenUsbDevice() != FALSE;
}

void CDeviceLink::QueueSystemRead(BOOL bAll)
{
    Lock lock(g_csSendQueue);
    if (!bAll) {
        m_command.AddCommand(MakeSystemReadFrame(kIdentificationItem, 0, 0));
        return;
    }
    QueueCounted(MakeSystemReadFrame(kViewModeItem, 0, 0));
    for (int group = kFirstDeviceGroup; group <= kDeviceGroupCount; ++group)
        QueueCounted(MakeSystemReadFrame(kNameItem, group, 0));
    for (int i = 0; i < kSystemReadCount; ++i)
        QueueCounted(MakeSystemReadFrame(g_SystemReadOrder[i], 0, 0));
}

std::string CDeviceLink::GetIdentification() const
{
    Lock lock(g_csSendQueue);
    return std::string(reinterpret_cast<const char*>(g_SystemArea + kSysIdText), kSysIdTextSize - 1);
}

void CDeviceLink::OnDeviceIdRead()
{
    // One check per connection: a late notice of an earlier read must not queue the
    // whole read again.
    if (!m_bConnected || !m_bIdentifying)
        return;
    const std::string id = GetIdentification();
    auto forget = [] {
        Lock lock(g_csSendQueue);
        std::memset(g_SystemArea + kSysIdText, ' ', kSysIdTextSize);
    };
    if (id.compare(0, kDeviceIdPrefixLength, kDeviceIdPrefix) != 0) {
        OnConnectButton(); // connected: this disconnects
        m_command.ClearQueue();
        forget();
        return;
    }
    if (id[kMajorVersionIndex] != kProgramMajorVersion) {
        OnConnectButton();
        m_command.ClearQueue();
        ShowVersionMismatch();
        forget();
        return;
    }
    Lock lock(g_csSendQueue);
    QueueSystemRead(TRUE);
    ReadPresetFromDevice(0);
    m_bIdentifying = false;
}

void CDeviceLink::ShowVersionMismatch()
{
    PostAlert(LinkAlert{.kind = LinkAlertKind::VersionMismatch,
                                       .transport = g_nTransport.load(),
                                       .programDigit = kProgramMajorVersion,
                                       .deviceDigit = GetIdentification()[kMajorVersionIndex]});
}

void CDeviceLink::Disconnect()
{
    AbandonOpening();
    if (!m_bConnected)
        return;
    StopIo(TRUE);
    CloseByTransport();
}

void CDeviceLink::ShowConnectFailure()
{
    ShowConnectFailure(TransportKindNow());
}

void CDeviceLink::ShowConnectFailure(int transport)
{
    PostAlert(LinkAlert{.kind = LinkAlertKind::ConnectFailed, .transport = transport, .reconnects = m_nNetRetry.load()});
}

void CDeviceLink::SetConnectButtonState(BOOL bConnected)
{
    PostLink(m_pNotify, LinkEvent::Connection{bConnected != FALSE});
}

bool CDeviceLink::HandleNotice(const LinkNotice& notice)
{
    using namespace LinkEvent;
    return std::visit(
        LinkVisitor{
            [this](const ImageRead& e) { OnDeviceImageRead(e.group); return true; },
            [this](const GroupsRead&) { OnDeviceBatchDone(); return true; },
            [this](const BatchDone&) { OnDeviceBatchDone(); return true; },
            [this](const FirmwareStepDone& e) { OnDeviceFirmwareStep(e.step); return true; },
            [this](const ConnectionLost& e) { OnDeviceFailure(e.transport); return true; },
            [this](const NeedsFirmware&) { OnDeviceNeedsFirmware(); return true; },
            [this](const Timer& e) { OnTimer(e.timer, e.generation); return true; },
            [this](const Opened& e) { OnOpened(e.generation); return true; },
            [this](const IdentificationRead&) { OnDeviceIdRead(); return true; },
            [this](const DeviceChanged& e) { OnDeviceChangeNotice(e.arrival, e.path, e.firmwareStep); return true; },
            [](const ViewModeRead& e) { g_nViewMode = e.mode; return true; },
            [](const PositionsRead&) {
                // The device may report any byte; the program knows four positions.
                Lock lock(g_csSendQueue);
                if (g_DelayField[kDelayCurrentPosition] > kListenPositions - 1)
                    g_DelayField[kDelayCurrentPosition] = kListenPositions - 1;
                return true;
            },
            // The worker reconnects by itself; a lost connection comes as ConnectionLost.
            [](const auto&) { return false; },
        },
        notice);
}

void CDeviceLink::OnDeviceImageRead(int group)
{
    if (m_pModel)
        m_pModel->LoadFromImage(group);
    // A read that completes after a disconnect must not mark stale data as online.
    if (m_bConnected)
        g_bOnline = 1;
    g_bBulkTransfer = 0;
}

void CDeviceLink::OnDeviceBatchDone()
{
    g_bBulkTransfer = 0;
}

void CDeviceLink::OnDeviceFirmwareStep(int step)
{
    if (step != FW_STEP_END)
        return;
    StopIo(TRUE);
    m_bFirmwareMode = false;
    CloseByTransport();
    PostAlert(LinkAlert{.kind = LinkAlertKind::UpdateDone, .transport = TRANSPORT_USB_HID});
}

void CDeviceLink::OnDeviceFailure(int transport)
{
    if (!m_bConnected)
        return;
    StopIo(TRUE);
    m_bFirmwareMode = false;
    CloseByTransport(); // a connect from now waits out the disconnect pause
    {
        Lock lock(g_csSendQueue);
        m_command.ClearQueue();
    }
    ShowConnectFailure(transport); // the transport that was lost, whatever the setting says now
}

void CDeviceLink::OnDeviceNeedsFirmware()
{
    if (m_bConnected) {
        StopIo(TRUE);
        CloseByTransport();
    }
    PostAlert(LinkAlert{.kind = LinkAlertKind::NeedsFirmware, .transport = g_nTransport.load()});
}

void CDeviceLink::OnDeviceChange(DeviceChange change, const HidDeviceInfo& device)
{
    PostLink(m_pNotify, LinkEvent::DeviceChanged{change == DeviceChange::Arrival, device.path, CurrentFirmwareStep()});
}

int CDeviceLink::CurrentFirmwareStep() const
{
    // The step of an update that is over says nothing about a later removal.
    return m_bFirmwareMode ? m_nFirmwareStep.load() : 0;
}

void CDeviceLink::OnDeviceChangeNotice(bool arrival, const std::string& path, int firmwareStep)
{
    if (arrival) {
        // Matched by vendor, product and version by the monitor, not by a path. A
        // USB device says nothing about the network or the serial line.
        if (!m_bConnected && g_nTransport.load() == TRANSPORT_USB_HID)
            OnAutoConnect();
        return;
    }
    if (!m_transport || !m_transport->UsesDevice(path))
        return;
    // During steps 54 and 255 the device leaves the bus and comes back by design.
    if (m_bUsbOpen && firmwareStep != FW_STEP_ENTER && firmwareStep != FW_STEP_HANDSHAKE) {
        const int transport = m_transport->Kind();
        m_bUsbOpen = false;
        m_bFirmwareMode = false;
        Disconnect();
        ShowConnectFailure(transport);
    }
}

// ---------------------------------------------------------------------------
// Bulk transfers
// ---------------------------------------------------------------------------

void CDeviceLink::QueueCounted(std::unique_ptr<CSendData> frame)
{
    if (!frame)
        return;
    frame->SetSeqNo(m_nBatchCounter);
    frame->SetCounted(TRUE);
    m_command.AddCommand(std::move(frame));
    ++m_nBatchCounter;
}

void CDeviceLink::QueueLast(std::unique_ptr<CSendData> frame, bool writeEnd)
{
    if (!frame)
        return;
    // The last frame keeps the counter, so the progress range ends at its number.
    frame->SetSeqNo(m_nBatchCounter);
    frame->SetCounted(TRUE);
    if (writeEnd)
        frame->SetWriteEnd(TRUE);
    else
        frame->SetReadEnd(TRUE);
    m_command.AddCommand(std::move(frame));
}

void CDeviceLink::MuteOutputs()
{
    for (int c = 0; c < kOutputChannels; ++c) {
        uint8_t& onOff = g_DeviceImage[OutBlockOffset(c) + kOnOffOffset];
        m_savedOnOff[c] = onOff;
        onOff = 0;
        QueueCounted(MakeSlotFrame(kBlockOutput, c, kBasicSlot));
    }
}

void CDeviceLink::UnmuteOutputs(bool lastIsWriteEnd)
{
    for (int c = 0; c < kOutputChannels; ++c) {
        g_DeviceImage[OutBlockOffset(c) + kOnOffOffset] = m_savedOnOff[c];
        auto frame = MakeSlotFrame(kBlockOutput, c, kBasicSlot);
        if (lastIsWriteEnd && c == kLastChannel)
            QueueLast(std::move(frame), true);
        else
            QueueCounted(std::move(frame));
    }
}

void CDeviceLink::EndBatch(int noticeOwner)
{
    PostLink(m_pNotify, LinkEvent::BatchRange{m_nBatchCounter});
    PostLink(m_pNotify, LinkEvent::BatchProgress{0});
    g_bBulkTransfer = 1;
    PostLink(m_pNotify, LinkEvent::TransferNotice{noticeOwner});
}

void CDeviceLink::DownloadAllPresets()
{
    if (!m_bConnected)
        return;
    m_nBatchCounter = 0;
    Lock lock(g_csSendQueue);
    MuteOutputs();
    QueueCounted(MakeBlockFrame(0, kBlockMusic, kMusicChannel, TRUE, FALSE));
    for (int c = 0; c < kOutputChannels; ++c)
        QueueCounted(MakeBlockFrame(0, kBlockOutput, c, TRUE, FALSE));
    m_command.AddCommand(MakeSystemWriteFrame(kDelayFieldItem, 0));
    UnmuteOutputs(false);
    for (int group = kFirstDeviceGroup; group <= kDeviceGroupCount; ++group) {
        QueueCounted(MakeSystemWriteFrame(kNameItem, group));
        QueueCounted(MakeBlockFrame(group, kBlockMusic, kMusicChannel, FALSE, TRUE));
        for (int c = 0; c < kOutputChannels; ++c) {
            auto frame = MakeBlockFrame(group, kBlockOutput, c, FALSE, TRUE);
            if (group == kDeviceGroupCount && c == kLastChannel)
                QueueLast(std::move(frame), true);
            else
                QueueCounted(std::move(frame));
        }
    }
    EndBatch(kNoticeOwnerGroup);
}

void CDeviceLink::SendPresetToDevice(int group, BOOL bStore)
{
    if (!m_bConnected) {
        ShowConnectFailure();
        return;
    }
    m_nBatchCounter = 0;
    Lock lock(g_csSendQueue);
    if (bStore) {
        if (m_pModel)
            m_pModel->StoreToImage();
    } else {
        MuteOutputs();
    }
    QueueCounted(MakeSystemWriteFrame(kNameItem, group));
    QueueCounted(MakeBlockFrame(group, kBlockMusic, kMusicChannel, TRUE, FALSE));
    for (int c = 0; c < kOutputChannels; ++c) {
        auto frame = MakeBlockFrame(group, kBlockOutput, c, TRUE, FALSE);
        if (bStore && c == kLastChannel)
            QueueLast(std::move(frame), true);
        else
            QueueCounted(std::move(frame));
    }
    if (!bStore)
        UnmuteOutputs(true);
    EndBatch(kNoticeOwnerGroup);
}

void CDeviceLink::ReadPresetFromDevice(int group)
{
    g_bOnline = 0;
    if (!m_bConnected) {
        ShowConnectFailure();
        return;
    }
    Lock lock(g_csSendQueue);
    // Group 0 follows the system read after the identification and continues its
    // numbering; a recall starts its own.
    if (group != 0)
        m_nBatchCounter = 0;
    QueueCounted(MakeBlockReadFrame(group, kBlockMusic, kMusicChannel, TRUE));
    for (int c = 0; c < kOutputChannels; ++c) {
        auto frame = MakeBlockReadFrame(group, kBlockOutput, c, TRUE);
        if (c == kLastChannel)
            QueueLast(std::move(frame), false);
        else
            QueueCounted(std::move(frame));
    }
    EndBatch(group == 0 ? kNoticeOwnerNone : kNoticeOwnerGroup);
}

void CDeviceLink::SaveAllPresetsFromDevice()
{
    if (!m_bConnected) {
        ShowConnectFailure();
        return;
    }
    m_nBatchCounter = 0;
    Lock lock(g_csSendQueue);
    for (int group = kFirstDeviceGroup; group <= kDeviceGroupCount; ++group) {
        QueueCounted(MakeBlockReadFrame(group, kBlockMusic, kMusicChannel, FALSE));
        for (int c = 0; c < kOutputChannels; ++c) {
            auto frame = MakeBlockReadFrame(group, kBlockOutput, c, FALSE);
            if (group == kDeviceGroupCount && c == kLastChannel)
                QueueLast(std::move(frame), false);
            else
                QueueCounted(std::move(frame));
        }
    }
    EndBatch(kNoticeOwnerGroup);
}

void CDeviceLink::SetLinkButtons(bool all, bool ch12, bool ch34, bool ch56)
{
    m_bLinkAll = all;
    m_bLink12 = ch12;
    m_bLink34 = ch34;
    m_bLink56 = ch56;
}

BOOL CDeviceLink::IsLastLinkedChannel(int channel) const
{
    if (m_bLinkAll)
        return channel == 5;
    if (m_bLink12 && channel == 1)
        return TRUE;
    if (m_bLink34 && channel == 3)
        return TRUE;
    if (m_bLink56 && channel == 5)
        return TRUE;
    return FALSE;
}

void CDeviceLink::SendChannelBlockMuted(int channel)
{
    if (!m_bConnected || !m_pModel || channel < 0 || channel >= kOutputChannels)
        return;
    Lock lock(g_csSendQueue);
    const bool on = m_pModel->GetOutputOn(channel);
    m_pModel->SetOutputOn(channel, false);
    m_pModel->ClearOutputBasicChanged(channel);
    m_command.AddCommand(m_pModel->MakeOutputBasicFrame(channel));

    m_pModel->StoreOutputToImage(channel);
    auto block = MakeBlockFrame(0, kBlockOutput, channel, TRUE, FALSE);
    if (block && IsLastLinkedChannel(channel)) {
        block->SetEndNotify(TRUE);
        g_bBulkTransfer = 1;
        PostLink(m_pNotify, LinkEvent::TransferNotice{kNoticeOwnerGroup});
    }
    m_command.AddCommand(std::move(block));

    m_pModel->SetOutputOn(channel, on);
    m_pModel->ClearOutputBasicChanged(channel);
    m_command.AddCommand(m_pModel->MakeOutputBasicFrame(channel));
}

void CDeviceLink::MuteLinkedChannels(int channel, BOOL bMute)
{
    if (!m_bConnected || !m_pModel || channel < 0 || channel >= kOutputChannels)
        return;
    Lock lock(g_csSendQueue);
    for (int c = 0; c < kOutputChannels; ++c) {
        if (g_LinkGroup[c] != g_LinkGroup[channel])
            continue;
        if (bMute) {
            m_savedOutputOn[c] = m_pModel->GetOutputOn(c);
            m_pModel->SetOutputOn(c, false);
        } else {
            m_pModel->SetOutputOn(c, m_savedOutputOn[c]);
        }
        m_pModel->ClearOutputBasicChanged(c);
        m_command.AddCommand(m_pModel->MakeOutputBasicFrame(c));
    }
}
