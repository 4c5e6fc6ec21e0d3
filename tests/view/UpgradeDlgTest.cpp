// The firmware dialog driving a whole update of the simulated device: both kinds of
// image, the progress bar to its end, Update locked while an update runs, Quit in the
// middle, and a file that is no image.

#include <QFile>
#include <QPushButton>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

#include "DlgTestSupport.h"
#include "PresetCommandsTestChooser.h"
#include "controls/GradientProgressCtrl.h"
#include "link/FirmwareImage.h"
#include "link/FirmwareUpdate.h"
#include "tests/view/BlockedWorkingDirectory.h"
#include "view/LinkTexts.h"
#include "view/dialogs/UpgradeDlg.h"

namespace {

using dlgtest::SpinUntil;

// Two minutes, as an upper limit only: the wait ends as soon as its condition holds. Tests that
// expect a quick answer pass the shorter dlgtest::kPatienceMs instead.
constexpr int kUpdatePatienceMs = 120000;

// The firmware update's quick waits, with more time after step 54 than the bare update's
// tests give: here the whole session and its window run beside the simulator.
CFirmwareTimings FastTimings()
{
    // Works on a copy of the link tests' timings, so raising one wait here leaves those tests as
    // they are.
    CFirmwareTimings t = linktest::QuickFirmwareTimings();
    t.afterEnterMs = 1000;
    return t;
}

// Test bytes in which neighbouring 256-byte blocks differ. The term i * 7 alone repeats every 256
// bytes, and i >> 8 adds one for each block: with seed 3 the bytes start 3, 10, 17, and byte 256
// is 4 rather than 3 again.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 8));
    return bytes;
}

// "WMCU" and a microcontroller image.
std::vector<uint8_t> McuFile(size_t imageSize)
{
    std::vector<uint8_t> file = {'W', 'M', 'C', 'U'};
    const auto image = Pattern(imageSize, 3);
    file.insert(file.end(), image.begin(), image.end());
    return file;
}

// "WDSP", the DSP region, then "WMCU" and a microcontroller image.
std::vector<uint8_t> DspAndMcuFile()
{
    // The region is made exactly kFirmwareMcuMagicOffset bytes long, so the "WMCU" of the appended
    // part lands on that offset. "WDSP" overwrites the first four bytes instead of being put in
    // front, which would shift everything behind it.
    std::vector<uint8_t> file = Pattern(kFirmwareMcuMagicOffset, 11);
    std::copy_n("WDSP", 4, file.begin());
    const auto mcu = McuFile(1000);
    file.insert(file.end(), mcu.begin(), mcu.end());
    return file;
}

// Shared setup for the update tests: short waits, firmware files in a temporary folder, and a spy
// that records the alerts of the session. The spy is the means of seeing how an update ended,
// since the update goes on after the click that started it.
class UpgradeDlgTest : public dlgtest::ConnectedDialogTest {
protected:
    UpgradeDlgTest()
    {
        // The simulated device leaves the bus for this long after step 54; its default is 100 ms.
        sim.SetRebootMs(10);
        session->Firmware().SetTimings(FastTimings());
    }
    QString WriteFile(const std::vector<uint8_t>& bytes)
    {
        // The counter goes up before it is used, so the files are firmware1.bin, firmware2.bin and
        // so on, and a test can write several without overwriting one.
        const QString path = dir.filePath(QStringLiteral("firmware%1.bin").arg(++m_files));
        QFile f(path);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a path. The file is closed when f goes out of scope, so its
        // bytes are on disk before the caller uses the path.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return path;
    }
    std::vector<LinkAlert> Alerts() const
    {
        std::vector<LinkAlert> all;
        // The spy stores each emission as a list of its arguments, and the alert is the first one.
        for (const QList<QVariant>& a : *alerts)
            all.push_back(a.at(0).value<LinkAlert>());
        return all;
    }
    // Looks through all alerts recorded since the spy was last cleared, so one that came before
    // the call also satisfies it. A test that waits for the same kind twice must clear the spy in
    // between.
    bool WaitForAlert(LinkAlertKind kind, int ms = kUpdatePatienceMs)
    {
        return SpinUntil(
            [&] {
                for (const LinkAlert& a : Alerts())
                    if (a.kind == kind)
                        return true;
                return false;
            },
            ms);
    }
    void StartUpdate(CUpgradeDlg& dialog, const QString& path)
    {
        dialog.PathEdit()->setText(path);
        QTest::mouseClick(dialog.UpdateButton(), Qt::LeftButton);
    }

    QTemporaryDir dir;
    // Initialised after the base class has been constructed, so the session already exists here.
    // Being a member of the derived class, the spy is also destroyed before the base's members
    // are.
    std::unique_ptr<QSignalSpy> alerts = std::make_unique<QSignalSpy>(session.get(), &CLinkSession::alert);

private:
    int m_files = 0;
};

TEST_F(UpgradeDlgTest, WholeUpdateOfEitherImageKindRunsTheBarToItsEnd)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    } cases[] = {{"microcontroller image", McuFile(9996)}, {"DSP and microcontroller image", DspAndMcuFile()}};
    Connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one session and one simulator. Without clearing, the first case's
        // UpdateDone would end the second case's wait at once, and its firmware record would still
        // read as done.
        alerts->clear();
        sim.ClearLog();
        CUpgradeDlg dialog(*session);
        dialog.show();
        FirmwareFileError error;
        // Parsing the same bytes apart from the dialog gives the number of replies the update
        // should take, which is where the bar has to end.
        const int replies = CFirmwareImage::Parse(c.file, error)->ReplyCount();

        StartUpdate(dialog, WriteFile(c.file));
        // Checked right after the click with no event loop run in between, so firmware mode and
        // the locked button must already be set by the click itself.
        EXPECT_TRUE(session->IsFirmwareMode());
        EXPECT_FALSE(dialog.UpdateButton()->isEnabled()) << "a second press could start a second update";
        ASSERT_TRUE(WaitForAlert(LinkAlertKind::UpdateDone));

        EXPECT_EQ(LinkAlertText(Alerts().back(), false), "Update successfully!");
        EXPECT_EQ(dialog.Progress()->GetRangeUpper(), replies);
        EXPECT_EQ(dialog.Progress()->GetCurrentPos(), replies);
        EXPECT_TRUE(sim.Firmware().done);
        // The simulator accepts firmware steps that are out of order and only notes them here, so
        // a finished update alone would not show that the order was right.
        EXPECT_TRUE(sim.Snapshot().protocolErrors.empty());
        EXPECT_FALSE(session->IsFirmwareMode());
        EXPECT_TRUE(dialog.UpdateButton()->isEnabled());
    }
}

TEST_F(UpgradeDlgTest, QuitInTheMiddleEndsTheUpdateAsFailed)
{
    sim.SetReplyDelayMs(2); // slow enough that Quit lands in the middle
    CUpgradeDlg dialog(*session);
    dialog.show();
    StartUpdate(dialog, WriteFile(McuFile(60000)));
    // Waits for real progress instead of a fixed time, so that Quit meets an update that is
    // already sending data.
    ASSERT_TRUE(SpinUntil([&] { return dialog.Progress()->GetCurrentPos() >= 20; }, kUpdatePatienceMs));
    // Tells an update that finished too early from one that Quit stopped; without it the checks
    // below would fail for a misleading reason.
    ASSERT_TRUE(session->IsFirmwareMode()) << "the update was over before Quit";

    QTest::mouseClick(dialog.QuitButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Closing and leaving firmware mode must happen within the click, while the alert may arrive
    // later and is waited for.
    EXPECT_FALSE(session->IsFirmwareMode());
    ASSERT_TRUE(WaitForAlert(LinkAlertKind::UpdateFailed, dlgtest::kPatienceMs))
        << "last alert: " << (Alerts().empty() ? std::string("none") : LinkAlertText(Alerts().back(), false));
    EXPECT_EQ(LinkAlertText(Alerts().back(), false), "The firmware update failed");
    EXPECT_EQ(LinkAlertText(Alerts().back(), true), "更新固件失败！");
    EXPECT_FALSE(sim.Firmware().done);
}

TEST_F(UpgradeDlgTest, AbsentDeviceLocksUpdateUntilTheSearchGivesUpAndQuitEndsTheSearch)
{
    CFirmwareTimings t = FastTimings();
    // A short search, so that the first part reaches ConnectFailed quickly with the device
    // unplugged throughout.
    t.reconnectMs = 300;
    t.reconnectIntervalMs = 20;
    session->Firmware().SetTimings(t);
    sim.Unplug();
    const QString file = WriteFile(McuFile(100));
    {
        CUpgradeDlg dialog(*session);
        dialog.show();
        StartUpdate(dialog, file);
        EXPECT_FALSE(dialog.UpdateButton()->isEnabled()) << "Update could be pressed while the device is searched";
        ASSERT_TRUE(WaitForAlert(LinkAlertKind::ConnectFailed, dlgtest::kPatienceMs));
        EXPECT_TRUE(dialog.UpdateButton()->isEnabled());
    }
    // A minute is far longer than the test needs, so the search cannot have given up by itself
    // when Quit is pressed; the UpdateFailed alert then has to come from Quit.
    t.reconnectMs = 60000;
    session->Firmware().SetTimings(t);
    CUpgradeDlg dialog(*session);
    dialog.show();
    StartUpdate(dialog, file);
    QTest::mouseClick(dialog.QuitButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitForAlert(LinkAlertKind::UpdateFailed, dlgtest::kPatienceMs));
    sim.Replug();
    // The device is back on the bus, so a search that was still alive would find it. The pause is
    // ten times the 20 ms retry interval, and the absence of handshake reports afterwards shows
    // that nothing tried.
    viewtest::Pause(200);
    EXPECT_FALSE(session->IsFirmwareMode()) << "the update started after Quit";
    EXPECT_EQ(sim.Firmware().handshakeReports, 0);
}

TEST_F(UpgradeDlgTest, FileThatIsNoImageTouchesNothingAndLeavesUpdateUsable)
{
    Connect();
    sim.ClearLog();
    CUpgradeDlg dialog(*session);
    std::vector<uint8_t> bad = McuFile(100);
    // Only the four leading bytes change; length and content stay those of an acceptable file, so
    // the rejection can come from nothing but the magic.
    std::copy_n("XXXX", 4, bad.begin());
    StartUpdate(dialog, WriteFile(bad));
    ASSERT_TRUE(WaitForAlert(LinkAlertKind::FirmwareFileBad, dlgtest::kPatienceMs));
    EXPECT_EQ(LinkAlertText(Alerts().back(), false), "更新文件错误！");
    EXPECT_TRUE(dialog.UpdateButton()->isEnabled());
    EXPECT_TRUE(session->IsConnected()) << "a bad file disconnected the device";
    EXPECT_EQ(sim.Firmware().handshakeReports, 0);
}

// Browse starts where the presets live, also when the working directory cannot take
// their folder and it went to the documents; a chosen file keeps that start.
TEST_F(UpgradeDlgTest, BrowseStartsInThePresetsFolderWhereverItWasMade)
{
    // The start folder expected for both clicks, below the home folder that is set further down.
    const QString documentsFolder = dir.filePath(QStringLiteral("home/Documents/DataFile"));
    const QString chosen = WriteFile(McuFile(100));
    CScriptedChooser chooser;
    chooser.Answer(chosen.toStdString());
    {
        viewtest::CBlockedWorkingDirectory work(dir.filePath(QStringLiteral("work")));
        ASSERT_TRUE(work.IsBlocked());
        // Set before the dialog is created and Browse is clicked, so that the fallback to the
        // documents ends up inside the temporary folder.
        work.SetHome(dir.filePath(QStringLiteral("home")));
        CUpgradeDlg dialog(*session, nullptr, &chooser);
        QTest::mouseClick(dialog.BrowseButton(), Qt::LeftButton);
        // The second click happens with a chosen path already in the edit, which lies in another
        // folder than the presets; the start folder must not follow it.
        QTest::mouseClick(dialog.BrowseButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.PathEdit()->text(), chosen);
    }
    // ASSERT, because the lines below index both requests.
    ASSERT_EQ(chooser.requests.size(), 2u);
    EXPECT_EQ(chooser.requests[0].folder.toStdString(), documentsFolder.toStdString()) << "the first start, before any file was chosen";
    EXPECT_EQ(chooser.requests[1].folder.toStdString(), documentsFolder.toStdString()) << "the start after a file was chosen";
    EXPECT_EQ(session->Firmware().GetFolderPattern(), (documentsFolder + QStringLiteral("/*.bin")).toStdString());
}

TEST_F(UpgradeDlgTest, TextsInBothLanguages)
{
    for (int chinese : {0, 1}) {
        g_bChinese = chinese;
        // A new dialog for each language, since its texts are read without any further call that
        // would apply the language.
        CUpgradeDlg dialog(*session);
        EXPECT_EQ(dialog.windowTitle(), chinese ? QStringLiteral("设备固件更新") : QStringLiteral("Device Firmware Update"));
        EXPECT_EQ(dialog.QuitButton()->text(), chinese ? QStringLiteral("退出") : QStringLiteral("Quit"));
        EXPECT_EQ(dialog.UpdateButton()->text(), chinese ? QStringLiteral("更新") : QStringLiteral("Update"));
    }
}

} // namespace
