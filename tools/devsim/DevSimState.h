#pragma once
// Everything the simulated device keeps, and everything it noticed about the program.
// A plain value: CDevSim guards its one instance with its mutex and hands out copies
// or a const reference inside Inspect().

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/devsim/DevSimLayout.h"

namespace devsim {

// One request frame as the device took it.
struct CDevSimRequest {
    int index = 0;        // 1-based, in arrival order over all connections
    bool valid = false;   // preamble, length, checksum and end byte all right
    uint8_t command = 0;  // 0xA1 write, 0xA2 read
    uint8_t address = 0;
    uint8_t group = 0;
    uint8_t block = 0;
    uint8_t item = 0;     // channel, system item or firmware step
    uint8_t slot = 0;
    uint8_t link = 0;     // byte 10
    uint8_t zero = 0;     // byte 11
    std::vector<uint8_t> payload;
    uint8_t reply = 0;    // reply code sent ('Q', 'R', 'S'), 0 when none was sent
    bool stored = false;  // a write that changed the device's tables

    bool IsWrite() const { return command == kCommandWrite; }
    bool IsRead() const { return command == kCommandRead; }
    bool IsSystem() const { return block == kBlockSystem; }
};

// What a firmware update left in the device.
struct CDevSimFirmware {
    std::vector<int> steps;        // step codes of every verified firmware frame, in order
    int handshakeReports = 0;      // raw 'C' 0x11 reports seen over HID
    int enterCount = 0;            // step 54 frames taken
    bool dspErased = false;        // step 58 seen since the last step 54
    std::vector<uint8_t> dsp;      // DSP region as written by step 59 (0xFF where unwritten)
    int dspHighWater = 0;          // highest DSP address written + 1
    int dspPackets = 0;
    std::vector<uint8_t> mcuStart; // the 4 bytes of step 55
    std::vector<uint8_t> mcu;      // step 56 payloads, concatenated (padding included)
    int mcuPackets = 0;
    int checksum = -1;             // the byte of step 57, -1 before it arrived
    bool done = false;             // step 57 arrived
};

struct CDevSimState {
    std::array<uint8_t, kImageSize> image{};
    std::array<std::array<uint8_t, kImageSize>, kGroupCount> groups{};
    std::array<std::array<uint8_t, kEffectGroupSize>, kEffectGroupCount> effectGroups{};
    std::array<uint8_t, kSystemAreaSize> systemArea{};
    std::array<uint8_t, kDelayFieldSize> delayField{};
    std::array<uint8_t, kSystemTextSize> systemText{};
    std::array<uint8_t, kIdTextSize> idText{};
    std::array<uint8_t, kSerialSize> serial{};
    uint8_t address = 1;
    uint8_t viewMode = 1;
    bool needsFirmware = false; // data reads are answered with an empty payload

    std::array<uint8_t, kLevelCount> levels{}; // the last level reply's twelve values
    int levelPolls = 0;

    std::vector<CDevSimRequest> requests; // every frame taken, bad ones included
    int badFrames = 0;
    // Frames that break the request layout (a wrong length for their kind, a stray
    // byte 11, a link flag where none belongs, a broken checksum...), one line each.
    // An end-to-end test of the program expects this to stay empty.
    std::vector<std::string> protocolErrors;
    int repliesSent = 0;
    int plugCycles = 0; // unplug-replug pairs, the firmware reboot included
    CDevSimFirmware firmware;

    // Offset and size of the block that a block type and channel address in an
    // image, or -1 when the pair lies outside it.
    static int BlockOffset(int block, int channel, int* size);
    std::string IdString() const;
    // Valid requests with this command, block type and item (-1: any).
    int CountRequests(uint8_t command, int block = -1, int item = -1) const;
};

} // namespace devsim
