/*
 * Drives a number edit and its spin through real key, mouse and focus events and checks the value,
 * the text and the commands they send. Typed text stays pending in the edit until the focus
 * leaves, which commits it, or until a spin step reads it and moves on from there. Both controls
 * report into one list, so a test can check that a change is told once and that no change is told
 * at all. Time moves only by the manual clock, which makes the tests of held arrows repeatable.
 */
#include <gtest/gtest.h>

#include <QLineEdit>

#include "ControlTestUtil.h"
#include "controls/ControlMessages.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "model/Globals.h"

namespace {

class EditFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This global outlives a single test, so it is set each time; the expected texts are the
        // English ones, such as OFF.
        g_bChineseMsg = 0;
        window.resize(300, 100);
        // The window is the Qt parent and deletes the children, so the fixture keeps plain
        // pointers and must not delete them.
        edit = new CNumEdit(&window);
        SetCtrlId(edit, 2300);
        edit->setGeometry(10, 10, 80, 20);
        spin = new CNumSpin(&window);
        SetCtrlId(spin, 2310);
        spin->setGeometry(92, 10, 14, 20);
        spin->SetBuddyEdit(edit);
        // A second widget that can take the focus: moving there is how the tests make the edit
        // commit.
        other = new QLineEdit(&window);
        other->setGeometry(150, 10, 80, 20);
        QObject::connect(edit, &CNumEdit::Command, [this](int id) { commands.push_back(id); });
        QObject::connect(spin, &CNumSpin::Command, [this](int id) { commands.push_back(id); });
        ShowActive(window);
    }
    // The kind has to be set before SetRange32, because the spin takes its own copy of the kind at
    // that call and steps by it from then on.
    void Configure(int kind, int lo, int hi, double scale = 0, double offset = 0)
    {
        edit->SetScale(scale);
        edit->SetOffset(offset);
        edit->SetKind(kind);
        spin->SetRange32(lo, hi);
        edit->SetKind(kind);
    }
    // Ctrl+A first, so that the keys replace the old text. The focus stays in the edit, so nothing
    // is committed yet.
    void Type(const QString& text)
    {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }
    void ClickArrow(bool up)
    {
        // The spin is 14 by 20 pixels, so y 4 hits the upper arrow and y 16 the lower one. No time
        // passes between press and release, so a held arrow's repeat cannot start.
        const QPoint at(7, up ? 4 : 16);
        QTest::mousePress(spin, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(spin, Qt::LeftButton, Qt::NoModifier, at);
    }
    int Count(int id) const { return static_cast<int>(std::count(commands.begin(), commands.end(), id)); }

    // Declared before the window: closing the window takes the focus from the edit,
    // whose commit still reports.
    std::vector<int> commands;
    CManualClock clock;
    QWidget window;
    CNumEdit* edit = nullptr;
    CNumSpin* spin = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(EditFixture, FocusLossCommitsTheTypedDelay)
{
    Configure(0, 0, 960);
    spin->SetPos32(0);
    // 12.34567 * 48 = 592.59, cut to 592 steps, and 592 / 48 reads back as 12.333.
    Type("12.34567");
    EXPECT_TRUE(edit->IsModified());
    EXPECT_TRUE(edit->IsHighlighted());
    commands.clear();
    other->setFocus();
    EXPECT_EQ(edit->StoredValue(), 592);
    EXPECT_EQ(edit->text(), "12.333");
    EXPECT_EQ(commands, std::vector<int>{2300});
    EXPECT_FALSE(edit->IsHighlighted());
    // Focus in and out again without typing: nothing is sent.
    edit->setFocus();
    commands.clear();
    other->setFocus();
    EXPECT_TRUE(commands.empty());
    // Typing what comes to the same steps is no change either; the text is tidied.
    Type("12.34");
    other->setFocus();
    EXPECT_EQ(edit->StoredValue(), 592);
    EXPECT_EQ(edit->text(), "12.333");
    EXPECT_TRUE(commands.empty());
}

TEST_F(EditFixture, ClickSelectsAllAndTellsNothing)
{
    Configure(25, 0, 60, 1.0, 60.0);
    spin->SetPos32(30);
    other->setFocus();
    commands.clear();
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), "-30dB");
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    EXPECT_TRUE(edit->selectedText().isEmpty()); // the second click places the caret
    other->setFocus();
    EXPECT_TRUE(commands.empty()) << "clicks and the focus leaving change no value";
}

TEST_F(EditFixture, DoubleClickSelectsTheWholeNumber)
{
    Configure(10, 0, 400, 0.1, 20.0);
    // 165 * 0.1 - 20 = -3.5. The sign and the point must be part of the selection, which a plain
    // word selection could split.
    spin->SetPos32(165);
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
    QTest::mouseDClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
    // The selection is checked after posted events have run, so one that is made late counts too.
    DeliverPosted();
    EXPECT_EQ(edit->selectedText(), "-3.5");
}

TEST_F(EditFixture, ProgrammaticTextNeverRaisesTheMark)
{
    Configure(25, 0, 60, 1.0, 60.0);
    spin->SetPos32(10);
    edit->SetValue(70); // outside: ignored
    EXPECT_EQ(edit->StoredValue(), 10);
    EXPECT_EQ(edit->text(), "-50dB");
    EXPECT_FALSE(edit->IsModified());
}

// A muted channel must stay muted: after "OFF" is committed, one step up gives -59 dB.
TEST_F(EditFixture, OffTextCommitThenSpinStepStartsFromOff)
{
    Configure(25, 0, 60, 1.0, 60.0);
    spin->SetPos32(45);
    // Step 45 is -15 dB. Reading OFF as the number 0 would give step 60 and turn a muted channel
    // to full level.
    Type("OFF");
    other->setFocus();
    EXPECT_EQ(edit->StoredValue(), 0);
    EXPECT_EQ(edit->text(), "OFF");
    EXPECT_FALSE(edit->IsModified());
    commands.clear();
    ClickArrow(true);
    EXPECT_EQ(spin->GetPos32(), 1);
    EXPECT_EQ(edit->text(), "-59dB");
    EXPECT_EQ(commands, std::vector<int>{2310});
}

TEST_F(EditFixture, TypedOffTextIsReadAsOffByTheSpin)
{
    Configure(25, 0, 60, 1.0, 60.0);
    spin->SetPos32(45);
    Type("OFF"); // still focused: the spin reads the typed text
    // The result has to be 0 + 1. Stepping from the stored 45 would give 46, and taking OFF as 0
    // dB would give 60.
    ClickArrow(true);
    EXPECT_EQ(spin->GetPos32(), 1);
}

TEST_F(EditFixture, SpinStepsAlongTheFrequencyGrid)
{
    Configure(8, 20, 20000);
    // Steps go from one grid frequency to the next, not by 1 Hz: the neighbours of 1000 are 972
    // and 1030. A typed 1234 goes to 1260 or 1190, and at 20 and 20000 the step stays within the
    // range.
    spin->SetPos32(1000);
    ClickArrow(true);
    EXPECT_EQ(spin->GetPos32(), 1030);
    spin->SetPos32(1000);
    ClickArrow(false);
    EXPECT_EQ(spin->GetPos32(), 972);
    Type("1234");
    ClickArrow(true);
    EXPECT_EQ(spin->GetPos32(), 1260);
    EXPECT_EQ(edit->text(), "1260Hz");
    Type("1234");
    ClickArrow(false);
    EXPECT_EQ(spin->GetPos32(), 1190);
    spin->SetPos32(20);
    ClickArrow(false);
    EXPECT_EQ(spin->GetPos32(), 20);
    spin->SetPos32(20000);
    ClickArrow(true);
    EXPECT_EQ(spin->GetPos32(), 20000);
    spin->SetPos32(21);
    ClickArrow(false);
    EXPECT_EQ(spin->GetPos32(), 20); // the lowest grid point shows as 20 Hz, not 19.7
}

TEST_F(EditFixture, SpinFollowsTheKindItWasRangedWith)
{
    // Kind 4 steps the same frequency grid as kind 8. With the step of kind 25 the last check
    // would find 1001.
    edit->SetKind(4);
    spin->SetRange32(20, 20000);
    spin->SetPos32(1000);
    edit->SetKind(25); // too late for the spin's copy: it still steps the grid
    spin->SetPos32(1000);
    ClickArrow(true);
    EXPECT_EQ(spin->StoredPos(), 1030);
}

TEST_F(EditFixture, ClickNotifiesOnceAtRelease)
{
    Configure(25, 0, 60, 1.0, 60.0);
    spin->SetPos32(30);
    commands.clear();
    // The press makes the step and the release tells it, so a listener hears of a short click
    // once, with the final value in place.
    QTest::mousePress(spin, Qt::LeftButton, Qt::NoModifier, QPoint(7, 4));
    EXPECT_EQ(spin->StoredPos(), 31);
    EXPECT_TRUE(commands.empty());
    QTest::mouseRelease(spin, Qt::LeftButton, Qt::NoModifier, QPoint(7, 4));
    EXPECT_EQ(commands, std::vector<int>{2310});
}

TEST_F(EditFixture, ASlowClickStillMakesOneStep)
{
    Configure(25, 0, 60, 1.0, 60.0);
    spin->SetPos32(30);
    commands.clear();
    QTest::mousePress(spin, Qt::LeftButton, Qt::NoModifier, QPoint(7, 4));
    // 300 ms must still count as one click; a repeat that began sooner would make a second step.
    clock.Advance(300);
    QTest::mouseRelease(spin, Qt::LeftButton, Qt::NoModifier, QPoint(7, 4));
    EXPECT_EQ(spin->StoredPos(), 31);
    EXPECT_EQ(commands, std::vector<int>{2310});
}

TEST_F(EditFixture, HeldArrowNotifiesAtMostEvery400ms)
{
    Configure(0, 0, 960);
    spin->SetPos32(0);
    commands.clear();
    QTest::mousePress(spin, Qt::LeftButton, Qt::NoModifier, QPoint(7, 4));
    // In 2000 ms there is room for at most 2000 / 400 = 5 commands, though the value moves far
    // more often. The bounds leave the exact repeat rate open.
    clock.Advance(2000);
    const int steps = spin->StoredPos();
    EXPECT_GE(steps, 15); // the text followed every step
    EXPECT_EQ(edit->StoredValue(), steps);
    EXPECT_LE(Count(2310), 5);
    EXPECT_GE(Count(2310), 4);
    const int held = Count(2310);
    clock.Advance(50);
    // The release tells the final value at once, without waiting for the 400 ms to run out.
    QTest::mouseRelease(spin, Qt::LeftButton, Qt::NoModifier, QPoint(7, 4));
    EXPECT_EQ(Count(2310), held + 1);
}

TEST_F(EditFixture, UpKeyInTheEditNotifiesAtOnceButNotAtTheTop)
{
    Configure(25, 0, 60, 1.0, 60.0);
    spin->SetPos32(59);
    edit->setFocus();
    commands.clear();
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(spin->StoredPos(), 60);
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(spin->StoredPos(), 60);
    EXPECT_EQ(commands, (std::vector<int>{2310})) << "a step that stays at the top changes nothing";
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(edit->text(), "-1dB");

    // Typed text that the step takes over is a change, even when the step stops at the top.
    spin->SetPos32(30);
    commands.clear();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // 0 dB is step 60, already the top, so the key cannot add a step. The stored value still goes
    // from 30 to 60, and that is what the one command reports.
    QTest::keyClicks(edit, "0");
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(spin->StoredPos(), 60);
    EXPECT_EQ(commands, (std::vector<int>{2310}));
}

TEST_F(EditFixture, SetPosOutsideTheRangeReportsAndKeepsTheValue)
{
    std::vector<QString> messages;
    SetControlMessageSink([&](QWidget*, const QString& t) { messages.push_back(t); });
    Configure(25, 0, 60, 1.0, 60.0);
    spin->SetPos32(20);
    spin->SetPos32(61);
    // The sink holds a reference to the local list, so it is removed before the checks; a failing
    // ASSERT would otherwise leave it behind for later tests. The message carries the id of the
    // edit, 2300, not that of the spin.
    SetControlMessageSink({});
    EXPECT_EQ(spin->StoredPos(), 20);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "2300ID:Set Pos Error!");
}

TEST_F(EditFixture, ChineseCharactersAreNotTyped)
{
    Configure(25, 0, 60, 1.0, 60.0);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // keyClicks sends only ASCII characters, so this one goes in as a key event with its own text.
    // It must be dropped while the keys after it still arrive.
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QStringLiteral("关"), Qt::NoModifier);
    QTest::keyClicks(edit, "-3");
    EXPECT_EQ(edit->text(), "-3");
}

} // namespace
