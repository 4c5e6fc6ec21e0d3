#pragma once
// One command frame on its way to the device: the frame itself, how much of it the USB
// transport has handed out, and the marks the send queue and the bulk transfers keep on
// it. A CSendData belongs to one thread at a time: its builder's until it is queued,
// then the queue's.

#include <cstdint>
#include <vector>

#include "platform/Types.h"

inline constexpr int kUsbReportSize = 65;   // report ID byte + 64 data bytes
inline constexpr int kUsbReportData = 64;

class CSendData {
public:
    CSendData() = default;

    // Takes the frame; the length becomes the frame's size.
    void SetData(std::vector<uint8_t> frame);
    const uint8_t* GetData() const { return m_frame.empty() ? nullptr : m_frame.data(); }
    uint8_t* GetData() { return m_frame.empty() ? nullptr : m_frame.data(); }

    // Limited to the bytes the object holds, so no reader goes past the frame.
    void SetLength(int length);
    int GetLength() const { return m_length; }

    void SetTries(int tries) { m_tries = tries; }
    int GetTries() const { return m_tries; }
    void SetCounted(BOOL counted) { m_counted = counted; }
    BOOL GetCounted() const { return m_counted; }
    void SetSeqNo(int seqNo) { m_seqNo = seqNo; }
    int GetSeqNo() const { return m_seqNo; }
    void SetReadEnd(BOOL end) { m_readEnd = end; }
    void SetWriteEnd(BOOL end) { m_writeEnd = end; }
    void SetEndNotify(BOOL notify) { m_endNotify = notify; }
    BOOL IsEndNotify() const { return m_endNotify; }
    void SetStepCode(int step) { m_stepCode = step; }
    int GetStepCode() const { return m_stepCode; }
    int GetSendPosition() const { return m_sendPosition; }

    // The end marks as the reply handling sees them. `transport` is the program's
    // transport selector (0 USB HID, 1 network, 2 COM port): over USB a mark counts only
    // once the whole frame has been handed out.
    BOOL GetReadEnd(int transport) const;
    BOOL GetWriteEnd(int transport) const;

    // Fills one 65-byte output report (`report` holds kUsbReportSize bytes): zeroes it,
    // copies the next up to 64 frame bytes to bytes 1..64 and advances the send position.
    // FALSE, with the report untouched, once the whole frame has gone out.
    BOOL NextUsbChunk(uint8_t* report);
    // Sends the frame again from its start.
    void Rewind() { m_sendPosition = 0; }

private:
    std::vector<uint8_t> m_frame;
    int m_length = 0;
    int m_tries = 0;
    BOOL m_counted = FALSE;
    int m_seqNo = 0;
    BOOL m_readEnd = FALSE;
    BOOL m_writeEnd = FALSE;
    int m_sendPosition = 0;
    int m_stepCode = 0;
    BOOL m_endNotify = FALSE;
};
