// Speed of the response graph. Targets: a full paint with six curves and 33 markers into
// a 1204 x 679 image under 4 ms; a mouse move that drags a band, up to the repainted
// graph, under 16 ms (one frame at 60 Hz).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <memory>

#include "controls/FStatic.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"

namespace {

constexpr int kWidth = 1204;
constexpr int kHeight = 679;

// Every channel parametric, every band lifted or cut a little, crossovers in use, and every
// curve switched on: the most the graph ever has to draw.
struct BusyGraph {
    BusyGraph()
    {
        g_nViewMode = 1;
        for (int c = 0; c < 6; ++c) {
            CKTV_OutData* ch = model.GetOutput(c);
            ch->SetEqMode(0);
            for (int b = 0; b < 31; ++b) {
                CFilter* f = ch->GetBand(b);
                f->SetGainIndex(200 + ((b * 7 + c * 3) % 13 - 6) * 10);
                f->SetBandwidthIndex(20 + (b * 11) % 80);
            }
            ch->GetHighPass()->SetFrequency(40 + 10 * c, FALSE);
            ch->GetLowPass()->SetFrequency(12000 - 1000 * c, FALSE);
            g_bCurveVisible[c] = 1;
        }
        graph.resize(kWidth, kHeight);
        graph.SetModel(&model);
        graph.ShowOutputChannel(0);
        graph.SetMode(4);
    }
    CKTV_Data model;
    CFStatic graph;
    QImage image{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};
};

void Paint(BusyGraph& g)
{
    QPainter p(&g.image);
    g.graph.Render(p);
}

void SendMouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons bs)
{
    QMouseEvent ev(type, QPointF(p), w->mapToGlobal(QPointF(p)), b, bs, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

void BM_PaintGraphSixCurves(benchmark::State& state)
{
    BusyGraph g;
    for (auto _ : state) {
        g.graph.Redraw(-1); // recomputes the six curves, as every redraw does
        Paint(g);
        benchmark::DoNotOptimize(g.image.constBits());
    }
}
BENCHMARK(BM_PaintGraphSixCurves)->Unit(benchmark::kMillisecond);

void BM_DragStepToRepaint(benchmark::State& state)
{
    BusyGraph g;
    CFilter* band = g.model.GetOutput(0)->GetBand(17);
    const CRect h = band->GetHandleRect();
    const QPoint start(h.CenterPoint().x, h.CenterPoint().y);
    SendMouse(&g.graph, QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
    SendMouse(&g.graph, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        // Up and to the right and back: every move changes the band.
        const int d = (++step % 2) ? 24 : -24;
        SendMouse(&g.graph, QEvent::MouseMove, start + QPoint(d, -d), Qt::NoButton, Qt::LeftButton);
        Paint(g);
        benchmark::DoNotOptimize(g.image.constBits());
    }
    SendMouse(&g.graph, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    if (g.graph.GetLastDragResult() == 0)
        state.SkipWithError("the drag did not change the band");
}
BENCHMARK(BM_DragStepToRepaint)->Unit(benchmark::kMillisecond);

} // namespace
