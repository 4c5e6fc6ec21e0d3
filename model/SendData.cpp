/*
 * Holds a frame and cuts it into USB reports, with the send position running from 0 up to the
 * length. The end marks are filtered through that position for USB and returned as they stand for
 * other transports.
 */
#include "model/SendData.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
constexpr int kTransportUsb = 0;
}

void CSendData::SetData(std::vector<uint8_t> frame)
{
    m_frame = std::move(frame);
    m_length = static_cast<int>(m_frame.size());
    m_sendPosition = 0;
}

void CSendData::SetLength(int length)
{
    m_length = std::clamp(length, 0, static_cast<int>(m_frame.size()));
    // Keeps the position within a shortened frame, so the remaining count never turns negative.
    m_sendPosition = std::min(m_sendPosition, m_length);
}

BOOL CSendData::GetReadEnd(int transport) const
{
    if (transport == kTransportUsb)
        return m_sendPosition >= m_length ? m_readEnd : FALSE;
    return m_readEnd;
}

BOOL CSendData::GetWriteEnd(int transport) const
{
    if (transport == kTransportUsb)
        return m_sendPosition >= m_length ? m_writeEnd : FALSE;
    return m_writeEnd;
}

BOOL CSendData::NextUsbChunk(uint8_t* report)
{
    if (m_sendPosition >= m_length || !report)
        return FALSE;
    std::memset(report, 0, kUsbReportSize);
    const int n = std::min(kUsbReportData, m_length - m_sendPosition);
    // Byte 0 stays zero. A 100-byte frame gives 64 bytes, then 36 followed by 28 zeros.
    std::memcpy(report + 1, m_frame.data() + m_sendPosition, static_cast<size_t>(n));
    m_sendPosition += n;
    return TRUE;
}
