#pragma once
// The model root's three channel containers. Each builds its elements once, owns them
// and deletes them with itself.
//
// Threads: caller holds g_csSendQueue.

#include <array>
#include <cstdint>
#include <memory>

#include "model/KTV_OutData.h"
#include "model/MIC_InData.h"
#include "model/Music_InData.h"
#include "platform/Types.h"

class CKTV_MicRoute {
public:
    static constexpr int kCount = 1;
    CKTV_MicRoute();
    int GetSize() const { return kCount; }
    CMIC_InData* GetAt(int i) { return i == 0 ? m_pMic.get() : nullptr; }
    const CMIC_InData* GetAt(int i) const { return i == 0 ? m_pMic.get() : nullptr; }
    int LoadFromImage(const uint8_t* block, int index);
    void SetAllChanged(BOOL flag);

private:
    std::unique_ptr<CMIC_InData> m_pMic;
};

class CKTV_MusicRoute {
public:
    static constexpr int kCount = 1;
    CKTV_MusicRoute();
    int GetSize() const { return kCount; }
    CMusic_InData* GetAt(int i) { return i == 0 ? m_pMusic.get() : nullptr; }
    const CMusic_InData* GetAt(int i) const { return i == 0 ? m_pMusic.get() : nullptr; }
    int LoadFromImage(const uint8_t* block, int index);
    void SetAllChanged(BOOL flag);

private:
    std::unique_ptr<CMusic_InData> m_pMusic;
};

class CKTV_OutRoute {
public:
    static constexpr int kCount = 6;
    CKTV_OutRoute();
    int GetSize() const { return kCount; }
    CKTV_OutData* GetAt(int i) { return i >= 0 && i < kCount ? m_Outputs[static_cast<size_t>(i)].get() : nullptr; }
    const CKTV_OutData* GetAt(int i) const
    {
        return i >= 0 && i < kCount ? m_Outputs[static_cast<size_t>(i)].get() : nullptr;
    }
    int LoadFromImage(const uint8_t* block, int index);
    void SetAllChanged(BOOL flag);

private:
    std::array<std::unique_ptr<CKTV_OutData>, kCount> m_Outputs;
};
