// The response graph driven with mouse events, as the user drags: hover, band drags,
// bandwidth handles, both crossovers, the 50 ms change notice, and what is painted.
// Expected values come from the axis formulas, not from the model's own conversions:
// column(f) = trunc(log10(f / 20) * 218) + 35 and row(dB) = 10 + (20 - dB) / 40 * 270
// for the 700 x 300 graph (plot 655 x 270 at 35, 10).
#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <memory>

#include "ControlTestUtil.h"
#include "controls/ControlMessages.h"
#include "controls/FStatic.h"
#include "controls/RepeatTimer.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"

namespace {

constexpr int kChannel = 1; // CH2: crossover role 8
constexpr int kCode = 768 + kChannel;
constexpr int kBand1k = 17; // ISO band at 1000 Hz

int Column(double f) { return static_cast<int>(std::log10(f / 20.0) * 218) + 35; }
int Row(double dB) { return 10 + static_cast<int>(std::lround((20.0 - dB) / 40.0 * 270)); }
QPoint Centre(const CRect& r) { return QPoint(r.CenterPoint().x, r.CenterPoint().y); }

class GraphInteraction : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_nViewMode = 1;
        g_bOnline = 0;
        g_bChinese = 0;
        for (int& v : g_bCurveVisible)
            v = 0;
        clock = std::make_unique<CManualClock>();
        model = std::make_unique<CKTV_Data>();
        graph = std::make_unique<CFStatic>();
        graph->resize(700, 300);
        ShowActive(*graph);
        graph->SetNotifyView(graph.get());
        graph->SetModel(model.get());
        graph->ShowOutputChannel(kChannel);
        graph->SetMode(4);
        log.Listen(graph.get());
    }
    void TearDown() override { g_nViewMode = 1; }

    CKTV_OutData* Channel() { return model->GetOutput(kChannel); }
    CFilter* Band(int i) { return Channel()->GetBand(i); }

    void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent ev(type, QPointF(p), graph->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(graph.get(), &ev);
    }
    void Move(QPoint p) { Send(QEvent::MouseMove, p, Qt::NoButton, m_buttons); }
    void Press(QPoint p)
    {
        m_buttons = Qt::LeftButton;
        Send(QEvent::MouseButtonPress, p, Qt::LeftButton, m_buttons);
    }
    void Release(QPoint p)
    {
        m_buttons = Qt::NoButton;
        Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, m_buttons);
    }
    // Hover onto the filter's marker, press, move to `to`, release.
    void DragHandle(CFilter* f, QPoint to)
    {
        const QPoint from = Centre(f->GetHandleRect());
        Move(from);
        Press(from);
        Move(to);
        Release(to);
    }
    // Lets the notice timer run and delivers what it posted.
    void Tick(int ms)
    {
        clock->Advance(ms);
        DeliverPosted();
    }
    QImage Paint()
    {
        QImage img(graph->size(), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        graph->Render(p);
        return img;
    }

    std::unique_ptr<CManualClock> clock;
    std::unique_ptr<CKTV_Data> model;
    std::unique_ptr<CFStatic> graph;
    NoticeLog log;
    Qt::MouseButtons m_buttons = Qt::NoButton;
};

TEST_F(GraphInteraction, HoverMakesAMarkerCurrentAndLeavingDropsOnlyACrossover)
{
    Move(Centre(Band(kBand1k)->GetHandleRect()));
    EXPECT_EQ(graph->GetCurrentItem(), Band(kBand1k));
    EXPECT_EQ(graph->GetCurrentItemIndex(), kBand1k);
    EXPECT_TRUE(graph->IsHover());
    EXPECT_EQ(graph->cursor().shape(), Qt::SizeAllCursor);

    Move(QPoint(300, Row(18)));
    EXPECT_FALSE(graph->IsHover());
    EXPECT_EQ(graph->GetCurrentItem(), Band(kBand1k)) << "a band stays current";
    EXPECT_EQ(graph->cursor().shape(), Qt::ArrowCursor);

    Move(Centre(Channel()->GetHighPass()->GetHandleRect()));
    EXPECT_EQ(graph->GetCurrentItemIndex(), 31);
    Move(QPoint(300, Row(18)));
    EXPECT_EQ(graph->GetCurrentItem(), nullptr) << "a crossover is dropped";
    EXPECT_FALSE(graph->IsHover());
}

TEST_F(GraphInteraction, DraggingAParametricBandMovesFrequencyAndGain)
{
    Channel()->SetEqMode(0);
    DragHandle(Band(kBand1k), QPoint(Column(2000), Row(6)));
    EXPECT_NEAR(Band(kBand1k)->GetFrequency(), 2000, 40);
    // The row of +6 dB, within the half decibel that one pixel row spans.
    EXPECT_NEAR(Band(kBand1k)->GetGain(), 6.0, 0.6);
    EXPECT_FALSE(Band(kBand1k)->IsBypassed());
    EXPECT_EQ(graph->GetLastDragResult(), TRUE);

    Tick(kGraphNotifyTimerMs);
    ASSERT_EQ(log.notices.size(), 1u);
    EXPECT_EQ(log.notices[0].message, WM_GRAPH_CHANGED);
    EXPECT_EQ(log.notices[0].wParam, kBand1k);
    EXPECT_EQ(log.notices[0].lParam, kCode);
}

TEST_F(GraphInteraction, ADragThroughTheWindowStaysWithTheGraph)
{
    // As on screen: the graph is a child of the form, and the events come through the
    // window, so the press must hold the pointer for the graph until the release.
    QWidget form;
    form.resize(760, 360);
    graph->setParent(&form);
    graph->move(30, 40);
    graph->show();
    ShowActive(form);
    Channel()->SetEqMode(0);
    const QPoint offset(30, 40);
    const QPoint from = Centre(Band(kBand1k)->GetHandleRect()) + offset;
    const QPoint to = QPoint(Column(2000), Row(6)) + offset;
    QWindow* window = form.windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::mouseMove(window, from);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(window, (from + to) / 2);
    QTest::mouseMove(window, to);
    EXPECT_NEAR(Band(kBand1k)->GetFrequency(), 2000, 40);
    EXPECT_NEAR(Band(kBand1k)->GetGain(), 6.0, 0.6);
    // Off the graph, over the form: the graph still has the pointer and the band follows.
    const QPoint beyond(offset.x() + graph->width() + 20, to.y());
    QTest::mouseMove(window, beyond);
    EXPECT_GT(Band(kBand1k)->GetFrequency(), 10000);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, beyond);
    EXPECT_FALSE(Band(kBand1k)->Marks().bHandleDrag) << "the release ended the drag";
    graph->setParent(nullptr);
}

TEST_F(GraphInteraction, AGraphicBandMovesOnlyInGain)
{
    ASSERT_TRUE(Band(kBand1k)->IsGraphic());
    DragHandle(Band(kBand1k), QPoint(Column(2000), Row(-10)));
    EXPECT_EQ(Band(kBand1k)->GetFrequency(), 1000);
    EXPECT_NEAR(Band(kBand1k)->GetGain(), -10.0, 0.6);
}

TEST_F(GraphInteraction, PressAndReleaseWithoutMovingPostsNothing)
{
    const QPoint c = Centre(Band(kBand1k)->GetHandleRect());
    Move(c);
    Press(c);
    Release(c);
    Tick(200);
    EXPECT_EQ(log.Count(WM_GRAPH_CHANGED), 0);
    EXPECT_TRUE(Band(kBand1k)->IsBypassed());
}

TEST_F(GraphInteraction, ADragOfOneSecondPostsAtMostTwentyNotices)
{
    Channel()->SetEqMode(0);
    const QPoint c = Centre(Band(kBand1k)->GetHandleRect());
    Move(c);
    Press(c);
    for (int i = 0; i < 100; ++i) {
        Move(QPoint(c.x() + (i % 2 ? 30 : -30), Row(i % 2 ? 8 : -8)));
        Tick(10);
    }
    const int during = log.Count(WM_GRAPH_CHANGED);
    EXPECT_LE(during, 20);
    EXPECT_GE(during, 15);
    Release(c);
    Tick(kGraphNotifyTimerMs);
    EXPECT_FALSE(graph->IsChangePending()) << "the last change is told within 50 ms";
    for (const PostedNotice& n : log.notices) {
        EXPECT_EQ(n.wParam, kBand1k);
        EXPECT_EQ(n.lParam, kCode);
    }
}

TEST_F(GraphInteraction, BandwidthHandlesWidenAndNarrowAParametricBand)
{
    Channel()->SetEqMode(0);
    CFilter* f = Band(kBand1k);
    Move(Centre(f->GetHandleRect()));
    const QPoint low = Centre(f->GetLowBandwidthRect());
    Move(low);
    EXPECT_TRUE(graph->IsHover());
    EXPECT_TRUE(f->Marks().bLowHover);
    Press(low);
    // The low handle on the column of 500 Hz: one octave below 1 kHz (Q code 95).
    Move(QPoint(Column(500), low.y()));
    Release(QPoint(Column(500), low.y()));
    EXPECT_NEAR(f->GetBandwidthIndex(), 95, 1);
    EXPECT_EQ(f->GetFrequency(), 1000);

    const QPoint high = Centre(f->GetHighBandwidthRect());
    Move(high);
    EXPECT_TRUE(f->Marks().bHighHover);
    Press(high);
    // Half an octave above 1 kHz: 0.50 octave, Q code 45.
    Move(QPoint(Column(1000 * std::sqrt(2.0)), high.y()));
    Release(QPoint(Column(1000 * std::sqrt(2.0)), high.y()));
    EXPECT_NEAR(f->GetBandwidthIndex(), 45, 1);

    Tick(kGraphNotifyTimerMs);
    ASSERT_GE(log.notices.size(), 1u);
    EXPECT_EQ(log.notices.back().wParam, kBand1k);
}

TEST_F(GraphInteraction, AGraphicBandHasNoBandwidthHandles)
{
    CFilter* f = Band(kBand1k);
    Move(Centre(f->GetHandleRect()));
    const QPoint low = Centre(f->GetLowBandwidthRect());
    Move(low);
    EXPECT_FALSE(graph->IsHover());
    Press(low);
    Move(QPoint(Column(500), low.y()));
    Release(QPoint(Column(500), low.y()));
    EXPECT_EQ(f->GetBandwidthIndex(), 15);
    Tick(100);
    EXPECT_EQ(log.Count(WM_GRAPH_CHANGED), 0);
}

TEST_F(GraphInteraction, CrossoversMoveButNeverPastEachOther)
{
    CFilter* hp = Channel()->GetHighPass();
    CFilter* lp = Channel()->GetLowPass();
    ASSERT_EQ(hp->GetFrequency(), 20);
    ASSERT_EQ(lp->GetFrequency(), 20000);

    DragHandle(hp, QPoint(Column(200), Centre(hp->GetHandleRect()).y()));
    EXPECT_NEAR(hp->GetFrequency(), 200, 4);
    Tick(kGraphNotifyTimerMs);
    ASSERT_EQ(log.notices.size(), 1u);
    EXPECT_EQ(log.notices[0].wParam, 31);
    EXPECT_EQ(log.notices[0].lParam, kCode);

    DragHandle(lp, QPoint(Column(5000), Centre(lp->GetHandleRect()).y()));
    EXPECT_NEAR(lp->GetFrequency(), 5000, 100);
    Tick(kGraphNotifyTimerMs);
    ASSERT_EQ(log.notices.size(), 2u);
    EXPECT_EQ(log.notices[1].wParam, 32);

    // The high-pass dragged beyond the low-pass stops at the low-pass frequency.
    DragHandle(hp, QPoint(Column(15000), Centre(hp->GetHandleRect()).y()));
    EXPECT_EQ(hp->GetFrequency(), lp->GetFrequency());
    Tick(kGraphNotifyTimerMs);
    EXPECT_EQ(log.notices.back().wParam, 31);

    // And the low-pass dragged below the high-pass stops there.
    hp->SetFrequency(300, FALSE);
    DragHandle(lp, QPoint(Column(50), Centre(lp->GetHandleRect()).y()));
    EXPECT_EQ(lp->GetFrequency(), 300);
}

TEST_F(GraphInteraction, ACrossoverDragPassingOverABandKeepsTheCrossover)
{
    Channel()->SetEqMode(0);
    CFilter* hp = Channel()->GetHighPass();
    // Band 8 (125 Hz) lowered onto the high-pass row, on the way of the drag.
    Band(8)->SetGainIndex(80); // -12 dB
    const QPoint from = Centre(hp->GetHandleRect());
    Move(from);
    Press(from);
    Move(Centre(Band(8)->GetHandleRect()));
    EXPECT_EQ(graph->GetCurrentItemIndex(), 31);
    Move(QPoint(Column(400), from.y()));
    Release(QPoint(Column(400), from.y()));
    EXPECT_NEAR(hp->GetFrequency(), 400, 8);
    EXPECT_FALSE(hp->Marks().bHandleDrag);
    // Hovering the marker again without a press moves nothing.
    const int f = hp->GetFrequency();
    Move(Centre(hp->GetHandleRect()));
    Move(Centre(hp->GetHandleRect()) + QPoint(5, 0));
    EXPECT_EQ(hp->GetFrequency(), f);
}

TEST_F(GraphInteraction, OverlappingMarkersGoToTheLowerIndex)
{
    Channel()->SetEqMode(0);
    for (int i : {4, 3}) {
        Band(i)->SetFrequency(1000, FALSE);
        Band(i)->SetGainIndex(300); // +10 dB
    }
    Move(Centre(Band(4)->GetHandleRect()));
    EXPECT_EQ(graph->GetCurrentItemIndex(), 3);
}

TEST_F(GraphInteraction, AnotherModelLeavesNothingOfTheOldOneInHand)
{
    const QPoint c = Centre(Band(kBand1k)->GetHandleRect());
    Move(c);
    Press(c);
    ASSERT_EQ(graph->GetCurrentItem(), Band(kBand1k));
    auto other = std::make_unique<CKTV_Data>();
    graph->SetModel(other.get());
    model.reset(); // the bands the graph held are gone
    EXPECT_EQ(graph->GetCurrentItem(), nullptr);
    EXPECT_FALSE(graph->IsHover());
    Move(c + QPoint(0, 20));
    Release(c + QPoint(0, 20));
    Paint();
    EXPECT_EQ(graph->GetCurrentItem(), nullptr);
    model = std::move(other);
}

TEST_F(GraphInteraction, OtherViewModesIgnoreMovesButPressesTakeTheFocus)
{
    g_nViewMode = 0;
    graph->clearFocus();
    const QPoint c = Centre(Band(kBand1k)->GetHandleRect());
    Move(c);
    EXPECT_EQ(graph->GetCurrentItem(), nullptr);
    EXPECT_FALSE(graph->IsHover());
    Press(c);
    EXPECT_TRUE(graph->hasFocus());
    Release(c);
}

// A press on the graph stays with it, also where it moves nothing: the form under the
// graph would start dragging the window with it.
TEST(GraphPresses, StayWithTheGraphWhateverLiesUnderThePointer)
{
    struct Host : QWidget {
        int presses = 0;
        void mousePressEvent(QMouseEvent*) override { ++presses; }
    } host;
    host.resize(700, 300);
    CKTV_Data model;
    auto* graph = new CFStatic(&host);
    graph->resize(700, 300);
    graph->SetModel(&model);
    graph->ShowOutputChannel(0);
    graph->SetMode(4);
    ShowActive(host);
    for (QPoint p : {QPoint(300, 230), QPoint(5, 5)}) {
        QTest::mousePress(graph, Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseRelease(graph, Qt::LeftButton, Qt::NoModifier, p);
    }
    EXPECT_EQ(host.presses, 0);
}

// ---- painting: exact pixels only where nothing is antialiased

TEST_F(GraphInteraction, PlotOutlineAndGridAreDrawnInTheirColours)
{
    const QImage img = Paint();
    EXPECT_EQ(QColor(img.pixel(35, 60)), QColor(0, 180, 0));
    EXPECT_EQ(QColor(img.pixel(689, 60)), QColor(0, 180, 0));
    EXPECT_EQ(QColor(img.pixel(405, 60)), QColor(21, 100, 21)); // 1 kHz grid line
    EXPECT_EQ(QColor(img.pixel(300, 43)), QColor(21, 100, 21)); // +15 dB row
    EXPECT_EQ(QColor(img.pixel(300, 60)), QColor(0, 0, 0));
}

TEST_F(GraphInteraction, AxisAndMarkerTextsKeepTheirFontWhateverThePainterCarries)
{
    // The widget's font follows the interface language (a CJK family for Chinese): the
    // graph's own texts must not change with it.
    Move(Centre(Band(kBand1k)->GetHandleRect()));
    const QImage plain = Paint();
    QImage other(graph->size(), QImage::Format_RGB32);
    other.fill(Qt::white);
    {
        QPainter p(&other);
        QFont big = p.font();
        big.setPixelSize(30);
        big.setItalic(true);
        p.setFont(big);
        graph->Render(p);
    }
    EXPECT_EQ(other, plain);
}

TEST_F(GraphInteraction, AGraphWithoutAChannelIsTheEmptyGraph)
{
    CFStatic empty;
    empty.resize(700, 300);
    empty.SetModel(model.get());
    QImage img(empty.size(), QImage::Format_RGB32);
    QPainter p(&img);
    empty.Render(p);
    EXPECT_EQ(empty.GetMode(), 0);
    EXPECT_EQ(QColor(img.pixel(37, 60)), QColor(255, 0, 0));
}

TEST_F(GraphInteraction, HighlightFillsThatBandWhileTheCurrentBandShowsItsHandles)
{
    Channel()->SetEqMode(0);
    Band(5)->SetGainIndex(300); // 63 Hz, +10 dB
    Band(8)->SetGainIndex(260); // 125 Hz, +6 dB
    Move(Centre(Band(8)->GetHandleRect()));
    ASSERT_EQ(graph->GetCurrentItemIndex(), 8);
    graph->Redraw(5);
    const QImage img = Paint();
    // Inside band 5's area, between its peak and the 0 dB row, off every grid line.
    EXPECT_EQ(QColor(img.pixel(Column(63), 100)), QColor(68, 86, 98));
    // The current band's low bandwidth handle: outlined in the channel's colour.
    const CRect lowHandle = Band(8)->GetLowBandwidthRect();
    const CArgb c = Channel()->GetCurveColor();
    EXPECT_EQ(QColor(img.pixel(lowHandle.left, lowHandle.bottom - 1)), QColor(c.r, c.g, c.b));
    // The band text is that of the highlighted band.
    EXPECT_NE(Band(5)->GetLabel().find("63Hz"), std::string::npos);
}

TEST_F(GraphInteraction, AllBypassOverlayComesAndGoes)
{
    // Pixels of the overlay's opaque grey fill.
    auto greyPixels = [this] {
        const QImage img = Paint();
        int n = 0;
        for (int y = 10; y < 280; ++y)
            for (int x = 35; x < 690; ++x)
                n += QColor(img.pixel(x, y)) == QColor(155, 155, 155);
        return n;
    };
    constexpr int kStray = 20; // antialiased edges may hit the grey by chance
    // A new channel passes everything: every band at 0 dB, both crossovers at their ends.
    EXPECT_GT(greyPixels(), 200);
    Band(3)->SetGainIndex(230);
    graph->Redraw(-1);
    EXPECT_LT(greyPixels(), kStray);
    Channel()->BypassAllBands(TRUE);
    graph->Redraw(-1);
    EXPECT_GT(greyPixels(), 200);
    g_bChinese = 1;
    graph->Redraw(-1);
    EXPECT_GT(greyPixels(), 100) << "the Chinese text";
    g_bChinese = 0;
    Channel()->BypassAllBands(FALSE);
    graph->Redraw(-1);
    EXPECT_LT(greyPixels(), kStray);
}

TEST_F(GraphInteraction, AnOutputPageOutsideViewModes1And2StaysAsItWas)
{
    const QImage before = Paint();
    g_nViewMode = 0;
    Channel()->SetEqMode(0);
    Band(kBand1k)->SetGainIndex(360);
    graph->Redraw(-1);
    EXPECT_EQ(Paint(), before);
    g_nViewMode = 1;
    graph->Redraw(-1);
    EXPECT_NE(Paint(), before);
}

TEST_F(GraphInteraction, OtherChannelsShowOnlyWhileTheirCurveIsSwitchedOn)
{
    CKTV_OutData* ch1 = model->GetOutput(0);
    ch1->SetEqMode(0);
    ch1->GetBand(17)->SetGainIndex(350); // +15 dB at 1 kHz: well away from CH2's flat line
    const CArgb c = ch1->GetCurveColorPlus();
    auto ch1Pixels = [&] {
        const QImage img = Paint();
        int n = 0;
        for (int y = 10; y < 280; ++y)
            for (int x = 35; x < 690; ++x)
                n += QColor(img.pixel(x, y)) == QColor(c.r, c.g, c.b);
        return n;
    };
    graph->Redraw(-1);
    EXPECT_EQ(ch1Pixels(), 0);
    g_bCurveVisible[0] = 1;
    graph->Redraw(-1);
    EXPECT_GT(ch1Pixels(), 50);
    g_bCurveVisible[0] = 0;
}

TEST_F(GraphInteraction, InputPagesCarryTheirObjectCodeAndDragTheirCrossovers)
{
    graph->ShowMusicInput(0);
    EXPECT_EQ(graph->GetMode(), 3);
    EXPECT_EQ(graph->GetObjectCode(), 512);
    CFilter* hp = model->GetMusicInput(0)->GetHighPass();
    const int before = hp->GetFrequency();
    DragHandle(hp, QPoint(Column(300), Centre(hp->GetHandleRect()).y()));
    EXPECT_NE(hp->GetFrequency(), before);
    EXPECT_LE(hp->GetFrequency(), model->GetMusicInput(0)->GetLowPass()->GetFrequency());
    Tick(kGraphNotifyTimerMs);
    ASSERT_EQ(log.notices.size(), 1u);
    EXPECT_EQ(log.notices[0].lParam, 512);
    (void)Paint(); // an object page draws its curve as Bezier segments

    graph->ShowMicInput(0);
    EXPECT_EQ(graph->GetObjectCode(), 256);
    graph->ShowEffect();
    EXPECT_EQ(graph->GetMode(), 1);
    EXPECT_EQ(graph->GetObjectCode(), 0);
    EXPECT_EQ(graph->GetCurrentItem(), nullptr);
    (void)Paint();
}

} // namespace
