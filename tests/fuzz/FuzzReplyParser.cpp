// Fuzzes the reply parser, the one parser that faces a network peer: reassembly of
// reply frames from a stream or from USB input reports, their check, and the
// placement of block and system replies into the device image, the stored groups,
// the system area and the delay table. An input is a small header and the bytes the
// peer sends:
//   byte 0: bit 0 USB reports (else a byte stream), bits 1..3 the chunk size class
//   byte 1: what is asked (indexes the requests below), byte 2: its group
// Whatever arrives, nothing may be read or written outside a table or the collector's
// buffer (AddressSanitizer watches the red zones around every global table), and the
// parser neither crashes nor hangs.

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "link/KTVCommand.h"
#include "model/CommandFrames.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"

namespace {

std::unique_ptr<CSendData> Request(uint8_t which, uint8_t group)
{
    const int g = group % (kGroupCount + 1);
    switch (which % 8) {
    case 0: return MakeBlockReadFrame(g, kBlockOutput, which / 8 % kOutputChannels, TRUE);
    case 1: return MakeBlockReadFrame(g, kBlockMusic, kMusicChannel, FALSE);
    case 2: return MakeBlockReadFrame(g, kBlockMic, which / 8 % 2, TRUE);
    case 3: return MakeSystemReadFrame(kIdentificationItem, 0, 0);
    case 4: return MakeSystemReadFrame(which / 8, g, 0); // any system item
    case 5: return MakeSlotFrame(kBlockPoll, 0, 0);       // the level poll
    case 6: return MakeSlotFrame(kBlockOutput, which / 8 % kOutputChannels, group % 32);
    default: return MakeBlockReadFrame(g, kBlockEffect, 0, TRUE);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const bool initialised = (InitDefaultData(), true);
    (void)initialised;
    if (size < 3)
        return 0;
    const bool reports = data[0] & 1;
    static const int kChunks[] = {1, 3, 7, 16, 64, 150, 300, 1024};
    const int chunk = reports ? 64 : kChunks[(data[0] >> 1) & 7];
    const uint8_t which = data[1];
    const uint8_t group = data[2];
    data += 3;
    size -= 3;

    std::lock_guard<std::recursive_mutex> lock(g_csSendQueue);
    CKTVCommand command;
    command.SetTransportKind(reports ? 0 : 1);
    for (std::size_t at = 0; at < size;) {
        if (command.GetQueueCount() == 0)
            command.AddCommand(Request(which, group));
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(chunk), size - at);
        if (reports) {
            uint8_t report[65] = {};
            std::memcpy(report + 1, data + at, n);
            command.OnHidReport(report, 65);
        } else {
            command.OnNetData(data + at, static_cast<int>(n));
        }
        at += n;
    }
    return 0;
}
