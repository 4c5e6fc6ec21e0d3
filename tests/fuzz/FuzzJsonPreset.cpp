// Fuzzes the exchange-file readers. The input is the plain JSON text; it is scrambled
// here so that the fuzzer works on the text the parser sees. A refused file must leave
// every table and the metadata as they were; an accepted one must leave a valid
// listening position.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "files/JsonPresetFile.h"
#include "files/PresetImages.h"
#include "model/DeviceImage.h"

namespace {

struct CState {
    CPresetImages images;
    CJsonMetadata meta;
};

void Capture(CState& s, const CJsonPresetFile& file)
{
    s.images.Capture();
    s.meta = file.Metadata();
}

bool SameImages(const CPresetImages& a, const CPresetImages& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void Check(CJsonPresetFile& file, const std::vector<uint8_t>& bytes, bool complete)
{
    static CState before, after;
    Capture(before, file);
    const FileStatus status = complete ? file.TakeComplete(bytes.data(), bytes.size())
                                       : file.TakeSingle(bytes.data(), bytes.size());
    Capture(after, file);
    if (status != FileStatus::Ok && (!SameImages(before.images, after.images) || !(before.meta == after.meta)))
        std::abort();
    if (g_DelayField[kDelayCurrentPosition] > kMaxListeningPosition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const bool initialised = (InitDefaultData(), true);
    (void)initialised;
    static CJsonPresetFile file;

    std::vector<uint8_t> bytes(data, data + size);
    CJsonPresetFile::Scramble(bytes.data(), bytes.size());
    Check(file, bytes, false);
    Check(file, bytes, true);
    return 0;
}
