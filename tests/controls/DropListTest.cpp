/*
 * Checks how a drop-down list is sized and placed, and how two button classes report a choice made
 * in it. The fixture tests drive a real window with synthetic mouse, key and wheel events. A
 * choice changes the button at once but is announced by a posted message, so a test calls
 * DeliverPosted before it reads the log. The list also remembers an entry, to which the selection
 * returns when a choice is abandoned.
 */
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QWheelEvent>

#include "ControlTestUtil.h"
#include "controls/ComBoxBtn.h"
#include "controls/ControlMessages.h"
#include "controls/DropListPlacement.h"

namespace {

// Height is entries times row height, capped at 130: 3 * 14 = 42, while 20 * 14 = 280 becomes 130.
// An empty list also gets 130.
TEST(DropListPlacement, BelowOrAboveTheButton)
{
    const CRect work(0, 0, 1280, 1000);
    const CRect button(100, 200, 162, 220);
    EXPECT_EQ(DropListHeight(3, 14), 42);
    EXPECT_EQ(DropListHeight(20, 14), 130);
    EXPECT_EQ(DropListHeight(0, 14), 130);
    // The list starts on the button's last pixel row, 220 - 1 = 219, and is one pixel taller than
    // its entries: 219 + 42 + 1 = 262.
    EXPECT_EQ(PlaceDropList(button, 62, 3, 14, work), CRect(100, 219, 162, 262));
    // Near the bottom of the work area it opens above.
    const CRect low(100, 950, 162, 970);
    // Below, the list would run from 969 to 1100, past the work area's 1000. Above, it ends at the
    // button's top without overlap: 950 - 130 = 820.
    EXPECT_EQ(PlaceDropList(low, 62, 20, 14, work), CRect(100, 820, 162, 950));
}

class DropFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 300);
        window.move(0, 0);
        button = new CComBoxBtn(&window);
        button->move(20, 20);
        button->SetBitmaps(449, 448);
        // The id given here, 2060, comes back as wParam of the notice.
        ASSERT_TRUE(button->CreateDropList(&window, 2060));
        for (const char* t : {"Ms", "Cm", "In"})
            button->AddString(QString::fromUtf8(t));
        button->SetCurSel(0);
        log.Listen(button);
        ShowActive(window);
    }
    // Qt counts 120 per wheel notch; a negative delta steps towards later entries.
    void Wheel(int delta)
    {
        QWheelEvent e(QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(button, &e);
    }
    void Open()
    {
        QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        ASSERT_TRUE(button->Popup()->isVisible());
    }
    // The point is in viewport coordinates, so events using it must go to the list's viewport, not
    // to the list.
    QPoint ItemPoint(int row) const
    {
        CDropListBox* list = button->Popup()->List();
        return list->visualItemRect(list->item(row)).center();
    }

    QWidget window;
    // Owned by window as its Qt parent, so the fixture doesn't delete it.
    CComBoxBtn* button = nullptr;
    NoticeLog log;
};

TEST_F(DropFixture, ChoosingAnEntryPostsItOnce)
{
    Open();
    // Three 14-pixel entries, over the button's last pixel row.
    EXPECT_EQ(button->PopupRect().Height(), 42 + 1);
    CDropListBox* list = button->Popup()->List();
    QTest::mouseMove(list->viewport(), ItemPoint(2));
    EXPECT_EQ(button->GetCurSel(), 2);
    // Without this delivery the empty log would prove nothing, since a posted notice could still
    // be waiting.
    DeliverPosted();
    EXPECT_TRUE(log.notices.empty()); // following the pointer sends nothing
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, ItemPoint(2));
    DeliverPosted();
    EXPECT_FALSE(button->Popup()->isVisible());
    ASSERT_EQ(log.notices.size(), 1u);
    EXPECT_EQ(log.notices[0].message, WM_DROPLIST_SELECT);
    EXPECT_EQ(log.notices[0].wParam, 2060);
    EXPECT_EQ(log.notices[0].lParam, 2);
    EXPECT_EQ(button->text(), "In");
    EXPECT_EQ(list->Remembered(), 2);
}

TEST_F(DropFixture, AbandonedChoiceReturnsToTheRememberedEntry)
{
    QCursor::setPos(QPoint(900, 900)); // far from the list
    Open();
    CDropListBox* list = button->Popup()->List();
    QTest::keyClick(list, Qt::Key_Down);
    DeliverPosted();
    EXPECT_FALSE(button->Popup()->isVisible());
    EXPECT_TRUE(log.notices.empty());
    EXPECT_EQ(button->GetCurSel(), 0);
}

// The wheel and SetCurSel move the entry an abandoned choice returns to.
TEST_F(DropFixture, WheelAndSetCurSelUpdateTheRememberedEntry)
{
    Wheel(-120);
    DeliverPosted();
    EXPECT_EQ(button->GetCurSel(), 1);
    EXPECT_EQ(button->text(), "Cm");
    EXPECT_EQ(button->Popup()->List()->Remembered(), 1);
    QCursor::setPos(QPoint(900, 900));
    Open();
    // Down alone would lead to entry 2; the selection is back at 1 because the wheel step made
    // that the remembered entry.
    QTest::keyClick(button->Popup()->List(), Qt::Key_Down);
    EXPECT_EQ(button->GetCurSel(), 1);

    button->SetCurSel(2);
    EXPECT_EQ(button->Popup()->List()->Remembered(), 2);
    Open();
    QTest::keyClick(button->Popup()->List(), Qt::Key_Up);
    EXPECT_EQ(button->GetCurSel(), 2);
    DeliverPosted();
    EXPECT_EQ(log.Count(WM_DROPLIST_SELECT), 1); // only the wheel step posted
}

// At the last entry a further notch still posts index 2. Upwards, the first 60 is only stored; the
// second completes 120 and steps to 1.
TEST_F(DropFixture, WheelAtTheEndsPostsTheSameIndexAndHalfNotchesWait)
{
    button->SetCurSel(2);
    Wheel(-120);
    DeliverPosted();
    ASSERT_EQ(log.notices.size(), 1u);
    EXPECT_EQ(log.notices[0].lParam, 2);
    Wheel(60);
    DeliverPosted();
    EXPECT_EQ(log.notices.size(), 1u);
    Wheel(60);
    DeliverPosted();
    ASSERT_EQ(log.notices.size(), 2u);
    EXPECT_EQ(log.notices[1].lParam, 1);
}

TEST_F(DropFixture, SetCurSelChangesTheTextWithoutANotice)
{
    button->SetCurSel(1);
    DeliverPosted();
    EXPECT_EQ(button->text(), "Cm");
    EXPECT_TRUE(log.notices.empty());
}

TEST_F(DropFixture, ClickingTheButtonWhileOpenClosesWithoutANotice)
{
    Open();
    CDropWnd* popup = button->Popup();
    const QPoint onButton = button->mapToGlobal(QPoint(5, 5));
    // The open popup receives the click, so the button's point is translated into popup
    // coordinates.
    QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->mapFromGlobal(onButton));
    DeliverPosted();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(log.notices.empty());
}

// Twenty rows need 280 pixels but only 130 are shown, hence the scroll bar.
TEST_F(DropFixture, TwentyEntriesScroll)
{
    button->ResetContent();
    for (int i = 0; i < 20; ++i)
        button->AddString(QString::number(i));
    Open();
    EXPECT_EQ(button->PopupRect().Height(), 130 + 1);
    EXPECT_TRUE(button->Popup()->List()->verticalScrollBar()->isVisible());
}

} // namespace

namespace {

// No id is passed to CreateDropList here; the notice carries the control's own id, 4711. The
// release alone picks the entry, without a preceding move.
TEST(DropButton, ChoicePostsItsOwnId)
{
    QWidget window;
    window.resize(200, 200);
    CDropButton b(&window);
    SetCtrlId(&b, 4711);
    b.setGeometry(10, 10, 80, 20);
    ASSERT_TRUE(b.CreateDropList());
    for (const char* t : {"A", "B"})
        b.AddString(QString::fromLatin1(t));
    b.SetCurSel(0);
    NoticeLog log;
    log.Listen(&b);
    ShowActive(window);
    QTest::mousePress(&b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(&b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_TRUE(b.Popup()->isVisible());
    CDropListBox* list = b.Popup()->List();
    const QPoint at = list->visualItemRect(list->item(1)).center();
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    DeliverPosted();
    ASSERT_EQ(log.notices.size(), 1u);
    EXPECT_EQ(log.notices[0].wParam, 4711);
    EXPECT_EQ(log.notices[0].lParam, 1);
    EXPECT_EQ(b.text(), "B");
}

} // namespace
