#pragma once
// The model root's three channel containers. Each builds its elements once, owns them
// and deletes them with itself.
//
// Threads: caller holds g_csSendQueue.

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "model/KTV_OutData.h"
#include "model/MIC_InData.h"
#include "model/Music_InData.h"
#include "platform/Types.h"

// The container of one input: the mic's and the music input's differ only in the
// element they build.
template <class TInput>
class CInputRoute {
public:
    static constexpr int kCount = 1;
    int GetSize() const { return kCount; }
    TInput* GetAt(int i) { return i == 0 ? m_pInput.get() : nullptr; }
    const TInput* GetAt(int i) const { return i == 0 ? m_pInput.get() : nullptr; }
    int LoadFromImage(const uint8_t* block, int index)
    {
        TInput* input = GetAt(index);
        return input ? input->LoadFromBlock(block) : 0;
    }
    void SetAllChanged(BOOL flag) { m_pInput->SetAllChanged(flag); }

protected:
    explicit CInputRoute(std::unique_ptr<TInput> input) : m_pInput(std::move(input)) {}

private:
    std::unique_ptr<TInput> m_pInput;
};

class CKTV_MicRoute : public CInputRoute<CMIC_InData> {
public:
    CKTV_MicRoute();
};

class CKTV_MusicRoute : public CInputRoute<CMusic_InData> {
public:
    CKTV_MusicRoute();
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
