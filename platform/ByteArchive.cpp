/*
 * Reads or writes raw bytes and length-prefixed strings over one memory buffer, in the direction
 * fixed by the constructor. Loading moves a position forward through the buffer, while storing
 * appends at its end. The string routines are built on the raw ones, and a failed load puts the
 * position back.
 */
#include "platform/ByteArchive.h"

#include <cstring>

namespace {

constexpr uint8_t kLongLength = 0xFF;     // a longer length follows
constexpr uint16_t kLongerLength = 0xFFFF; // a 32-bit length follows
constexpr uint16_t kWideMarker = 0xFFFE;   // wide characters follow (not supported)

} // namespace

CByteArchive::CByteArchive() : m_bStoring(true) {}

CByteArchive::CByteArchive(std::vector<uint8_t> data) : m_bStoring(false), m_buffer(std::move(data)) {}

CByteArchive::CByteArchive(const uint8_t* data, std::size_t size)
    : m_bStoring(false), m_buffer(data, data + size)
{
}

bool CByteArchive::Read(void* dest, std::size_t size)
{
    // The position never passes the buffer's end, so Remaining cannot wrap, and comparing against
    // it avoids an overflowing sum.
    if (m_bStoring || size > Remaining())
        return false;
    if (size != 0)
        std::memcpy(dest, m_buffer.data() + m_nPos, size);
    m_nPos += size;
    return true;
}

bool CByteArchive::ReadByte(uint8_t& value) { return Read(&value, 1); }

bool CByteArchive::ReadString(std::string& value)
{
    // The length prefix may take several reads, so a failure at any later step must return to this
    // point. The caller's string is assigned only after the last check.
    const std::size_t start = m_nPos;
    auto fail = [&] {
        m_nPos = start;
        return false;
    };
    uint8_t b = 0;
    if (!ReadByte(b))
        return fail();
    std::size_t length = b;
    if (b == kLongLength) {
        uint8_t w[2];
        if (!Read(w, 2))
            return fail();
        // Low byte first: 0x2C 0x01 gives 300.
        const uint16_t length16 = static_cast<uint16_t>(w[0] | (w[1] << 8));
        if (length16 == kWideMarker)
            return fail();
        length = length16;
        if (length16 == kLongerLength) {
            uint8_t d[4];
            if (!Read(d, 4))
                return fail();
            length = static_cast<std::size_t>(d[0]) | (static_cast<std::size_t>(d[1]) << 8)
                | (static_cast<std::size_t>(d[2]) << 16) | (static_cast<std::size_t>(d[3]) << 24);
        }
    }
    if (length > Remaining())
        return fail();
    value.assign(reinterpret_cast<const char*>(m_buffer.data() + m_nPos), length);
    m_nPos += length;
    return true;
}

void CByteArchive::Write(const void* src, std::size_t size)
{
    // A loading archive ignores writes without reporting it.
    if (!m_bStoring || size == 0)
        return;
    const auto* p = static_cast<const uint8_t*>(src);
    m_buffer.insert(m_buffer.end(), p, p + size);
}

void CByteArchive::WriteByte(uint8_t value) { Write(&value, 1); }

void CByteArchive::WriteString(const std::string& value)
{
    const std::size_t length = value.size();
    if (length < kLongLength) {
        WriteByte(static_cast<uint8_t>(length));
    } else if (length < kWideMarker) {
        // A length of 300 is written as FF 2C 01. Lengths 0xFFFE and 0xFFFF take the 32-bit form
        // below, because a reader treats those two values as markers.
        WriteByte(kLongLength);
        WriteByte(static_cast<uint8_t>(length & 0xFF));
        WriteByte(static_cast<uint8_t>(length >> 8));
    } else {
        const uint8_t head[3] = {kLongLength, 0xFF, 0xFF};
        Write(head, 3);
        for (int i = 0; i < 4; ++i)
            WriteByte(static_cast<uint8_t>((length >> (8 * i)) & 0xFF));
    }
    Write(value.data(), length);
}
