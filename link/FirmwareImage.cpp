#include "link/FirmwareImage.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

bool HasMagic(const std::vector<uint8_t>& file, size_t at, const char* magic)
{
    return file.size() >= at + kFirmwareMagicSize && std::memcmp(file.data() + at, magic, kFirmwareMagicSize) == 0;
}

// Step 59 takes 44 bytes while 45 or more remain, then the rest in one last packet.
int CountPackets(size_t bytes, size_t chunk)
{
    int packets = 1;
    while (bytes > chunk) {
        bytes -= chunk;
        ++packets;
    }
    return packets;
}

} // namespace

std::optional<CFirmwareImage> CFirmwareImage::Parse(const std::vector<uint8_t>& file, FirmwareFileError& error)
{
    error = FirmwareFileError::None;
    CFirmwareImage image;
    const size_t length = file.size();
    if (length < kFirmwareDspFileSize) {
        if (!HasMagic(file, 0, kFirmwareMcuMagic)) {
            error = FirmwareFileError::BadMagic;
            return std::nullopt;
        }
        image.m_mcu.assign(file.begin() + kFirmwareMagicSize, file.end());
    } else {
        if (!HasMagic(file, 0, kFirmwareDspMagic)) {
            error = FirmwareFileError::BadMagic;
            return std::nullopt;
        }
        image.m_dsp.assign(file.begin() + kFirmwareDspOffset, file.begin() + kFirmwareDspOffset + kFirmwareDspSize);
        if (length > kFirmwareMcuMagicOffset) {
            // Anything after the DSP region must be a microcontroller part.
            if (!HasMagic(file, kFirmwareMcuMagicOffset, kFirmwareMcuMagic)) {
                error = length < kFirmwareMcuOffsetAfterDsp ? FirmwareFileError::Inconsistent
                                                            : FirmwareFileError::BadMagic;
                return std::nullopt;
            }
            image.m_mcu.assign(file.begin() + kFirmwareMcuOffsetAfterDsp, file.end());
            if (image.m_mcu.size() > kFirmwareMcuMaxSize) {
                error = FirmwareFileError::Inconsistent;
                return std::nullopt;
            }
        }
    }
    // A microcontroller part needs its start word and at least one data byte; a file
    // with a magic and nothing behind it would send an empty update.
    if ((length < kFirmwareDspFileSize || length > kFirmwareMcuMagicOffset) &&
        image.m_mcu.size() <= kFirmwareMcuStartWord) {
        error = FirmwareFileError::Inconsistent;
        return std::nullopt;
    }
    for (size_t i = kFirmwareMcuStartWord; i < image.m_mcu.size(); ++i)
        image.m_checksum ^= image.m_mcu[i];
    return image;
}

std::optional<CFirmwareImage> CFirmwareImage::Load(const std::string& path, FirmwareFileError& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = FirmwareFileError::OpenFailed;
        return std::nullopt;
    }
    // Never more than the largest layout: a huge file is refused without reading it all.
    constexpr size_t kLargestFile = kFirmwareMcuOffsetAfterDsp + kFirmwareMcuMaxSize;
    std::vector<uint8_t> file;
    file.reserve(kLargestFile + 1);
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        file.insert(file.end(), buffer, buffer + in.gcount());
        if (file.size() > kLargestFile) {
            error = FirmwareFileError::Inconsistent;
            return std::nullopt;
        }
    }
    if (in.bad()) {
        error = FirmwareFileError::OpenFailed;
        return std::nullopt;
    }
    return Parse(file, error);
}

int CFirmwareImage::DspPacketCount() const
{
    return HasDsp() ? CountPackets(m_dsp.size(), kFirmwareDspChunk) : 0;
}

int CFirmwareImage::McuDataPacketCount() const
{
    return HasMcu() ? CountPackets(m_mcu.size() - kFirmwareMcuStartWord, kFirmwareMcuChunk) : 0;
}

int CFirmwareImage::ReplyCount() const
{
    int count = 1 + 1; // 54 and 57
    if (HasDsp())
        count += 1 + DspPacketCount(); // 58 and the 59s
    if (HasMcu())
        count += 1 + McuDataPacketCount(); // 55 and the 56s
    return count;
}

std::vector<uint8_t> MakeFirmwareFile(bool withDsp, size_t mcuSize, uint32_t seed)
{
    uint32_t state = seed ? seed : 1;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<uint8_t>(state);
    };
    std::vector<uint8_t> file;
    if (withDsp) {
        file.assign(kFirmwareDspMagic, kFirmwareDspMagic + kFirmwareMagicSize);
        file.resize(kFirmwareMcuMagicOffset, 0xFF);
        for (size_t i = 0; i < kFirmwareDspSize; ++i)
            file[kFirmwareDspOffset + i] = next();
    }
    if (mcuSize > 0) {
        file.insert(file.end(), kFirmwareMcuMagic, kFirmwareMcuMagic + kFirmwareMagicSize);
        for (size_t i = 0; i < mcuSize; ++i)
            file.push_back(next());
    }
    return file;
}
