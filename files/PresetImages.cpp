/*
 * Moves the four device tables between the globals and a working copy, each way under a single
 * hold of the queue lock, so that the worker's parser cannot change one table between two copies.
 */
#include "files/PresetImages.h"

#include <cstring>
#include <mutex>

#include "model/Globals.h"

// The worker's reply parser writes the same tables under g_csSendQueue.
void CPresetImages::Capture()
{
    std::lock_guard<std::recursive_mutex> lock(g_csSendQueue);
    std::memcpy(live, g_DeviceImage, sizeof live);
    std::memcpy(groups, g_GroupImages, sizeof groups);
    std::memcpy(system, g_SystemArea, sizeof system);
    std::memcpy(delay, g_DelayField, sizeof delay);
}

void CPresetImages::Commit()
{
    // Works on the private copy, so it needs no lock yet; done first, it keeps an out-of-range
    // position from ever reaching g_DelayField.
    LimitListeningPosition(delay);
    std::lock_guard<std::recursive_mutex> lock(g_csSendQueue);
    std::memcpy(g_DeviceImage, live, sizeof live);
    std::memcpy(g_GroupImages, groups, sizeof groups);
    std::memcpy(g_SystemArea, system, sizeof system);
    std::memcpy(g_DelayField, delay, sizeof delay);
}

void LimitListeningPosition(uint8_t* delayField)
{
    if (delayField[kDelayCurrentPosition] > kMaxListeningPosition)
        delayField[kDelayCurrentPosition] = kMaxListeningPosition;
}
