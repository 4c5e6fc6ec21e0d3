#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QWheelEvent>

#include "ControlTestUtil.h"
#include "controls/BitmapSlider.h"
#include "controls/ControlMessages.h"
#include "controls/NumEdit.h"
#include "controls/SkinTable.h"
#include "controls/SliderGeometry.h"

namespace {

TEST(SliderGeometry, ChannelFaderPixelMap)
{
    // Track 130 high, thumb 25, margins 5 and 1: span 99, centre 17 at the top.
    const SliderTravel t{130, 25, 5, 1, 0, 60};
    EXPECT_EQ(t.Span(), 99);
    EXPECT_EQ(t.PosToPixel(0), 17);
    EXPECT_EQ(t.PosToPixel(60), 116);
    EXPECT_EQ(t.PosToPixel(30), 17 + 49); // 49.5 truncated
    EXPECT_EQ(t.PixelToPos(17), 0);
    EXPECT_EQ(t.PixelToPos(116), 60);
    EXPECT_EQ(t.PixelToPos(66), 29);      // 29.69 truncated
    EXPECT_EQ(t.ClampPixel(0), 17);
    EXPECT_EQ(t.ClampPixel(500), 117);
    const SliderTravel band{75, 22, 5, 1, 0, 400};
    EXPECT_EQ(band.PosToPixel(200), 16 + 23);
    EXPECT_EQ(band.PixelToPos(16), 0);
}

class SliderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(200, 200);
        slider = new CBitmapSlider(&window);
        SetCtrlId(slider, 8652);
        ASSERT_TRUE(slider->SetTrackBitmaps(281, 283, FALSE));
        ASSERT_TRUE(slider->SetThumbBitmaps(358, 282, TRUE, CBitmapSlider::kKeyFromPixel, 0, 0));
        slider->SetRange(0, 60);
        slider->SetMargins(32, 5, 1, 1);
        other = new QLineEdit(&window);
        other->move(100, 0);
        log.Listen(slider);
        ShowActive(window);
    }
    QPoint ThumbPoint() const { return QPoint(38, slider->ThumbCentre()); }

    CManualClock clock;
    QWidget window;
    CBitmapSlider* slider = nullptr;
    QLineEdit* other = nullptr;
    NoticeLog log;
};

TEST_F(SliderFixture, TakesTheTrackSizeAndInvertsTheValue)
{
    EXPECT_EQ(slider->size(), QSize(58, 130));
    EXPECT_EQ(slider->GetValue(), 60); // position 0: thumb at the top
    slider->SetValue(0);
    EXPECT_EQ(slider->GetPos(), 60);
    EXPECT_EQ(slider->ThumbCentre(), 116);
    slider->SetValue(75);
    EXPECT_EQ(slider->GetValue(), 60);
    slider->SetFrequency(1000); // value mode 0: stays
    EXPECT_EQ(slider->GetValue(), 60);
}

TEST_F(SliderFixture, KeysStepAndNotify)
{
    slider->setFocus();
    DeliverPosted();
    log.notices.clear();
    slider->SetValue(30);
    QTest::keyClick(slider, Qt::Key_Up);
    EXPECT_EQ(slider->GetValue(), 31);
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(slider->GetValue(), 30);
    QTest::keyClick(slider, Qt::Key_PageUp);
    EXPECT_EQ(slider->GetValue(), 50);
    QTest::keyClick(slider, Qt::Key_Home);
    EXPECT_EQ(slider->GetValue(), 60);
    QTest::keyClick(slider, Qt::Key_End);
    EXPECT_EQ(slider->GetValue(), 0);
    QTest::keyClick(slider, Qt::Key_Down); // at the bottom already: nothing moves, nothing is told
    QTest::keyClick(slider, Qt::Key_A); // not a slider key: no notice
    DeliverPosted();
    ASSERT_EQ(log.Count(WM_SLIDER_MOVED), 5);
    EXPECT_EQ(log.notices.back().wParam, 8652);
    EXPECT_EQ(log.notices.back().lParam, 60); // the position, not the value
    // Tab leaves the slider; the arrows stayed in it.
    QTest::keyClick(slider, Qt::Key_Tab);
    EXPECT_FALSE(slider->hasFocus());
}

TEST_F(SliderFixture, WheelStepsOnlyOnWholeNotchesAndNotifiesEachStep)
{
    slider->SetValue(30);
    auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(20, 20), slider->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(slider, &e);
    };
    wheel(120);
    EXPECT_EQ(slider->GetValue(), 31);
    wheel(-120);
    wheel(-120);
    EXPECT_EQ(slider->GetValue(), 29);
    wheel(40); // a fraction of a notch moves nothing and tells nothing
    EXPECT_EQ(slider->GetValue(), 29);
    // A sideways tilt is not the wheel: no step and no notice.
    QWheelEvent tilt(QPointF(20, 20), slider->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(120, 0),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(slider, &tilt);
    EXPECT_EQ(slider->GetValue(), 29);
    DeliverPosted();
    EXPECT_EQ(log.Count(WM_SLIDER_MOVED), 3);
}

TEST_F(SliderFixture, TrackClickMovesExactlyOneStep)
{
    slider->SetValue(40);
    other->setFocus();
    slider->setFocus(); // already focused: the press posts no focus notice
    DeliverPosted();
    log.notices.clear();
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(38, 125));
    EXPECT_EQ(slider->GetValue(), 39);
    EXPECT_FALSE(slider->IsDragging());
    QTest::mouseMove(slider, QPoint(38, 60));
    EXPECT_EQ(slider->GetValue(), 39); // no drag after a track click
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(38, 60));
    DeliverPosted();
    EXPECT_EQ(log.Count(WM_SLIDER_MOVED), 1);
    EXPECT_EQ(log.Count(WM_SLIDER_MOVING), 0);

    // Above the thumb: one step up, whatever the distance; held past a tick, the tick
    // reports it and the release has nothing more to tell.
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(38, 2));
    clock.Advance(60);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(38, 2));
    DeliverPosted();
    EXPECT_EQ(slider->GetValue(), 40);
    EXPECT_EQ(log.Count(WM_SLIDER_MOVING), 1);
    EXPECT_EQ(log.Count(WM_SLIDER_MOVED), 1);
}

TEST_F(SliderFixture, DragReportsAtMostEvery50ms)
{
    slider->SetValue(60);
    slider->setFocus();
    DeliverPosted();
    log.notices.clear();
    const QPoint grab = ThumbPoint() + QPoint(0, 3); // grabbed 3 px below the centre
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, grab);
    EXPECT_TRUE(slider->IsDragging());
    EXPECT_EQ(slider->GetValue(), 60);
    // One second of movement, a mouse move every 10 ms.
    int y = grab.y();
    for (int i = 0; i < 100; ++i) {
        y = i < 50 ? y + 2 : y - 1;
        QTest::mouseMove(slider, QPoint(38, y));
        clock.Advance(10);
    }
    // The last move comes after the last tick: the release reports it.
    y += 6;
    QTest::mouseMove(slider, QPoint(38, y));
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(38, y));
    DeliverPosted();
    EXPECT_LE(log.Count(WM_SLIDER_MOVING), 20);
    EXPECT_GE(log.Count(WM_SLIDER_MOVING), 15);
    EXPECT_EQ(log.Count(WM_SLIDER_MOVED), 1);
    // The position follows the pointer less the grab offset.
    EXPECT_EQ(slider->GetPos(), SliderTravel({130, 25, 5, 1, 0, 60}).PixelToPos(y - 3));
    // Each notice tells a new position, the last one where the thumb ended.
    for (size_t i = 1; i < log.notices.size(); ++i)
        EXPECT_NE(log.notices[i].lParam, log.notices[i - 1].lParam) << i;
    EXPECT_EQ(log.notices.back().lParam, slider->GetPos());

    // Grabbing the thumb and letting it go again moves nothing and tells nothing.
    log.notices.clear();
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, ThumbPoint());
    clock.Advance(60);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, ThumbPoint());
    DeliverPosted();
    EXPECT_TRUE(log.notices.empty());
}

TEST_F(SliderFixture, FocusHighlightsTheEditAndTellsNothing)
{
    CNumEdit edit(&window);
    edit.move(100, 50);
    edit.show();
    slider->SetLinkedEdit(&edit);
    edit.SetLinkedWnd(slider);
    other->setFocus();
    DeliverPosted();
    log.notices.clear();
    slider->setFocus();
    DeliverPosted();
    EXPECT_TRUE(log.notices.empty()) << "the focus moves no value: a notice would send it again";
    EXPECT_TRUE(edit.IsHighlighted());
    EXPECT_TRUE(slider->IsActive());
    other->setFocus();
    EXPECT_FALSE(edit.IsHighlighted());
    EXPECT_FALSE(slider->IsActive());
    // The edit's own focus lights the slider.
    edit.setFocus();
    EXPECT_TRUE(slider->IsActive());
}

TEST_F(SliderFixture, ThumbKeyColourIsTransparent)
{
    const QImage thumb = LoadSkinImage(358);
    ASSERT_FALSE(thumb.isNull());
    const QImage masked = MaskKeyColour(thumb, CBitmapSlider::kKeyFromPixel, 0, 0);
    EXPECT_EQ(qAlpha(masked.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(masked.pixel(6, 12)), 255);
    // Drawn over the track: the corner shows the track, the middle the thumb.
    other->setFocus();
    slider->SetValue(30);
    const QImage shot = slider->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int top = slider->ThumbCentre() - 12;
    const QImage track = LoadSkinImage(283);
    EXPECT_EQ(shot.pixel(32, top) | 0xFF000000u, track.pixel(32, top) | 0xFF000000u);
    EXPECT_EQ(shot.pixel(38, top + 12) | 0xFF000000u, thumb.pixel(6, 12) | 0xFF000000u);
}

} // namespace
