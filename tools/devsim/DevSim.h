#pragma once
// CDevSim: the device's side of the command protocol, for tests and for trying the
// program without hardware.
//
// The engine takes one request frame and gives back the reply bytes; it knows no
// transport. Three frontends carry it:
//   CDevSimTcpServer  - TCP on loopback (port 0 picks a free one):
//                         devsim::CDevSim sim;
//                         devsim::CDevSimTcpServer tcp(sim);
//                         tcp.Start(0);            // then connect to 127.0.0.1:tcp.Port()
//   CDevSimPty        - a pseudo-terminal; the program opens SlavePath() as a serial port:
//                         devsim::CDevSimPty pty(sim);
//                         pty.Start();             // pty.SlavePath() is "/dev/pts/N"
//   CDevSimHidDevice  - in-process, behind the HID transport's device-access interface
//                       (see DevSimHidDevice.h), with arrival and removal.
// All three may serve one CDevSim at once; each connection has its own collector.
//
// The simulator holds its own copies of everything (image, groups, effect groups,
// system area, delay table, texts, identification, serial number), so the program's
// globals and the simulator never share memory and both run in one process.
//
// Thread safety: every public member takes the simulator's own mutex, so tests may
// switch faults and inspect state while a frontend thread serves the program. Hooks
// and match functions run under that mutex and must not call back into the CDevSim.
// Plug listeners run without it, on the thread that unplugs or replugs (the caller of
// Unplug/Replug, or the simulator's reboot thread after firmware step 54).
//
// What the device answers:
//   write (A1): blocks, slots and system items are stored, then 'Q'.
//   read (A2) of a block or system item: 'S' with the data (block reads of a stored
//     group with slot byte 0 also recall that group into the live image).
//   a frame with a bad checksum or end byte, or an impossible length: 'R'.
//   firmware steps (block 9, items 54..60, 255): the bytes are kept (Firmware()), 'Q';
//     steps out of the loader's order (DSP data before the erase or off the running
//     address, microcontroller data before its start word, an end without data) are
//     taken too, and noted in protocolErrors.
//   reads of unknown items: 'Q' without data.
// Every reply echoes group, block type, channel or item and the slot byte.
//
// Inspection: Snapshot() copies the whole state; Inspect(f) runs f on it under the
// lock; WaitFor(pred, ms) waits until pred holds (use it in place of sleeps).
//
// Typical end-to-end uses:
//   sim.SetIdText("XXXX-AV1.05") / sim.SetMajorVersion('2')   identification refused
//   sim.ResendFrames({3}) / sim.ResendWhen(match, n)           resend requests
//   sim.SetResendAlways(true)                                  a device that never takes a frame
//   sim.CorruptReplies(1) / sim.CorruptWhen(match)             a reply with a bad checksum
//   sim.SetSilent(true), sim.DropItem(3)                       no reply at all / for one item
//   sim.SetReplyDelayMs(ms)                                    a slow device
//   sim.WaitFor([](const CDevSimState& s) {                    unplug in the middle of a batch
//       return s.CountRequests(kCommandWrite, kBlockOutput) >= 3; }, 2000);
//   sim.Unplug(); ... sim.Replug();
//   sim.UnplugWhen([](const CDevSimRequest& r) { return r.block == kBlockOutput; })
//                                                              unplug on an exact frame
//   sim.CloseConnectionWhen(match, n)                          the Wi-Fi module drops the client
//   sim.SetNeedsFirmware(true)                                 empty data replies
//   sim.SetReplyHook(...)                                      any malformed reply
//   sim.Snapshot().image == the program's g_DeviceImage        after a read or a batch

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/devsim/DevSimCollector.h"
#include "tools/devsim/DevSimLayout.h"
#include "tools/devsim/DevSimState.h"

namespace devsim {

// One reply on its way to the program.
struct CDevSimOutput {
    std::vector<uint8_t> bytes; // 5E 5E 5E EE .. AA, or whatever a reply hook made
    int delayMs = 0;            // to be sent this long after the request arrived
    bool reboot = false;        // the device leaves the bus once this was delivered
    bool closeConnection = false; // the module closes this connection (TCP), no reply
};

// A reply frame decoded by ParseReply (tests of the simulator and of the link use it).
struct CDevSimReplyFrame {
    uint8_t code = 0, address = 0, group = 0, block = 0, item = 0, slot = 0;
    std::vector<uint8_t> payload;
    bool checksumOk = false;
};

using DevSimMatch = std::function<bool(const CDevSimRequest&)>;
// Gets the request and the reply the device would send (empty when it would send
// none); returns replacement bytes, or nullopt to keep the reply. An empty
// replacement sends nothing.
using DevSimReplyHook =
    std::function<std::optional<std::vector<uint8_t>>(const CDevSimRequest&, const std::vector<uint8_t>&)>;
using DevSimPlugListener = std::function<void(bool plugged)>;
using DevSimPredicate = std::function<bool(const CDevSimState&)>;

class CDevSim {
public:
    CDevSim();
    ~CDevSim();
    CDevSim(const CDevSim&) = delete;
    CDevSim& operator=(const CDevSim&) = delete;

    // ---- Engine -------------------------------------------------------------------
    // One frame as a collector cut it (bad ones included). Returns the replies to
    // send, none while silent, unplugged or when the fault switches say so.
    std::vector<CDevSimOutput> HandleFrame(const std::vector<uint8_t>& frame);
    // Bytes from one connection: collector, then HandleFrame for each frame.
    std::vector<CDevSimOutput> Feed(CDevSimCollector& collector, const uint8_t* data, size_t count);
    // A raw handshake report ('C' 0x11 pairs) arrived over HID.
    void NoteHandshakeReport();

    // ---- Content --------------------------------------------------------------------
    // Factory state: a sane image (named "SIM LIVE", bands at the ISO centres, 0 dB),
    // groups 1..20 named "SIM GROUP n", identification "MNQZ-AV1.05", serial
    // "SIM-000001", system defaults, delays 0. Clears the log and all faults.
    void ResetState();
    void SetImage(const uint8_t* image);                 // kImageSize bytes
    void SetGroupImage(int group, const uint8_t* image); // group 1..20
    void SetEffectGroup(int group, const uint8_t* record); // group 21..40, 168 bytes
    void SetSystemArea(const uint8_t* area);             // kSystemAreaSize bytes
    void SetDelayField(const uint8_t* field);            // kDelayFieldSize bytes
    void SetSystemText(const std::string& text);
    void SetIdText(const std::string& text);             // up to 11 characters
    void SetMajorVersion(char digit);                    // character 8 of the identification
    void SetSerial(const std::string& text);
    void SetViewMode(int mode);
    void SetNeedsFirmware(bool needs); // data replies with an empty payload until a step 57

    // ---- Inspection -------------------------------------------------------------------
    CDevSimState Snapshot() const;
    template <class F>
    auto Inspect(F&& f) const
    {
        std::lock_guard lock(m_mutex);
        return f(static_cast<const CDevSimState&>(m_state));
    }
    // Waits until pred holds (checked after every frame and every change), at most
    // timeoutMs; returns whether it held.
    bool WaitFor(const DevSimPredicate& pred, int timeoutMs) const;
    // Waits until at least `count` frames were taken since the last ClearLog.
    bool WaitForRequests(int count, int timeoutMs) const;
    int RequestCount() const;
    std::vector<CDevSimRequest> Requests() const;
    CDevSimFirmware Firmware() const;
    // Forgets the request log, the counters and the firmware record; keeps content.
    void ClearLog();

    // ---- Fault switches ---------------------------------------------------------------
    // Answer 'R' (and store nothing) for the frames with these indices (1-based,
    // counted from the last ClearLog, every arrival counts, resends included).
    void ResendFrames(const std::set<int>& indices);
    // Answer 'R' to the next `times` frames that match.
    void ResendWhen(DevSimMatch match, int times = 1);
    // Answer 'R' to every frame (a device that never takes anything).
    void SetResendAlways(bool on);
    // The next `count` replies carry a checksum with one bit flipped.
    void CorruptReplies(int count);
    // The replies to the next `times` matching frames carry a bad checksum.
    void CorruptWhen(DevSimMatch match, int times = 1);
    // Take nothing, answer nothing (frames are still logged, with reply 0).
    void SetSilent(bool on);
    // Requests for this system item (block 9) are taken but never answered.
    void DropItem(int item, bool drop = true);
    // Every reply leaves this long after its request.
    void SetReplyDelayMs(int ms);
    // Replace replies (malformed frames, foreign bytes); nullptr removes the hook.
    void SetReplyHook(DevSimReplyHook hook);
    // Leave the bus / come back. While unplugged nothing is taken or answered; the
    // frontends drop their connection (HID: removal, reads fail; TCP: the client is
    // closed and new ones refused; pty: bytes are dropped).
    void Unplug();
    void Replug();
    bool IsPlugged() const;
    // Leave the bus the moment the next `times` matching frames arrive: the frame is
    // logged but neither stored nor answered, and the sender's write fails (HID).
    // Unlike Unplug() from another thread this lands on an exact frame, however the
    // threads are scheduled.
    void UnplugWhen(DevSimMatch match, int times = 1);
    // The Wi-Fi module closes the connection the moment the next `times` matching
    // frames arrive: the frame is logged but neither stored nor answered, and the
    // TCP client is closed. The device stays on the bus, so a new connection is
    // taken (other frontends just get no reply).
    void CloseConnectionWhen(DevSimMatch match, int times = 1);
    // Time the device stays off the bus after firmware step 54 (default 100 ms).
    void SetRebootMs(int ms);
    // Unplug now and replug after the reboot time, on the simulator's own thread.
    void Reboot();
    int AddPlugListener(DevSimPlugListener listener);
    void RemovePlugListener(int id);

    // ---- Frame helpers (the device's own reading of the layout) ----------------------
    static std::vector<uint8_t> BuildRequest(uint8_t command, uint8_t group, uint8_t block, uint8_t item,
                                             uint8_t slot, const std::vector<uint8_t>& payload,
                                             uint8_t link = 0, uint8_t address = 1);
    // A reply frame on the wire, preamble 5E 5E 5E first.
    static std::vector<uint8_t> BuildReply(uint8_t code, uint8_t address, uint8_t group, uint8_t block,
                                           uint8_t item, uint8_t slot, const std::vector<uint8_t>& payload,
                                           uint8_t byte7 = 0, uint8_t byte8 = 0);
    // Decodes the first reply frame in bytes (preamble optional); nullopt when none.
    static std::optional<CDevSimReplyFrame> ParseReply(const std::vector<uint8_t>& bytes);

private:
    std::vector<uint8_t> Process(CDevSimRequest& req, bool& reboot);
    void StoreWrite(CDevSimRequest& req);
    std::vector<uint8_t> ReadBlock(const CDevSimRequest& req);
    std::vector<uint8_t> ReadSystem(const CDevSimRequest& req);
    void StoreSystem(CDevSimRequest& req);
    void StoreFirmware(CDevSimRequest& req);
    bool TakeMatch(std::vector<std::pair<DevSimMatch, int>>& list, const CDevSimRequest& req);
    void SetPlugged(bool plugged);
    void ResetFaultsLocked();
    void ClearLogLocked();
    // Runs f under the mutex, then wakes WaitFor.
    template <class F>
    void Change(F&& f)
    {
        {
            std::lock_guard lock(m_mutex);
            f();
        }
        m_changed.notify_all();
    }
    void RebootThread();
    void CancelReplug();

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    CDevSimState m_state;

    // Faults.
    std::set<int> m_resendIndices;
    std::vector<std::pair<DevSimMatch, int>> m_resendMatches;
    std::vector<std::pair<DevSimMatch, int>> m_corruptMatches;
    std::vector<std::pair<DevSimMatch, int>> m_unplugMatches;
    std::vector<std::pair<DevSimMatch, int>> m_closeMatches;
    bool m_bResendAlways = false;
    int m_nCorruptCount = 0;
    bool m_bSilent = false;
    std::set<int> m_droppedItems;
    int m_nReplyDelayMs = 0;
    DevSimReplyHook m_hook;
    bool m_bPlugged = true;
    int m_nRebootMs = 100;
    int m_nFrameIndex = 0;

    // Plug listeners: their own mutex, so that a listener may take the simulator's.
    std::mutex m_listenerMutex;
    std::map<int, DevSimPlugListener> m_listeners;
    int m_nNextListener = 1;

    // Reboot thread.
    std::mutex m_rebootMutex;
    std::condition_variable m_rebootWake;
    std::thread m_rebootThread;
    std::chrono::steady_clock::time_point m_replugAt;
    bool m_bReplugPending = false;
    bool m_bQuit = false;
};

} // namespace devsim
