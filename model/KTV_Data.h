#pragma once
// Root of the parameter model: the effect block, the mic and music inputs and the six
// output channels. It loads the whole model from the live image and stores it back,
// hands the graph's plot rectangle to every channel, clears every change flag when a
// connection starts or ends, and picks the next change to send in a fixed order.
//
// Threads: the whole-model operations below take g_csSendQueue themselves, so either
// thread may call them. Callers that go on to work with a channel object hold the lock
// around that work (see the channel classes).

#include <memory>

#include "model/Effect_Data.h"
#include "model/Routes.h"
#include "model/SendData.h"
#include "platform/Rect.h"

class CKTV_Data {
public:
    // Builds every object and resets the link groups.
    CKTV_Data();
    ~CKTV_Data();
    CKTV_Data(const CKTV_Data&) = delete;
    CKTV_Data& operator=(const CKTV_Data&) = delete;

    CEffect_Data* GetEffect() { return &m_Effect; }
    CMIC_InData* GetMicInput(int i) { return m_MicRoute.GetAt(i); }
    CMusic_InData* GetMusicInput(int i) { return m_MusicRoute.GetAt(i); }
    CKTV_OutData* GetOutput(int c) { return m_OutRoute.GetAt(c); }
    const CEffect_Data* GetEffect() const { return &m_Effect; }
    const CMIC_InData* GetMicInput(int i) const { return m_MicRoute.GetAt(i); }
    const CMusic_InData* GetMusicInput(int i) const { return m_MusicRoute.GetAt(i); }
    const CKTV_OutData* GetOutput(int c) const { return m_OutRoute.GetAt(c); }

    // Loads every object from a 2184-byte image (callers pass g_DeviceImage). The input
    // levels of the live image are clamped and out-of-range crossover frequencies of the
    // image corrected first. Mode 0 or 10 (a device read) also loads the effect block;
    // other modes (-1 for preset files) leave it as it is. Returns the number of band
    // records refused as impossible (0 for a sound image); those bands take their
    // construction values, so the result does not depend on what was loaded before.
    int LoadFromImage(uint8_t* image, int mode);
    // Writes every object into the live image, without frames.
    void StoreToImage();
    void SetGraphRect(const CRect& rect);
    // Clears every change flag and ends every frequency step: nothing stale is sent
    // after a connection starts or ends.
    void ClearChangedAll();
    // The first change in the fixed scan order, cleared, stored into the live image and
    // returned as its write frame; the level poll when nothing changed. Never nullptr.
    std::unique_ptr<CSendData> GetNextChangedCommand();

private:
    CEffect_Data m_Effect;
    CKTV_MicRoute m_MicRoute;
    CKTV_MusicRoute m_MusicRoute;
    CKTV_OutRoute m_OutRoute;
};
