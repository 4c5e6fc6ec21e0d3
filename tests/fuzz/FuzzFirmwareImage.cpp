// Fuzzes the firmware file reader, the one reader of a file that reaches the device.
// An input is a small header and the bytes of the file:
//   byte 0: bit 0 the file is a DSP region (0x40004 bytes) followed by the rest of the
//           input, so that the part behind the DSP image is fuzzed without inputs of
//           a quarter megabyte; bit 1 that region starts with a bad magic
//   byte 1: the byte the DSP region is filled with
// A refused file says why. A taken one must hold exactly the parts the layout puts
// where the update reads them, its checksum and its packet count must follow from
// those parts, and nothing may be read outside the file (AddressSanitizer).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "link/FirmwareImage.h"

namespace {

constexpr size_t kHeaderSize = 2;

// What the update sends for a part, one packet per chunk, the last one short.
int Chunks(size_t bytes, size_t chunk) { return static_cast<int>((bytes + chunk - 1) / chunk); }

bool SameBytes(const std::vector<uint8_t>& part, const std::vector<uint8_t>& file, size_t at)
{
    return at + part.size() <= file.size() && std::memcmp(part.data(), file.data() + at, part.size()) == 0;
}

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < kHeaderSize)
        return 0;
    const bool behindDsp = data[0] & 1;
    const bool badDspMagic = data[0] & 2;
    std::vector<uint8_t> file;
    if (behindDsp) {
        file.assign(kFirmwareDspFileSize, data[1]);
        if (!badDspMagic)
            std::memcpy(file.data(), kFirmwareDspMagic, kFirmwareMagicSize);
    }
    file.insert(file.end(), data + kHeaderSize, data + size);

    FirmwareFileError error = FirmwareFileError::OpenFailed;
    const auto image = CFirmwareImage::Parse(file, error);
    if (!image) {
        Check(error == FirmwareFileError::BadMagic || error == FirmwareFileError::Inconsistent);
        return 0;
    }
    Check(error == FirmwareFileError::None);
    Check(image->HasDsp() || image->HasMcu());

    const std::vector<uint8_t>& dsp = image->Dsp();
    const std::vector<uint8_t>& mcu = image->Mcu();
    Check(image->HasDsp() == (file.size() >= kFirmwareDspFileSize));
    if (image->HasDsp())
        Check(dsp.size() == kFirmwareDspSize && SameBytes(dsp, file, kFirmwareDspOffset));
    if (image->HasMcu()) {
        // The start word and at least one data byte, all of them the file's tail.
        Check(mcu.size() > kFirmwareMcuStartWord && mcu.size() <= kFirmwareMcuMaxSize);
        const size_t at = image->HasDsp() ? kFirmwareMcuOffsetAfterDsp : kFirmwareMagicSize;
        Check(at + mcu.size() == file.size() && SameBytes(mcu, file, at));
    } else {
        Check(file.size() == kFirmwareDspFileSize); // nothing stray behind the DSP region
    }

    uint8_t checksum = kFirmwareChecksumSeed;
    for (size_t i = kFirmwareMcuStartWord; i < mcu.size(); ++i)
        checksum ^= mcu[i];
    Check(image->Checksum() == checksum);

    int replies = 2; // 54 and 57
    if (image->HasDsp())
        replies += 1 + Chunks(dsp.size(), kFirmwareDspChunk); // 58 and the 59s
    if (image->HasMcu())
        replies += 1 + Chunks(mcu.size() - kFirmwareMcuStartWord, kFirmwareMcuChunk); // 55 and the 56s
    Check(image->ReplyCount() == replies);
    return 0;
}
