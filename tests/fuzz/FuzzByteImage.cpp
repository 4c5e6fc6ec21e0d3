// Fuzzes the byte-image preset, all-presets and mode file readers with one input each.
// A refused file must leave every table as it was; a taken one must leave a valid
// listening position.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "files/PresetImages.h"
#include "files/PresetSerialize.h"
#include "model/DeviceImage.h"
#include "platform/ByteArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const bool initialised = (InitDefaultData(), true);
    (void)initialised;
    static CPresetImages before, after;

    for (FileStatus (*serialize)(CByteArchive&) : {SerializePreset, SerializeAllPresets, SerializeModeFile}) {
        before.Capture();
        CByteArchive ar(data, size);
        const FileStatus status = serialize(ar);
        after.Capture();
        if (status != FileStatus::Ok && std::memcmp(&before, &after, sizeof before) != 0)
            std::abort();
        if (g_DelayField[kDelayCurrentPosition] > kMaxListeningPosition)
            std::abort();
    }
    return 0;
}
