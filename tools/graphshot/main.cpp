// Renders the response graph with a busy channel, and the main window, to PNG files:
//   graphshot [graph.png] [window.png] [caption.png] [--chinese] [--bypass]
// The pictures are what the program shows, drawn without a screen.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cstring>
#include <string>

#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/MivraApp.h"
#include "app/MivraDoc.h"
#include "controls/FStatic.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "view/MivraView.h"

namespace {

struct Band {
    // Counted from 0: index 21 is the 3150 Hz band, which the pointer comment in main calls band
    // 22.
    int index;
    int type;
    int frequency;
    double gainDb;
    // Goes to SetBandwidthIndex as it stands, so it is an index and not a Q factor.
    int qCode;
};

// A front channel tuned for a car door: a bass lift, a cut of the door resonance, a
// presence dip and a gentle treble shelf, crossed over at 80 Hz and 9 kHz.
const Band kFrontLeft[] = {
    {2, CFilter::kLowShelf, 63, 4.5, 40},  {6, CFilter::kPeaking, 125, -6.0, 60},
    {11, CFilter::kPeaking, 400, 3.0, 90}, {17, CFilter::kPeaking, 1600, -4.5, 40},
    {21, CFilter::kPeaking, 3150, 6.0, 70}, {26, CFilter::kHighShelf, 8000, -3.0, 10},
};
const Band kFrontRight[] = {
    {5, CFilter::kPeaking, 100, 5.0, 80}, {14, CFilter::kPeaking, 800, -3.5, 60},
    {22, CFilter::kPeaking, 4000, 2.5, 100},
};
const Band kSub[] = {{3, CFilter::kPeaking, 40, 6.0, 90}, {7, CFilter::kPeaking, 80, -2.0, 80}};

// N is deduced from the array, so tables of different lengths need no separate count. Bands a
// table does not list are not written and keep the settings they had.
template <size_t N>
void Tune(CKTV_OutData* ch, const Band (&bands)[N], int hp, int lp)
{
    ch->SetEqMode(0);
    for (const Band& b : bands) {
        CFilter* f = ch->GetBand(b.index);
        f->SetType(b.type);
        f->SetFrequency(b.frequency, FALSE);
        // The gain index counts tenths of a decibel from -20 dB, so 0 dB is 200, 4.5 dB gives 245
        // and -6 dB gives 140. Adding 0.5 makes the cast round to nearest, which holds as long as
        // the gain is not below -20 dB.
        f->SetGainIndex(static_cast<int>((b.gainDb + 20.0) * 10.0 + 0.5));
        f->SetBandwidthIndex(b.qCode);
        if (b.type != CFilter::kPeaking)
            f->SetSlope(1, FALSE);
    }
    ch->GetHighPass()->SetCrossoverType(0, FALSE);
    ch->GetHighPass()->SetSlope(2, FALSE);
    ch->GetHighPass()->SetFrequency(hp, FALSE);
    ch->GetLowPass()->SetCrossoverType(2, FALSE);
    ch->GetLowPass()->SetSlope(2, FALSE);
    ch->GetLowPass()->SetFrequency(lp, FALSE);
    // Runs once, after the bands and both crossovers have their final values.
    ch->UpdateCurve();
}

// p is in the widget's own coordinates. sendEvent delivers at once and does not take ownership, so
// the event can live on the stack and the widget has handled it on return.
void Hover(QWidget* w, QPoint p)
{
    QMouseEvent ev(QEvent::MouseMove, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

} // namespace

// Returns 1 if startup fails and 2, 3 or 4 if the graph, window or caption picture can't be saved.
// It stops at the first failure, so pictures already written stay.
int main(int argc, char* argv[])
{
    std::string graphPng = "graph.png";
    std::string windowPng = "window.png";
    std::string captionPng;
    bool chinese = false;
    bool bypass = false;
    // Counts the arguments that are not switches. The first test increments it even when it fails,
    // so the second path is recognised by the value 2; from the third on, the last one wins.
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--chinese") == 0)
            chinese = true;
        else if (std::strcmp(argv[i], "--bypass") == 0)
            bypass = true;
        else if (positional++ == 0)
            graphPng = argv[i];
        else if (positional == 2)
            windowPng = argv[i];
        else
            captionPng = argv[i];
    }

    UseFixedPixelGeometry();
    QApplication qapp(argc, argv);
    CMivraApp theApp;
    if (!theApp.InitInstance(CCommandLine{}))
        return 1;
    g_bChinese = chinese ? 1 : 0;

    CMainFrame* frame = theApp.MainFrame();
    // A reference, so the tuning below changes the document's own model.
    CKTV_Data& model = frame->GetActiveDocument()->GetModel();
    Tune(model.GetOutput(0), kFrontLeft, 80, 9000);
    Tune(model.GetOutput(1), kFrontRight, 70, 12000);
    Tune(model.GetOutput(5), kSub, 25, 90);
    if (bypass)
        model.GetOutput(0)->BypassAllBands(TRUE);
    g_bCurveVisible[1] = 1;
    g_bCurveVisible[5] = 1;

    CMivraView* view = frame->GetActiveChild()->MainView();
    CFStatic* graph = view->Graph();
    graph->ShowOutputChannel(0);
    graph->SetMode(4);
    // The pointer rests on band 22 (3150 Hz): it is current and shows its bandwidth handles.
    const CRect h = model.GetOutput(0)->GetBand(21)->GetHandleRect();
    Hover(graph, QPoint(h.CenterPoint().x, h.CenterPoint().y));

    QImage img(graph->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is filled before anything is drawn.
    img.fill(QColor(0x1b, 0x1e, 0x24));
    {
        // The inner block ends the painter before the image is saved.
        QPainter p(&img);
        graph->Render(p);
    }
    if (!img.save(QString::fromStdString(graphPng)))
        return 2;
    if (!frame->grab().save(QString::fromStdString(windowPng)))
        return 3;
    // Without a third path this step is skipped. It comes after the window picture, which
    // therefore shows the frame before OnOpenCaptionView.
    if (!captionPng.empty()) {
        frame->OnOpenCaptionView();
        if (!frame->grab().save(QString::fromStdString(captionPng)))
            return 4;
    }
    theApp.ExitInstance();
    return 0;
}
