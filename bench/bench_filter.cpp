// Response maths and curve speed. Targets on the development machine: one output channel's
// whole curve (31 bands and two crossovers summed) under 100 us; a drag step (one filter
// moved and recomputed, the curve summed) under 20 us.

#include <benchmark/benchmark.h>

#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTVEQ.h"

namespace {

const CRect kPlot(35, 10, 935, 410);

// A channel with every band in use, so that no filter is skipped as flat.
void BuildBusyChannel(CKTVEQ& eq)
{
    eq.BuildOutputBands(30, 32, CFilter::kRoleFrontLeft, 20, 20000);
    for (int i = 0; i < 31; ++i) {
        CFilter* f = eq.GetAt(i);
        f->SetGraphic(FALSE);
        f->SetGainIndex(i % 2 ? 260 : 150);
        f->SetBandwidthIndex(15 + 9 * i);
    }
    eq.GetHighPass()->SetFrequency(80, FALSE);
    eq.GetLowPass()->SetFrequency(8000, FALSE);
    eq.GetLowPass()->SetSlope(6, FALSE);
    eq.SetGraphRect(kPlot);
    eq.UpdateCurve();
}

void BM_ComputeResponseBand(benchmark::State& state)
{
    const int type = static_cast<int>(state.range(0));
    const int slope = static_cast<int>(state.range(1));
    CFilter f;
    f.SetType(type);
    f.SetSlope(slope, FALSE);
    f.SetFrequency(1000, FALSE);
    f.SetGainIndex(260);
    f.SetPlotSize(kPlot);
    for (auto _ : state) {
        f.ComputeResponse();
        benchmark::DoNotOptimize(f.GetResponse());
    }
}
// peaking; low shelf 6 and 12 dB/oct; high shelf 6 and 12 dB/oct
BENCHMARK(BM_ComputeResponseBand)->Args({0, 0})->Args({1, 0})->Args({1, 1})->Args({2, 0})->Args({2, 1});

void BM_ComputeResponseCrossover(benchmark::State& state)
{
    const int type = static_cast<int>(state.range(0));
    CFilter f;
    f.SetType(type);
    f.SetIsBand(FALSE);
    f.SetCrossoverType(static_cast<int>(state.range(1)), FALSE);
    f.SetSlope(static_cast<int>(state.range(2)), FALSE);
    f.SetFrequency(1000, FALSE);
    f.SetPlotSize(kPlot);
    for (auto _ : state) {
        f.ComputeResponse();
        benchmark::DoNotOptimize(f.GetResponse());
    }
}
// type 3 high-pass / 4 low-pass; crossover type 0 LR, 1 Bessel, 2 Butterworth; slope 0..6
BENCHMARK(BM_ComputeResponseCrossover)
    ->ArgsProduct({{3, 4}, {0, 1, 2}, {0, 1, 2, 3, 4, 5, 6}})
    ->ArgNames({"type", "xo", "slope"});

// The channel curve as the graph asks for it on every redraw: the 33 filters' stored
// responses (each kept up to date by its setters) summed into pixel rows.
void BM_ChannelCurve(benchmark::State& state)
{
    CKTVEQ eq;
    BuildBusyChannel(eq);
    for (auto _ : state) {
        eq.UpdateCurve();
        benchmark::DoNotOptimize(eq.GetCurve());
    }
}
BENCHMARK(BM_ChannelCurve)->Unit(benchmark::kMicrosecond);

// Every filter recomputed from its values, then summed: what a whole-channel load or a
// link copy costs.
void BM_ChannelCurveRecomputed(benchmark::State& state)
{
    CKTVEQ eq;
    BuildBusyChannel(eq);
    for (auto _ : state) {
        for (int i = 0; i < eq.GetSize(); ++i)
            eq.GetAt(i)->ComputeResponse();
        eq.UpdateCurve();
        benchmark::DoNotOptimize(eq.GetCurve());
    }
}
BENCHMARK(BM_ChannelCurveRecomputed)->Unit(benchmark::kMicrosecond);

void BM_DragStep(benchmark::State& state)
{
    CKTVEQ eq;
    BuildBusyChannel(eq);
    CFilter* band = eq.GetAt(17);
    const CPoint start = band->GetHandleRect().CenterPoint();
    band->BeginDrag(start);
    int step = 0;
    for (auto _ : state) {
        // Back and forth over 40 pixels, so that every step changes the band.
        const int dx = (step % 80) < 40 ? step % 40 : 40 - step % 40;
        ++step;
        benchmark::DoNotOptimize(band->DragBand(CPoint(start.x + dx + 1, start.y + dx / 2 + 1)));
        eq.UpdateCurve();
        benchmark::DoNotOptimize(eq.GetCurve());
    }
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);

// The dearest drag: the 48 dB/oct low-pass (four sections) moved along its row.
void BM_DragStepCrossover(benchmark::State& state)
{
    CKTVEQ eq;
    BuildBusyChannel(eq);
    CFilter* lp = eq.GetLowPass();
    const int partner = eq.GetHighPass()->GetFrequency();
    const CPoint start = lp->GetHandleRect().CenterPoint();
    lp->BeginDrag(start);
    int step = 0;
    for (auto _ : state) {
        const int dx = (step % 80) < 40 ? step % 40 : 40 - step % 40;
        ++step;
        benchmark::DoNotOptimize(lp->DragCrossover(CPoint(start.x - dx - 1, start.y), partner));
        eq.UpdateCurve();
        benchmark::DoNotOptimize(eq.GetCurve());
    }
}
BENCHMARK(BM_DragStepCrossover)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

