#pragma once
// What the link needs from the parameter model. The view hands the link an adapter
// over its CKTV_Data; tests hand it a small fake. Kept as an interface so that the
// link builds, runs and is tested without the model's classes.

#include <memory>

#include "model/SendData.h"

class ILinkModel {
public:
    virtual ~ILinkModel() = default;

    // Worker thread, under g_csSendQueue: the first raised change flag in the
    // model's scan order as a one-slot frame, or the level poll when nothing changed.
    virtual std::unique_ptr<CSendData> GetNextChangedCommand() = 0;

    // GUI thread.
    virtual void ClearChangedAll() = 0;
    // Loads every model object from the live image (mode: the group of the read).
    virtual void LoadFromImage(int mode) = 0;
    // Stores every model object into the live image.
    virtual void StoreToImage() = 0;

    // Output channel c's on/off state and its basic slot (slot 31), for the transfers
    // that keep a channel silent while its block is rewritten.
    virtual bool GetOutputOn(int channel) = 0;
    virtual void SetOutputOn(int channel, bool on) = 0;
    virtual void ClearOutputBasicChanged(int channel) = 0;
    // Stores the basic slot into the live image and builds its write frame.
    virtual std::unique_ptr<CSendData> MakeOutputBasicFrame(int channel) = 0;
    // Stores the whole output channel into the live image.
    virtual void StoreOutputToImage(int channel) = 0;
};
