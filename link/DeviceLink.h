#pragma once
// The connection to the device: one object that the main view owns and calls. It
// holds the link driver with its send queue, the transport, the I/O worker thread
// and its four events, and the connection, identification and bulk-transfer
// routines. The view forwards its buttons and the notices it is delivered
// (HandleNotice); everything the link wants shown comes back through ILinkNotify.
//
// Threads. The GUI thread calls everything public except the worker-side helpers
// marked below. The worker thread runs the transfer cycles: it takes g_csSendQueue
// only around queue work, frame building, parsing and image writes, never across a
// blocking read or write and never while sleeping, and it only posts notices.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link/FirmwarePort.h"
#include "link/KTVCommand.h"
#include "link/LinkModel.h"
#include "link/LinkNotify.h"
#include "link/LinkTimings.h"
#include "link/Transport.h"
#include "platform/EventSet.h"

// Indices of the worker's events; the lowest signalled wins.
enum IoEvent : int { IO_EVENT_QUIT = 0, IO_EVENT_SUSPEND = 1, IO_EVENT_FIRMWARE = 2, IO_EVENT_DATA = 3 };

// Identification: the text of item 4 must start with this prefix, and its
// character 8 (the major version digit) must be the program's.
inline constexpr const char* kDeviceIdPrefix = "MNQZ-AV";
inline constexpr int kDeviceIdPrefixLength = 7;
inline constexpr int kMajorVersionIndex = 7;
inline constexpr char kProgramMajorVersion = '1';

class CDeviceLink : public CDeviceChangeSink, public IFirmwareLink {
public:
    CDeviceLink();
    ~CDeviceLink() override; // stops the worker

    CDeviceLink(const CDeviceLink&) = delete;
    CDeviceLink& operator=(const CDeviceLink&) = delete;

    void SetNotify(ILinkNotify* notify);
    void SetModel(ILinkModel* model) { m_pModel = model; }
    void SetFirmwareCycle(IFirmwareCycle* firmware) override { m_pFirmware = firmware; }
    // Before connecting (the worker reads them while it runs).
    void SetTimings(const CLinkTimings& timings) { m_timings = timings; }
    const CLinkTimings& Timings() const { return m_timings; }

    CKTVCommand& Command() override { return m_command; }

    // ---- Worker thread ---------------------------------------------------------------
    // Creates the worker on first use and sets the firmware event (firmware mode) or
    // the data event; with a worker already running, only the flags change.
    void StartIo() override;
    // FALSE: tells the worker to quit and waits for it (closing the program).
    // TRUE: the same, then resets the events and clears the USB-open and connected
    // flags. Idempotent; joins the thread; never waits on anything the worker posts.
    void StopIo(BOOL bReset);
    void ResumeIoThread();
    bool HasIoThread() const override { return m_thread.joinable(); }
    bool IsRunning() const { return m_bRunning; }
    // The event the worker last woke for (tests).
    bool IsEventSet(IoEvent e) const { return m_events.IsSet(e); }

    // ---- Transports (GUI thread) -------------------------------------------------------
    // Opens the USB device only (the firmware update's open).
    BOOL OpenUsbDevice();
    void CloseUsbDevice();
    // Connect over the network or the serial port and begin the connection (the
    // identification read, then the worker). The network's connect runs on a helper
    // thread, so a host that does not answer never holds the GUI thread: TRUE then
    // means under way, and a failure comes as the connection-failure alert.
    BOOL ConnectNet();
    void CloseNet();
    BOOL OpenComPort();
    void CloseComPort();
    void CloseByTransport();
    // The same by the transport setting; a failure is reported as an alert.
    BOOL ConnectByTransport();

    // ---- Connection (GUI thread) ------------------------------------------------------
    // Both connect by the transport setting. A connect within the disconnect pause of
    // the last close waits for the pause's end on a timer notice, never on the
    // thread; a button press meanwhile replaces the waiting connect.
    void OnAutoConnect();
    void OnConnectButton();
    // FALSE: the identification read; TRUE: the full system read, counted.
    void QueueSystemRead(BOOL bAll);
    void OnDeviceIdRead();
    void ShowVersionMismatch();
    void Disconnect();
    // The connection-failure alert for the open transport (else the setting's).
    void ShowConnectFailure();
    void ShowConnectFailure(int transport);
    void SetConnectButtonState(BOOL bConnected);

    // Runs the link's part of a delivered event (everything but the windows); the
    // session then tells the windows. Returns true when the link had a part in it.
    bool HandleNotice(const LinkNotice& notice);
    void OnDeviceImageRead(int group);
    void OnDeviceBatchDone();
    void OnDeviceFirmwareStep(int step);
    void OnDeviceFailure(int transport);
    void OnDeviceNeedsFirmware();
    void OnTimer(int timer, int generation);
    // The removal is judged by the firmware step the notice carries: the step that
    // was being sent when the change was seen, not the one current when the GUI
    // thread gets round to it (an update goes on from 54 to 58 meanwhile).
    void OnDeviceChangeNotice(bool arrival, const std::string& path, int firmwareStep);

    // CDeviceChangeSink: may be called on any thread; posts DeviceChanged with the
    // firmware step of that moment (0 outside an update).
    void OnDeviceChange(DeviceChange change, const HidDeviceInfo& device) override;

    // ---- Bulk transfers (GUI thread) --------------------------------------------------
    void DownloadAllPresets();
    void SendPresetToDevice(int group, BOOL bStore);
    void ReadPresetFromDevice(int group);
    // The view asks for the file name first and calls this only when one was given.
    void SaveAllPresetsFromDevice();
    // The link buttons the view shows pressed (all, CH1/CH2, CH3/CH4, CH5/CH6).
    void SetLinkButtons(bool all, bool ch12, bool ch34, bool ch56);
    BOOL IsLastLinkedChannel(int channel) const;
    // The channel's whole block (group 0); it ends the batch when the channel is the
    // last of a pressed link button.
    void SendChannelBlock(int channel);
    void SendChannelBlockMuted(int channel);
    void MuteLinkedChannels(int channel, BOOL bMute);
    int GetBatchCounter() const { return m_nBatchCounter; }

    // ---- State -------------------------------------------------------------------------
    bool IsConnected() const override { return m_bConnected; }
    bool IsUsbOpen() const { return m_bUsbOpen; }
    bool IsFirmwareMode() const override { return m_bFirmwareMode; }
    void SetFirmwareMode(bool on) override { m_bFirmwareMode = on; }
    // The firmware dialog's Cancel.
    void SetStopFlag(bool stop) override { m_bStop = stop; }
    bool IsStopFlag() const { return m_bStop; }
    // The step the firmware cycle is sending; removals during 54 and 255 are expected.
    void SetFirmwareStep(int step) { m_nFirmwareStep = step; }
    int GetFirmwareStep() const { return m_nFirmwareStep; }
    // The identification text the last item 4 reply left (11 characters).
    std::string GetIdentification() const;
    ILinkNotify* Notify() const override { return m_pNotify; }

    // ---- IFirmwareLink ------------------------------------------------------------------
    bool IsConnectedOverUsb() const override;
    bool IsUsbDevicePresent() const override;
    void CloseForUpdate() override;
    bool OpenForUpdate() override;

    // ---- Worker-side helpers (worker thread; also used by the firmware cycle) ---------
    // The transport in use; null when none is open. Valid while the worker runs.
    CTransport* Transport() const { return m_transport.get(); }
    // Posts ConnectionLost once per connection and lets the data cycles idle.
    void PostFailure();
    // The firmware cycle's view of the helpers here.
    IFirmwarePort& FirmwarePort();
    // One data cycle.
    enum class CycleResult { Idle, QueuedPoll, QueuedChange, Moved };
    CycleResult UsbDataCycle();
    // Time since the cycle clock was taken.
    double CycleSeconds() const;
    void TakeCycleClock() { m_cycleStart = std::chrono::steady_clock::now(); }

private:
    static constexpr int kNameItem = 0;         // system item: a group's name
    static constexpr int kFirstDeviceGroup = 1;

    class CPort;
    struct COpening;
    enum class PendingConnect { None, Auto, Button };
    enum class OpenResult { Open, Failed, Pending };

    void WorkerLoop();
    // Open now, or (a transport whose open may wait) on a helper thread: Pending, and
    // OnOpened follows with the Opened event. `quiet`: a failure is no news.
    OpenResult OpenTransport(TransportKind kind, bool quiet = false);
    void OnOpened(int generation);
    void AbandonOpening();
    void ReapOpenings(); // joins the helpers that have ended
    void EndOpenings();  // gives every helper up and joins it
    void ReportOpenFailure(TransportKind kind);
    // Connects now, or after what is left of the disconnect pause.
    void Connect(PendingConnect how);
    void ConnectNow(PendingConnect how);
    // Worker: the device did not answer or the connection was lost; what follows is
    // the transport's policy. False when the connection is given up.
    bool OnSilence(CSendData* sent);
    bool OnLost();
    bool ReconnectOnWorker();
    bool PauseOnWorker(int ms); // false when told to quit
    void CloseTransport();
    void ResetConnectionState(); // what every close clears
    void BeginConnection();      // the shared steps 2..4 of auto-connect and Connect
    void QueueCounted(std::unique_ptr<CSendData> frame);
    void QueueLast(std::unique_ptr<CSendData> frame, bool writeEnd);
    void MuteOutputs();
    void UnmuteOutputs(bool lastIsWriteEnd);
    void EndBatch(int noticeOwner);
    int TransportKindNow() const;
    int CurrentFirmwareStep() const;
    void PostAlert(const LinkAlert& alert) const;
    // Read step of the data cycle; false when the cycle ended on a failure.
    bool ReadReply(CSendData* sent, int replyWaitMs);

    CKTVCommand m_command;
    CLinkTimings m_timings;
    std::unique_ptr<CPort> m_port;
    ILinkNotify* m_pNotify = nullptr;
    ILinkModel* m_pModel = nullptr;
    IFirmwareCycle* m_pFirmware = nullptr;

    std::unique_ptr<CTransport> m_transport;
    CEventSet m_events;
    std::thread m_thread;
    std::mutex m_ioLock; // StartIo/StopIo against each other
    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bAwake{false};
    std::atomic<bool> m_bUsbOpen{false};
    std::atomic<bool> m_bConnected{false};
    std::atomic<bool> m_bFirmwareMode{false};
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bFailurePosted{false};
    // From the identification read until its check passed: the worker queues nothing
    // of its own (no change, no poll), so an unchecked device is asked nothing else.
    std::atomic<bool> m_bIdentifying{false};
    std::atomic<int> m_nFirmwareStep{0};
    std::chrono::steady_clock::time_point m_cycleStart{};
    // GUI thread: when the last connection closed, and the connect waiting for the
    // end of its pause (the timer's generation tells a stale timer from this one).
    std::chrono::steady_clock::time_point m_closedAt{};
    PendingConnect m_pending = PendingConnect::None;
    int m_nTimerGeneration = 0;
    // GUI thread: every open on a helper thread not yet joined, and the one the link
    // waits for (one of them), if any.
    std::vector<std::unique_ptr<COpening>> m_openings;
    COpening* m_opening = nullptr;
    int m_nOpenGeneration = 0;

    int m_nBatchCounter = 0;
    std::atomic<int> m_nNetRetry{0};
    bool m_bLinkAll = false, m_bLink12 = false, m_bLink34 = false, m_bLink56 = false;
    uint8_t m_savedOnOff[6] = {};
    bool m_savedOutputOn[6] = {};
};
