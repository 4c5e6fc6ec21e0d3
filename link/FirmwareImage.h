#pragma once
// A firmware file, read and checked before anything reaches the device.
//
// File layout (L = file length):
//   L below 0x40004:  "WMCU", then the microcontroller image (bytes 4 .. L-1).
//   L 0x40004 or more: "WDSP", the DSP image as sent (bytes 4 .. 0x10002, 0xFFFF
//                      bytes; the rest of the DSP region up to 0x40003 is not sent),
//                      then optionally "WMCU" at 0x40004 and the microcontroller
//                      image from 0x40008 to the end.
//
// Parse refuses a file whose magic is wrong or whose sizes do not fit that layout, so
// a bad file never disconnects the device or starts the update. It also counts the
// packets the update will send, which is the range of the progress bar: exactly the
// packets that get a reply (the handshake gets none).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr size_t kFirmwareMagicSize = 4;
inline constexpr size_t kFirmwareDspFileSize = 0x40004;  // files this long or longer carry a DSP part
inline constexpr size_t kFirmwareDspOffset = 4;
inline constexpr size_t kFirmwareDspSize = 0xFFFF;       // DSP bytes sent
inline constexpr size_t kFirmwareMcuMagicOffset = 0x40004;
inline constexpr size_t kFirmwareMcuOffsetAfterDsp = 0x40008;
// The largest microcontroller image: what a "WMCU" file below 0x40004 bytes can hold.
inline constexpr size_t kFirmwareMcuMaxSize = kFirmwareDspFileSize - 1 - kFirmwareMagicSize;
inline constexpr size_t kFirmwareMcuStartWord = 4;       // step 55 carries the first 4 bytes
inline constexpr size_t kFirmwareDspChunk = 44;          // image bytes per step 59
inline constexpr size_t kFirmwareMcuChunk = 48;          // image bytes per step 56
inline constexpr uint8_t kFirmwareChecksumSeed = 0x12;
inline constexpr const char kFirmwareMcuMagic[] = "WMCU";
inline constexpr const char kFirmwareDspMagic[] = "WDSP";

enum class FirmwareFileError {
    None,
    OpenFailed,   // the file cannot be opened or read
    BadMagic,     // neither "WMCU" nor "WDSP" where the layout wants it
    Inconsistent, // sizes do not fit the layout (empty or too short parts, stray bytes)
};

class CFirmwareImage {
public:
    // Checks the bytes of a file; on failure `error` says why and nullopt returns.
    static std::optional<CFirmwareImage> Parse(const std::vector<uint8_t>& file, FirmwareFileError& error);
    static std::optional<CFirmwareImage> Load(const std::string& path, FirmwareFileError& error);

    bool HasDsp() const { return !m_dsp.empty(); }
    bool HasMcu() const { return !m_mcu.empty(); }
    const std::vector<uint8_t>& Dsp() const { return m_dsp; }
    const std::vector<uint8_t>& Mcu() const { return m_mcu; }
    // 0x12 XOR every microcontroller image byte from index 4 on; 0x12 for a DSP-only
    // file. Computed from this file alone, so every load starts afresh.
    uint8_t Checksum() const { return m_checksum; }

    // Packets of each step the update sends for this image.
    int DspPacketCount() const;  // step 59
    int McuDataPacketCount() const; // step 56
    // Every packet that draws a reply: 54, then 58 and the 59s (DSP part), then 55 and
    // the 56s (microcontroller part), then 57.
    int ReplyCount() const;

private:
    std::vector<uint8_t> m_dsp;
    std::vector<uint8_t> m_mcu;
    uint8_t m_checksum = kFirmwareChecksumSeed;
};

// A synthetic firmware file with the documented headers, for tests and trials (no
// real images are shipped): a DSP part of pseudo-random bytes when `withDsp`, and a
// microcontroller part of `mcuSize` bytes when it is not 0.
std::vector<uint8_t> MakeFirmwareFile(bool withDsp, size_t mcuSize, uint32_t seed = 1);
