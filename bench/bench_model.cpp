// Loading the whole model from the live image: what the program does after every
// complete device read and every preset file load.

#include <benchmark/benchmark.h>

#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTV_Data.h"
#include "platform/Rect.h"

namespace {

void BM_LoadFromImage(benchmark::State& state)
{
    InitDefaultData();
    CKTV_Data model;
    model.SetGraphRect(CRect(0, 0, 900, 400));
    model.StoreToImage();
    for (auto _ : state) {
        model.LoadFromImage(g_DeviceImage, 0);
        benchmark::DoNotOptimize(g_DeviceImage[0]);
    }
}
BENCHMARK(BM_LoadFromImage)->Unit(benchmark::kMicrosecond);

void BM_StoreToImage(benchmark::State& state)
{
    InitDefaultData();
    CKTV_Data model;
    for (auto _ : state) {
        model.StoreToImage();
        benchmark::DoNotOptimize(g_DeviceImage[0]);
    }
}
BENCHMARK(BM_StoreToImage)->Unit(benchmark::kMicrosecond);

void BM_ScanNothingChanged(benchmark::State& state)
{
    InitDefaultData();
    CKTV_Data model;
    for (auto _ : state)
        benchmark::DoNotOptimize(model.GetNextChangedCommand());
}
BENCHMARK(BM_ScanNothingChanged);

} // namespace

BENCHMARK_MAIN();
