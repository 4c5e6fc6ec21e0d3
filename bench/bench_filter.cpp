// Response maths and curve speed, each beside its limit: the same sections designed from
// the same values, their power ratios multiplied in one tight loop and one log10 taken
// per grid point. Targets: a channel's curve from scratch within 1.5x of its limit, and
// a crossover drag step within 1.5x of its own.
//
// `bench_filter --print-sections` prints the busy channel's sections, the grid's angles
// and the model's curve instead, for bench/scipy_channel.py, which times scipy's sosfreqz
// on the same sections.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "model/Conversions.h"
#include "model/Filter.h"
#include "model/FilterResponse.h"
#include "model/Globals.h"
#include "model/KTVEQ.h"

namespace {

const CRect kPlot(35, 10, 935, 410);
constexpr int kBusyBands = 31;
constexpr int kMaxSections = kBusyBands + 2 * kCrossoverSectionsMax;
constexpr int kSlope48 = 6;

// A channel with every band in use, so that no filter is skipped as flat, and both
// crossovers at 48 dB/oct: 31 + 4 + 4 sections.
void BuildBusyChannel(CKTVEQ& eq)
{
    eq.BuildOutputBands(30, 32, CFilter::kRoleFrontLeft, 20, 20000);
    for (int i = 0; i < kBusyBands; ++i) {
        CFilter* f = eq.GetAt(i);
        f->SetGraphic(FALSE);
        f->SetGainIndex(i % 2 ? 260 : 150);
        f->SetBandwidthIndex(15 + 9 * i);
    }
    eq.GetHighPass()->SetFrequency(80, FALSE);
    eq.GetHighPass()->SetSlope(kSlope48, FALSE);
    eq.GetLowPass()->SetFrequency(8000, FALSE);
    eq.GetLowPass()->SetSlope(kSlope48, FALSE);
    eq.SetGraphRect(kPlot);
    eq.UpdateCurve();
}

// ---- the limit, written as plainly as the maths allows

struct CTrigTable {
    double cosw[kPowerPoints];
    double sinw[kPowerPoints];
    CTrigTable()
    {
        for (int i = 0; i < kPowerPoints; ++i) {
            const double w = GridAngle(GridFreq(std::min(i, kGridPoints - 1)));
            cosw[i] = std::cos(w);
            sinw[i] = std::sin(w);
        }
    }
};
const CTrigTable kTrig;

int CrossoverSections(const CFilter& f, CBiquad* out)
{
    const int slopeCase = CrossoverCase(f.GetSlope(), f.GetSlopeSet());
    return f.GetType() == CFilter::kHighPass
               ? HighPassSections(f.GetCrossoverType(), slopeCase, f.GetFrequency(), out)
               : LowPassSections(f.GetCrossoverType(), slopeCase, f.GetFrequency(), out);
}

// The busy channel's sections, designed from its filters' values.
int ChannelSections(CKTVEQ& eq, CBiquad* out)
{
    int n = 0;
    for (int i = 0; i < kBusyBands; ++i) {
        const CFilter* f = eq.GetAt(i);
        out[n++] = PeakingSection(GridFreq(FreqToIndex(f->GetFrequency())), f->GetGain(), f->GetBandwidth());
    }
    n += CrossoverSections(*eq.GetHighPass(), out + n);
    n += CrossoverSections(*eq.GetLowPass(), out + n);
    return n;
}

// product[i] *= |H(w_i)|^2 of each section, held within +-300 dB as the model does, with
// the same choice of vector width.
R4M_LOOP_BODY void MultiplySectionsBody(const CBiquad* sections, int n, double* __restrict product)
{
    for (int j = 0; j < n; ++j) {
        const CBiquad& s = sections[j];
        const double a1 = s.a1 / s.a0, a2 = s.a2 / s.a0;
        const double b0 = s.b0 / s.a0, b1 = s.b1 / s.a0, b2 = s.b2 / s.a0;
        for (int i = 0; i < kPowerPoints; ++i) {
            const double c = kTrig.cosw[i], sn = kTrig.sinw[i];
            const double dr = c + a1 + a2 * c, di = sn - a2 * sn;
            const double nr = b0 * c + b1 + b2 * c, ni = b0 * sn - b2 * sn;
            const double r = (nr * nr + ni * ni) / (dr * dr + di * di);
            product[i] *= std::min(std::max(r, 1e-30), 1e30);
        }
    }
}

#if R4M_HAS_WIDE_LOOPS
R4M_WIDE_LOOPS void MultiplySectionsWide(const CBiquad* sections, int n, double* product)
{
    MultiplySectionsBody(sections, n, product);
}
#endif

void MultiplySections(const CBiquad* sections, int n, double* product)
{
#if R4M_HAS_WIDE_LOOPS
    if (HasWideLoops()) {
        MultiplySectionsWide(sections, n, product);
        return;
    }
#endif
    MultiplySectionsBody(sections, n, product);
}

// dB and the pixel rows of a 400-pixel plot, as the channel curve ends.
void ProductToRows(const double* product, double* dB, CPoint* rows)
{
    for (int i = 0; i < kGridPoints; ++i) {
        dB[i] = 10.0 * std::log10(product[i]);
        rows[i].y = static_cast<int>(10.0 * (20 - std::clamp(dB[i], -1e4, 1e4)) + 0.5) + CFilter::kPlotTop;
    }
}

// ---- single filters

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
        benchmark::DoNotOptimize(f.GetPower());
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
        benchmark::DoNotOptimize(f.GetPower());
    }
}
// type 3 high-pass / 4 low-pass; crossover type 0 LR, 1 Bessel, 2 Butterworth; slope 0..6
BENCHMARK(BM_ComputeResponseCrossover)
    ->ArgsProduct({{3, 4}, {0, 1, 2}, {0, 1, 2, 3, 4, 5, 6}})
    ->ArgNames({"type", "xo", "slope"});

// One band's own dB curve, as the graph draws it: derived from its power ratios.
void BM_BandDbCurve(benchmark::State& state)
{
    CKTVEQ eq;
    BuildBusyChannel(eq);
    CFilter* band = eq.GetAt(17);
    for (auto _ : state) {
        band->ComputeResponse();
        benchmark::DoNotOptimize(band->GetPolygon());
    }
}
BENCHMARK(BM_BandDbCurve)->Unit(benchmark::kMicrosecond);

// ---- the channel curve

// As the graph asks for it on every redraw: the 33 filters' stored power ratios (each kept
// up to date by its setters) multiplied into pixel rows.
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

// From scratch: every filter recomputed from its values, then the curve, as a whole
// channel load or a link copy costs it.
void BM_ChannelCurveFromScratch(benchmark::State& state)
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
BENCHMARK(BM_ChannelCurveFromScratch)->Unit(benchmark::kMicrosecond);

// Its limit: the 39 sections designed and evaluated in one array, one log10 per point,
// then the rows.
void BM_ChannelCurveLimit(benchmark::State& state)
{
    CKTVEQ eq;
    BuildBusyChannel(eq);
    CBiquad sections[kMaxSections];
    double product[kPowerPoints];
    double dB[kGridPoints];
    CPoint rows[kGridPoints];
    for (auto _ : state) {
        const int n = ChannelSections(eq, sections);
        std::fill_n(product, kPowerPoints, 1.0);
        MultiplySections(sections, n, product);
        ProductToRows(product, dB, rows);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["sections"] = ChannelSections(eq, sections);
}
BENCHMARK(BM_ChannelCurveLimit)->Unit(benchmark::kMicrosecond);

// The busy channel's 39 sections multiplied into one product by each copy of the model's
// loops over the grid; both report whether the wide copy's product has the plain copy's
// bits, and a difference stops the run.
void GridLoopsProduct(const CGridLoops& loops, const CBiquad* sections, int n, double* product)
{
    std::fill_n(product, kPowerPoints, 1.0);
    for (int j = 0; j < n; ++j)
        loops.sectionPoints(sections[j], true, product);
}

void BM_GridLoops(benchmark::State& state)
{
    const CGridLoops* wide = WideGridLoops();
    if (!wide) {
        state.SkipWithError("no wide copy in this build or on this processor");
        return;
    }
    const CGridLoops& loops = state.range(0) ? *wide : PlainGridLoops();
    CKTVEQ eq;
    BuildBusyChannel(eq);
    CBiquad sections[kMaxSections];
    const int n = ChannelSections(eq, sections);
    double product[kPowerPoints];
    for (auto _ : state) {
        GridLoopsProduct(loops, sections, n, product);
        benchmark::DoNotOptimize(product);
    }
    double plain[kPowerPoints];
    double wideProduct[kPowerPoints];
    GridLoopsProduct(PlainGridLoops(), sections, n, plain);
    GridLoopsProduct(*wide, sections, n, wideProduct);
    const bool same = std::memcmp(plain, wideProduct, sizeof plain) == 0;
    state.counters["same_bits"] = same ? 1 : 0;
    if (!same)
        state.SkipWithError("the wide copy's product differs from the plain copy's");
}
BENCHMARK(BM_GridLoops)->Arg(0)->Arg(1)->ArgName("wide")->Unit(benchmark::kMicrosecond);

// ---- drag steps

// Back and forth over 40 pixels, so that every step changes the filter.
int DragOffset(int step) { return (step % 80) < 40 ? step % 40 : 40 - step % 40; }

void BM_DragStep(benchmark::State& state)
{
    CKTVEQ eq;
    BuildBusyChannel(eq);
    CFilter* band = eq.GetAt(17);
    const CPoint start = band->GetHandleRect().CenterPoint();
    band->BeginDrag(start);
    int step = 0;
    for (auto _ : state) {
        const int dx = DragOffset(step++);
        benchmark::DoNotOptimize(band->DragBand(CPoint(start.x + dx + 1, start.y + dx / 2 + 1)));
        eq.UpdateCurve();
        benchmark::DoNotOptimize(eq.GetCurve());
    }
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);

// The dearest drag: the 48 dB/oct low-pass (four sections) moved along its row, then
// the channel curve.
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
        const int dx = DragOffset(step++);
        benchmark::DoNotOptimize(lp->DragCrossover(CPoint(start.x - dx - 1, start.y), partner));
        eq.UpdateCurve();
        benchmark::DoNotOptimize(eq.GetCurve());
    }
}
BENCHMARK(BM_DragStepCrossover)->Unit(benchmark::kMicrosecond);

// Its limit: the low-pass's four sections designed at the new frequency, multiplied with
// the rest of the channel (kept from before the drag), one log10 per point, the rows.
void BM_DragStepCrossoverLimit(benchmark::State& state)
{
    CKTVEQ eq;
    BuildBusyChannel(eq);
    CFilter& lp = *eq.GetLowPass();
    CBiquad sections[kMaxSections];
    double rest[kPowerPoints];
    std::fill_n(rest, kPowerPoints, 1.0);
    const int n = ChannelSections(eq, sections);
    MultiplySections(sections, n - kCrossoverSectionsMax, rest);
    const int plotWidth = kPlot.Width();
    const int startX = FreqToPos(lp.GetFrequency(), plotWidth);
    double product[kPowerPoints];
    double dB[kGridPoints];
    CPoint rows[kGridPoints];
    int step = 0;
    for (auto _ : state) {
        const int frequency = PosToFreq(startX - DragOffset(step++) - 1, plotWidth);
        const int count = LowPassSections(lp.GetCrossoverType(), kSlope48, frequency, sections);
        std::copy_n(rest, kPowerPoints, product);
        MultiplySections(sections, count, product);
        ProductToRows(product, dB, rows);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_DragStepCrossoverLimit)->Unit(benchmark::kMicrosecond);

// One line per section "b0 b1 b2 a0 a1 a2", then one line of the grid's angles and one
// of the channel's curve in dB as the model computes it.
void PrintSections()
{
    CKTVEQ eq;
    BuildBusyChannel(eq);
    CBiquad sections[kMaxSections];
    const int n = ChannelSections(eq, sections);
    for (int j = 0; j < n; ++j) {
        const CBiquad& s = sections[j];
        std::printf("%.17g %.17g %.17g %.17g %.17g %.17g\n", s.b0, s.b1, s.b2, s.a0, s.a1, s.a2);
    }
    for (int i = 0; i < kGridPoints; ++i)
        std::printf("%.17g%c", GridAngle(GridFreq(i)), i + 1 < kGridPoints ? ' ' : '\n');
    double dB[kGridPoints];
    eq.ChannelResponse(dB);
    for (int i = 0; i < kGridPoints; ++i)
        std::printf("%.17g%c", dB[i], i + 1 < kGridPoints ? ' ' : '\n');
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--print-sections") == 0) {
        PrintSections();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
