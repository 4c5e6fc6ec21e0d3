// Loading the whole model from the live image: what the program does after every
// complete device read and every preset file load, under g_csSendQueue, which the worker
// needs every cycle. Target: a tuned image loads within 1.5x of computing every filter of
// the model once (BM_ComputeEveryFilterOnce), and the worker waits no longer than that.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTV_Data.h"
#include "platform/Rect.h"

namespace {

const CRect kPlot(0, 0, 900, 400);
constexpr int kSlope48 = 6;

std::vector<CKTVEQ*> EveryList(CKTV_Data& model)
{
    std::vector<CKTVEQ*> lists = {&model.GetEffect()->GetFilterList(), &model.GetMicInput(0)->GetEQ(),
                                  &model.GetMusicInput(0)->GetEQ()};
    for (int c = 0; c < CKTV_OutRoute::kCount; ++c)
        lists.push_back(&model.GetOutput(c)->GetEQ());
    return lists;
}

// Every band of every list away from 0 dB with its own width, both crossovers of every
// list in use at their steepest: no filter loads flat.
void Tune(CKTV_Data& model)
{
    for (CKTVEQ* eq : EveryList(model)) {
        const int bands = eq->GetSize() - 2;
        for (int i = 0; i < bands; ++i) {
            CFilter* f = eq->GetAt(i);
            f->SetGainIndex(i % 2 ? 260 : 150);
            f->SetBandwidthIndex(15 + 9 * i);
        }
        eq->GetHighPass()->SetSlope(kSlope48, FALSE);
        eq->GetHighPass()->SetFrequency(80, FALSE);
        eq->GetLowPass()->SetSlope(kSlope48, FALSE);
        eq->GetLowPass()->SetFrequency(8000, FALSE);
    }
}

struct CTunedModel {
    CKTV_Data model;
    std::vector<uint8_t> image;
    CTunedModel()
    {
        InitDefaultData();
        model.SetGraphRect(kPlot);
        Tune(model);
        model.StoreToImage();
        image.assign(g_DeviceImage, g_DeviceImage + kImageSize);
    }
    void Load()
    {
        std::copy(image.begin(), image.end(), g_DeviceImage);
        model.LoadFromImage(g_DeviceImage, 0);
    }
};

void BM_LoadTunedImage(benchmark::State& state)
{
    CTunedModel tuned;
    for (auto _ : state) {
        tuned.Load();
        benchmark::DoNotOptimize(g_DeviceImage[0]);
    }
}
BENCHMARK(BM_LoadTunedImage)->Unit(benchmark::kMicrosecond);

// The floor of a load: every filter of the model computed once from its values.
void BM_ComputeEveryFilterOnce(benchmark::State& state)
{
    CTunedModel tuned;
    tuned.Load();
    const std::vector<CKTVEQ*> lists = EveryList(tuned.model);
    int filters = 0;
    for (auto _ : state) {
        filters = 0;
        for (CKTVEQ* eq : lists) {
            for (int i = 0; i < eq->GetSize(); ++i, ++filters)
                eq->GetAt(i)->ComputeResponse();
        }
        benchmark::DoNotOptimize(lists.front()->GetAt(0)->GetPower());
    }
    state.counters["filters"] = filters;
}
BENCHMARK(BM_ComputeEveryFilterOnce)->Unit(benchmark::kMicrosecond);

// What the worker sees: a second thread takes g_csSendQueue over and over, as its cycle
// does, while loads run one after another; its longest wait is how long a load holds the
// lock. Between loads the worker gets its turn (the lock is not fair, and the program
// never loads back to back), so no wait spans two loads.
void BM_LoadTunedImageWorkerWait(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    CTunedModel tuned;
    std::atomic<bool> stop{false};
    std::atomic<int64_t> longestNs{0};
    std::atomic<uint64_t> turns{0};
    std::thread worker([&] {
        while (!stop.load()) {
            const auto t0 = Clock::now();
            {
                std::lock_guard<std::recursive_mutex> lock(g_csSendQueue);
                turns.fetch_add(1);
            }
            const int64_t waited = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count();
            if (waited > longestNs.load())
                longestNs.store(waited);
            std::this_thread::yield();
        }
    });
    std::vector<int64_t> longestPerLoad;
    for (auto _ : state) {
        tuned.Load();
        state.PauseTiming();
        for (const uint64_t seen = turns.load(); turns.load() == seen;)
            std::this_thread::yield();
        longestPerLoad.push_back(longestNs.exchange(0));
        state.ResumeTiming();
    }
    stop.store(true);
    worker.join();
    if (longestPerLoad.empty())
        return;
    // The median load's longest wait; the longest of all includes the scheduler's pauses.
    std::sort(longestPerLoad.begin(), longestPerLoad.end());
    state.counters["wait_us"] = static_cast<double>(longestPerLoad[longestPerLoad.size() / 2]) / 1000.0;
    state.counters["wait_max_us"] = static_cast<double>(longestPerLoad.back()) / 1000.0;
}
BENCHMARK(BM_LoadTunedImageWorkerWait)->Unit(benchmark::kMicrosecond);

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
