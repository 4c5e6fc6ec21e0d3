#pragma once
// What the windows see of the device: one object that owns the link (CDeviceLink),
// the firmware update, the model adapter, the notice dispatcher and the device
// monitor, runs the link's own part of every notice, and tells the windows what
// happened through typed signals. It is the only code that sees the link's events; no
// window decodes a message number, formats a link text or reaches for the link's
// globals.
//
// Threads: lives on the GUI thread; every call and every signal is on that thread.
// Nothing here blocks: connecting, reconnecting and the pauses between them are
// timer-driven states or run on the worker.
//
//   CLinkSession session(model);
//   connect(&session, &CLinkSession::imageRead, view, &CMivraView::OnDeviceImageRead);
//   connect(&session, &CLinkSession::alert, view, &CMivraView::ShowLinkAlert);
//   session.AutoConnect();
//
// An alert carries a kind and its data, never words: LinkAlertText(alert, chinese)
// and IsSelfClosingAlert(alert) in view/LinkTexts.h give the message and the box,
// FirmwareStatusString(text, chinese) the firmware dialog's status line.
//
// In a window test the device is the in-process simulator: install its HID access
// before the session is made (the session watches the access it finds), give the
// session short timings, and spin the event loop until the signal you wait for:
//
//   devsim::CDevSim sim;                       // tools/devsim/DevSim.h
//   devsim::CDevSimHidScope usb(sim);          // SetHidDeviceAccess(simulator) for the scope
//   CLinkSession session(model, linktest::QuickTimings()); // tests/link/LinkTestSupport.h:
//                                              // short waits, so no test waits seconds
//   QSignalSpy image(&session, &CLinkSession::imageRead);
//   session.ConnectButton();                   // or AutoConnect()
//   QTRY_VERIFY(!image.isEmpty());             // the live image was read into the model
//   ... click; then sim.Snapshot() shows what the device got ...
//
// The session must go before the scope (it stops the worker). Over TCP: start a
// devsim::CDevSimTcpServer, set g_nTransport = TRANSPORT_NETWORK, g_strDeviceHost =
// "127.0.0.1" and g_nDevicePort = server.Port() (tests/link/LinkSessionTest.cpp).

#include <memory>
#include <string>

#include <QObject>

#include "link/LinkEvents.h"
#include "link/LinkNotify.h"
#include "link/LinkTimings.h"

class CDeviceLink;
class CFirmwareUpdate;
class CKTV_Data;

class CLinkSession : public QObject {
    Q_OBJECT
public:
    // The model must outlive the session. The USB device is reached through the
    // installed HID access (SetHidDeviceAccess: hidapi in the program, the simulator
    // in tests); the serial port and TCP through their settings.
    explicit CLinkSession(CKTV_Data& model, const CLinkTimings& timings = {}, QObject* parent = nullptr);
    ~CLinkSession() override; // stops the worker

    // ---- Connection ------------------------------------------------------------------
    // Start-up and device arrival: connects by the transport setting (USB when it
    // is 0, the default) when the device is there; quiet when it is not.
    void AutoConnect();
    // The Connect button: disconnects when connected, else connects and reports a
    // failure through alert().
    void ConnectButton();
    void Disconnect();
    bool IsConnected() const;
    // The frame's close: the worker leaves its loop before anything is torn down.
    void StopIo(bool reset);

    // ---- Bulk transfers (each shows the transfer notice and ends in batchDone) --------
    void DownloadAllPresets();
    void SendPresetToDevice(int group, bool store);
    void ReadPresetFromDevice(int group);
    // Reads groups 1..10 into the stored images; groupsRead() when all arrived.
    void SaveAllPresetsFromDevice();
    // A channel's whole block (copy to link partners, and inside the group's mute for
    // the equaliser reset and the mode switch); the same muted while it goes
    // (all-bypass).
    void SendChannelBlock(int channel);
    void SendChannelBlockMuted(int channel);
    void MuteLinkedChannels(int channel, bool mute);
    // The link buttons shown pressed (all, CH1/CH2, CH3/CH4, CH5/CH6): the last
    // channel of a pressed pair ends the batch.
    void SetLinkButtons(bool all, bool ch12, bool ch34, bool ch56);
    bool IsLastLinkedChannel(int channel) const;

    // ---- Device facts ----------------------------------------------------------------
    // The identification text of the last item 4 reply (11 characters, empty before).
    std::string Identification() const;

    // ---- Firmware (the firmware dialog) ----------------------------------------------
    CFirmwareUpdate& Firmware();
    bool IsFirmwareMode() const;

    // ---- Transport setting (the transport choice) ------------------------------------
    int TransportKind() const;
    void SetTransportKind(int kind); // written to the settings store

    // For tests and the benchmarks.
    CDeviceLink& Link();

signals:
    void connectionChanged(bool connected);
    void imageRead(int group);           // the live image (0) or a stored group was read
    void groupsRead();                   // every stored group of a save-all arrived
    void positionsRead();                // listening positions (items 51, 64)
    void viewModeRead(int mode);         // item 52, 1 or 2 (others read as 1)
    void levelsRead();                   // the six output levels in the level table
    void identificationRead();
    void batchRange(int maximum);
    void batchProgress(int position);
    void batchDone(bool writeEnd);
    // Show the "Data transmission" notice; owner 0: it disables the main view, 1:
    // the group dialog while that is open.
    void transferNotice(int owner);
    void firmwareRange(int maximum);
    void firmwareProgress(int position);
    void firmwareStatus(FirmwareStatusText text);
    void firmwareDone();
    void firmwareFailed(FirmwareFailure reason);
    void deviceArrived();
    void deviceRemoved();
    // Something the user must be told; the view picks the text (view/LinkTexts) and
    // the box (modal or self-closing) from the alert's kind.
    void alert(const LinkAlert& what);

private:
    struct Parts;
    void OnNotice(const LinkNotice& notice);

    std::unique_ptr<Parts> m_parts;
};
