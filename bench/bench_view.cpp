// Speed of the main form. Targets: a fader move or a band drag on the graph, up to the
// repainted window with the edits and the page following, under 16 ms (one frame at
// 60 Hz); RefreshControls after a full image read under 5 ms (refresh_alone_ms; the time
// shown adds the one paint of the whole window it leaves); start to the window shown
// with every control under 250 ms, printed beside an empty window of the same size made
// in the same run, with the resident memory of both; a gain change reaching the
// simulator within two link cycles (10 ms each).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <algorithm>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "controls/BitmapSlider.h"
#include "controls/FStatic.h"
#include "link/LinkSession.h"
#include "model/Bytes.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "platform/Settings.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimHidDevice.h"
#include "view/ChannelStrip.h"
#include "view/MainLayout.h"
#include "view/MivraView.h"

namespace {

constexpr int kLinkCycleMs = 10;

void SendMouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButtons bs)
{
    QMouseEvent ev(type, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton, bs, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

long ResidentKb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void Drain(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The form offline, every channel parametric with lifted bands, shown.
struct Form {
    Form()
    {
        SetSettingsStore(std::make_shared<CMemorySettings>());
        g_nViewMode = 1;
        InitDefaultData();
        model = std::make_unique<CKTV_Data>();
        for (int c = 0; c < 6; ++c) {
            CKTV_OutData* ch = model->GetOutput(c);
            ch->SetEqMode(0);
            for (int b = 0; b < 31; ++b)
                ch->GetBand(b)->SetGainIndex(200 + ((b * 7 + c * 3) % 13 - 6) * 10);
        }
        session = std::make_unique<CLinkSession>(*model);
        view = std::make_unique<CMivraView>();
        view->resize(kLayoutWidth, kLayoutHeight);
        view->OnInitialUpdate(model.get(), session.get(), nullptr);
        view->show();
        Drain(20);
    }
    ~Form()
    {
        view.reset();
        session.reset();
    }
    std::unique_ptr<CKTV_Data> model;
    std::unique_ptr<CLinkSession> session;
    std::unique_ptr<CMivraView> view;
};

void BM_FaderMoveToRepaintedWindow(benchmark::State& state)
{
    Form f;
    CChannelStrip& strip = f.view->Strip(2);
    CBitmapSlider* slider = strip.GainSlider();
    const QPoint thumb(slider->width() / 2, slider->ThumbCentre());
    SendMouse(slider, QEvent::MouseButtonPress, thumb, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        const int d = (++step % 2) ? 30 : 0;
        SendMouse(slider, QEvent::MouseMove, thumb + QPoint(0, d), Qt::LeftButton);
        strip.SetGainFromSlider(false); // what the slider's moving notice runs
        f.view->repaint();
    }
    SendMouse(slider, QEvent::MouseButtonRelease, thumb, Qt::NoButton);
}
BENCHMARK(BM_FaderMoveToRepaintedWindow)->Unit(benchmark::kMillisecond);

void BM_BandDragToRepaintedWindow(benchmark::State& state)
{
    Form f;
    CFStatic* graph = f.view->Graph();
    const CRect h = f.model->GetOutput(0)->GetBand(17)->GetHandleRect();
    const QPoint start(h.CenterPoint().x, h.CenterPoint().y);
    SendMouse(graph, QEvent::MouseMove, start, Qt::NoButton);
    SendMouse(graph, QEvent::MouseButtonPress, start, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        const int d = (++step % 2) ? 20 : -20;
        SendMouse(graph, QEvent::MouseMove, start + QPoint(d, -d), Qt::LeftButton);
        f.view->ApplyGraphChange(17); // what the graph's change notice runs: the page follows
        f.view->repaint();
    }
    SendMouse(graph, QEvent::MouseButtonRelease, start, Qt::NoButton);
}
BENCHMARK(BM_BandDragToRepaintedWindow)->Unit(benchmark::kMillisecond);

void BM_RefreshControlsAfterImageRead(benchmark::State& state)
{
    Form f;
    f.model->StoreToImage();
    double refreshNs = 0;
    for (auto _ : state) {
        state.PauseTiming(); // the read itself is the model's, not the form's
        f.model->LoadFromImage(g_DeviceImage, 0);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        f.view->RefreshControls();
        refreshNs += t.nsecsElapsed();
        f.view->repaint(); // and the one paint it leaves
    }
    state.counters["refresh_alone_ms"] = benchmark::Counter(refreshNs / 1e6, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RefreshControlsAfterImageRead)->Unit(benchmark::kMillisecond);

// Start to the window shown with every control, and an empty window of the same size.
void BM_StartToShown(benchmark::State& state)
{
    const bool empty = state.range(0) == 0;
    long rssGrowth = 0;
    for (auto _ : state) {
        const long before = ResidentKb();
        QElapsedTimer t;
        t.start();
        if (empty) {
            QWidget w;
            w.resize(kLayoutWidth, kLayoutHeight);
            w.show();
            QApplication::processEvents();
            w.repaint();
            state.SetIterationTime(t.nsecsElapsed() / 1e9);
            rssGrowth = std::max(rssGrowth, ResidentKb() - before);
        } else {
            Form f;
            f.view->repaint();
            state.SetIterationTime(t.nsecsElapsed() / 1e9);
            rssGrowth = std::max(rssGrowth, ResidentKb() - before);
        }
    }
    state.counters["rss_growth_kB"] = static_cast<double>(rssGrowth);
    state.counters["rss_kB"] = static_cast<double>(ResidentKb());
    state.SetLabel(empty ? "empty window" : "main form");
}
BENCHMARK(BM_StartToShown)->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// A gain edit on the form until the simulator took its slot write, in link cycles.
void BM_GainChangeToDevice(benchmark::State& state)
{
    SetSettingsStore(std::make_shared<CMemorySettings>());
    g_nViewMode = 1;
    InitDefaultData();
    devsim::CDevSim sim;
    auto usb = std::make_unique<devsim::CDevSimHidScope>(sim);
    auto model = std::make_unique<CKTV_Data>();
    auto session = std::make_unique<CLinkSession>(*model);
    auto view = std::make_unique<CMivraView>();
    view->resize(kLayoutWidth, kLayoutHeight);
    view->OnInitialUpdate(model.get(), session.get(), nullptr);
    view->show();
    QElapsedTimer wait;
    wait.start();
    while (!(g_bOnline.load() && !g_bBulkTransfer.load()) && wait.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!g_bOnline.load()) {
        state.SkipWithError("the form did not connect to the simulator");
        return;
    }
    Drain(300);
    CChannelStrip& strip = view->Strip(2);
    int gain = 30;
    double cycles = 0;
    for (auto _ : state) {
        gain = gain == 30 ? 31 : 30;
        sim.ClearLog();
        QElapsedTimer t;
        t.start();
        strip.GainSlider()->SetValue(gain);
        strip.SetGainFromSlider(false);
        const int g = gain;
        while (!sim.Inspect([g](const devsim::CDevSimState& s) {
            for (const auto& r : s.requests)
                if (r.IsWrite() && r.block == kBlockOutput && r.item == 2 && r.payload.size() == 8 &&
                    GetI16(r.payload.data() + 2) == g)
                    return true;
            return false;
        }))
            QApplication::processEvents(QEventLoop::AllEvents, 1);
        const double ms = t.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms / 1000.0);
        cycles = ms / kLinkCycleMs;
    }
    state.counters["link_cycles_last"] = cycles;
    view.reset();
    session.reset();
    usb.reset();
    g_bOnline = 0;
}
BENCHMARK(BM_GainChangeToDevice)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
