/*
 * Rebuilds request frames from a byte stream that may be split at any point. Feed matches the
 * preamble byte by byte, takes the payload length from the header, then collects until payload and
 * trailer are in. The partial frame stays in m_frame between calls, so the next call continues it.
 */
#include "tools/devsim/DevSimCollector.h"

#include "tools/devsim/DevSimLayout.h"

namespace devsim {

namespace {
constexpr uint8_t kPreamble[kPreambleSize] = {kPreambleByte, kPreambleByte, kPreambleByte, kStartByte};
}

// Drops only the partial frame; the count of skipped bytes carries on.
void CDevSimCollector::Reset()
{
    m_frame.clear();
}

std::vector<std::vector<uint8_t>> CDevSimCollector::Feed(const uint8_t* data, size_t count)
{
    std::vector<std::vector<uint8_t>> frames;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t b = data[i];
        const size_t have = m_frame.size();
        if (have < static_cast<size_t>(kPreambleSize)) {
            if (b == kPreamble[have]) {
                m_frame.push_back(b);
            } else {
                // A fourth 5E keeps the last three as a possible preamble start.
                m_nSkipped += have;
                m_frame.clear();
                if (b == kPreambleByte)
                    m_frame.push_back(b);
                else
                    ++m_nSkipped;
                if (have == 3 && b == kPreambleByte) {
                    m_frame.assign(3, kPreambleByte);
                    // The count rose by 3 above; taking back 2 leaves one skipped byte, the oldest
                    // of the four.
                    m_nSkipped -= 2;
                }
            }
            continue;
        }
        m_frame.push_back(b);
        if (m_frame.size() < static_cast<size_t>(kRequestHeaderSize))
            continue;
        // Low byte first: 34 12 in the length field means 0x1234, or 4660 bytes.
        const size_t payload = m_frame[kReqLength] | (m_frame[kReqLength + 1] << 8);
        if (payload > static_cast<size_t>(kMaxRequestPayload)) {
            frames.push_back(m_frame);
            m_frame.clear();
            continue;
        }
        if (m_frame.size() == kRequestHeaderSize + payload + kRequestTrailerSize) {
            frames.push_back(std::move(m_frame));
            m_frame.clear();
        }
    }
    return frames;
}

} // namespace devsim
