#pragma once
// The firmware update over USB, as one explicit state machine: one state per step,
// a reply time-out per step, the image checked in full before the first step that
// changes the device, and one place (Fail) that reports a failure.
//
//   Idle -> Handshake (raw 'C' 0x11 reports for 1 s, no reply, 2 s pause)
//        -> Enter (54; the device restarts: pause, then the USB device is opened again)
//        -> DspErase (58) -> DspData (59 ...)        when the file has a DSP part
//        -> McuStart (55) -> McuData (56 ...)        when it has a microcontroller part
//        -> End (57, the checksum) -> Done
//   any state -> Failed (write error, time-out, too many tries, reopen failed)
//
// One packet is in flight at a time; a state is left only when the device has
// acknowledged its packet (a resend request sends the same packet again, at most
// kFirmwareMaxTries times in all). The reply of step 57 ends the update: the link
// driver sets its firmware-done flag and posts WM_DEVICE_FIRMWARE_STEP (57), and the
// connection closes the link and shows "Update successfully!".
//
// Threads. The GUI thread calls the dialog's entry points (OnUpdate, OnCancel, the
// path and registry routines). The worker calls UsbFirmwareCycle while the firmware
// event is set; it takes g_csSendQueue only around queue work and frame building,
// never across a read, a write or a pause. The state has its own small lock.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "link/FirmwareImage.h"
#include "link/FirmwarePort.h"
#include "link/LinkEvents.h"

class CKTVCommand;
class CSendData;
class CTransport;

// The registry key of the firmware file and its two values.
inline constexpr const char* kFirmwareSettingsKey = "Software\\R4M-T.exe\\DspMcu";
inline constexpr const char* kFirmwareNameValue = "Name";
inline constexpr const char* kFirmwarePathValue = "Path";

// Tries of one packet: the first send, then one more after a resend request.
inline constexpr int kFirmwareMaxTries = 2;

enum class FirmwareState {
    Idle,
    Handshake,
    Enter,
    DspErase,
    DspData,
    McuStart,
    McuData,
    End,
    Done,
    Failed,
};

// Waits and pauses; the defaults are the device's. Tests make them short.
struct CFirmwareTimings {
    int handshakeMs = 1000;         // raw handshake reports are written this long
    int handshakeIntervalMs = 5;
    int afterHandshakeMs = 2000;
    int afterEnterMs = 3000;        // the device restarts after step 54
    int reconnectMs = 10000;        // ReconnectForUpdate keeps trying this long
    int reconnectIntervalMs = 50;
    int cycleLimitMs = 10000;       // one cycle without a complete reply
    int idleMs = 50;                // nothing to send
    double replyWaitScale = 1.0;    // scales the per-step reply waits
};

// What OnUpdate did, for the dialog.
struct CFirmwareStartResult {
    bool started = false;
    FirmwareFileError fileError = FirmwareFileError::None;
    std::string pathText; // what the path edit shows afterwards (the user's text on failure)
};

class CFirmwareUpdate : public IFirmwareCycle {
public:
    // Registers itself as the link's firmware cycle; the link must outlive it.
    explicit CFirmwareUpdate(IFirmwareLink& link);
    ~CFirmwareUpdate() override;
    CFirmwareUpdate(const CFirmwareUpdate&) = delete;
    CFirmwareUpdate& operator=(const CFirmwareUpdate&) = delete;

    void SetTimings(const CFirmwareTimings& timings);
    CFirmwareTimings Timings() const;

    // ---- GUI thread: the firmware dialog and the registry --------------------------------
    // Reads Name and Path; creates them from the current values when the key is missing.
    void LoadFirmwarePath();
    void SaveFirmwarePath();
    // Browse: the chosen file becomes the firmware path, the folder pattern becomes
    // <dataFolder>/*.bin (the presets' folder, wherever the view found room for it; the
    // working directory's DataFile when it found none), and both are saved.
    void SelectFirmwareFile(const std::string& chosenPath, const std::string& dataFolder);
    std::string GetFirmwarePath() const;
    void SetFirmwarePath(const std::string& path);
    std::string GetFolderPattern() const;
    // Reads and checks the firmware path's file; on success it is the image to send.
    // Posts the file error messages.
    FirmwareFileError LoadFirmwareFile();
    // The Update button with the path edit's text. Started: the update runs, or waits
    // for the USB device (tried every reconnectIntervalMs on a timer for reconnectMs;
    // then a ConnectFailed alert).
    CFirmwareStartResult OnUpdate(const std::string& pathText);
    bool IsLookingForDevice() const;
    // The reconnect timer (WM_LINK_TIMER, LINK_TIMER_FIRMWARE_RECONNECT).
    void OnTimer(int timer) override;
    // Cancel and the dialog's close while an update runs.
    void OnCancel();
    void OnFirmwareUpdateFailed();

    // ---- Worker thread ------------------------------------------------------------------
    // One cycle against any port (the link's, or a test harness's).
    void RunCycle(IFirmwarePort& port) override;

    // Prepares the machine for the loaded image (state Handshake); the caller then starts
    // the worker. FALSE when no valid image is loaded.
    bool Arm(CKTVCommand& command);

    // ---- State (any thread) ---------------------------------------------------------------
    FirmwareState State() const;
    FirmwareFailure LastFailure() const;
    int ReplyCount() const; // the progress range of the loaded image, 0 when none
    static const char* StateName(FirmwareState state);
    // Reply wait of a step (ms, before scaling).
    static int ReplyWaitMs(int step);

private:
    struct CPacket {
        int step;
        std::vector<uint8_t> payload;
    };

    std::optional<CPacket> NextPacket();          // under m_mutex
    void Advance();                               // under m_mutex: the head was acknowledged
    void Fail(IFirmwarePort& port, FirmwareFailure why);
    void Handshake(IFirmwarePort& port, CSendData* head);
    bool Sleep(IFirmwarePort& port, int ms) const; // false when told to stop
    // Opens the USB device and starts; else tries again later. False when given up.
    bool TryToStart();
    void PostText(FirmwareStatusText text) const;
    void PostAlert(const LinkAlert& alert) const;

    IFirmwareLink& m_link;
    bool m_bReconnecting = false; // GUI thread
    std::chrono::steady_clock::time_point m_reconnectStart{};

    mutable std::mutex m_mutex; // everything below
    CFirmwareTimings m_timings;
    std::string m_strFirmwarePath;
    std::string m_strFolderPattern;
    std::optional<CFirmwareImage> m_image;
    FirmwareState m_state = FirmwareState::Idle;
    FirmwareFailure m_failure = FirmwareFailure::None;
    size_t m_nDspOffset = 0;
    size_t m_nMcuOffset = 0;
    int m_nSeqNo = 0;
    std::chrono::steady_clock::time_point m_cycleStart{};
};
