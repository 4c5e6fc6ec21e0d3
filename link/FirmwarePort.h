#pragma once
// The seam between the connection (CDeviceLink) and the firmware update
// (CFirmwareUpdate): neither includes the other. The connection runs the update's
// cycle on its worker through IFirmwarePort, and the update drives the connection
// on the GUI thread through IFirmwareLink.

class CKTVCommand;
class CTransport;
class ILinkNotify;

// What the firmware cycle needs on the worker thread: the connection's worker-side
// helpers in the program, a small harness in tests.
class IFirmwarePort {
public:
    virtual ~IFirmwarePort() = default;
    virtual CTransport* Transport() = 0;
    virtual CKTVCommand& Command() = 0;
    virtual bool IsUsbOpen() const = 0;
    // Close, search and open the USB device again (after step 54).
    virtual bool Reopen() = 0;
    // ConnectionLost to the GUI thread (once per connection).
    virtual void PostFailure() = 0;
    virtual void SetFirmwareStep(int step) = 0;
    // The dialog's Cancel or the worker's quit: stop waiting at once.
    virtual bool ShouldStop() const = 0;
    virtual ILinkNotify* Notify() const = 0;
};

// The update as the connection sees it: while the firmware event is set, the worker
// calls RunCycle instead of the data cycle, without g_csSendQueue (the GUI thread
// queues nothing while an update runs). OnTimer runs the update's delayed steps on
// the GUI thread (Timer events with a firmware timer id).
class IFirmwareCycle {
public:
    virtual ~IFirmwareCycle() = default;
    virtual void RunCycle(IFirmwarePort& port) = 0;
    virtual void OnTimer(int timer) = 0;
};

// What the update needs from the connection on the GUI thread.
class IFirmwareLink {
public:
    virtual ~IFirmwareLink() = default;
    virtual void SetFirmwareCycle(IFirmwareCycle* cycle) = 0;
    virtual bool IsConnected() const = 0;
    virtual bool IsFirmwareMode() const = 0;
    virtual void SetFirmwareMode(bool on) = 0;
    virtual void SetStopFlag(bool stop) = 0;
    virtual bool HasIoThread() const = 0;
    // Whether the open connection runs over USB (false when none is open).
    virtual bool IsConnectedOverUsb() const = 0;
    // Whether the USB device is there right now; looks only, opens and closes nothing.
    virtual bool IsUsbDevicePresent() const = 0;
    // Stops the worker and closes whatever transport is open.
    virtual void CloseForUpdate() = 0;
    // Opens the USB device for the update, quietly; false when it is not there.
    virtual bool OpenForUpdate() = 0;
    // Starts the worker (in firmware mode once SetFirmwareMode(true)).
    virtual void StartIo() = 0;
    virtual CKTVCommand& Command() = 0;
    virtual ILinkNotify* Notify() const = 0;
};
