// What every tuning dialog shares and how the host runs them: Enter and Escape never
// end a dialog, the help dialog's firmware button leads to the firmware dialog, the
// group dialog owns the transfer notice only while it runs, and the file buttons reach
// the preset file commands.

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <vector>

#include "DlgTestSupport.h"
#include "controls/ButtonRadio.h"
#include "controls/NumEdit.h"
#include "controls/TextEdits.h"
#include "link/FirmwareUpdate.h"
#include "view/FileChooser.h"
#include "view/MainFormDialogs.h"
#include "view/MivraView.h"
#include "view/Toolbar.h"
#include "view/NoticeOwner.h"
#include "view/PresetCommands.h"
#include "view/dialogs/ConnectDlg.h"
#include "view/dialogs/CurSYSDlg.h"
#include "view/dialogs/DelayDlg.h"
#include "view/dialogs/DeviceDlg.h"
#include "view/dialogs/DialogHost.h"
#include "view/dialogs/LockDataDlg.h"
#include "view/dialogs/ProgramDlg.h"
#include "view/dialogs/UpgradeDlg.h"
#include "view/dialogs/VersionDlg.h"

namespace {

// Answers every file request with a fixed path (or none) and keeps the requests.
class RecordingChooser : public IFileChooser {
public:
    // Keeps the request before answering. As long as answer is not set, the caller gets an empty
    // result, the same as when no file is chosen.
    std::optional<std::string> Choose(const CFileRequest& request, QWidget*) override
    {
        requests.push_back(request);
        return answer;
    }
    std::vector<CFileRequest> requests;
    std::optional<std::string> answer;
};

class HostDlgTest : public dlgtest::ConnectedDialogTest {
protected:
    // Class names of the dialogs given to the runner, in the order they were opened.
    std::vector<std::string> opened;
};

TEST_F(HostDlgTest, EnterAndEscapeNeverEndADialogAndMoveTheFocusHome)
{
    // The makers capture this by reference, so it is declared before them and outlives every
    // dialog. Its callbacks are left empty.
    CDelayDlgActions delayActions;
    // Functions instead of ready dialogs: each one is built only when its turn comes and is gone
    // before the next, so no two of them compete for the focus.
    std::vector<std::function<std::unique_ptr<CTuningDialog>()>> makers = {
        [&] { return std::make_unique<CCurSYSDlg>(model, *session); },
        [&] { return std::make_unique<CVersionDlg>(*session, CVersionDlgActions{}); },
        [&] { return std::make_unique<CUpgradeDlg>(*session); },
        [&] { return std::make_unique<CConnectDlg>(*session, std::vector<SerialPortInfo>{}); },
        [&] { return std::make_unique<CDelayDlg>(delayActions); },
        [&] { return std::make_unique<CDeviceDlg>(*session); },
        [&] { return std::make_unique<CProgramDlg>(*session, CProgramDlgActions{}); },
        [&] { return std::make_unique<CLockDataDlg>(); },
    };
    for (const auto& make : makers) {
        auto dialog = make();
        SCOPED_TRACE(dialog->metaObject()->className());
        dialog->show();
        // Qt gives the keyboard focus only inside the active window. Without this the edit would
        // never have it, and the check that it lost the focus would prove nothing.
        QApplication::setActiveWindow(dialog.get());
        // This is the first edit found, or null in a dialog without one; the keys then go to the
        // dialog itself.
        QLineEdit* edit = dialog->findChild<QLineEdit*>();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QWidget* target = dialog.get();
            if (edit && edit->isEnabled() && edit->isVisible()) {
                // The focus is set again for each key, because the key before has moved it away.
                edit->setFocus();
                target = edit;
            }
            QTest::keyClick(target, key);
            EXPECT_TRUE(dialog->isVisible()) << "key " << key << " ended the dialog";
            // 0 is also the value of Rejected and the result before any ending, so the check that
            // the dialog is still visible is the one that catches Escape.
            EXPECT_EQ(dialog->result(), 0);
            if (target != dialog.get()) {
                EXPECT_FALSE(edit->hasFocus()) << "the edit kept the focus, so its value was not committed";
            }
        }
    }
}

TEST_F(HostDlgTest, DelayEditCommitsItsTypedValueOnEnter)
{
    CDelayDlgActions actions;
    std::vector<std::pair<int, int>> delays;
    actions.setChannelDelay = [&](int steps, int channel) { delays.push_back({steps, channel}); };
    CDelayDlg dialog(actions);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    CNumEdit* edit = dialog.DelayEdit(4);
    edit->setFocus();
    // With the old text selected, the typed digits replace it and are not added to it.
    edit->selectAll();
    QTest::keyClicks(edit, "10");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_FALSE(delays.empty());
    // Only the last entry counts, as the edit may hand on values while the text is being typed.
    EXPECT_EQ(delays.back(), (std::pair<int, int>{480, 4})) << "10 ms are 480 steps";
}

TEST_F(HostDlgTest, HelpDialogsFirmwareButtonLeadsToTheFirmwareDialog)
{
    CDialogHost host(model, *session, nullptr);
    int answer = QDialog::Rejected;
    // The runner takes the place of the modal loop, so no dialog waits for a user. The first
    // dialog of a round ends with the chosen answer and any later one is rejected, which ends the
    // chain.
    host.SetRunner([&](QDialog& d) {
        opened.push_back(d.metaObject()->className());
        return opened.size() == 1 ? answer : int(QDialog::Rejected);
    });
    host.OpenVersionDialog(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"CVersionDlg"});
    // The list must be empty again, since the runner tells the first dialog of a round by its
    // size.
    opened.clear();
    answer = QDialog::Accepted;
    host.OpenVersionDialog(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"CVersionDlg", "CUpgradeDlg"}));
    // Opening the firmware dialog and leaving it must not put the session into firmware mode.
    EXPECT_FALSE(session->IsFirmwareMode());
}

TEST_F(HostDlgTest, GroupDialogOwnsTheNoticeOnlyWhileItRunsAndItsFileButtonsReachTheCommands)
{
    // No answer is set, so both commands get as far as asking for a file and then have no path to
    // work with. The requests alone show which command was reached.
    RecordingChooser chooser;
    CPresetCommands files(model, *session, &chooser);
    CDialogHost host(model, *session, &files);
    QWidget* ownerDuringRun = nullptr;
    host.SetRunner([&](QDialog& d) {
        // The owner has to be read while the dialog runs, as it is null again once the host
        // returns.
        ownerDuringRun = g_pNoticeOwner;
        auto& groups = static_cast<CProgramDlg&>(d);
        // The radio selects the action and the button beside it starts it, so each pair must be
        // clicked in this order.
        groups.PcRadio(IDC_PC_STORE_ONE)->click();
        QTest::mouseClick(groups.PcStoreButton(), Qt::LeftButton);
        groups.PcRadio(IDC_PC_RECALL_ALL)->click();
        QTest::mouseClick(groups.PcRecallButton(), Qt::LeftButton);
        return int(QDialog::Rejected);
    });
    host.OpenProgramDialog(nullptr);
    EXPECT_NE(ownerDuringRun, nullptr);
    EXPECT_EQ(g_pNoticeOwner, nullptr);
    ASSERT_EQ(chooser.requests.size(), 2u);
    EXPECT_TRUE(chooser.requests[0].save) << "Store data to PC saves one preset";
    EXPECT_FALSE(chooser.requests[1].save) << "Recall all data from PC opens a file";
}

TEST_F(HostDlgTest, BrowseMakesTheChosenFileTheFirmwarePath)
{
    RecordingChooser chooser;
    chooser.answer = "/media/usb/update.bin";
    // The chosen path must arrive in two places, the edit the user sees and the firmware part of
    // the session.
    CUpgradeDlg dialog(*session, nullptr, &chooser);
    QTest::mouseClick(dialog.BrowseButton(), Qt::LeftButton);
    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_EQ(chooser.requests[0].filter, QStringLiteral("*.bin"));
    EXPECT_EQ(dialog.PathEdit()->text(), QStringLiteral("/media/usb/update.bin"));
    EXPECT_EQ(session->Firmware().GetFirmwarePath(), "/media/usb/update.bin");
}

} // namespace

namespace {

TEST_F(HostDlgTest, ProgramsHostOffersTheLastRunsFirmwareFileAndKeepsTheMonitorHidden)
{
    // Written before the view and the host are made, as an earlier run would have left it. The
    // base fixture has put an in-memory store in place, so no real settings are changed.
    WriteSetting(kFirmwareSettingsKey, kFirmwareNameValue, "/media/usb/last.bin");
    CMivraView view;
    auto host = MakeMainFormDialogHost(view, model, *session);
    QString shown;
    host->SetRunner([&](QDialog& d) {
        // The text is copied inside the runner, where the dialog is sure to exist; the host
        // decides how long it lives after that.
        shown = static_cast<CUpgradeDlg&>(d).PathEdit()->text();
        return int(QDialog::Rejected);
    });
    host->OpenFirmwareDialog(&view);
    EXPECT_EQ(shown, QStringLiteral("/media/usb/last.bin"));
    ASSERT_NE(host->LockMonitor(), nullptr);
    EXPECT_FALSE(host->LockMonitor()->isVisible()) << "the monitor shows only when asked";
}

TEST_F(HostDlgTest, ProgramsHostTiesTheFileCommandsTheGroupDialogAndTheNoticeToTheMainForm)
{
    CMivraView view;
    // The view gets the model and the session before the host is built on it.
    view.OnInitialUpdate(&model, session.get(), nullptr);
    auto host = MakeMainFormDialogHost(view, model, *session);
    ASSERT_NE(host->Files(), nullptr);
    // The signal is emitted by hand, which tests the connection to the toolbar without a preset
    // file.
    emit host->Files()->presetNameChanged(QStringLiteral("From a file"));
    EXPECT_EQ(view.Toolbar().PresetNameEdit()->text(), QStringLiteral("From a file"));

    // A group stored under a Chinese name shows that name on the form.
    Connect();
    // The form is disabled during the first read. Unless that is over, the later check that the
    // form stays enabled could fail for the wrong reason.
    ASSERT_TRUE(dlgtest::SpinUntil([&] { return view.isEnabled(); })) << "the read after connecting kept the form disabled";
    // While its batch runs, the group dialog is the window the transfer notice disables.
    bool disabledDuringBatch = false, enabledAfter = false, formEnabled = false;
    // Everything seen during the run is kept in the flags above and checked after the host
    // returns, because the dialog's state can only be observed in here.
    host->SetRunner([&](QDialog& d) {
        auto& groups = static_cast<CProgramDlg&>(d);
        d.show();
        groups.NameEdit()->clear();
        // The two characters are sent as key events that carry their text, the way an input method
        // delivers them.
        dlgtest::TypeText(groups.NameEdit(), QStringLiteral("低音"));
        QTest::mouseClick(groups.StoreButton(), Qt::LeftButton);
        // Waits for the dialog to become disabled first. Asking only whether it is enabled would
        // succeed at once, before the batch has begun.
        disabledDuringBatch = dlgtest::SpinUntil([&] { return !d.isEnabled(); });
        formEnabled = view.isEnabled();
        // The end of the batch comes first; the dialog is given a little longer, as it may be
        // enabled again only by a later event.
        enabledAfter = WaitForBatchEnd() && dlgtest::SpinUntil([&] { return d.isEnabled(); });
        return int(QDialog::Rejected);
    });
    host->OpenProgramDialog(&view);
    EXPECT_EQ(view.Toolbar().PresetNameEdit()->text(), QStringLiteral("低音"));
    EXPECT_TRUE(disabledDuringBatch);
    EXPECT_TRUE(formEnabled) << "the main form is disabled instead of the group dialog";
    EXPECT_TRUE(enabledAfter);
}

} // namespace
