/*
 * Reads and writes 16-bit values byte by byte, low byte first, so neither host byte order nor
 * pointer alignment matters.
 */
#pragma once
// Little-endian access to the device's byte layouts.

#include <cstdint>

inline uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline int16_t GetI16(const uint8_t* p) { return static_cast<int16_t>(GetU16(p)); }
inline void PutU16(uint8_t* p, unsigned v)
{
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
inline void PutI16(uint8_t* p, int v) { PutU16(p, static_cast<unsigned>(v) & 0xFFFF); }
