#include "link/DeviceLink.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "link/HidTransport.h"
#include "link/SerialTransport.h"
#include "link/TcpTransport.h"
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
constexpr int kNetWriteTimeoutMs = 1000;
constexpr int kNoticeOwnerNone = 0;  // the read after connecting disables the main view
constexpr int kNoticeOwnerGroup = 1; // batches disable the group dialog while it is open

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool SamePath(const std::string& a, const std::string& b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

int ReplyWaitMs(TransportKind kind, const CSendData& head, bool firmwareMode)
{
    switch (kind) {
    case TRANSPORT_COM_PORT:
        return SerialReplyWaitMs(firmwareMode, head.GetReadEnd(kind) || head.GetWriteEnd(kind));
    case TRANSPORT_NETWORK:
        return head.GetStepCode() == FW_STEP_MCU_START ? kTcpReplyWaitStep55Ms : kTcpReplyWaitMs;
    case TRANSPORT_USB_HID:
    default:
        return kUsbReadTimeoutMs;
    }
}

bool IsLevelPoll(const CSendData& frame)
{
    const uint8_t* f = frame.GetData();
    return f && frame.GetLength() > kFrameChannel && f[kFrameCommand] == kCmdRead
        && f[kFrameBlockType] == kBlockSystem && f[kFrameChannel] == kLevelPollItem;
}

} // namespace

CDeviceLink::CDeviceLink()
{
    // The serial transport remembers the command in flight; whenever the queue
    // deletes commands it must forget it first.
    m_command.SetForgetCommandHook([this] {
        if (auto* serial = dynamic_cast<CSerialTransport*>(m_transport.get()))
            serial->ForgetCurrentCommand();
    });
}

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
        switch (m_events.Wait(kIoWaitMs)) {
        case IO_EVENT_QUIT:
            m_bRunning = false;
            return;
        case IO_EVENT_SUSPEND:
            m_bAwake = false;
            while (m_events.IsSet(IO_EVENT_SUSPEND) && !m_events.IsSet(IO_EVENT_QUIT))
                Pause(kCyclePauseMs);
            m_bAwake = true;
            break;
        case IO_EVENT_FIRMWARE:
            if (m_command.m_bFirmwareDone || !m_pFirmware)
                m_events.Reset(IO_EVENT_FIRMWARE);
            else
                m_pFirmware->UsbFirmwareCycle(*this);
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
                Pause(kCyclePauseMs);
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
    // Over the network the failure carries the reconnects made so far.
    const int kind = TransportKindNow();
    PostLinkMessage(m_pNotify, WM_DEVICE_FAILURE, 0, kind == TRANSPORT_NETWORK ? m_nNetRetry.load() : kind);
}

void CDeviceLink::PostNetTimeout()
{
    if (m_bFailurePosted.exchange(true))
        return;
    if (m_bUsbOpen)
        PostLinkMessage(m_pNotify, WM_DEVICE_NET_TIMEOUT, 0, m_nNetRetry.load());
}

CDeviceLink::CycleResult CDeviceLink::UsbDataCycle()
{
    TakeCycleClock();
    CTransport* transport = nullptr;
    std::vector<uint8_t> out;
    CSendData* head = nullptr;
    int replyWaitMs = kUsbReadTimeoutMs;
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
        if (transport->Kind() == TRANSPORT_USB_HID) {
            uint8_t report[kUsbReportSize];
            while (head->NextUsbChunk(report))
                out.insert(out.end(), report, report + kUsbReportSize);
        } else if (head->GetSendPosition() < head->GetLength()) {
            out.assign(head->GetData(), head->GetData() + head->GetLength());
            uint8_t scratch[kUsbReportSize];
            while (head->NextUsbChunk(scratch)) {
            }
        }
        if (!out.empty()) {
            head->SetTries(head->GetTries() + 1);
            m_command.SetCurrentCommand(head);
            if (auto* serial = dynamic_cast<CSerialTransport*>(transport))
                serial->SetCurrentCommand(head);
        }
        replyWaitMs = ReplyWaitMs(transport->Kind(), *head, m_bFirmwareMode);
    }

    // Write step, without the lock: the GUI thread may queue meanwhile.
    if (transport->Kind() == TRANSPORT_USB_HID) {
        for (size_t at = 0; at < out.size(); at += kUsbReportSize) {
            if (transport->Write(out.data() + at, kUsbReportSize, kUsbWriteTimeoutMs) == TransportStatus::Gone) {
                PostFailure();
                return CycleResult::Moved;
            }
        }
    } else if (!out.empty()) {
        const bool serial = transport->Kind() == TRANSPORT_COM_PORT;
        // Whatever the line holds now answers an earlier send (a reply that came after
        // its time-out, a second answer to a resent frame); left there, the next read
        // would take it for this frame's reply and every reply after it would be one off.
        if (serial)
            transport->Purge();
        const int timeout = serial ? kSerialWriteTimeoutMs : kNetWriteTimeoutMs;
        if (transport->Write(out.data(), out.size(), timeout) == TransportStatus::Gone) {
            // A connection the Wi-Fi module closed is reconnected like a missing reply.
            if (serial)
                PostFailure();
            else
                PostNetTimeout();
            return CycleResult::Moved;
        }
    }
    ReadReply(head, replyWaitMs);
    return CycleResult::Moved;
}

bool CDeviceLink::ReadReply(CSendData* sent, int replyWaitMs)
{
    CTransport* transport = m_transport.get();
    const TransportKind kind = transport->Kind();
    const bool hid = kind == TRANSPORT_USB_HID;
    uint8_t buffer[kReplyBufferSize];
    auto deadline = Clock::now() + std::chrono::milliseconds(replyWaitMs);

    // Over the serial line a silent device or a broken reply gets the frame again,
    // up to kSerialMaxTries sends.
    auto retryOrFail = [&]() {
        int tries = 0;
        {
            Lock lock(g_csSendQueue);
            if (m_command.GetHeadCommand() == sent && sent)
                tries = sent->GetTries();
            if (tries > 0 && tries < kSerialMaxTries) {
                m_command.ResetParser();
                m_command.RewindHead();
                return;
            }
        }
        PostFailure();
    };

    for (;;) {
        if (!m_bUsbOpen || m_events.IsSet(IO_EVENT_QUIT))
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        const int slice = static_cast<int>(std::clamp<long long>(left, 1, kReadSliceMs));
        size_t received = 0;
        const TransportStatus status = transport->Read(buffer, sizeof buffer, received, slice);
        if (status == TransportStatus::Gone || status == TransportStatus::NotOpen) {
            if (kind == TRANSPORT_NETWORK)
                PostNetTimeout(); // the module closed the connection: reconnect
            else
                PostFailure();
            return false;
        }
        if (status != TransportStatus::Ok || received == 0) {
            if (Clock::now() < deadline)
                continue;
            transport->Purge();
            if (kind == TRANSPORT_COM_PORT) {
                retryOrFail();
            } else if (kind == TRANSPORT_NETWORK) {
                PostNetTimeout();
            } else {
                PostFailure();
            }
            return false;
        }

        BOOL complete = FALSE;
        bool resendLimit = false;
        bool badFrame = false;
        bool answered = false;
        {
            Lock lock(g_csSendQueue);
            g_LinkFlags.bBadFrame = false;
            complete = hid ? m_command.OnHidReport(buffer, static_cast<int>(received))
                           : m_command.OnNetData(buffer, static_cast<int>(received));
            resendLimit = m_command.m_bResendLimit;
            badFrame = g_LinkFlags.bBadFrame;
            answered = complete && m_command.GetHeadCommand() != sent; // taken, not asked again
        }
        if (resendLimit) {
            PostFailure(); // a device that only ever asks again is not a working link
            return false;
        }
        if (complete) {
            // The reconnects are counted for one outage: once the device answers
            // again, a later drop gets its own two.
            if (kind == TRANSPORT_NETWORK && answered)
                m_nNetRetry = 0;
            return true;
        }
        if (kind == TRANSPORT_COM_PORT && badFrame) {
            retryOrFail();
            return false;
        }
        if (hid) {
            if (CycleSeconds() > kCycleLimitMs / 1000.0) {
                Pause(kCyclePauseMs);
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

bool CDeviceLink::OpenTransport(TransportKind kind)
{
    if (m_thread.joinable())
        StopIo(TRUE);
    CloseTransport();
    std::unique_ptr<CTransport> transport = CreateTransport(kind);
    if (!transport || transport->Open() != TransportStatus::Ok)
        return false;
    Lock lock(g_csSendQueue);
    m_transport = std::move(transport);
    return true;
}

void CDeviceLink::CloseTransport()
{
    // The worker must be gone before its transport is.
    if (m_thread.joinable())
        StopIo(TRUE);
    std::unique_ptr<CTransport> old;
    {
        Lock lock(g_csSendQueue);
        m_command.SetCurrentCommand(nullptr);
        old = std::move(m_transport);
    }
    if (old)
        old->Close();
}

void CDeviceLink::ResetConnectionState()
{
    m_bConnected = false;
    m_bIdentifying = false;
    g_bBulkTransfer = 0;
    g_bOnline = 0;
    g_bDelayFieldPending = 0;
    PostLinkStatus(m_pNotify, LINK_STATUS_TRANSFER_PROGRESS, 0);
    if (m_pModel)
        m_pModel->ClearChangedAll();
    SetConnectButtonState(FALSE);
}

BOOL CDeviceLink::OpenUsbDevice()
{
    m_bUsbOpen = false;
    return OpenTransport(TRANSPORT_USB_HID) ? TRUE : FALSE;
}

void CDeviceLink::CloseUsbDevice()
{
    CloseTransport();
    ResetConnectionState();
}

BOOL CDeviceLink::ReopenUsbDevice()
{
    auto* hid = dynamic_cast<CHidTransport*>(m_transport.get());
    if (!hid)
        return FALSE;
    return hid->Reopen() == TransportStatus::Ok ? TRUE : FALSE;
}

BOOL CDeviceLink::ConnectNet()
{
    g_nTransport = TRANSPORT_NETWORK;
    if (!OpenTransport(TRANSPORT_NETWORK)) {
        ShowConnectFailure();
        SetConnectButtonState(FALSE);
        return FALSE;
    }
    return TRUE;
}

void CDeviceLink::CloseNet()
{
    CloseTransport();
    ResetConnectionState();
}

BOOL CDeviceLink::ReconnectNet()
{
    auto* tcp = dynamic_cast<CTcpTransport*>(m_transport.get());
    if (!tcp)
        return FALSE;
    tcp->Close();
    Pause(kTcpReconnectPauseMs);
    const bool ok = tcp->Open() == TransportStatus::Ok;
    Pause(kTcpAfterReconnectPauseMs);
    return ok ? TRUE : FALSE;
}

BOOL CDeviceLink::OpenComPort()
{
    g_nTransport = TRANSPORT_COM_PORT;
    if (!OpenTransport(TRANSPORT_COM_PORT)) {
        PostLinkAlert(m_pNotify, LinkAlert{.kind = LinkAlertKind::ComOpenFailed, .transport = TRANSPORT_COM_PORT});
        return FALSE;
    }
    return TRUE;
}

void CDeviceLink::CloseComPort()
{
    CloseTransport();
    ResetConnectionState();
}

void CDeviceLink::CloseByTransport()
{
    switch (g_nTransport.load()) {
    case TRANSPORT_NETWORK:
        CloseNet();
        break;
    case TRANSPORT_COM_PORT:
        CloseComPort();
        break;
    default:
        CloseUsbDevice();
        break;
    }
}

BOOL CDeviceLink::ConnectByTransport()
{
    BOOL opened = FALSE;
    switch (g_nTransport.load()) {
    case TRANSPORT_NETWORK:
        opened = ConnectNet();
        break;
    case TRANSPORT_COM_PORT:
        opened = OpenComPort();
        break;
    default:
        opened = OpenUsbDevice();
        break;
    }
    if (opened)
        BeginConnection();
    return opened;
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
        Lock lock(g_csSendQueue);
        QueueSystemRead(FALSE);
    }
    SetConnectButtonState(TRUE);
    StartIo();
}

void CDeviceLink::OnAutoConnect()
{
    if (m_bConnected)
        return;
    // By the transport setting, quietly: a device that is not there is no news.
    const auto kind = static_cast<TransportKind>(g_nTransport.load());
    m_bUsbOpen = false;
    if (!OpenTransport(kind))
        return;
    BeginConnection();
}

void CDeviceLink::OnConnectButton()
{
    if (m_bConnected) {
        StopIo(TRUE);
        Pause(kDisconnectPauseMs);
        CloseByTransport();
        return;
    }
    // The network and COM paths say themselves why they could not connect.
    if (!ConnectByTransport() && g_nTransport.load() == TRANSPORT_USB_HID)
        PostLinkAlert(m_pNotify, LinkAlert{.kind = LinkAlertKind::ConnectFailed, .transport = TRANSPORT_USB_HID});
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
    PostLinkAlert(m_pNotify, LinkAlert{.kind = LinkAlertKind::VersionMismatch,
                                       .transport = g_nTransport.load(),
                                       .programDigit = kProgramMajorVersion,
                                       .deviceDigit = GetIdentification()[kMajorVersionIndex]});
}

void CDeviceLink::Disconnect()
{
    if (!m_bConnected)
        return;
    StopIo(TRUE);
    CloseByTransport();
}

void CDeviceLink::ShowConnectFailure()
{
    PostLinkAlert(m_pNotify, LinkAlert{.kind = LinkAlertKind::ConnectFailed,
                                       .transport = g_nTransport.load(),
                                       .reconnects = m_nNetRetry.load()});
}

void CDeviceLink::SetConnectButtonState(BOOL bConnected)
{
    PostLinkStatus(m_pNotify, LINK_STATUS_CONNECTION, bConnected ? 1 : 0);
}

bool CDeviceLink::HandleNotice(const LinkNotice& notice)
{
    switch (notice.message) {
    case WM_DEVICE_IMAGE_READ:
        OnDeviceImageRead(static_cast<int>(notice.wParam));
        return true;
    case WM_DEVICE_GROUPS_READ:
    case WM_DEVICE_BATCH_DONE:
        OnDeviceBatchDone();
        return true;
    case WM_DEVICE_FIRMWARE_STEP:
        OnDeviceFirmwareStep(static_cast<int>(notice.lParam));
        return true;
    case WM_DEVICE_FAILURE:
        OnDeviceFailure(static_cast<int>(notice.lParam));
        return true;
    case WM_DEVICE_NEEDS_FIRMWARE:
        OnDeviceNeedsFirmware();
        return true;
    case WM_DEVICE_NET_TIMEOUT:
        OnDeviceNetTimeout();
        return true;
    case WM_DEVICE_ID_READ:
        OnDeviceIdRead();
        return true;
    case WM_AUTO_CONNECT:
        OnAutoConnect();
        return true;
    case WM_DEVICECHANGE:
        OnDeviceChangeNotice(notice.wParam, notice.text, static_cast<int>(notice.lParam));
        return true;
    case WM_DEVICE_VIEW_MODE:
        g_nViewMode = static_cast<int>(notice.wParam);
        return true;
    case WM_DEVICE_POSITIONS_READ: {
        // The device may report any byte; the program knows four positions.
        Lock lock(g_csSendQueue);
        if (g_DelayField[kDelayCurrentPosition] > kListenPositions - 1)
            g_DelayField[kDelayCurrentPosition] = kListenPositions - 1;
        return true;
    }
    default:
        return false;
    }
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
    PostLinkAlert(m_pNotify, LinkAlert{.kind = LinkAlertKind::UpdateDone, .transport = TRANSPORT_USB_HID});
}

void CDeviceLink::OnDeviceFailure(int)
{
    if (!m_bConnected)
        return;
    StopIo(TRUE);
    Pause(kDisconnectPauseMs);
    m_bFirmwareMode = false;
    CloseByTransport();
    m_command.ClearQueue();
    ShowConnectFailure();
}

void CDeviceLink::OnDeviceNeedsFirmware()
{
    if (m_bConnected) {
        StopIo(TRUE);
        CloseByTransport();
    }
    PostLinkAlert(m_pNotify, LinkAlert{.kind = LinkAlertKind::NeedsFirmware, .transport = g_nTransport.load()});
}

void CDeviceLink::OnDeviceNetTimeout()
{
    if (!m_bConnected)
        return;
    ++m_nNetRetry;
    StopIo(TRUE);
    if (m_nNetRetry <= kTcpMaxRetries && ReconnectNet()) {
        {
            Lock lock(g_csSendQueue);
            m_command.ResetParser();
            m_command.RewindHead();
        }
        StartIo(); // the head goes out again
        return;
    }
    CloseNet();
    const int reconnects = std::min(m_nNetRetry.exchange(0), kTcpMaxRetries); // tried before giving up
    PostLinkAlert(m_pNotify, LinkAlert{.kind = LinkAlertKind::ConnectFailed,
                                       .transport = TRANSPORT_NETWORK,
                                       .reconnects = reconnects});
}

void CDeviceLink::OnDeviceChange(DeviceChange change, const HidDeviceInfo& device)
{
    if (m_pNotify)
        m_pNotify->PostLinkNotice(LinkNotice{WM_DEVICECHANGE,
                                             change == DeviceChange::Arrival ? kDeviceArrival : kDeviceRemoveComplete,
                                             CurrentFirmwareStep(), device.path});
}

int CDeviceLink::CurrentFirmwareStep() const
{
    // The step of an update that is over says nothing about a later removal.
    return m_bFirmwareMode ? m_nFirmwareStep.load() : 0;
}

void CDeviceLink::OnDeviceChangeNotice(intptr_t event, const std::string& path)
{
    OnDeviceChangeNotice(event, path, CurrentFirmwareStep());
}

void CDeviceLink::OnDeviceChangeNotice(intptr_t event, const std::string& path, int firmwareStep)
{
    if (event == kDeviceArrival) {
        // Matched by vendor, product and version by the monitor, not by a path. A
        // USB device says nothing about the network or the serial line.
        if (!m_bConnected && g_nTransport.load() == TRANSPORT_USB_HID)
            OnAutoConnect();
        return;
    }
    if (event != kDeviceRemoveComplete)
        return;
    auto* hid = dynamic_cast<CHidTransport*>(m_transport.get());
    if (!hid || !SamePath(hid->DevicePath(), path))
        return;
    // During steps 54 and 255 the device leaves the bus and comes back by design.
    if (m_bUsbOpen && firmwareStep != FW_STEP_ENTER && firmwareStep != FW_STEP_HANDSHAKE) {
        m_bUsbOpen = false;
        m_bFirmwareMode = false;
        Disconnect();
        ShowConnectFailure();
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
    PostLinkStatus(m_pNotify, LINK_STATUS_TRANSFER_RANGE, m_nBatchCounter);
    PostLinkStatus(m_pNotify, LINK_STATUS_TRANSFER_PROGRESS, 0);
    g_bBulkTransfer = 1;
    PostLinkStatus(m_pNotify, LINK_STATUS_TRANSFER_NOTICE, noticeOwner);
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
        PostLinkStatus(m_pNotify, LINK_STATUS_TRANSFER_NOTICE, kNoticeOwnerGroup);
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
