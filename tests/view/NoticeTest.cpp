// The transfer notice and the self-closing message box: what they disable, when they go,
// and that closing by itself touches nothing else on the desktop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <functional>
#include <optional>

#if __has_include(<xcb/xcb.h>)
#include <QGuiApplication>
#include <xcb/xcb.h>
#endif

#include "view/CaptionOnly.h"
#include "view/DialogUnits.h"
#include "view/WindowLook.h"
#include "view/NoticeOwner.h"
#include "controls/FontStatic.h"
#include "model/Globals.h"
#include "view/DisplayDlg.h"
#include "view/MsgBox.h"
#include "view/dialogs/DialogMessages.h"
#include "DlgTestSupport.h"

namespace {

using dlgtest::SpinUntil;

// Counts every key press delivered to any object while it lives.
class KeyCounter : public QObject {
public:
    // A filter on the application object sees events before their receivers do, whichever widget
    // has the focus. That is how a key sent to a foreign window would be noticed.
    KeyCounter() { qApp->installEventFilter(this); }
    ~KeyCounter() override { qApp->removeEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Releases count as well, and a key passed on from a widget to its parent counts again.
        // The number is therefore useful only for telling none from some.
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
            ++presses;
        // False lets the event go on to its receiver, so counting changes nothing in what is being
        // watched.
        return false;
    }
};

// Whether the label is drawn in a colour close to `colour` anywhere.
bool LabelShows(CFontStatic* label, const QColor& colour)
{
    // The label is painted into an image, so the check works on what is really drawn and not on a
    // stored colour.
    const QImage img = label->grab().toImage();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Each part may be off by up to 39, which allows for smoothed letter edges. For a
            // wanted (0, 0, 128), a pixel (30, 30, 150) matches, while (60, 0, 128) does not,
            // because its red is off by 60.
            if (std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40 &&
                std::abs(c.blue() - colour.blue()) < 40)
                return true;
        }
    return false;
}

// Gives each test a shown main window and a shown group dialog, the two windows a notice may
// disable. The globals the notice reads outlive the fixture, so the destructor puts them back. Its
// body runs before the members are destroyed, so the owner pointer is dropped while the group
// dialog still exists.
class NoticeTest : public ::testing::Test {
protected:
    NoticeTest()
    {
        g_bChinese = 0;
        main.resize(300, 200);
        main.show();
        group.show();
    }
    ~NoticeTest() override
    {
        g_bBulkTransfer = 0;
        g_pNoticeOwner = nullptr;
        g_bChinese = 0;
    }
    QWidget main;
    QDialog group;
};

TEST_F(NoticeTest, BlinksWhileTheBatchRunsThenHidesAndEnablesExactlyWhatItDisabled)
{
    QWidget disabledBefore;
    disabledBefore.setEnabled(false);
    // The argument of ShowProgress picks the window to disable: 0 the one given to the
    // constructor, 1 the one this pointer names.
    g_pNoticeOwner = &group;
    CDisplayDlg notice(&main);
    ASSERT_FALSE(notice.isVisible()) << "made hidden";

    g_bBulkTransfer = 1;
    // The second call comes while the first is still in force. Both windows must end up disabled
    // and both must come back later, so the notice has to remember more than the latest owner.
    notice.ShowProgress(0); // the read after connecting: the main view
    notice.ShowProgress(1); // a batch from the group dialog on top of it
    EXPECT_TRUE(notice.isVisible());
    EXPECT_FALSE(main.isEnabled());
    EXPECT_FALSE(group.isEnabled());
    EXPECT_TRUE(notice.isEnabled()) << "the notice is no child of what it disables";
    EXPECT_EQ(notice.parentWidget(), nullptr);
    EXPECT_EQ(notice.pos(), QPoint(CDisplayDlg::kScreenX, CDisplayDlg::kScreenY));

    bool sawNavy = false, sawRed = false;
    // Each colour is latched once seen, since the two never need to show in the same grab. The
    // result of the wait is ignored on purpose: the two checks after it tell which colour was
    // missing.
    SpinUntil([&] {
        sawNavy = sawNavy || LabelShows(notice.Label(), CDisplayDlg::kTextNavy);
        sawRed = sawRed || LabelShows(notice.Label(), CDisplayDlg::kTextRed);
        return sawNavy && sawRed;
    }, 1500);
    EXPECT_TRUE(sawNavy);
    EXPECT_TRUE(sawRed) << "the text blinks red while the batch runs";

    // Clearing the flag is all the test does to end the batch. The notice has to find out by
    // itself and hide, with no call to HideProgress.
    g_bBulkTransfer = 0;
    ASSERT_TRUE(SpinUntil([&] { return !notice.isVisible(); }, 1000));
    EXPECT_TRUE(main.isEnabled());
    EXPECT_TRUE(group.isEnabled());
    // This window was disabled before the notice came. Enabling every window at the end instead of
    // the remembered ones would fail here.
    EXPECT_FALSE(disabledBefore.isEnabled());
    EXPECT_EQ(notice.Label()->GetText(), QStringLiteral("End of data transmission"));
    EXPECT_FALSE(notice.IsBlinking());
}

TEST_F(NoticeTest, AlternateOwnerWithoutAGroupDialogDisablesNothing)
{
    g_pNoticeOwner = nullptr;
    CDisplayDlg notice(&main);
    g_bBulkTransfer = 1;
    notice.ShowProgress(1);
    EXPECT_TRUE(notice.isVisible());
    EXPECT_TRUE(main.isEnabled());
    // The batch flag is still 1, so this shows that an explicit call hides the notice without
    // waiting for the batch to end.
    notice.HideProgress();
    EXPECT_FALSE(notice.isVisible());
}

TEST_F(NoticeTest, TheUserCannotCloseIt)
{
    CDisplayDlg notice(&main);
    g_bBulkTransfer = 1;
    notice.ShowProgress(0);
    // Three ways to close a window: the close request itself, Escape as a dialog takes it, and
    // Alt+F4 delivered straight to the widget. After all of them the main window must still be
    // locked, and only HideProgress frees it.
    notice.close();
    QTest::keyClick(&notice, Qt::Key_Escape);
    QTest::keyClick(&notice, Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(notice.isVisible());
    EXPECT_FALSE(main.isEnabled());
    notice.HideProgress();
    EXPECT_TRUE(main.isEnabled());
}

// The frame hints an X11 window manager finds on a window; none off X11.
std::optional<CFrameHints> FrameHintsOf(QWidget& window)
{
#if __has_include(<xcb/xcb.h>)
    // The native interface is null when the application runs on another platform plugin, even if
    // the xcb header was there at build time. The caller then skips its checks.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return std::nullopt;
    xcb_connection_t* c = x11->connection();
    const char name[] = "_MOTIF_WM_HINTS";
    // The 1 asks only for an atom that already exists, and the length leaves out the closing zero:
    // sizeof name is 16, so 15 characters are sent.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr);
    // Asking for winId makes sure a native window exists. The property is read from its start,
    // without deleting it, and the 5 counts 32-bit units, so at most 20 bytes come back.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, static_cast<xcb_window_t>(window.winId()), atom->atom, XCB_ATOM_ANY, 0, 5), nullptr);
    std::free(atom);
    CFrameHints hints{};
    // A window without the property yields a length of 0 and so no hints. Any size other than that
    // of the structure is refused too, so a partly filled structure is never returned.
    const bool whole = reply && xcb_get_property_value_length(reply) == int(sizeof hints);
    if (whole)
        std::memcpy(&hints, xcb_get_property_value(reply), sizeof hints);
    // Replies from xcb belong to the caller and are released with free. The hints have been copied
    // out by now, so they stay valid.
    std::free(reply);
    return whole ? std::optional(hints) : std::nullopt;
#else
    (void)window;
    return std::nullopt;
#endif
}

TEST_F(NoticeTest, ShowsACaptionAndNoButtons)
{
    CDisplayDlg notice(&main);
    g_bBulkTransfer = 1;
    notice.ShowProgress(0);
    const Qt::WindowFlags flags = notice.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    // Each button is tested by itself, so a failure names the flag that was left on.
    for (Qt::WindowType button : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                  Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint,
                                  Qt::WindowContextHelpButtonHint})
        EXPECT_FALSE(flags.testFlag(button)) << std::hex << button;

    // On X11 the window manager draws what the frame hints name (they must name the
    // decorations: without them it draws every button).
    if (const std::optional<CFrameHints> hints = FrameHintsOf(notice)) {
        // The first check asks only that the decorations bit is set among the flags. The next two
        // compare whole values, so any further decoration or function, such as a close button,
        // fails.
        EXPECT_EQ(hints->flags & kHintDecorations, kHintDecorations);
        EXPECT_EQ(hints->decorations, kDecorBorder | kDecorTitle);
        EXPECT_EQ(hints->functions, kFunctionMove);
    }
    notice.HideProgress();
}

TEST_F(NoticeTest, TextsFollowTheLanguage)
{
    struct Case {
        int chinese;
        const char* caption;
        const char* start;
        const char* end;
    };
    for (const Case& c : {Case{0, "Data transmission", "Data transmission", "End of data transmission"},
                          Case{1, "数据传输", "数据正在传输中", "数据传输结束"}}) {
        SCOPED_TRACE(c.chinese);
        // The language is set before the notice is built, and each pass builds a new one, so
        // caption, start text and end text all have to follow the value of that pass.
        g_bChinese = c.chinese;
        CDisplayDlg notice(&main);
        g_bBulkTransfer = 1;
        notice.ShowProgress(0);
        EXPECT_EQ(notice.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(notice.Label()->GetText(), QString::fromUtf8(c.start));
        g_bBulkTransfer = 0;
        ASSERT_TRUE(SpinUntil([&] { return !notice.isVisible(); }, 1000));
        EXPECT_EQ(notice.Label()->GetText(), QString::fromUtf8(c.end));
    }
}

TEST(SelfClosingMessageBox, ClosesByItsOwnTimerWithoutSendingAKey)
{
    g_bChinese = 0;
    QWidget other;
    auto* field = new QLineEdit(&other);
    other.show();
    // A focused text field in a window of its own stands for the rest of the desktop: a key sent
    // to close the box could land here and leave a character.
    field->setFocus();
    QWidget view;
    view.show();
    CMsgBox box;
    // The second call passes another parent, yet the box must keep the first one.
    box.CreateIfNeeded(&view);
    box.CreateIfNeeded(nullptr); // once only
    EXPECT_EQ(box.parentWidget(), &view);
    EXPECT_FALSE(box.isVisible());

    QString shownText;
    Qt::TextFormat format = Qt::AutoText;
    QString okText;
    // ShowTimed returns only after the box has gone, so the box has to be looked at from a timer
    // that fires inside its loop. The starting values differ from the expected ones, so the checks
    // fail if the timer finds no box.
    QTimer::singleShot(100, [&] {
        if (QMessageBox* m = box.Box()) {
            shownText = m->text();
            format = m->textFormat();
            okText = m->buttons().value(0)->text();
        }
    });
    KeyCounter keys;
    QElapsedTimer clock;
    clock.start();
    box.ShowTimed(QStringLiteral("<b>USB</b> connection failed"));
    const qint64 elapsed = clock.elapsed();
    // A few milliseconds are allowed for a timer that fires early. The upper bound is wide, so a
    // slow machine does not fail the test.
    EXPECT_GE(elapsed, CMsgBox::kCloseAfterMs - 5);
    EXPECT_LT(elapsed, 3 * CMsgBox::kCloseAfterMs);
    EXPECT_EQ(keys.presses, 0) << "no key went anywhere";
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(box.Box(), nullptr);
    EXPECT_EQ(shownText, QStringLiteral("<b>USB</b> connection failed"));
    EXPECT_EQ(format, Qt::PlainText) << "a device text is never read as markup";
    EXPECT_EQ(okText, QStringLiteral("OK"));
}

// The dialogs' own boxes, run for real: their text as it stands, their buttons in the
// interface language, and only the accepting button answers yes.
TEST_F(NoticeTest, DialogBoxesShowPlainTextWithButtonsInTheLanguage)
{
    struct Case {
        const char* name;
        int chinese;
        bool question;
        bool pressAccept;
        QStringList buttons;
        bool answer;
    };
    const Case cases[] = {
        {"English note", 0, false, true, {QStringLiteral("OK")}, true},
        {"Chinese note", 1, false, true, {QStringLiteral("确定")}, true},
        {"Chinese question, OK", 1, true, true, {QStringLiteral("确定"), QStringLiteral("取消")}, true},
        {"English question, Cancel", 0, true, false, {QStringLiteral("OK"), QStringLiteral("Cancel")}, false},
    };
    const QString text = QStringLiteral("<b>Group</b> 3");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_bChinese = c.chinese;
        QStringList shownButtons;
        QString shownText;
        Qt::TextFormat format = Qt::AutoText;
        QColor background;
        QString family;
        // The box blocks its caller, so a repeating timer looks every 20 ms for an active modal
        // message box, reads it and answers it. It stops itself before it presses anything, so one
        // box is answered once.
        QTimer answerer;
        answerer.setInterval(20);
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            answerer.stop();
            shownText = box->text();
            format = box->textFormat();
            const QImage picture = box->grab().toImage();
            // A point near the lower left corner, clear of text and buttons: in a box 120 pixels
            // high it is column 2, row 117.
            background = picture.pixelColor(2, picture.height() - 3);
            // The name is the one Qt itself gives to the label holding the message text.
            family = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->fontInfo().family();
            QAbstractButton* press = nullptr;
            for (QAbstractButton* b : box->buttons()) {
                shownButtons << b->text();
                // Picks the button by its role and not by its text, which changes with the
                // language. With pressAccept false, Cancel is the one that does not match the
                // accepting role.
                if ((box->buttonRole(b) == QMessageBox::AcceptRole) == c.pressAccept)
                    press = b;
            }
            // With no fitting button the box is rejected, so the blocking call returns and the
            // test cannot hang.
            if (press)
                press->click();
            else
                box->reject();
        });
        answerer.start();
        // A note returns nothing, so its cases expect the starting value true; only a question can
        // change it.
        bool answer = true;
        if (c.question)
            answer = AskDialogQuestion(nullptr, text);
        else
            ShowDialogNote(nullptr, text);
        EXPECT_EQ(shownText, text);
        EXPECT_EQ(format, Qt::PlainText);
        EXPECT_EQ(shownButtons, c.buttons);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(background, QColor::fromRgb(kDialogBackRgb)) << "the dialogs' background, not the toolkit's";
        // Both sides name the family really in use, so a machine that lacks the wanted font and
        // substitutes another still compares equal.
        EXPECT_EQ(family, QFontInfo(CDialogUnits::Arial10().Font(c.chinese != 0)).family());
    }
}

} // namespace
