/*
 * Turns the shared template into a finished frame: builders fill header and payload there, then
 * FinishFrame copies them out, pads with zeros and seals the result with checksum and end byte.
 */
#include "model/FrameLayout.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "model/Bytes.h"
#include "model/Globals.h"

uint8_t g_FrameTemplate[kFrameTemplateSize];

void InitFrameTemplate()
{
    std::lock_guard<std::recursive_mutex> lock(g_csSendQueue);
    std::memcpy(g_FrameTemplate, kFramePreamble, sizeof kFramePreamble);
}

uint8_t FrameChecksum(const uint8_t* frame, int n)
{
    uint8_t x = 0;
    for (int i = kFrameCommand; i <= n - 3; ++i)
        x ^= frame[i];
    return x;
}

void FinishFrame(uint8_t* buffer, int n)
{
    if (!buffer || n < kFrameHeaderSize + kFrameTrailerSize)
        return;
    // The payload limit keeps the copy inside the template, and n keeps it inside the buffer: with
    // n = 20, a length of 10 is cut to 4.
    const int room = std::min(n - kFrameHeaderSize - kFrameTrailerSize, kMaxFramePayload);
    const int payload = std::min<int>(GetU16(g_FrameTemplate + kFrameLength), room);
    std::memcpy(buffer, g_FrameTemplate, static_cast<size_t>(kFrameHeaderSize + payload));
    if (kFrameHeaderSize + payload < n - kFrameTrailerSize)
        std::memset(buffer + kFrameHeaderSize + payload, 0,
                    static_cast<size_t>(n - kFrameTrailerSize - kFrameHeaderSize - payload));
    buffer[n - 2] = FrameChecksum(buffer, n);
    buffer[n - 1] = kFrameEnd;
}
