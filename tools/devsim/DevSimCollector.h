#pragma once
// Cuts a byte stream from the program into request frames. It only finds frame
// boundaries (preamble and length field); checking the checksum and end byte is the
// engine's job, so a broken frame still reaches it and gets its resend request.
//
// One collector per connection: a TCP client, the pseudo-terminal, the HID device.
// Not locked; the frontend that owns it feeds it from one thread at a time.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace devsim {

class CDevSimCollector {
public:
    // Appends bytes and returns every frame they complete, in order. A frame whose
    // length field announces more than any request can carry comes back as its
    // 14-byte header alone, and the collector looks for the next preamble.
    std::vector<std::vector<uint8_t>> Feed(const uint8_t* data, size_t count);
    void Reset();
    // Bytes seen outside any frame (report padding, handshake reports, noise).
    size_t SkippedBytes() const { return m_nSkipped; }

private:
    std::vector<uint8_t> m_frame; // from the first preamble byte on
    size_t m_nSkipped = 0;
};

} // namespace devsim
