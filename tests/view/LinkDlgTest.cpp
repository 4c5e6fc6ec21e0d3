// The link dialogs: their texts in both languages and the reference they return.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "model/Globals.h"
#include "view/AllLinkDlg.h"
#include "view/ChLinkDlg.h"

namespace {

// Finds the control by id and reads its text through its real type, trying a button (radio or
// push) first and then a label. A null pointer or another widget type fails both casts and yields
// an empty string, so a missing control shows up as a text mismatch, not as a crash.
QString TextOf(CReferenceChoiceDlg& dlg, int id)
{
    QWidget* w = dlg.Control(id);
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    return {};
}

class LinkDlgTest : public ::testing::Test {
protected:
    // The tests switch g_bChinese and finish on a Chinese case; without this reset the next test
    // in the process would start in Chinese.
    ~LinkDlgTest() override { g_bChinese = 0; }
};

TEST_F(LinkDlgTest, PairDialogTextsByPairAndLanguage)
{
    struct Case {
        int pair;
        int chinese;
        const char* caption;
        const char* first;
        const char* second;
    };
    // The texts are compared exactly, so the spaces at the end count: the first English question
    // for the front pair has none, while its second has one.
    const Case cases[] = {
        {CCH_Link_Dlg::kPairFront, 0, "Grouping of Front channel", "CH1.Front Left be applied?",
         "CH2.Front Right be applied? "},
        {CCH_Link_Dlg::kPairRear, 0, "Grouping of Rear channel", "CH3.Rear Left be applied? ",
         "CH4.Rear Right be applied? "},
        {CCH_Link_Dlg::kPairSub, 0, "Grouping of Sub channel", "CH5.F_L Sub be applied? ", "CH6.F_R Sub be applied? "},
        {CCH_Link_Dlg::kPairFront, 1, "前声场联调", "以CH1前左为基准?", "以CH2前右为基准? "},
        {CCH_Link_Dlg::kPairRear, 1, "后声场联调", "以CH3后左为基准? ", "以CH4后右为基准? "},
        {CCH_Link_Dlg::kPairSub, 1, "超低联调", "以CH5左超低为基准? ", "以CH6右超低为基准? "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // The language is set before the dialog is built and the pair before it opens, and the
        // texts are read after open().
        g_bChinese = c.chinese;
        CCH_Link_Dlg dlg;
        dlg.SetPair(c.pair);
        // open() returns at once, unlike exec(), so the test can read the controls while the
        // dialog is up; reject() then closes it before the next row.
        dlg.open();
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(TextOf(dlg, CCH_Link_Dlg::IDC_FIRST), QString::fromUtf8(c.first));
        EXPECT_EQ(TextOf(dlg, CCH_Link_Dlg::IDC_SECOND), QString::fromUtf8(c.second));
        EXPECT_EQ(TextOf(dlg, CCH_Link_Dlg::IDC_QUESTION),
                  c.chinese ? QStringLiteral("选择哪个通道为基准?") : QStringLiteral("Which channel data should be applied? "));
        EXPECT_EQ(TextOf(dlg, CReferenceChoiceDlg::IDOK), c.chinese ? QStringLiteral("确定") : QStringLiteral("OK"));
        EXPECT_EQ(TextOf(dlg, CReferenceChoiceDlg::IDCANCEL), c.chinese ? QStringLiteral("取消") : QStringLiteral("Cancel"));
        dlg.reject();
    }
}

TEST_F(LinkDlgTest, AllChannelDialogTextsInBothLanguages)
{
    const char* english[] = {"CH1.Front Left  be applied?", "CH2.Front Right be applied?", "CH3.Rear Left be applied?",
                             "CH4.Rear Right be applied?", "CH5.Center be applied?", "CH6.Sub be applied?"};
    const char* chinese[] = {"以CH1前左为基准?", "以CH2前右为基准?", "以CH3后左为基准?",
                             "以CH4后右为基准?", "以CH5中置为基准?", "以CH6超低为基准?"};
    for (int zh : {0, 1}) {
        SCOPED_TRACE(zh);
        g_bChinese = zh;
        CAll_Link_Dlg dlg;
        dlg.open();
        EXPECT_EQ(dlg.windowTitle(), zh ? QStringLiteral("整车联调") : QStringLiteral("Grouping of all channel"));
        // The radios have consecutive ids in channel order: i = 4 reads IDC_FIRST_CHANNEL + 4 and
        // expects the CH5 text.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(TextOf(dlg, CAll_Link_Dlg::IDC_FIRST_CHANNEL + i), QString::fromUtf8(zh ? chinese[i] : english[i]));
        EXPECT_EQ(TextOf(dlg, CAll_Link_Dlg::IDC_QUESTION),
                  zh ? QStringLiteral("选择哪个通道为基准?") : QStringLiteral("Which channel data should be applied? "));
        dlg.reject();
    }
}

// Opens the dialog, clicks radio `choice`, presses `button`; the result and reference.
std::pair<int, int> ChooseAndPress(CReferenceChoiceDlg& dlg, int choice, int button)
{
    dlg.open();
    // The point is given because QTest would otherwise click the middle of the widget.
    QTest::mouseClick(dlg.Radio(choice), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Enter and Escape only move the focus: the dialog stays.
    QTest::keyClick(&dlg, Qt::Key_Return);
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
    QTest::mouseClick(qobject_cast<QPushButton*>(dlg.Control(button)), Qt::LeftButton);
    // After IDCANCEL the caller looks at the result alone, so the reference left by a cancelled
    // dialog is not pinned down here.
    return {dlg.result(), dlg.Reference()};
}

TEST_F(LinkDlgTest, ResultsAndTheChosenReference)
{
    CCH_Link_Dlg pair;
    pair.SetPair(CCH_Link_Dlg::kPairRear);
    // Reference() is the index that was given to Radio(), counted within the pair, not a channel
    // number. The cast to int makes both pairs the same type, which their comparison needs.
    EXPECT_EQ(ChooseAndPress(pair, 1, CReferenceChoiceDlg::IDOK), std::make_pair(int(QDialog::Accepted), 1));
    EXPECT_EQ(ChooseAndPress(pair, 1, CReferenceChoiceDlg::IDCANCEL).first, QDialog::Rejected);

    CAll_Link_Dlg all;
    EXPECT_EQ(ChooseAndPress(all, 4, CReferenceChoiceDlg::IDOK), std::make_pair(int(QDialog::Accepted), 4));
    // Opening again preselects the first channel.
    all.open();
    // The last choice was 4 on this same object, so a 0 here comes from open() resetting it and
    // not from a fresh dialog.
    EXPECT_EQ(all.Reference(), 0);
    EXPECT_TRUE(all.Radio(0)->isChecked());
    all.reject();
}

} // namespace
