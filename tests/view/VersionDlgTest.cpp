// The help dialog: the device's identification and serial number as the device
// reported them, and the language toggle.

#include <QPushButton>
#include <QTest>

#include <algorithm>

#include "DlgTestSupport.h"
#include "controls/ControlMessages.h"
#include "controls/TextEdits.h"
#include "controls/TransparentStatic.h"
#include "view/dialogs/VersionDlg.h"

namespace {

using VersionDlgTest = dlgtest::ConnectedDialogTest;

// Compares a dialog made before the connection with one made after it. Without a device the label
// is empty and the serial edit shows its bare prefix.
TEST_F(VersionDlgTest, ShowsTheIdentificationAndSerialTheDeviceReported)
{
    CVersionDlg before(*session, {});
    EXPECT_TRUE(before.IdentificationLabel()->GetText().isEmpty());
    EXPECT_EQ(before.SerialEdit()->text(), QStringLiteral("S/N:"));

    sim.SetIdText("MNQZ-AV1.07");
    sim.SetSerial("RX-2026-000042");
    Connect();
    CVersionDlg dialog(*session, {});
    EXPECT_EQ(dialog.IdentificationLabel()->GetText(), QStringLiteral("MNQZ-AV1.07"));
    EXPECT_EQ(dialog.SerialEdit()->text(), QStringLiteral("S/N:RX-2026-000042"));
    EXPECT_TRUE(dialog.SerialEdit()->isReadOnly());
    // The program's own version text, which must not follow the device: the simulator reports
    // another identification at this moment.
    EXPECT_EQ(dialog.VersionLabel()->GetText(), QStringLiteral("PNQZ-AV1.05    2016"));
    // The template's two empty labels are there, hidden.
    for (int id : {IDC_HIDDEN_LABEL_A, IDC_HIDDEN_LABEL_B}) {
        // Held in a named list so that both iterators below belong to the same container.
        const auto labels = dialog.findChildren<CTransparentStatic*>();
        const auto it = std::find_if(labels.begin(), labels.end(), [id](const QWidget* w) { return CtrlId(w) == id; });
        // Has to stop the test on a miss, because the iterator is dereferenced right after.
        ASSERT_NE(it, labels.end()) << id;
        EXPECT_TRUE((*it)->isHidden()) << id;
        EXPECT_TRUE((*it)->GetText().isEmpty()) << id;
    }
}

TEST_F(VersionDlgTest, TwelfthIdentificationByteIsNeverShown)
{
    // Writes straight into the program's system area, so no connection is needed. The letters make
    // the limit visible: K is the eleventh and must be the last one shown, L the twelfth.
    std::memcpy(g_SystemArea + kSysIdText, "ABCDEFGHIJKL", kSysIdTextSize);
    CVersionDlg dialog(*session, {});
    EXPECT_EQ(dialog.IdentificationLabel()->GetText(), QStringLiteral("ABCDEFGHIJK"));
}

TEST_F(VersionDlgTest, ToggleSwitchesTheProgramsLanguageAndNamesTheOtherOne)
{
    struct Case {
        bool systemChinese;
        // What the language button offers while the program is in English: the Chinese name if the
        // system can read Chinese, otherwise the English word.
        const char* offered;
    } cases[] = {{true, "中文"}, {false, "Chinese"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offered);
        // Set anew for each case, so a round whose toggles failed cannot pass its language on to
        // the next.
        g_bChinese = 1;
        int changes = 0;
        CVersionDlgActions actions;
        // Both lambdas capture by reference; the counter and the case are declared before the
        // dialog and so outlive it.
        actions.languageChanged = [&] { ++changes; };
        actions.systemReadsChinese = [&] { return c.systemChinese; };
        CVersionDlg dialog(*session, std::move(actions));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("帮助"));
        EXPECT_EQ(dialog.LanguageButton()->text(), QStringLiteral("English"));
        EXPECT_EQ(dialog.FirmwareButton()->text(), QStringLiteral("设备固件更新"));

        QTest::mouseClick(dialog.LanguageButton(), Qt::LeftButton);
        EXPECT_EQ(g_bChinese, 0);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About"));
        EXPECT_EQ(dialog.QuitButton()->text(), QStringLiteral("Quit"));
        EXPECT_EQ(dialog.FirmwareButton()->text(), QStringLiteral("Firmware Update"));
        EXPECT_EQ(dialog.LanguageButton()->text(), QString::fromUtf8(c.offered));

        // The second click must lead back to Chinese and report a change again, so the counter
        // shows one call per click.
        QTest::mouseClick(dialog.LanguageButton(), Qt::LeftButton);
        EXPECT_EQ(g_bChinese, 1);
        EXPECT_EQ(changes, 2);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("关于")) << "after a toggle the Chinese caption is another";
        EXPECT_EQ(dialog.QuitButton()->text(), QStringLiteral("退出"));
    }
}

TEST_F(VersionDlgTest, FirmwareButtonAcceptsAndQuitRejects)
{
    CVersionDlg dialog(*session, {});
    dialog.show();
    QTest::mouseClick(dialog.FirmwareButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The same dialog is shown again after being accepted, so Quit has to replace the earlier
    // result.
    dialog.show();
    QTest::mouseClick(dialog.QuitButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

} // namespace
