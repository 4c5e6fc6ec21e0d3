/*
 * Drives three kinds of button with synthetic mouse events and a hand-advanced clock, then checks
 * click counts, posted notices and the id of the face on show. The fixture gives each test a fresh
 * clock, an active parent window and a notice log. Repeat and check notices are queued, so the
 * tests call DeliverPosted before judging the log or the state of a radio group. Buttons are
 * locals of the test body and so are destroyed before the window that is their parent.
 */
#include <gtest/gtest.h>

#include "ControlTestUtil.h"
#include "controls/BitButton.h"
#include "controls/ControlMessages.h"
#include "controls/SkinTable.h"
#include "controls/XPButton.h"
#include "controls/xSkinButton.h"

namespace {

class ButtonFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 200);
        ShowActive(window);
    }
    // Declared first, so it is built before the window and destroyed after it.
    CManualClock clock;
    QWidget window;
    // Must outlive the buttons it listens to, since the connection made by Listen captures the
    // log's address.
    NoticeLog log;
};

TEST_F(ButtonFixture, HeldArrowRepeatsEvery80msThenClicks)
{
    CXPButton b(&window);
    SetCtrlId(&b, 8910);
    b.SetBitmaps(9020, 9030, 9030, 0, 0, 0);
    b.SetAutoRepeat(TRUE);
    b.show();
    log.Listen(&b);
    int clicks = 0;
    QObject::connect(&b, &QAbstractButton::clicked, [&] { ++clicks; });
    QTest::mousePress(&b, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    // Repeats fall due at 80, 160 and 240 ms, so 245 ms gives three; the fourth would come at 320
    // ms.
    clock.Advance(245);
    EXPECT_EQ(b.GetRepeatCount(), 3);
    QTest::mouseRelease(&b, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    DeliverPosted();
    // Asserted, not merely expected, because the loop below indexes three entries.
    ASSERT_EQ(log.notices.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(log.notices[i].message, WM_BUTTON_REPEAT);
        EXPECT_EQ(log.notices[i].wParam, 8910);
        // A repeat notice carries the control id and a running count that starts at 1.
        EXPECT_EQ(log.notices[i].lParam, i + 1);
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b.GetRepeatCount(), 0);

    // Released within 80 ms: only the click.
    log.notices.clear();
    QTest::mousePress(&b, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    clock.Advance(70);
    QTest::mouseRelease(&b, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    DeliverPosted();
    EXPECT_TRUE(log.notices.empty());
    // The counter runs on from the first press, so 2 means one more click.
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonFixture, RepeatGoesOnOutsideTheButtonWhileHeld)
{
    CXPButton b(&window);
    b.SetBitmaps(9020, 9030, 9030, 0, 0, 0);
    b.SetAutoRepeat(TRUE);
    b.show();
    QTest::mousePress(&b, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    QTest::mouseMove(&b, QPoint(200, 150));
    // With the pointer outside, the repeats at 80 and 160 ms must still count.
    clock.Advance(170);
    EXPECT_EQ(b.GetRepeatCount(), 2);
    QTest::mouseRelease(&b, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
}

TEST_F(ButtonFixture, XPButtonFaceFollowsCheckHoverAndPress)
{
    CXPButton b(&window);
    // The first three ids serve the checked state and the last three the unchecked one, so
    // clearing the check without hover selects the fourth, 303.
    b.SetBitmaps(323, 323, 323, 303, 313, 313); // channel select CH1, English
    b.show();
    EXPECT_EQ(b.size(), LoadSkinImage(323).size()); // takes the bitmap's size
    // Puts the button in its unhovered state wherever the real pointer happens to be.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&b, &leave);
    EXPECT_EQ(b.CurrentFaceId(), 323u); // checked at first
    b.SetCheck(FALSE);
    EXPECT_EQ(b.CurrentFaceId(), 303u);
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), b.mapToGlobal(QPointF(3, 3)));
    QApplication::sendEvent(&b, &enter);
    EXPECT_EQ(b.CurrentFaceId(), 313u);
    QTest::mousePress(&b, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_EQ(b.CurrentFaceId(), 313u);
    QTest::mouseRelease(&b, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));

    // Without a hover face nothing new is drawn over the pointer: the old face stays.
    CXPButton plain(&window);
    plain.SetBitmaps(444, 0, 445, 0, 0, 0);
    plain.show();
    QApplication::sendEvent(&plain, &enter);
    EXPECT_EQ(plain.CurrentFaceId(), 0u);
    const QImage shot = plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Forcing the alpha byte to 0xFF on both sides leaves just the colours to compare.
    EXPECT_EQ(shot.pixel(1, 1) | 0xFF000000u, LoadSkinImage(444).pixel(1, 1) | 0xFF000000u);
}

TEST_F(ButtonFixture, BitButtonModesAndCheckedFallback)
{
    EXPECT_EQ(CBitButton::DrawingModeOf(0), CBitButton::kDrawSkin);                // push button
    EXPECT_EQ(CBitButton::DrawingModeOf(CBitButton::BS_OWNERDRAW), CBitButton::kDrawDefault);
    EXPECT_EQ(CBitButton::DrawingModeOf(CBitButton::BS_AUTORADIOBUTTON), CBitButton::kDrawSystem);
    CBitButton b(&window);
    b.SetBitmaps(461, 462, 460);
    b.SetCheck(TRUE);
    EXPECT_EQ(b.CurrentFaceId(), 461u); // a checked id of 0 takes the unchecked one
    b.setText(QStringLiteral("ms"));
    b.setEnabled(false);
    b.resize(40, 20);
    const QImage shot = b.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The disabled button shows the plain palette colour in its corner.
    EXPECT_EQ(QColor(shot.pixel(1, 1)), b.palette().color(QPalette::Button));
}

TEST_F(ButtonFixture, SkinRadioUnchecksTheOthersOfItsGroup)
{
    CxSkinButton a(&window, CxSkinButton::kRadio), b(&window, CxSkinButton::kRadio), c(&window, CxSkinButton::kRadio);
    // Buttons a and b stay in the default group, so checking c must leave them alone and the
    // reverse.
    c.SetGroup(1);
    a.SetCheck(TRUE);
    DeliverPosted();
    c.SetCheck(TRUE);
    DeliverPosted();
    b.SetCheck(TRUE);
    DeliverPosted();
    EXPECT_FALSE(a.GetCheck());
    EXPECT_TRUE(b.GetCheck());
    EXPECT_TRUE(c.GetCheck()); // another group
    // Checked one after the other before any notice arrives: the later one stays.
    a.SetCheck(TRUE);
    b.SetCheck(TRUE);
    DeliverPosted();
    EXPECT_FALSE(a.GetCheck());
    EXPECT_TRUE(b.GetCheck());
    CxSkinButton push(&window, CxSkinButton::kPush);
    // A push button has no check state to keep, so the request is ignored.
    push.SetCheck(TRUE);
    EXPECT_FALSE(push.GetCheck());
    EXPECT_EQ(CxSkinButton::NormaliseDrawMode(5), CxSkinButton::kTile);
    EXPECT_EQ(CxSkinButton::NormaliseDrawMode(0x8001), CxSkinButton::kCopy);
}

TEST_F(ButtonFixture, SkinButtonRepeatsItsValueEvery200ms)
{
    CxSkinButton b(&window);
    SetCtrlId(&b, 1837);
    b.resize(40, 20);
    b.show();
    b.SetRepeat(7);
    log.Listen(&b);
    QTest::mousePress(&b, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    // Repeats fall due at 200 and 400 ms, so 450 ms gives two.
    clock.Advance(450);
    QTest::mouseRelease(&b, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    DeliverPosted();
    ASSERT_EQ(log.Count(WM_SKINBUTTON_REPEAT), 2);
    EXPECT_EQ(log.notices[0].wParam, 1837);
    // Unlike the 80 ms repeat above, lParam carries the value given to SetRepeat, not a count.
    EXPECT_EQ(log.notices[0].lParam, 7);
}

} // namespace

namespace {

TEST_F(ButtonFixture, CheckedOnlyFacesStayOnScreenOnceUnchecked)
{
    CXPButton b(&window);
    b.SetBitmaps(8753, 8742, 8742, 0, 0, 0); // connect: the checked set only
    b.show();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&b, &leave);
    // Taken while checked; the unchecked state has id 0 for its faces, so the later picture must
    // match this one exactly.
    const QImage before = b.grab().toImage();
    b.SetCheck(FALSE);
    EXPECT_EQ(b.CurrentFaceId(), 0u);
    EXPECT_EQ(b.grab().toImage(), before);
}

} // namespace
