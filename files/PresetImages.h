#pragma once
// A working copy of everything a preset file may change: the live image, the stored
// group images, the system area and the delay table. A reader fills the copy and
// commits it in one step once the whole file has been accepted, so a refused file
// changes nothing.

#include <cstdint>

#include "model/DeviceImage.h"

inline constexpr int kMaxListeningPosition = kListenPositions - 1;

struct CPresetImages {
    uint8_t live[kImageSize];
    uint8_t groups[kGroupCount][kImageSize];
    uint8_t system[kSystemAreaSize];
    uint8_t delay[kDelayFieldSize];

    // Copies the program-wide tables into the working copy (under g_csSendQueue).
    void Capture();
    // Limits the current listening position, then copies the working copy back, under
    // g_csSendQueue: the worker's reply parser writes the same tables.
    void Commit();
};

// A current listening position above the last one names no row of the delay table
// and no position button; it becomes the last position.
void LimitListeningPosition(uint8_t* delayField);
