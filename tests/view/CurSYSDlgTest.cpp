// The system dialog: the input source written into the system area and sent once,
// and the hidden limiter panel keeping linked channels together.

#include <QComboBox>
#include <QTest>

#include <cstring>

#include "DlgTestSupport.h"
#include "controls/ControlMessages.h"
#include "controls/FontStatic.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/SxGroupBox.h"
#include "link/DeviceLink.h"
#include "model/Bytes.h"
#include "model/CommandFrames.h"
#include "model/KTV_OutData.h"
#include "view/dialogs/CurSYSDlg.h"

namespace {

using dlgtest::SpinUntil;

// Counts the 0xA1 requests the simulator has logged for the input source alone, so that other
// traffic does not disturb the number.
class CurSYSDlgTest : public dlgtest::ConnectedDialogTest {
protected:
    static int SourceWrites(const devsim::CDevSimState& s) { return s.CountRequests(0xA1, kBlockSystem, kItemInputSource); }
};

TEST_F(CurSYSDlgTest, ChosenSourceIsWrittenAndSentOnceAndTheCurrentOneSendsNothing)
{
    Connect();
    // The stored source counts from one and the list from zero: a stored 2 shows row 1, and
    // choosing row 0 further down stores 1.
    g_SystemArea[kSysInputSource] = 2;
    CCurSYSDlg dialog(model, *session);
    EXPECT_EQ(dialog.SourceList()->currentText(), QStringLiteral("Hi.Level"));
    sim.ClearLog();

    dialog.SourceList()->activated(1); // the source already set
    dialog.SourceList()->setCurrentIndex(0);
    dialog.SourceList()->activated(0);
    EXPECT_EQ(g_SystemArea[kSysInputSource], 1);
    ASSERT_TRUE(SpinUntil([&] { return sim.Snapshot().systemArea[kSysInputSource] == 1; }));
    // The condition never comes true, so this only keeps the events running for 100 ms. A second
    // write that came late would then still be in the count.
    SpinUntil([] { return false; }, 100);
    EXPECT_EQ(SourceWrites(sim.Snapshot()), 1);
}

TEST_F(CurSYSDlgTest, OfflineTheSourceChangesInTheImageAlone)
{
    // A stored 3 would be row 2 of a list that has two rows, so nothing is selected.
    g_SystemArea[kSysInputSource] = 3; // a source the list does not offer
    CCurSYSDlg dialog(model, *session);
    EXPECT_EQ(dialog.SourceList()->currentIndex(), -1);
    // The list's own index is still -1 here, so the stored 2 can only come from the row that the
    // signal carries.
    dialog.SourceList()->activated(1);
    EXPECT_EQ(g_SystemArea[kSysInputSource], 2);
    EXPECT_EQ(session->Link().Command().GetQueueCount(), 0);
}

TEST_F(CurSYSDlgTest, LimiterEditsReachTheChannelAndItsLinkedPartnerOnly)
{
    // Channels with the same group number are linked. The number is set before the dialog is
    // built, and the base fixture gives each channel its own group again afterwards.
    g_LinkGroup[1] = g_LinkGroup[0]; // CH1 and CH2 linked
    CCurSYSDlg dialog(model, *session);
    const int attackBefore = model.GetOutput(2)->GetLimiterAttack();

    // SetPos32 moves the control and SetThreshold then takes its value over. Threshold and release
    // are edited on the first channel and attack on the second, so the link is tested in both
    // directions.
    dialog.ThresholdSpin(0)->SetPos32(250);
    dialog.SetThreshold(0);
    dialog.AttackSpin(1)->SetPos32(40);
    dialog.SetAttack(1);
    dialog.ReleaseList(0)->setCurrentIndex(2);
    dialog.SetRelease(0);

    for (int c : {0, 1}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(model.GetOutput(c)->GetLimiterThreshold(), 250);
        EXPECT_EQ(model.GetOutput(c)->GetLimiterAttack(), 40);
        EXPECT_EQ(model.GetOutput(c)->GetLimiterRelease(), 2);
        EXPECT_EQ(dialog.ThresholdSpin(c)->GetPos32(), 250);
        EXPECT_EQ(dialog.AttackSpin(c)->GetPos32(), 40);
        EXPECT_EQ(dialog.ReleaseList(c)->currentIndex(), 2);
    }
    // Channel 2 is in a group of its own and must keep both its model value and what its spin
    // shows.
    EXPECT_EQ(model.GetOutput(2)->GetLimiterAttack(), attackBefore);
    EXPECT_NE(dialog.ThresholdSpin(2)->GetPos32(), 250);
}

TEST_F(CurSYSDlgTest, LimiterValuesBeyondTheControlsShowAtTheirNearestEndWithoutABox)
{
    // Starts from the simulator's own image and patches two limiter slots only, so that the rest
    // stays as the device would send it.
    uint8_t image[kImageSize];
    std::memcpy(image, sim.Snapshot().image.data(), kImageSize);
    struct Case {
        int channel;
        int16_t threshold;
        uint8_t attack;
        int shownThreshold, shownAttack;
    } cases[] = {{2, 500, 200, 360, 106}, {3, -40, 0, 0, 0}};
    for (const Case& c : cases) {
        // In the limiter slot the threshold takes the first two bytes and the attack the byte at
        // offset 2.
        uint8_t* limiter = image + OutBlockOffset(c.channel) + CKTV_OutData::kLimiterSlot * kSlotSize;
        PutI16(limiter, c.threshold);
        limiter[2] = c.attack;
    }
    // The image must be in the simulator before Connect, whose read brings the values into the
    // model.
    sim.SetImage(image);
    Connect();
    ASSERT_EQ(model.GetOutput(2)->GetLimiterThreshold(), 500) << "the read changed the device's value";
    QStringList boxes;
    // Collects the messages the controls would otherwise show in a box. The function holds a
    // reference to the local list, so it has to be taken out again before the test ends.
    SetControlMessageSink([&](QWidget*, const QString& text) { boxes << text; });
    sim.ClearLog();
    {
        // The dialog goes at the end of this block, so anything it might change or send while
        // closing is covered by the checks below.
        CCurSYSDlg dialog(model, *session);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.channel);
            EXPECT_EQ(dialog.ThresholdSpin(c.channel)->GetPos32(), c.shownThreshold);
            EXPECT_EQ(dialog.AttackSpin(c.channel)->GetPos32(), c.shownAttack);
        }
    }
    SetControlMessageSink({});
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(' ').toStdString();
    EXPECT_EQ(model.GetOutput(2)->GetLimiterThreshold(), 500) << "showing the value changed it";
    SpinUntil([] { return false; }, 100);
    EXPECT_EQ(sim.Snapshot().CountRequests(0xA1), 0);
}

TEST_F(CurSYSDlgTest, TextsInBothLanguages)
{
    struct Case {
        int chinese;
        const char* caption;
        const char* label;
        const char* high;
        const char* group5;
        const char* caption0;
    } cases[] = {
        {0, "Limiter", "Source", "Hi.Level", "Center", "DBu"},
        {1, "设置", "音源", "高电平", "中置", "限幅电平"},
    };
    for (const Case& c : cases) {
        // The language is set before each dialog is built, as the texts are checked without any
        // further call to refresh them.
        g_bChinese = c.chinese;
        CCurSYSDlg dialog(model, *session);
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(dialog.SourceLabel()->GetText(), QString::fromUtf8(c.label));
        ASSERT_EQ(dialog.SourceList()->count(), 2);
        EXPECT_EQ(dialog.SourceList()->itemText(0), QStringLiteral("AUX"));
        EXPECT_EQ(dialog.SourceList()->itemText(1), QString::fromUtf8(c.high));
        // Groups count from zero, so index 4 is the fifth one.
        EXPECT_EQ(dialog.ChannelGroup(4)->Title(), QString::fromUtf8(c.group5));
        EXPECT_EQ(dialog.Caption(0)->GetText(), QString::fromUtf8(c.caption0));
    }
}

} // namespace
