// The delay manager: the current position's delays, the unit cycle, position choice
// and the mode-file buttons, all handed to the main form's operations.

#include <QTest>

#include <vector>

#include "DlgTestSupport.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/XPButton.h"
#include "controls/SkinTable.h"
#include "model/Bytes.h"
#include "view/dialogs/DelayDlg.h"

namespace {

// Stands in for the main form: the dialog's callbacks only record what they are given, and the
// tests look at the records. The delay unit is a global that the unit button changes, so its old
// value is saved when the fixture is built and put back in the destructor.
class DelayDlgTest : public dlgtest::ConnectedDialogTest {
protected:
    DelayDlgTest()
    {
        actions.setChannelDelay = [this](int steps, int channel) { delays.push_back({steps, channel}); };
        actions.selectListeningPosition = [this](int p) {
            positions.push_back(p);
            // The position has to be stored during the callback, so that code reading the field
            // afterwards finds the new one.
            g_DelayField[kDelayCurrentPosition] = static_cast<uint8_t>(p); // what the form does
        };
        actions.updateDelayLabels = [this] { ++labelUpdates; };
        actions.openModeFile = [this] { ++opens; };
        actions.saveModeFile = [this] { ++saves; };
    }
    ~DelayDlgTest() override { g_nDelayUnit = m_unit; }

    CDelayDlgActions actions;
    std::vector<std::pair<int, int>> delays;
    std::vector<int> positions;
    int labelUpdates = 0, opens = 0, saves = 0;

private:
    int m_unit = g_nDelayUnit;
};

TEST_F(DelayDlgTest, ShowsTheCurrentPositionsRowAndHandsEditsToTheForm)
{
    // The six channels of position 2 get 100 to 105. As the values all differ, a spin that shows
    // another channel's delay is noticed.
    for (int i = 0; i < 6; ++i)
        PutU16(g_DelayField + DelayOffset(2, i), 100 + i);
    g_DelayField[kDelayCurrentPosition] = 2;
    CDelayDlg dialog(actions);
    EXPECT_TRUE(dialog.PositionButton(2)->GetCheck());
    EXPECT_FALSE(dialog.PositionButton(0)->GetCheck());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(dialog.DelaySpin(i)->GetPos32(), 100 + i);
    // The dialog is never shown here, so isVisible would be false for every child. isVisibleTo
    // asks whether the spin would appear if the dialog did.
    EXPECT_FALSE(dialog.DelaySpin(5)->isVisibleTo(&dialog)) << "the sub's spin is hidden";

    int low = 0, high = 0;
    dialog.DelaySpin(3)->GetRange32(low, high);
    // 960 steps for 20 ms make 48 steps to the millisecond, so the 480 used below is 10 ms.
    EXPECT_EQ(high, 960) << "20 ms is the longest delay";
    dialog.DelaySpin(3)->SetPos32(960);
    // Moving the spin is not enough; SetDelay reads it and hands the steps and the channel to the
    // callback.
    dialog.SetDelay(3);
    dialog.DelaySpin(1)->SetPos32(480);
    dialog.SetDelay(1);
    EXPECT_EQ(delays, (std::vector<std::pair<int, int>>{{960, 3}, {480, 1}}));
}

TEST_F(DelayDlgTest, UnitCyclesMillisecondsInchesCentimetres)
{
    g_nDelayUnit = 0;
    CDelayDlg dialog(actions);
    EXPECT_EQ(dialog.DelayEdit(0)->GetKind(), 0);
    // The button does not count upwards: from 0 it goes to 2, then 1, then back to 0. Three
    // presses therefore pass through every unit and end on the first one.
    const int kinds[] = {2, 1, 0}; // inches, centimetres, milliseconds again
    const unsigned faces[] = {8971, 8972, 8970};
    for (int press = 0; press < 3; ++press) {
        QTest::mouseClick(dialog.UnitButton(), Qt::LeftButton);
        EXPECT_EQ(g_nDelayUnit, kinds[press]) << "one numbering with the main form: 0 ms, 1 cm, 2 inch";
        EXPECT_EQ(dialog.DelayEdit(4)->GetKind(), kinds[press]);
        EXPECT_EQ(dialog.UnitButton()->CurrentFaceId(), faces[press]);
    }
    // The form's labels follow the unit, so each press must ask for one update.
    EXPECT_EQ(labelUpdates, 3);
}

TEST_F(DelayDlgTest, ChoosingTheCurrentPositionDoesNothing)
{
    g_DelayField[kDelayCurrentPosition] = 1;
    // Position 3 gets a value of its own for channel 0, which shows at the end that the spins were
    // filled again from the new row.
    PutU16(g_DelayField + DelayOffset(3, 0), 77);
    CDelayDlg dialog(actions);
    QTest::mouseClick(dialog.PositionButton(1), Qt::LeftButton);
    EXPECT_TRUE(positions.empty());
    // Clicking the button that is already down must not release it, or no position would be
    // marked.
    EXPECT_TRUE(dialog.PositionButton(1)->GetCheck());

    QTest::mouseClick(dialog.PositionButton(3), Qt::LeftButton);
    EXPECT_EQ(positions, std::vector<int>{3});
    EXPECT_FALSE(dialog.PositionButton(1)->GetCheck());
    EXPECT_TRUE(dialog.PositionButton(3)->GetCheck());
    EXPECT_EQ(dialog.DelaySpin(0)->GetPos32(), 77);
}

TEST_F(DelayDlgTest, ModeFileButtonsAndTheCaption)
{
    g_bChinese = 1;
    CDelayDlg dialog(actions);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("延时管理"));
    // The handlers are called directly and only need to pass the request on; each callback must
    // run exactly once.
    dialog.OnOpenModeFile();
    dialog.OnSaveModeFile();
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(saves, 1);
    dialog.show();
    // OK is the button that may end this dialog, and it does so with Accepted.
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace

namespace {

// The skins are drawn from the dialog's table of places: every edit sits in its frame and
// every position button on the car, in both languages (a skin left behind by a change of
// the table shows bare numbers again).
TEST(DelaySkins, FrameEveryEditAndSeatEveryPosition)
{
    const QColor well(0x0f, 0x13, 0x1b);
    for (int id : {IDB_DELAY_BACK_EN, IDB_DELAY_BACK_ZH}) {
        SCOPED_TRACE(id);
        const QImage back = LoadSkinImage(id);
        // The places in the table are used as pixel positions in the image, so the sizes must
        // agree before any pixel is looked at.
        ASSERT_EQ(back.size(), delaylayout::DialogSize());
        // One pixel near the bottom in the middle serves as the sample of the bare panel for the
        // position checks.
        const QColor panel = back.pixelColor(back.width() / 2, back.height() - 40);
        for (int c = 0; c < delaylayout::kChannels; ++c) {
            const QRect edit = delaylayout::EditRect(c);
            // bottomRight of a QRect still lies inside it, so both corners and the centre must
            // have the colour of the well.
            for (QPoint inside : {edit.topLeft(), edit.bottomRight(), edit.center()})
                EXPECT_EQ(back.pixelColor(inside), well) << "channel " << c;
            // Eight pixels up and to the left the colour must be another one; a skin painted in
            // the well's colour all over would pass the check above.
            EXPECT_NE(back.pixelColor(edit.topLeft() - QPoint(8, 8)), well) << "channel " << c;
        }
        for (int p = 0; p < delaylayout::kPositions; ++p)
            EXPECT_NE(back.pixelColor(delaylayout::PositionRect(p).center()), panel) << "position " << p;
    }
}

} // namespace
