// The group dialog against the simulated device: names stored into the device's
// groups, refused names, recall into the live settings, deletion, the name edit's
// byte limit, and the edit and buttons following the connection.

#include <QCloseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <cstring>

#include "DlgTestSupport.h"
#include "controls/FontStatic.h"
#include "controls/TextEdits.h"
#include "model/Bytes.h"
#include "model/KTV_OutData.h"
#include "view/dialogs/GroupName.h"
#include "view/DisplayDlg.h"
#include "view/dialogs/ProgramDlg.h"

namespace {

using dlgtest::SpinUntil;

// Drives CProgramDlg with mouse and key events and compares three views of the same data: the
// widgets, the local images g_GroupImages and g_DeviceImage, and the groups inside the simulated
// device. Row r of the list is group r + 1 and sits at index r in g_GroupImages and in a snapshot,
// while sim.SetGroupImage takes the group number itself. Device traffic runs on after a click
// returns, so a test spins until the expected state or the end of the batch before it checks the
// device or starts the next step.
class ProgramDlgTest : public dlgtest::ConnectedDialogTest {
protected:
    // Callbacks go into actions before this call, since the constructor receives them. show()
    // returns at once, so the test keeps control and owns the dialog; resetting the pointer
    // destroys it.
    std::unique_ptr<CProgramDlg> Open()
    {
        auto dialog = std::make_unique<CProgramDlg>(*session, actions);
        dialog->show();
        return dialog;
    }
    // The row counts from zero. visualRect gives viewport coordinates, so the click has to go to
    // the viewport and not to the table, whose headers would shift the position.
    void ClickRow(CProgramDlg& dialog, int row)
    {
        QTableWidget* list = dialog.GroupList();
        const QRect cell = list->visualRect(list->model()->index(row, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Selecting a group fills the edit with its name, so the edit is emptied first; with empty
    // typed text it stays empty. The call returns once the click is handled, before the device
    // need have the name.
    void StoreName(CProgramDlg& dialog, const QString& typed)
    {
        dialog.NameEdit()->clear();
        dlgtest::TypeText(dialog.NameEdit(), typed);
        QTest::mouseClick(dialog.StoreButton(), Qt::LeftButton);
    }
    // The result is dereferenced without a check, so the text must be one the code page can hold.
    static QByteArray Gbk(const QString& text) { return *GroupNameBytes(text); }
    // Takes the whole field of kNameSize bytes from the start of the image, padding included, so a
    // comparison also catches leftovers of a longer old name.
    static QByteArray NameField(const uint8_t* image) { return QByteArray(reinterpret_cast<const char*>(image), kNameSize); }
    // A typed name is filled up with zero bytes. "Bass低音" is 4 + 2 * 2 = 8 bytes, and the rest of
    // the field is zeros.
    static QByteArray Padded(const QByteArray& bytes) { return bytes + QByteArray(kNameSize - bytes.size(), '\0'); }

    CProgramDlgActions actions;
};

TEST_F(ProgramDlgTest, StoredNameReachesTheDevicesGroupImageAndTheList)
{
    Connect();
    int shownNames = 0;
    actions.showPresetName = [&] { ++shownNames; };
    auto dialog = Open();
    ClickRow(*dialog, 2);
    EXPECT_EQ(dialog->CurrentGroup(), 3);
    EXPECT_EQ(dialog->GroupNumber()->GetText(), QStringLiteral("3"));
    const QString name = QStringLiteral("Bass低音");
    StoreName(*dialog, name);

    const QByteArray field = Padded(Gbk(name));
    // The wait is for the device's copy only. The local images and the list are checked afterwards
    // without waiting, because they must already be up to date by then.
    ASSERT_TRUE(SpinUntil([&] { return NameField(sim.Snapshot().groups[2].data()) == field; }))
        << "the device's group 3 never got the name";
    EXPECT_EQ(NameField(g_GroupImages[2]), field);
    EXPECT_EQ(NameField(g_DeviceImage), field) << "the live settings carry the stored name";
    EXPECT_EQ(dialog->GroupList()->item(2, 1)->text(), name);
    EXPECT_EQ(shownNames, 1);
    EXPECT_TRUE(notes.isEmpty());
    // The batch has to end before the link is dropped below, or the disconnect would cut into it.
    ASSERT_TRUE(WaitForBatchEnd());

    // After a reconnect only the device can tell the name, and it comes back whole.
    dialog.reset();
    // With the link up the same button disconnects. The wait covers the session and the online
    // flag, so the later Connect starts from a fully offline state.
    session->ConnectButton();
    ASSERT_TRUE(SpinUntil([&] { return !session->IsConnected() && g_bOnline.load() == 0; }));
    // With the local copy wiped, the name in the reopened list can only have come from the device
    // read.
    std::memset(g_GroupImages[2] + kOffName, 0, kNameSize);
    Connect();
    ASSERT_TRUE(WaitForBatchEnd());
    EXPECT_EQ(Open()->GroupList()->item(2, 1)->text(), name);
}

TEST_F(ProgramDlgTest, RefusedNamesSendNothingAndSayWhy)
{
    Connect();
    // Group 5's name runs past the 13 bytes that are compared.
    std::memcpy(g_GroupImages[4], "ABCDEFGHIJKLMNO", 16);
    // Four bytes, so the terminating zero is copied too and no rest of the former name follows
    // "Own" directly.
    std::memcpy(g_GroupImages[2], "Own", 4);
    struct Case {
        const char* typed;
        const char* message; // empty: stored
        bool editCleared;
    } cases[] = {
        {"", "The name can not be empty!", false},
        {"   ", "The name can not be all spaces!", true},
        {"ABCDEFGHIJKLM", "Have been the same name!", true}, // equal in the first 13 bytes
        {" ABCDEFGHIJKL", "", false},                        // leading spaces make another name
        {"Own", "", false},                                  // the group's own name is not compared
    };
    // The comparison stops at 13 bytes: "ABCDEFGHIJKLM" equals the start of group 5's longer name
    // and is refused, while a blank and twelve letters are also 13 bytes but differ in the first
    // one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        notes.clear();
        std::memcpy(g_GroupImages[2], "Own\0", 4); // group 3's name again after a stored case
        auto dialog = Open();
        ClickRow(*dialog, 2);
        // The previous case may have stored a name. Its batch must be over before the log is
        // cleared, or its requests would be counted against this case.
        ASSERT_TRUE(WaitForBatchEnd());
        sim.ClearLog();
        StoreName(*dialog, QString::fromLatin1(c.typed));
        if (*c.message) {
            ASSERT_EQ(notes, QStringList{QString::fromLatin1(c.message)});
            // An empty input leaves the edit empty although the dialog does not clear it, hence
            // the second half of the condition.
            EXPECT_EQ(dialog->NameEdit()->text().isEmpty(), c.editCleared || !*c.typed);
            // The condition is never true, so this waits the full 100 ms and gives a wrongly sent
            // request time to show up in the log.
            SpinUntil([] { return false; }, 100);
            EXPECT_EQ(sim.Snapshot().CountRequests(0xA1), 0) << "a refused name went to the device";
        } else {
            EXPECT_TRUE(notes.isEmpty());
            EXPECT_TRUE(SpinUntil([&] { return sim.Snapshot().CountRequests(0xA1) > 0; }));
        }
    }
    EXPECT_TRUE(WaitForBatchEnd());
}

// The names as the device read gave them: padded with spaces, where a typed name is
// padded with zero bytes.
TEST_F(ProgramDlgTest, NamesReadFromTheDeviceAreComparedLikeTypedOnes)
{
    uint8_t group6[kImageSize];
    std::memcpy(group6, sim.Snapshot().groups[5].data(), kImageSize);
    std::memset(group6 + kOffName, 0, kNameSize);
    std::memcpy(group6 + kOffName, Gbk(QStringLiteral("低音")).constData(), 4);
    // Done before Connect, because the read at connection is what brings the device's names into
    // g_GroupImages. Number 6 here is index 5 in the snapshot and the list.
    sim.SetGroupImage(6, group6);
    Connect();
    ASSERT_EQ(QByteArray(reinterpret_cast<const char*>(sim.Snapshot().groups[4].data()) + kOffName),
              QByteArray("SIM GROUP 5"));
    // "SIM GROUP 5" has 11 characters, so the byte at offset 12 is padding. Were it zero, the
    // cases below would compare zero-padded names only and prove nothing about spaces.
    ASSERT_EQ(g_GroupImages[4][kOffName + 12], ' ') << "the read no longer pads with spaces";
    EXPECT_EQ(Open()->GroupList()->item(5, 1)->text(), QStringLiteral("低音")) << "the device's Chinese name in the list";
    struct Case {
        int row;
        const char* typed;
        bool refused;
    } cases[] = {
        {2, "SIM GROUP 5", true},
        {2, "SIM GROUP 5 ", true},  // trailing spaces are padding
        {2, " SIM GROUP 5", false}, // leading ones are not
        {2, "低音", true},
        {4, "SIM GROUP 5", false},  // the group's own name
    };
    // The third case stores " SIM GROUP 5" into group 3. That does not disturb the last case,
    // since the leading blank keeps it different from group 5's own "SIM GROUP 5".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        notes.clear();
        auto dialog = Open();
        ClickRow(*dialog, c.row);
        StoreName(*dialog, QString::fromUtf8(c.typed));
        EXPECT_EQ(notes, c.refused ? QStringList{QStringLiteral("Have been the same name!")} : QStringList{});
        // An accepted name is still on its way to the device here; the next case must not open its
        // dialog in the middle of that batch.
        ASSERT_TRUE(WaitForBatchEnd());
    }
}

TEST_F(ProgramDlgTest, ChineseMessagesFollowTheLanguage)
{
    Connect();
    // Set before the dialog is made, so that its title is already Chinese as well as the later
    // message.
    g_bChinese = 1;
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("存储"));
    StoreName(*dialog, QString());
    EXPECT_EQ(notes, QStringList{QStringLiteral("组名不能为空!")});
}

TEST_F(ProgramDlgTest, RecallBringsTheGroupIntoTheLiveSettingsAndTheModel)
{
    Connect();
    // The device's group 4: the live image with other limiter values on CH2.
    uint8_t group[kImageSize];
    // Starting from the live image keeps the rest of the group equal to the present settings, so a
    // change seen in the model comes from the two limiter values written below.
    std::memcpy(group, g_DeviceImage, kImageSize);
    uint8_t* limiter = group + OutBlockOffset(1) + CKTV_OutData::kLimiterSlot * kSlotSize;
    PutI16(limiter, 123);
    limiter[2] = 7; // attack
    std::memcpy(group + kOffName, "RECALL ME\0", 10);
    sim.SetGroupImage(4, group);
    // The connection read is already done, so the new group has to be put into the local copy as
    // well as into the device.
    std::memcpy(g_GroupImages[3], group, kImageSize);
    // Makes sure the model does not hold 123 beforehand; otherwise the check after the recall
    // could pass without any recall.
    ASSERT_NE(model.GetOutput(1)->GetLimiterThreshold(), 123);

    // Created before the click so that the signal cannot slip by unseen.
    QSignalSpy read(session.get(), &CLinkSession::imageRead);
    auto dialog = Open();
    ClickRow(*dialog, 3);
    EXPECT_EQ(dialog->NameEdit()->text(), QStringLiteral("RECALL ME"));
    QTest::mouseClick(dialog->RecallButton(), Qt::LeftButton);
    // The recalled name must be in the live image as soon as the click returns. The model's
    // limiter values are checked only after the image has been read and the session is online
    // again.
    EXPECT_EQ(NameField(g_DeviceImage).left(10), QByteArray("RECALL ME\0", 10));
    ASSERT_TRUE(SpinUntil([&] { return !read.isEmpty() && g_bOnline == 1; }));
    EXPECT_EQ(model.GetOutput(1)->GetLimiterThreshold(), 123);
    EXPECT_EQ(model.GetOutput(1)->GetLimiterAttack(), 7);
}

TEST_F(ProgramDlgTest, DeleteClearsOnlyTheNameOnBothSidesAfterTheQuestion)
{
    Connect();
    std::memcpy(g_GroupImages[1], "Second\0", 7);
    // A copy of the output blocks up to the end of the image, to show later that deletion touched
    // nothing there.
    std::vector<uint8_t> blocks(g_GroupImages[1] + kOffOutBlock, g_GroupImages[1] + kImageSize);
    auto dialog = Open();
    ClickRow(*dialog, 1);

    answer = false;
    QTest::mouseClick(dialog->DeleteButton(), Qt::LeftButton);
    EXPECT_EQ(questions, QStringList{QStringLiteral("Are you delete this Data?")});
    EXPECT_EQ(dialog->GroupList()->item(1, 1)->text(), QStringLiteral("Second")) << "Cancel deleted";

    answer = true;
    const auto before = sim.Snapshot().groups[1];
    // Only the local copy was renamed to "Second"; the device still has its own name. That must
    // not be blank already, or the wait for a blank name below would succeed at once.
    ASSERT_NE(NameField(before.data()), QByteArray(kNameSize, '\0'));
    QTest::mouseClick(dialog->DeleteButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->GroupList()->item(1, 1)->text().isEmpty());
    EXPECT_TRUE(dialog->NameEdit()->text().isEmpty());
    EXPECT_EQ(NameField(g_GroupImages[1]), QByteArray(kNameSize, '\0'));
    ASSERT_TRUE(SpinUntil([&] { return NameField(sim.Snapshot().groups[1].data()) == QByteArray(kNameSize, '\0'); }));
    EXPECT_EQ(std::vector<uint8_t>(g_GroupImages[1] + kOffOutBlock, g_GroupImages[1] + kImageSize), blocks);
    const auto after = sim.Snapshot().groups[1];
    // Compared from the byte after the name field to the end, so the device's copy may differ in
    // the name alone.
    EXPECT_TRUE(std::equal(after.begin() + kNameSize, after.end(), before.begin() + kNameSize))
        << "the device's group data went with the name";
}

TEST_F(ProgramDlgTest, EditAndStoreFollowTheConnectionAndTheOnlineFlagIsLeftAlone)
{
    auto offline = Open();
    EXPECT_EQ(g_bOnline.load(), 0) << "opening the dialog marked unsynchronised data as synchronised";
    EXPECT_FALSE(offline->StoreButton()->isEnabled());
    EXPECT_FALSE(offline->DeleteButton()->isEnabled());
    EXPECT_FALSE(offline->NameEdit()->isEnabled());
    EXPECT_TRUE(offline->RecallButton()->isEnabled());
    EXPECT_EQ(g_pNoticeOwner, offline.get()) << "a batch must disable the group dialog while it is open";

    // The dialog stays open across the connection, so this checks that the controls follow the
    // change and are not set only when the dialog is made.
    Connect();
    EXPECT_TRUE(offline->StoreButton()->isEnabled());
    EXPECT_TRUE(offline->NameEdit()->isEnabled());
    offline.reset();
    // The global pointer must be cleared with the dialog, or a later batch would reach a destroyed
    // window.
    EXPECT_EQ(g_pNoticeOwner, nullptr);
}

TEST_F(ProgramDlgTest, WhileTheNoticeDisablesItTheDialogCannotBeClosed)
{
    Connect();
    CDisplayDlg notice(nullptr);
    // Connected before the store, so the notice gets the batch's progress from the start and can
    // disable the dialog.
    QObject::connect(session.get(), &CLinkSession::transferNotice, &notice, &CDisplayDlg::ShowProgress);
    sim.SetReplyDelayMs(20); // a batch long enough to try
    auto dialog = Open();
    ClickRow(*dialog, 1);
    StoreName(*dialog, QStringLiteral("Busy"));
    ASSERT_TRUE(SpinUntil([&] { return !dialog->isEnabled(); })) << "the notice never disabled the dialog";

    QCloseEvent windowManagerClose; // what the close box and Alt+F4 deliver
    // Sent to the QWindow, where the platform's own close request arrives; the close() call below
    // covers the path from program code.
    QApplication::sendEvent(dialog->windowHandle(), &windowManagerClose);
    EXPECT_FALSE(dialog->close());
    EXPECT_TRUE(dialog->isVisible()) << "closed in the middle of the transfer";
    // Shows the transfer was still running during both attempts. Had it ended, the refusals above
    // would have another cause.
    ASSERT_TRUE(g_bBulkTransfer.load());

    ASSERT_TRUE(SpinUntil([&] { return dialog->isEnabled(); }));
    EXPECT_TRUE(dialog->close());
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ProgramDlgTest, ArrowKeysMoveTheCurrentGroupWithinOneToTen)
{
    auto dialog = Open();
    QTableWidget* list = dialog->GroupList();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(dialog->CurrentGroup(), 1) << "Down without a selection";
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(dialog->CurrentGroup(), 1);
    // Twelve steps from group 1 would lead to 13; the selection must stop at the last row, group
    // 10.
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(dialog->CurrentGroup(), 10);
    EXPECT_EQ(dialog->GroupNumber()->GetText(), QStringLiteral("10"));
    EXPECT_EQ(dialog->NameEdit()->text(), list->item(9, 1)->text());
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(dialog->CurrentGroup(), 9);
}

TEST_F(ProgramDlgTest, TabLeavesTheCurrentGroupAndAClickOnItShowsItAgain)
{
    Connect();
    auto dialog = Open();
    QTableWidget* list = dialog->GroupList();
    ClickRow(*dialog, 2);
    ASSERT_EQ(dialog->CurrentGroup(), 3);
    // A widget gets keyboard focus only in the active window, so the dialog is activated before
    // setFocus.
    QApplication::setActiveWindow(dialog.get());
    list->setFocus();
    ASSERT_TRUE(list->hasFocus());
    // By default a QTableWidget moves its current cell on Tab and Backtab, which could carry the
    // highlight to another row while CurrentGroup stayed at 3.
    for (auto key : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Tab}) {
        QTest::keyClick(list, key);
        EXPECT_EQ(dialog->CurrentGroup(), 3);
        EXPECT_EQ(list->currentRow(), 2) << "the highlight left the current group";
        EXPECT_TRUE(list->hasFocus());
    }

    const QString name = list->item(2, 1)->text();
    ASSERT_FALSE(name.isEmpty());
    for (int column : {1, 0}) {
        SCOPED_TRACE(column);
        // The clicked row is already current, so the name has to come back without a change of
        // row. Both columns are tried, because a click on either must do it.
        dialog->NameEdit()->setText(QStringLiteral("typed"));
        const QRect cell = list->visualRect(list->model()->index(2, column));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(dialog->NameEdit()->text(), name);
        EXPECT_EQ(dialog->CurrentGroup(), 3);
    }
}

TEST_F(ProgramDlgTest, NameEditTakesThirteenGbkBytesAndNeverHalfACharacter)
{
    Connect();
    auto dialog = Open();
    struct Case {
        QString typed;
        QString kept;
    } cases[] = {
        {QStringLiteral("abcdefghijklmnop"), QStringLiteral("abcdefghijklm")},
        {QStringLiteral("一二三四五六七"), QStringLiteral("一二三四五六")},  // 12 bytes; a 7th would need 14
        {QStringLiteral("abcdefghijkl中"), QStringLiteral("abcdefghijkl")},
        {QStringLiteral("abcdefghijk中"), QStringLiteral("abcdefghijk ")}, // aligned, then it no longer fits
        {QStringLiteral("ab中"), QStringLiteral("ab中")},
        {QStringLiteral("a中"), QStringLiteral("a 中")},                     // a wide character starts on an even byte
        {QStringLiteral("xy\U0001F600"), QStringLiteral("xy")},              // not in the code page
    };
    // The limit counts bytes, not characters. For "abcdefghijk中" the 11 letters end on an odd
    // byte, a blank makes 12, and the wide character would need 14, so the blank stays and the
    // character is dropped. For "a中" the same blank leads to 1 + 1 + 2 = 4 bytes, which fit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        dialog->NameEdit()->clear();
        dlgtest::TypeText(dialog->NameEdit(), c.typed);
        EXPECT_EQ(dialog->NameEdit()->text(), c.kept);
        EXPECT_LE(GroupNameBytes(dialog->NameEdit()->text())->size(), kGroupNameEditBytes);
    }
}

} // namespace
