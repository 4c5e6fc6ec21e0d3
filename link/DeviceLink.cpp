// The link's connection: opening a transport (the network's on a helper thread)
// and closing it, auto-connect and the Connect button with the disconnect pause,
// the identification read and its check, and the link's part of every notice.
#include "link/DeviceLink.h"

#include <cstring>
#include <utility>

#include "link/HidTransport.h"
#include "model/CommandFrames.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;
using Clock = std::chrono::steady_clock;

constexpr int kViewModeItem = 52;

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
    EndOpenings();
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
// Transports
// ---------------------------------------------------------------------------

// An open on a helper thread. The link owns it and joins its thread: when the open
// ended (ReapOpenings), or at the latest when the link goes (EndOpenings), so that
// no helper outlives the link. The link takes the transport over on the Opened
// event; an open it gave up keeps its transport until it is reaped.
struct CDeviceLink::COpening {
    std::mutex lock;
    ILinkNotify* notify = nullptr; // null once the link gave the open up
    std::unique_ptr<CTransport> transport;
    TransportKind kind = TRANSPORT_USB_HID;
    bool open = false;
    bool quiet = false;
    bool ended = false; // the helper has done all it does
    std::thread thread;

    // The helper gives up at once and posts nothing more.
    void GiveUp()
    {
        std::lock_guard<std::mutex> guard(lock);
        notify = nullptr;
        if (transport)
            transport->Interrupt();
    }
    bool HasEnded()
    {
        std::lock_guard<std::mutex> guard(lock);
        return ended;
    }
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
        ReapOpenings();
        auto owned = std::make_unique<COpening>();
        COpening* opening = owned.get();
        opening->notify = m_pNotify;
        opening->kind = kind;
        opening->quiet = quiet;
        CTransport* opened = transport.get();
        opening->transport = std::move(transport);
        const int generation = ++m_nOpenGeneration;
        // The link joins the thread before it lets the opening go.
        opening->thread = std::thread([opening, opened, generation] {
            const bool open = opened->Open() == TransportStatus::Ok;
            std::lock_guard<std::mutex> lock(opening->lock);
            opening->open = open;
            if (opening->notify)
                opening->notify->PostLinkNotice(LinkEvent::Opened{generation});
            opening->ended = true;
        });
        m_opening = opening;
        m_openings.push_back(std::move(owned));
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
    // The helper ends by itself soon; it is joined when it has.
    std::exchange(m_opening, nullptr)->GiveUp();
}

void CDeviceLink::ReapOpenings()
{
    std::erase_if(m_openings, [](const std::unique_ptr<COpening>& opening) {
        if (!opening->HasEnded())
            return false;
        opening->thread.join(); // past its last step: a moment
        return true;
    });
}

void CDeviceLink::EndOpenings()
{
    AbandonOpening();
    for (const std::unique_ptr<COpening>& opening : m_openings) {
        opening->GiveUp(); // a connect looks at the interrupt every few milliseconds
        opening->thread.join();
    }
    m_openings.clear();
}

void CDeviceLink::OnOpened(int generation)
{
    if (!m_opening || generation != m_nOpenGeneration)
        return; // given up meanwhile
    COpening* opening = std::exchange(m_opening, nullptr);
    std::unique_ptr<CTransport> transport;
    bool open = false;
    {
        std::lock_guard<std::mutex> lock(opening->lock);
        transport = std::move(opening->transport);
        open = opening->open;
    }
    const TransportKind kind = opening->kind;
    const bool quiet = opening->quiet;
    ReapOpenings();
    if (!open) {
        if (!quiet)
            ReportOpenFailure(kind);
        return;
    }
    {
        Lock lock(g_csSendQueue);
        m_transport = std::move(transport);
        m_command.SetTransportKind(kind);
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

bool CDeviceLink::IsConnectedOverUsb() const
{
    return m_bConnected && m_transport && m_transport->Kind() == TRANSPORT_USB_HID;
}

bool CDeviceLink::IsUsbDevicePresent() const
{
    return IsOurDevicePresent(*GetHidDeviceAccess());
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
