#include "link/FirmwareUpdate.h"

#include <algorithm>
#include <filesystem>
#include <thread>

#include "link/KTVCommand.h"
#include "link/LinkNotify.h"
#include "link/Transport.h"
#include "model/CommandFrames.h"
#include "model/Globals.h"
#include "model/SendData.h"
#include "model/ValueTables.h"
#include "platform/DataFolder.h"
#include "platform/Settings.h"

namespace {

using QueueLock = std::lock_guard<std::recursive_mutex>;
using Clock = std::chrono::steady_clock;

constexpr int kEnterPayload = 16;   // steps 54 and 58 carry 16 zero bytes
constexpr int kDataPayload = 48;    // steps 59 and 56
constexpr int kHandshakePayload = 48;
constexpr uint8_t kHandshakeByte0 = 0x43; // 'C'
constexpr uint8_t kHandshakeByte1 = 0x11;
constexpr uint8_t kMcuPadding = 0xFF;
constexpr int kReadSliceMs = 50;    // a read looks at the stop flag this often
constexpr int kSleepSliceMs = 10;
constexpr int kFailurePauseMs = 10;
constexpr size_t kDspAddressSize = 4;
// Read into the path edit when the key had no value; never a real path.
constexpr const char* kMissingValue = "\x01";

int ElapsedMs(Clock::time_point since)
{
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

} // namespace

// ---------------------------------------------------------------------------
// The link's side of the cycle
// ---------------------------------------------------------------------------

CFirmwareUpdate::CFirmwareUpdate(IFirmwareLink& link) : m_link(link)
{
    m_link.SetFirmwareCycle(this);
}

CFirmwareUpdate::~CFirmwareUpdate()
{
    // The worker must not run a cycle of an object that is going away.
    if (m_link.HasIoThread() && m_link.IsFirmwareMode())
        m_link.CloseForUpdate();
    m_link.SetFirmwareCycle(nullptr);
}

void CFirmwareUpdate::SetTimings(const CFirmwareTimings& timings)
{
    std::lock_guard lock(m_mutex);
    m_timings = timings;
}

CFirmwareTimings CFirmwareUpdate::Timings() const
{
    std::lock_guard lock(m_mutex);
    return m_timings;
}

FirmwareState CFirmwareUpdate::State() const
{
    std::lock_guard lock(m_mutex);
    return m_state;
}

FirmwareFailure CFirmwareUpdate::LastFailure() const
{
    std::lock_guard lock(m_mutex);
    return m_failure;
}

int CFirmwareUpdate::ReplyCount() const
{
    std::lock_guard lock(m_mutex);
    return m_image ? m_image->ReplyCount() : 0;
}

const char* CFirmwareUpdate::StateName(FirmwareState state)
{
    switch (state) {
    case FirmwareState::Idle: return "idle";
    case FirmwareState::Handshake: return "handshake";
    case FirmwareState::Enter: return "enter update";
    case FirmwareState::DspErase: return "DSP erase";
    case FirmwareState::DspData: return "DSP data";
    case FirmwareState::McuStart: return "microcontroller start";
    case FirmwareState::McuData: return "microcontroller data";
    case FirmwareState::End: return "end of update";
    case FirmwareState::Done: return "done";
    case FirmwareState::Failed: return "failed";
    }
    return "?";
}

int CFirmwareUpdate::ReplyWaitMs(int step)
{
    switch (step) {
    case FW_STEP_ENTER: return 3000;
    case FW_STEP_MCU_START:
    case FW_STEP_DSP_END: return 8000;
    case FW_STEP_MCU_DATA:
    case FW_STEP_END: return 2000;
    case FW_STEP_DSP_ERASE: return 30000; // the erase takes its time
    case FW_STEP_DSP_DATA: return 10000;
    default: return 2000;
    }
}

void CFirmwareUpdate::PostText(FirmwareStatusText text) const
{
    PostLink(m_link.Notify(), LinkEvent::FirmwareStatus{text});
}

void CFirmwareUpdate::PostAlert(const LinkAlert& alert) const
{
    PostLink(m_link.Notify(), LinkEvent::Alert{alert});
}

// ---------------------------------------------------------------------------
// Firmware file and registry (GUI thread)
// ---------------------------------------------------------------------------

void CFirmwareUpdate::LoadFirmwarePath()
{
    const std::string name = ReadSetting(kFirmwareSettingsKey, kFirmwareNameValue, kMissingValue);
    std::lock_guard lock(m_mutex);
    if (name == kMissingValue) {
        WriteSetting(kFirmwareSettingsKey, kFirmwareNameValue, m_strFirmwarePath);
        WriteSetting(kFirmwareSettingsKey, kFirmwarePathValue, m_strFolderPattern);
        return;
    }
    m_strFirmwarePath = name;
    m_strFolderPattern = ReadSetting(kFirmwareSettingsKey, kFirmwarePathValue, m_strFolderPattern);
}

void CFirmwareUpdate::SaveFirmwarePath()
{
    std::lock_guard lock(m_mutex);
    WriteSetting(kFirmwareSettingsKey, kFirmwareNameValue, m_strFirmwarePath);
    WriteSetting(kFirmwareSettingsKey, kFirmwarePathValue, m_strFolderPattern);
}

void CFirmwareUpdate::SelectFirmwareFile(const std::string& chosenPath, const std::string& dataFolder)
{
    std::filesystem::path folder = dataFolder;
    if (folder.empty()) {
        std::error_code ec;
        folder = std::filesystem::current_path(ec) / kDataFolderName;
    }
    {
        std::lock_guard lock(m_mutex);
        m_strFirmwarePath = chosenPath;
        m_strFolderPattern = (folder / "*.bin").string();
    }
    SaveFirmwarePath();
}

std::string CFirmwareUpdate::GetFirmwarePath() const
{
    std::lock_guard lock(m_mutex);
    return m_strFirmwarePath;
}

void CFirmwareUpdate::SetFirmwarePath(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    m_strFirmwarePath = path;
}

std::string CFirmwareUpdate::GetFolderPattern() const
{
    std::lock_guard lock(m_mutex);
    return m_strFolderPattern;
}

FirmwareFileError CFirmwareUpdate::LoadFirmwareFile()
{
    FirmwareFileError error = FirmwareFileError::None;
    std::optional<CFirmwareImage> image = CFirmwareImage::Load(GetFirmwarePath(), error);
    {
        // Every load starts from nothing: no image, offsets, counters or checksum of
        // an earlier file survive it.
        std::lock_guard lock(m_mutex);
        m_image = std::move(image);
        m_state = FirmwareState::Idle;
        m_failure = FirmwareFailure::None;
        m_nDspOffset = m_nMcuOffset = 0;
        m_nSeqNo = 0;
    }
    if (error != FirmwareFileError::None)
        PostAlert(LinkAlert{.kind = LinkAlertKind::FirmwareFileBad, .fileError = error});
    return error;
}

bool CFirmwareUpdate::Arm(CKTVCommand& command)
{
    int range = 0;
    bool hasMcu = false;
    {
        std::lock_guard lock(m_mutex);
        if (!m_image)
            return false;
        m_state = FirmwareState::Handshake;
        m_failure = FirmwareFailure::None;
        m_nDspOffset = 0;
        m_nMcuOffset = 0;
        m_nSeqNo = 0;
        range = m_image->ReplyCount();
        hasMcu = m_image->HasMcu();
    }
    QueueLock queue(g_csSendQueue);
    command.SetFirmwareHasMcu(hasMcu);
    command.ResetFirmwareProgress(range);
    return true;
}

bool CFirmwareUpdate::TryToStart()
{
    if (!m_link.OpenForUpdate()) {
        PostText(FirmwareStatusText::ConnectedUsb);
        if (ElapsedMs(m_reconnectStart) < Timings().reconnectMs) {
            // Tried again on a timer: the window stays responsive while the device is away.
            PostLinkTimer(m_link.Notify(), Timings().reconnectIntervalMs, LINK_TIMER_FIRMWARE_RECONNECT, 0);
            return true;
        }
        m_bReconnecting = false;
        m_link.SetFirmwareMode(false);
        PostAlert(LinkAlert{.kind = LinkAlertKind::ConnectFailed, .transport = TRANSPORT_USB_HID});
        QueueLock queue(g_csSendQueue);
        m_link.Command().ClearQueue();
        return false;
    }
    m_bReconnecting = false;
    {
        QueueLock queue(g_csSendQueue);
        m_link.Command().ClearQueue();
    }
    if (!Arm(m_link.Command()))
        return false;
    m_link.SetFirmwareMode(true);
    m_link.StartIo();
    return true;
}

void CFirmwareUpdate::OnTimer(int timer)
{
    if (timer == LINK_TIMER_FIRMWARE_RECONNECT && m_bReconnecting)
        TryToStart();
}

bool CFirmwareUpdate::IsLookingForDevice() const { return m_bReconnecting; }

CFirmwareStartResult CFirmwareUpdate::OnUpdate(const std::string& pathText)
{
    CFirmwareStartResult result;
    result.pathText = pathText;
    if (m_link.IsFirmwareMode() || m_bReconnecting)
        return result; // an update runs already
    m_link.SetStopFlag(false);
    SetFirmwarePath(pathText);
    result.fileError = LoadFirmwareFile();
    if (result.fileError != FirmwareFileError::None)
        return result; // refused before the device is touched; the edit keeps the user's text
    // The update goes over USB. A working link over the network or the serial line is
    // let go only for a USB device that is there: without one the update says so at
    // once, and that link goes on as it was.
    if (m_link.IsConnected() && !m_link.IsConnectedOverUsb() && !m_link.IsUsbDevicePresent()) {
        PostAlert(LinkAlert{.kind = LinkAlertKind::ConnectFailed, .transport = TRANSPORT_USB_HID});
        return result;
    }
    m_link.CloseForUpdate();
    // The device may still be on its way (up to reconnectMs).
    m_bReconnecting = true;
    m_reconnectStart = Clock::now();
    result.started = TryToStart();
    return result;
}

void CFirmwareUpdate::OnCancel()
{
    if (m_bReconnecting) {
        m_bReconnecting = false; // the waiting tries end; nothing was sent yet
        {
            std::lock_guard lock(m_mutex);
            m_state = FirmwareState::Failed;
            m_failure = FirmwareFailure::Cancelled;
        }
        PostAlert(LinkAlert{.kind = LinkAlertKind::UpdateFailed, .reason = FirmwareFailure::Cancelled});
        return;
    }
    if (!m_link.IsFirmwareMode())
        return;
    m_link.SetStopFlag(true);
    {
        std::lock_guard lock(m_mutex);
        if (m_state != FirmwareState::Done) {
            m_state = FirmwareState::Failed;
            m_failure = FirmwareFailure::Cancelled;
        }
    }
    OnFirmwareUpdateFailed();
    m_link.SetStopFlag(false);
}

void CFirmwareUpdate::OnFirmwareUpdateFailed()
{
    m_link.CloseForUpdate();
    m_link.SetFirmwareMode(false);
    PostAlert(LinkAlert{.kind = LinkAlertKind::UpdateFailed, .reason = LastFailure()});
}

// ---------------------------------------------------------------------------
// The state machine (worker thread)
// ---------------------------------------------------------------------------

std::optional<CFirmwareUpdate::CPacket> CFirmwareUpdate::NextPacket()
{
    if (!m_image)
        return std::nullopt;
    const std::vector<uint8_t>& dsp = m_image->Dsp();
    const std::vector<uint8_t>& mcu = m_image->Mcu();
    switch (m_state) {
    case FirmwareState::Handshake: {
        CPacket p{FW_STEP_HANDSHAKE, std::vector<uint8_t>(kHandshakePayload)};
        for (int i = 0; i < kHandshakePayload; i += 2) {
            p.payload[i] = kHandshakeByte0;
            p.payload[i + 1] = kHandshakeByte1;
        }
        return p;
    }
    case FirmwareState::Enter:
        return CPacket{FW_STEP_ENTER, std::vector<uint8_t>(kEnterPayload, 0)};
    case FirmwareState::DspErase:
        return CPacket{FW_STEP_DSP_ERASE, std::vector<uint8_t>(kEnterPayload, 0)};
    case FirmwareState::DspData: {
        // The load address, then up to 44 image bytes; the rest of the payload is 0.
        CPacket p{FW_STEP_DSP_DATA, std::vector<uint8_t>(kDataPayload, 0)};
        const uint32_t address = static_cast<uint32_t>(m_nDspOffset);
        for (size_t i = 0; i < kDspAddressSize; ++i)
            p.payload[i] = static_cast<uint8_t>(address >> (8 * i));
        const size_t count = std::min(kFirmwareDspChunk, dsp.size() - m_nDspOffset);
        std::copy_n(dsp.begin() + static_cast<long>(m_nDspOffset), count, p.payload.begin() + kDspAddressSize);
        return p;
    }
    case FirmwareState::McuStart:
        return CPacket{FW_STEP_MCU_START, std::vector<uint8_t>(mcu.begin(), mcu.begin() + kFirmwareMcuStartWord)};
    case FirmwareState::McuData: {
        CPacket p{FW_STEP_MCU_DATA, std::vector<uint8_t>(kDataPayload, kMcuPadding)};
        const size_t count = std::min(kFirmwareMcuChunk, mcu.size() - m_nMcuOffset);
        std::copy_n(mcu.begin() + static_cast<long>(m_nMcuOffset), count, p.payload.begin());
        return p;
    }
    case FirmwareState::End:
        return CPacket{FW_STEP_END, {m_image->Checksum()}};
    case FirmwareState::Idle:
    case FirmwareState::Done:
    case FirmwareState::Failed:
        break;
    }
    return std::nullopt;
}

void CFirmwareUpdate::Advance()
{
    if (!m_image)
        return;
    switch (m_state) {
    case FirmwareState::Handshake:
        m_state = FirmwareState::Enter;
        break;
    case FirmwareState::Enter:
        m_state = m_image->HasDsp() ? FirmwareState::DspErase : FirmwareState::McuStart;
        break;
    case FirmwareState::DspErase:
        m_state = FirmwareState::DspData;
        break;
    case FirmwareState::DspData:
        m_nDspOffset = std::min(m_nDspOffset + kFirmwareDspChunk, m_image->Dsp().size());
        if (m_nDspOffset >= m_image->Dsp().size())
            m_state = m_image->HasMcu() ? FirmwareState::McuStart : FirmwareState::End;
        break;
    case FirmwareState::McuStart:
        m_nMcuOffset = kFirmwareMcuStartWord;
        m_state = FirmwareState::McuData;
        break;
    case FirmwareState::McuData:
        m_nMcuOffset = std::min(m_nMcuOffset + kFirmwareMcuChunk, m_image->Mcu().size());
        if (m_nMcuOffset >= m_image->Mcu().size())
            m_state = FirmwareState::End;
        break;
    case FirmwareState::End:
        m_state = FirmwareState::Done;
        break;
    case FirmwareState::Idle:
    case FirmwareState::Done:
    case FirmwareState::Failed:
        break;
    }
}

// The one place that reports a failure of the update.
void CFirmwareUpdate::Fail(IFirmwarePort& port, FirmwareFailure why)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_state == FirmwareState::Failed || m_state == FirmwareState::Done)
            return;
        m_state = FirmwareState::Failed;
        m_failure = why;
    }
    // A cancelled update is reported by the dialog's own path.
    if (!port.ShouldStop())
        port.PostFailure();
}

bool CFirmwareUpdate::Sleep(IFirmwarePort& port, int ms) const
{
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < until) {
        if (port.ShouldStop())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(kSleepSliceMs, std::max(ms, 1))));
    }
    return !port.ShouldStop();
}

void CFirmwareUpdate::Handshake(IFirmwarePort& port, CSendData* head)
{
    const CFirmwareTimings t = Timings();
    uint8_t report[kUsbReportSize] = {};
    for (int i = 1; i + 1 < kUsbReportSize; i += 2) {
        report[i] = kHandshakeByte0;
        report[i + 1] = kHandshakeByte1;
    }
    PostText(FirmwareStatusText::ConnectedUsb);
    CTransport* transport = port.Transport();
    std::chrono::steady_clock::time_point start;
    {
        std::lock_guard lock(m_mutex);
        start = m_cycleStart;
    }
    // Raw reports, not a frame: the device's loader listens for them and answers none.
    while (ElapsedMs(start) < t.handshakeMs) {
        if (port.ShouldStop())
            return;
        if (transport->Write(report, kUsbReportSize, transport->Policy().writeTimeoutMs) == TransportStatus::Gone) {
            Fail(port, FirmwareFailure::DeviceGone);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(t.handshakeIntervalMs));
    }
    {
        QueueLock queue(g_csSendQueue);
        if (port.Command().GetHeadCommand() == head)
            port.Command().RemoveHead();
    }
    {
        std::lock_guard lock(m_mutex);
        Advance();
    }
    Sleep(port, t.afterHandshakeMs);
}

void CFirmwareUpdate::RunCycle(IFirmwarePort& port)
{
    const CFirmwareTimings t = Timings();
    const auto cycleStart = Clock::now();
    bool running = false;
    {
        std::lock_guard lock(m_mutex);
        m_cycleStart = cycleStart;
        running = m_state != FirmwareState::Idle && m_state != FirmwareState::Done && m_state != FirmwareState::Failed;
    }
    // After a failure the worker runs on until the view stops it: it must neither
    // wait for the failed packet's reply again nor spin through empty cycles.
    if (!running) {
        Sleep(port, t.idleMs);
        return;
    }
    CTransport* transport = port.Transport();
    if (!transport || !transport->IsOpen() || !port.IsUsbOpen()) {
        Sleep(port, t.idleMs);
        return;
    }

    // Write step: queue the next packet when nothing is in flight, then slice the head.
    CSendData* head = nullptr;
    int step = 0;
    int tries = 0;
    std::vector<uint8_t> reports;
    {
        QueueLock queue(g_csSendQueue);
        CKTVCommand& command = port.Command();
        if (command.GetQueueCount() == 0) {
            std::optional<CPacket> packet;
            int seqNo = 0;
            {
                std::lock_guard lock(m_mutex);
                packet = NextPacket();
                seqNo = ++m_nSeqNo;
            }
            if (packet) {
                // Byte 10, the link flag, is 0 in every firmware packet.
                auto frame = MakeFrame(kCmdWrite, g_DeviceAddress, 0, kBlockSystem, packet->step, 0, 0,
                                       packet->payload.data(), static_cast<int>(packet->payload.size()));
                frame->SetStepCode(packet->step);
                frame->SetSeqNo(seqNo); // non-zero: every reply moves the progress bar
                frame->SetCounted(TRUE);
                command.AddCommand(std::move(frame));
            }
        }
        head = command.GetHeadCommand();
        if (head) {
            step = head->GetStepCode();
            tries = head->GetTries() + 1;
            head->SetTries(tries);
            port.SetFirmwareStep(step);
            if (step != FW_STEP_HANDSHAKE && tries <= kFirmwareMaxTries) {
                uint8_t report[kUsbReportSize];
                while (head->NextUsbChunk(report))
                    reports.insert(reports.end(), report, report + kUsbReportSize);
            }
        }
    }
    if (!head) {
        Sleep(port, t.idleMs);
        return;
    }
    if (tries > kFirmwareMaxTries) {
        Fail(port, FirmwareFailure::TooManyTries);
        return;
    }
    if (step == FW_STEP_HANDSHAKE) {
        Handshake(port, head);
        return;
    }
    for (size_t at = 0; at < reports.size(); at += kUsbReportSize) {
        const TransportStatus status = transport->Write(reports.data() + at, kUsbReportSize, transport->Policy().writeTimeoutMs);
        if (status == TransportStatus::Gone || status == TransportStatus::NotOpen) {
            Fail(port, status == TransportStatus::Gone ? FirmwareFailure::DeviceGone : FirmwareFailure::WriteFailed);
            return;
        }
    }
    if (step == FW_STEP_DSP_ERASE)
        PostText(FirmwareStatusText::Erasing);

    // Read step: reports until a complete reply, each within the step's wait.
    const int waitMs = std::max(1, static_cast<int>(ReplyWaitMs(step) * t.replyWaitScale));
    auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    uint8_t buffer[kUsbReportSize];
    for (;;) {
        if (port.ShouldStop())
            return;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        const int slice = static_cast<int>(std::clamp<long long>(left, 1, kReadSliceMs));
        size_t received = 0;
        const TransportStatus status = transport->Read(buffer, sizeof buffer, received, slice);
        if (status == TransportStatus::Gone || status == TransportStatus::NotOpen) {
            Fail(port, status == TransportStatus::Gone ? FirmwareFailure::DeviceGone : FirmwareFailure::WriteFailed);
            return;
        }
        if (status != TransportStatus::Ok || received == 0) {
            if (Clock::now() >= deadline) {
                transport->Purge();
                Fail(port, FirmwareFailure::ReplyTimeout);
                return;
            }
            continue;
        }
        BOOL complete = FALSE;
        bool acknowledged = false;
        bool resendLimit = false;
        {
            QueueLock queue(g_csSendQueue);
            CKTVCommand& command = port.Command();
            complete = command.OnHidReport(buffer, static_cast<int>(received));
            acknowledged = command.GetQueueCount() == 0; // one packet is in flight at a time
            resendLimit = command.m_bResendLimit;
        }
        if (resendLimit) {
            Fail(port, FirmwareFailure::TooManyTries);
            return;
        }
        if (complete && acknowledged) {
            {
                std::lock_guard lock(m_mutex);
                Advance();
            }
            if (step == FW_STEP_ENTER) {
                // The device restarts into its loader and comes back on the bus.
                if (!Sleep(port, t.afterEnterMs))
                    return;
                if (!port.Reopen())
                    Fail(port, FirmwareFailure::ReopenFailed);
            }
            return;
        }
        if (complete)
            return; // a resend request: the same packet goes out on the next cycle
        if (ElapsedMs(cycleStart) > t.cycleLimitMs) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kFailurePauseMs));
            Fail(port, FirmwareFailure::CycleTimeout);
            return;
        }
        deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    }
}
