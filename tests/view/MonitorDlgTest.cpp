// The windows beside the tuning dialogs: the lock monitor, the splash window and the
// device dialog.

#include <QComboBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "DlgTestSupport.h"
#include "controls/ButtonRadio.h"
#include "link/KTVCommand.h"
#include "view/dialogs/DeviceDlg.h"
#include "view/dialogs/LockDataDlg.h"
#include "view/dialogs/SplashWnd.h"

namespace {

// The monitor is built and filled without ever being shown, so the test also proves that logging
// works while the window is hidden and that an append does not bring it up.
TEST(LockDataDlgTest, LogsGrowAndClearEmptiesBoth)
{
    CLockDataDlg monitor;
    monitor.AppendWritten(QStringLiteral("5E 5E"), false, true);
    monitor.AppendWritten(QStringLiteral("AA"), true, false);
    monitor.AppendRead(QStringLiteral("51"), false, false);
    // The first text must stand bare on its own line and the second must carry something in
    // parentheses. What the parentheses hold is left open; only their start and end are checked.
    EXPECT_TRUE(monitor.WrittenLog()->toPlainText().startsWith(QStringLiteral("5E 5E\nAA (")));
    EXPECT_TRUE(monitor.WrittenLog()->toPlainText().endsWith(QStringLiteral(")")));
    EXPECT_EQ(monitor.ReadLog()->toPlainText(), QStringLiteral("51"));
    QTest::mouseClick(monitor.ClearButton(), Qt::LeftButton);
    EXPECT_TRUE(monitor.WrittenLog()->toPlainText().isEmpty());
    EXPECT_TRUE(monitor.ReadLog()->toPlainText().isEmpty());
    EXPECT_FALSE(monitor.isVisible());
    monitor.ShowMonitor();
    EXPECT_TRUE(monitor.isVisible());
}

TEST(SplashWndTest, ShowsOnlyWhenEnabledOnceAndGoesOnInput)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("splash.png"));
    // A real file of known, unequal sides: the window size checked below can only come from this
    // picture.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(file));

    // The switch is static and outlasts a single splash. The arguments here are the same as in the
    // call that succeeds later, so only the switch can cause this refusal.
    CSplashWnd::EnableSplash(false);
    EXPECT_FALSE(CSplashWnd::ShowSplash(5000, file, nullptr));
    CSplashWnd::EnableSplash(true);
    EXPECT_FALSE(CSplashWnd::ShowSplash(5000, QString(), nullptr));
    ASSERT_TRUE(CSplashWnd::ShowSplash(5000, file, nullptr));
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    EXPECT_EQ(CSplashWnd::Current()->size(), QSize(40, 20));
    EXPECT_FALSE(CSplashWnd::ShowSplash(5000, file, nullptr)) << "a second splash came up";

    // The event type decides: a paint leaves the splash up, a key press takes it down at once, and
    // the same key with no splash left reports false.
    QEvent paint(QEvent::Paint);
    EXPECT_FALSE(CSplashWnd::HideOnInput(&paint));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    EXPECT_TRUE(CSplashWnd::HideOnInput(&key));
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    EXPECT_FALSE(CSplashWnd::HideOnInput(&key));

    ASSERT_TRUE(CSplashWnd::ShowSplash(30, file, nullptr));
    EXPECT_TRUE(dlgtest::SpinUntil([] { return CSplashWnd::Current() == nullptr; })) << "the time-out did not hide it";
    // Left on, the static switch would carry over into whatever test runs next.
    CSplashWnd::EnableSplash(false);
}

class DeviceDlgTest : public dlgtest::ConnectedDialogTest {};

TEST_F(DeviceDlgTest, OffersTheOtherNumberAndTheDevicesOfTheLinksTable)
{
    // Set before the dialog is built, because its texts are expected in Chinese without a further
    // call.
    g_bChinese = 1;
    CDeviceDlg dialog(*session);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("设备"));
    EXPECT_EQ(dialog.ChangeRadio()->text(), QStringLiteral("改变当前设备ID"));
    EXPECT_EQ(dialog.NumberList()->count(), CDeviceDlg::kDeviceNumbers);
    EXPECT_EQ(dialog.NumberList()->currentText(), QStringLiteral("2")) << "the program addresses device 1";
    // The link's table holds every number until devices answer.
    EXPECT_EQ(dialog.FoundList()->count(), kAddressTableSize);
    EXPECT_EQ(dialog.FoundDevice(), 1);
}

} // namespace
