#pragma once
// The device link driver: owns the send queue, reassembles the bytes a transport
// received into reply frames, checks each frame, acts on its reply code, stores
// device data into the image and the system tables (the reply parser), follows the
// progress of batches and of the firmware update, and notifies the view.
//
// No lock of its own: every call happens under g_csSendQueue (the data cycle, the
// GUI thread queueing a batch) or, in the firmware cycle, on the one thread that owns
// the queue then. It never blocks and never waits for the GUI thread: notifications
// are posted through ILinkNotify.
//
// Reply frame, offsets from the start byte EE (the wire carries 5E 5E 5E before it):
//   0 EE, 1 reply code ('Q' ack, 'R' resend, 'S' data), 2 -, 3 group, 4 block type,
//   5 channel / item / firmware step, 6 slot byte (0x77 'w' in replies to reads),
//   7..8 -, 9..10 payload length (LE), 11.. payload, n-2 XOR of bytes 1..n-3, n-1 AA.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "link/LinkNotify.h"
#include "link/SendDataQueue.h"
#include "model/SendData.h"
#include "platform/Types.h"

inline constexpr int kReplyBufferSize = 400;
inline constexpr int kReplyHeaderSize = 11;   // EE .. length
inline constexpr int kReplyOverhead = 13;     // header, checksum, end byte
inline constexpr int kReplyMaxPayload = kReplyBufferSize - kReplyOverhead;

inline constexpr uint8_t kReplyStart = 0xEE;
inline constexpr uint8_t kReplySync = 0x5E;
inline constexpr uint8_t kReplyEnd = 0xAA;
inline constexpr uint8_t kReplyAck = 0x51;    // 'Q'
inline constexpr uint8_t kReplyResend = 0x52; // 'R'
inline constexpr uint8_t kReplyData = 0x53;   // 'S'
inline constexpr uint8_t kReadMark = 0x77;    // 'w'

// Reply header positions.
inline constexpr int kRepCode = 1;
inline constexpr int kRepGroup = 3;
inline constexpr int kRepBlock = 4;
inline constexpr int kRepChannel = 5;
inline constexpr int kRepSlot = 6;
inline constexpr int kRepLength = 9;
inline constexpr int kRepPayload = 11;

inline constexpr int kAddressTableSize = 250;
// A device that asks again and again for the same frame is treated as a lost link.
inline constexpr int kMaxResendsPerFrame = 3;
// A try counter above this marks a command that keeps failing ("数据错误!").
inline constexpr int kDataErrorTries = 10;

// Firmware steps whose replies drive the firmware progress and status line.
enum FirmwareStep : int {
    FW_STEP_ENTER = 54,
    FW_STEP_MCU_START = 55,
    FW_STEP_MCU_DATA = 56,
    FW_STEP_END = 57,
    FW_STEP_DSP_ERASE = 58,
    FW_STEP_DSP_DATA = 59,
    FW_STEP_DSP_END = 60,
    FW_STEP_HANDSHAKE = 255,
};

class CKTVCommand {
public:
    CKTVCommand();

    // Where the link's notifications go (the main view's queued delivery).
    void SetNotifyWnd(ILinkNotify* notify) { m_pNotify = notify; }
    ILinkNotify* GetNotifyWnd() const { return m_pNotify; }
    // Receives only the address-table notice; nothing in the program sets it.
    void SetSecondNotifyWnd(ILinkNotify* notify) { m_pNotify2 = notify; }

    // ---- Send queue (caller holds g_csSendQueue) ------------------------------------
    // Queues the command; the queue owns it from now on. A command that has been tried
    // more than kDataErrorTries times is still queued and "数据错误!" is posted to the view.
    int AddCommand(std::unique_ptr<CSendData> command);
    // Deletes the head. Nothing else keeps a pointer to a queued command: the worker
    // takes the head afresh under the lock on every cycle.
    void RemoveHead();
    // Deletes every command and resets the collector.
    void ClearQueue();
    int GetQueueCount() const { return m_queue.Count(); }
    CSendData* GetHeadCommand() const { return m_queue.Head(); }
    // The head goes out whole on the next cycle.
    void RewindHead();

    // ---- Input from the transports ------------------------------------------------------
    // One 65-byte input report: byte 0 the report ID, bytes 1..64 data. The data bytes
    // are consumed (zeroed in the report). TRUE when a valid frame was completed, and
    // also for an empty report, which ends the read as the driver always did.
    BOOL OnHidReport(uint8_t* report, int length);
    // Bytes from the socket or the serial port; TRUE when a valid frame was completed.
    BOOL OnNetData(const uint8_t* data, int length);
    BOOL OnSerialByte(uint8_t byte);

    // Feeds `count` bytes into the collector. TRUE when a complete frame passed its
    // check (and was acted on). At most one frame per call is taken; bytes after it
    // in the same chunk are padding and are ignored.
    BOOL AssembleReply(const uint8_t* chunk, int count);
    // Collected count 0, not synchronised, frame buffer cleared. The sync counter stays.
    void ResetParser();
    // Whether a collected frame failed its check or its length since the last call
    // (the serial line sends the frame again for it); clears the mark.
    bool TakeBadFrame() { return std::exchange(m_bBadFrame, false); }

    // ---- What the last verified frame said -----------------------------------------------
    int GetReplyCode() const { return m_nReplyCode; }
    int GetReplyGroup() const { return m_nGroup; }
    int GetReplyBlock() const { return m_nBlockType; }
    int GetReplyChannel() const { return m_nChannel; }
    int GetReplySlot() const { return m_nSlot; }
    int GetReplyLength() const { return m_nPayloadLength; }
    // Verified frames the collector dropped because their content did not fit the
    // tables (bounds), counted for tests and logs.
    int GetRejectedCount() const { return m_nRejected; }

    // ---- Flags the worker thread reads -------------------------------------------------
    // Set by the reply to step 57; the worker then stops the firmware cycles.
    std::atomic<bool> m_bFirmwareDone{false};
    // Set by an empty data reply: the device has no valid firmware.
    std::atomic<bool> m_bFirmwareRequest{false};
    // Set when one frame drew more than kMaxResendsPerFrame resend requests.
    std::atomic<bool> m_bResendLimit{false};

    // ---- Firmware progress (the count lives here, the view only shows it) ---------------
    void ResetFirmwareProgress(int range);
    int GetFirmwareProgress() const { return m_nFirmwarePos; }
    // Whether the loaded file has a microcontroller part after its DSP part (step 60).
    void SetFirmwareHasMcu(bool hasMcu) { m_bFirmwareHasMcu = hasMcu; }
    // The transport the end marks are judged by: the open one's (the link sets it).
    void SetTransportKind(int kind) { m_nTransportKind = kind; }

    // ---- System tables only the link keeps ------------------------------------------------
    const std::array<uint16_t, kAddressTableSize>& GetAddressTable() const { return m_addressTable; }

private:
    BOOL CheckReply();
    void DispatchReply();
    void OnReplyProgress();
    void OnFirmwareReplyProgress(int step);
    void PostFirmwareText(FirmwareStatusText text);

    // Reply parser (KTVCommandReplies.cpp). Each store returns false when the frame's
    // content does not fit its target; nothing is then written.
    bool OnDataReply();
    // Copies a mic, music or output block reply, at most blockSize bytes, into the
    // image it belongs to (the device image for a write echo or a read of the current
    // settings, a stored group's image for a read of that group). The stored block,
    // or nullptr when the reply names no block or belongs nowhere.
    uint8_t* StoreBlockReply(int blockType, int blockSize);
    bool StoreMicReply();
    bool StoreEffectReply();
    bool StoreMusicReply();
    bool StoreOutputReply();
    bool OnSystemReply();
    bool StoreLevels();
    bool StoreIdTable();
    const uint8_t* Payload() const { return m_frame.data() + kRepPayload; }
    // The parser's notices wait until the reply's progress has been posted, so the
    // view hears of a batch's progress before of what its last reply stored.
    void PostReplyNotice(const LinkNotice& notice);
    bool HasIdentificationNotice() const;
    void FlushReplyNotices();
    std::vector<LinkNotice> m_replyNotices;

    ILinkNotify* m_pNotify = nullptr;
    ILinkNotify* m_pNotify2 = nullptr;

    int m_nExpected = 0;                               // n
    std::array<uint8_t, kReplyBufferSize> m_frame{};   // from the start byte on
    CSendDataQueue m_queue;
    bool m_bBadFrame = false;

    int m_nSyncCount = 0;
    int m_nCollected = 0;
    int m_nReadPos = 0;
    int m_nPayloadLength = 0;
    int m_nReplyCode = 0;
    int m_nBlockType = 0;
    int m_nGroup = 0;
    int m_nChannel = 0;
    int m_nSlot = 0;
    bool m_bSynchronised = false;
    int m_nFirmwareTextState = 0;

    int m_nResends = 0;          // resend requests drawn by the current head
    int m_nRejected = 0;
    int m_nFirmwarePos = 0;
    bool m_bFirmwareHasMcu = true;
    int m_nTransportKind = 0;    // TransportKind: USB until the link opens another

    std::array<uint16_t, kAddressTableSize> m_addressTable{};
};
