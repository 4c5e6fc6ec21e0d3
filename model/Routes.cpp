/*
 * Builds the mic, music and output channels with their colours, names, bands and indices, so that
 * each container is complete once constructed. Block loads are then passed to the element by
 * index, and change marks to all elements of a container.
 */
#include "model/Routes.h"

#include <string_view>

#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/Globals.h"

namespace {

// Being the last index, 8 stands for the nine bands 0..8, and 30 below for the 31 bands 0..30.
constexpr int kInputBandCount = 8;   // the builders take the last band index
constexpr int kOutputBandCount = 30;
constexpr int kInputCrossoverSlot = 10;
constexpr int kOutputCrossoverSlot = 32;
constexpr int kHighPassStart = 20;
constexpr int kFullRangeLowPass = 20000;

// Replaces the alpha with 255 and keeps the colour parts.
constexpr CArgb Opaque(CArgb c) { return {255, c.r, c.g, c.b}; }

template <class TInput>
std::unique_ptr<TInput> MakeInput(CArgb colour, const char* name, int inputIndex)
{
    auto input = std::make_unique<TInput>();
    input->SetCurveColors(Opaque(colour), Opaque(colour));
    input->SetName(name);
    input->SetInputIndex(inputIndex);
    input->InitBands(kInputBandCount, kInputCrossoverSlot, kFullRangeLowPass);
    return input;
}

struct OutputSetup {
    std::string_view name;
    CArgb colour;
    int role;
    int lowPass;
};
// A row's position becomes the channel number passed to SetChannel and the index GetAt takes, so
// reordering rows renumbers the outputs. The last row alone has a lower low-pass start, 500
// instead of 20000.
constexpr OutputSetup kOutputs[CKTV_OutRoute::kCount] = {
    {"FL", g_clrCurveFL, CFilter::kRoleFrontLeft, kFullRangeLowPass},
    {"FR", g_clrCurveFR, CFilter::kRoleFrontRight, kFullRangeLowPass},
    {"SL", g_clrCurveSL, CFilter::kRoleRear, kFullRangeLowPass},
    {"SR", g_clrCurveSR, CFilter::kRoleFrontLeft, kFullRangeLowPass},
    {"Center", g_clrCurveCenter, CFilter::kRoleFrontRight, kFullRangeLowPass},
    {"ULF", g_clrCurveULF, CFilter::kRoleRear, 500},
};

} // namespace

CKTV_MicRoute::CKTV_MicRoute() : CInputRoute(MakeInput<CMIC_InData>(g_clrCurveMic1, "Mic 1", 0)) {}

CKTV_MusicRoute::CKTV_MusicRoute()
    : CInputRoute(MakeInput<CMusic_InData>(g_clrCurveMusic1, "Music 1", kMusicChannel))
{
}

CKTV_OutRoute::CKTV_OutRoute()
{
    for (int c = 0; c < kCount; ++c) {
        const OutputSetup& s = kOutputs[c];
        auto out = std::make_unique<CKTV_OutData>();
        out->SetCurveColors(Opaque(s.colour), Opaque(s.colour));
        out->SetName(std::string(s.name));
        out->InitBands(kOutputBandCount, kOutputCrossoverSlot, s.role, kHighPassStart, s.lowPass);
        out->SetChannel(c);
        m_Outputs[static_cast<size_t>(c)] = std::move(out);
    }
}

int CKTV_OutRoute::LoadFromImage(const uint8_t* block, int index)
{
    CKTV_OutData* out = GetAt(index);
    // An index outside 0..5 gives a null pointer and so returns 0 without touching the block.
    return out ? out->LoadFromBlock(block) : 0;
}

void CKTV_OutRoute::SetAllChanged(BOOL flag)
{
    // No null check is needed, as the constructor fills every slot.
    for (auto& out : m_Outputs)
        out->SetAllChanged(flag);
}
