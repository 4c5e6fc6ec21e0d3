// The main form as a user and the device meet it: the real window against the device
// simulator in-process (USB), or without a device. Clicks, drags and typing on one
// side; the model, the delay table and the frames the simulator took on the other.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ComBoxBtn.h"
#include "controls/FStatic.h"
#include "controls/FontStatic.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/SkinIds.h"
#include "controls/TransparentStatic.h"
#include "controls/XPButton.h"
#include "link/LinkSession.h"
#include "model/Bytes.h"
#include "model/ChannelLink.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/Music_InData.h"
#include "model/ValueTables.h"
#include "platform/Settings.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimHidDevice.h"
#include "view/ChannelLinks.h"
#include "view/ChannelStrip.h"
#include "view/CrossoverPanel.h"
#include "view/DelayPanel.h"
#include "view/DelayUnits.h"
#include "view/DialogHost.h"
#include "view/DisplayDlg.h"
#include "view/EqCommands.h"
#include "view/InputPanel.h"
#include "view/MainTexts.h"
#include "view/MainIds.h"
#include "view/MivraView.h"
#include "view/MsgBox.h"
#include "view/Toolbar.h"
#include "view/output/OutputDlg.h"
#include "tests/view/ViewTestSupport.h"

namespace {

using viewtest::kPatienceMs;
using viewtest::Pause;
using viewtest::SpinUntil;

// Where an output block keeps its basic item (switch, phase, gain, delay, mode).
constexpr int kBasicSlot = 31;
// Slots are 8 bytes, so the basic slot starts at 31 * 8 = 248 in a block. The output switch is its
// byte 0, the phase byte 1 (249), the gain the 16 bits at byte 2 (250) and the delay those at byte
// 4 (252).
constexpr int kBasicGainByte = 2;

// Types into an edit and presses Enter, which the form turns into a commit.
void Type(QWidget* edit, const QString& text)
{
    // The focus change is processed before the text is selected, so nothing the edit does on
    // gaining focus can undo the selection. With the old text selected, the first key replaces it
    // instead of adding to it.
    edit->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    // The cast is unchecked: the widget passed in must be a QLineEdit.
    static_cast<QLineEdit*>(edit)->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    // Runs what the commit has posted, so the caller can read the model and the other controls
    // right away.
    QApplication::processEvents();
}

// Delivers the event synchronously, so the widget has handled it when this returns. The buttons
// argument is the state after the event: the left button for a press or a drag, none for a release
// or a plain hover. The point is in the widget's own coordinates and may lie outside it.
void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Drags a fader's thumb by dy pixels and lets it go.
void DragFader(CBitmapSlider* slider, int dy)
{
    // The drag starts at the thumb's present centre, so it works from whatever value the fader
    // shows.
    const QPoint thumb(slider->width() / 2, slider->ThumbCentre());
    SendMouse(slider, QEvent::MouseButtonPress, thumb, Qt::LeftButton);
    // The way is covered in four moves with integer division: dy = -30 gives -7, -15, -22 and -30,
    // so the last move lands exactly on dy.
    for (int step = 1; step <= 4; ++step) {
        SendMouse(slider, QEvent::MouseMove, thumb + QPoint(0, dy * step / 4), Qt::LeftButton);
        // The pauses stretch the drag over time, so values from the middle of it can reach the
        // device as well. A test that checks the final gain must therefore wait for that very
        // value.
        Pause(60);
    }
    SendMouse(slider, QEvent::MouseButtonRelease, thumb + QPoint(0, dy), Qt::NoButton);
    QApplication::processEvents();
}

// The globals a form touches besides the link's, restored however a test ends.
struct SavedGlobals : viewtest::CLinkGlobalsGuard {
    // These initialisers run when the guard is built, so they hold the values from before the test
    // changed anything. The link groups are not saved: the destructor resets them to the unlinked
    // state.
    int chinese = g_bChinese, chineseMsg = g_bChineseMsg, unit = g_nDelayUnit;
    int page = g_nPageKind, channel = g_nCurChannel;
    ~SavedGlobals()
    {
        g_bChinese = chinese;
        g_bChineseMsg = chineseMsg;
        g_nDelayUnit = unit;
        g_nPageKind = page;
        g_nCurChannel = channel;
        ResetLinkGroups();
    }
};

// Dialogs the form asks for, counted; the delay manager changes the unit as the real one
// does when its inch key is pressed.
class FakeDialogs : public IDialogHost {
public:
    void OpenSystemDialog(QWidget*) override { ++opened; }
    void OpenProgramDialog(QWidget*) override { ++opened; }
    void OpenVersionDialog(QWidget*) override { ++opened; }
    void OpenDelayDialog(QWidget*) override
    {
        ++opened;
        // Just the global changes here; the form is not told. It has to look at the unit again
        // once the dialog call returns.
        g_nDelayUnit = kDelayUnitInch;
    }
    void OpenReportDialog(QWidget*) override { ++opened; }
    int opened = 0;
};

class MainFormTest : public ::testing::Test {
protected:
    // Puts the settings in memory and the globals at known values before any form exists, so a
    // test depends neither on the machine's stored settings nor on the test before it. The member
    // `saved` is built before this body runs and so still catches the earlier values.
    MainFormTest()
    {
        SetSettingsStore(std::make_shared<CMemorySettings>());
        g_bChinese = 0;
        g_nViewMode = 1;
        g_nDelayUnit = kDelayUnitMs;
        InitDefaultData();
    }
    ~MainFormTest() override
    {
        // Users go before what they use: the view holds pointers to the session and the model, and
        // the session works on the model and talks through the simulated USB device.
        view.reset();
        session.reset();
        usb.reset();
        model.reset();
    }

    // The device holds the settings that `tune` gives a default model; the program's
    // live image starts without them, so only a read brings them.
    void GiveTheDevice(const std::function<void(CKTV_Data&)>& tune)
    {
        {
            // The scratch model is loaded from the default image, tuned and stored back into
            // g_DeviceImage, which is then handed to the simulator. The last call puts the
            // defaults back into the global image. Call this before Start(true), whose connection
            // does the read.
            CKTV_Data device;
            device.LoadFromImage(g_DeviceImage, 0);
            tune(device);
            device.StoreToImage();
            sim.SetImage(g_DeviceImage);
        }
        InitDefaultData();
    }

    // The form, connected to the simulator (with a device) or alone.
    void Start(bool withDevice)
    {
        // The scope is kept across calls, so a second Start(true) in a test does not register the
        // simulator twice. Start(false) creates none.
        if (withDevice && !usb)
            usb = std::make_unique<devsim::CDevSimHidScope>(sim);
        // Replacing the model destroys the old one. A test that calls Start again must first reset
        // the view and then the session, as both still refer to the old model.
        model = std::make_unique<CKTV_Data>();
        session = std::make_unique<CLinkSession>(*model, viewtest::QuickTimings());
        view = std::make_unique<CMivraView>();
        // A fixed size keeps the pixel positions used by the mouse tests valid.
        view->resize(1204, 679);
        view->OnInitialUpdate(model.get(), session.get(), &dialogs);
        view->show();
        // Typing and focus checks need an active window. The result of the wait is dropped,
        // because some platforms do not report the activation and the test goes on either way.
        QApplication::setActiveWindow(view.get());
        (void)QTest::qWaitForWindowActive(view.get(), 500);
        // The lambda reads the member `reference` at the time of the call, so a test can assign
        // another answer after Start. It gets the pair and returns the channel to copy from; an
        // empty optional stands for a cancelled dialog.
        view->Links().SetReferenceChooser([this](int pair) { return reference(pair); });
        // Online, and the notice of the read gone with the window it kept disabled.
        if (withDevice) {
            ASSERT_TRUE(SpinUntil([this] { return g_bOnline.load() == 1; }));
            Settle();
        }
    }

    // Waits until a batch's notice is gone and the window it disabled is enabled; the
    // notice took the activation, which a desktop hands back when it hides.
    void Settle()
    {
        // The end of the transfer is not enough: a disabled window ignores clicks and keys, so the
        // next action of the test would be lost if it came before the form is enabled again.
        ASSERT_TRUE(SpinUntil([this] { return !g_bBulkTransfer.load() && view->isEnabled() && !view->Notice()->isVisible(); }));
        QApplication::setActiveWindow(view.get());
    }

    // A write of output channel c's slot carrying value in the 16 bits at byte.
    bool DeviceGot(int c, int slot, int byte, int value)
    {
        // Searches every request still in the log, not just the latest, so a value that was passed
        // through during a drag matches too. The size check leaves whole-block writes out, and
        // `byte` may be at most 6 for the 16 bits to fit into the 8-byte payload.
        return sim.WaitFor(
            [&](const devsim::CDevSimState& s) {
                for (const auto& r : s.requests)
                    if (r.IsWrite() && r.block == kBlockOutput && r.item == c && r.slot == slot &&
                        r.payload.size() == 8 && GetI16(r.payload.data() + byte) == value)
                        return true;
                return false;
            },
            kPatienceMs);
    }
    bool DeviceGotGain(int c, int gain) { return DeviceGot(c, kBasicSlot, kBasicGainByte, gain); }

    CKTV_OutData* Out(int c) { return model->GetOutput(c); }

    void ExpectNoProtocolErrors()
    {
        const auto errors = sim.Snapshot().protocolErrors;
        // The streamed part is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(errors.empty()) << errors.size() << " frames broke the layout, the first: " << errors.front();
    }

    // Members are destroyed in reverse order, so being first makes this the last to go: the
    // globals are put back after the form, the session and the simulator are gone.
    SavedGlobals saved;
    devsim::CDevSim sim;
    // Declared after the simulator it refers to, so it is also released before it.
    std::unique_ptr<devsim::CDevSimHidScope> usb;
    std::unique_ptr<CKTV_Data> model;
    std::unique_ptr<CLinkSession> session;
    FakeDialogs dialogs;
    std::unique_ptr<CMivraView> view;
    // The link dialogs' answer: the first channel of a pair, CH1 of all.
    std::function<std::optional<int>(int)> reference = [](int) { return std::optional<int>(0); };
};

TEST_F(MainFormTest, StartConnectsByItselfAndShowsTheDevicesSettings)
{
    GiveTheDevice([](CKTV_Data& d) {
        d.GetOutput(2)->SetGain(40);
        d.GetOutput(1)->SetDelay(96);
        d.GetOutput(0)->SetPhase(1);
        d.GetOutput(2)->SetOutputOn(1);
        d.GetOutput(3)->SetOutputOn(0);
        d.GetOutput(0)->GetHighPass()->SetFrequency(80, FALSE);
        d.GetOutput(0)->GetHighPass()->SetSlope(2, FALSE);
        d.GetOutput(0)->GetHighPass()->SetCrossoverType(1, FALSE);
        d.GetOutput(0)->GetLowPass()->SetFrequency(12000, FALSE);
        d.GetMusicInput(0)->SetGain(50);
    });
    Start(true);
    EXPECT_EQ(view->Strip(2).GainSpin()->GetPos32(), 40);
    EXPECT_EQ(view->Strip(2).GainSlider()->GetValue(), 40);
    EXPECT_EQ(view->Delays().DelaySpin(1)->GetPos32(), 96);
    // 48 steps make one millisecond, so 96 steps read as 2.000.
    EXPECT_EQ(view->Delays().DelayEdit(1)->text(), QStringLiteral("2.000"));
    EXPECT_TRUE(view->Strip(0).PhaseButton()->GetCheck());
    // The check state follows the output, not the mute: the button is checked while the channel
    // plays and unchecked when it is off, as CH4 is here.
    EXPECT_FALSE(view->Strip(3).MuteButton()->GetCheck());
    EXPECT_TRUE(view->Strip(2).MuteButton()->GetCheck());
    EXPECT_EQ(view->Crossover().HighPassSpin()->GetPos32(), 80);
    EXPECT_EQ(view->Crossover().HighPassSlope()->GetCurSel(), 2);
    EXPECT_EQ(view->Crossover().HighPassType()->GetCurSel(), 1);
    EXPECT_EQ(view->Crossover().LowPassSpin()->GetPos32(), 12000);
    EXPECT_EQ(view->Input().GainSpin()->GetPos32(), 50);
    EXPECT_EQ(view->Toolbar().ConnectButton()->CurrentFaceId(), 8743u) << "the Connect button reads Online";
    // A device read ends every link.
    for (int k = 0; k < kChannelPairs; ++k)
        EXPECT_FALSE(view->Links().IsPairLinked(k));
    // A channel whose group number is its own index is linked to no other.
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(g_LinkGroup[c], c);
    ExpectNoProtocolErrors();
}

TEST_F(MainFormTest, Ch3FaderWritesItsGainSlotAndALinkedChannelFollows)
{
    Start(true);
    CChannelStrip& ch3 = view->Strip(2);
    // The device starts CH3 at the bottom (off): a drag up is a change.
    DragFader(ch3.GainSlider(), -30);
    const int gain = Out(2)->GetGain();
    // An ASSERT, because everything below is measured against this gain: a drag that did nothing
    // would make the later comparisons meaningless.
    ASSERT_GT(gain, 0) << "dragging up raises the gain";
    EXPECT_EQ(ch3.GainSpin()->GetPos32(), gain);
    EXPECT_TRUE(DeviceGotGain(2, gain));

    // CH4 takes CH3's settings when the pair is linked, then follows every move.
    view->Links().PairButton(1)->click();
    // Pair k covers the channels 2k and 2k + 1, counted from 0, so pair 1 is CH3 and CH4.
    ASSERT_TRUE(view->Links().IsPairLinked(1));
    // Linking sends a block behind a notice that disables the window; the drag below would be
    // ignored before it is over.
    Settle();
    EXPECT_EQ(g_LinkGroup[3], g_LinkGroup[2]);
    EXPECT_EQ(Out(3)->GetGain(), gain);
    DragFader(ch3.GainSlider(), -15);
    const int raised = Out(2)->GetGain();
    EXPECT_GT(raised, gain);
    EXPECT_EQ(Out(3)->GetGain(), raised);
    // No event touched CH4's strip, so both its controls must have been refreshed from the model
    // by the change on CH3.
    EXPECT_EQ(view->Strip(3).GainSpin()->GetPos32(), raised);
    EXPECT_EQ(view->Strip(3).GainSlider()->GetValue(), raised);
    EXPECT_TRUE(DeviceGotGain(3, raised));
    ExpectNoProtocolErrors();
}

// Every control of every strip against the model and the device's live image.
void ExpectStripsShowModelAndDevice(CMivraView& view, CKTV_Data& model, const devsim::CDevSim& sim)
{
    // Offsets within an output block: the basic slot starts at 31 * 8 = 248, with the phase one
    // byte and the gain two bytes further on.
    constexpr int kBlockPhase = 249, kBlockGain = 250;
    // One snapshot serves all channels and nothing waits here, so the caller must first wait until
    // the last change has reached the device.
    const devsim::CDevSimState device = sim.Snapshot();
    for (int c = 0; c < kOutputChannels; ++c) {
        const CKTV_OutData* out = model.GetOutput(c);
        CChannelStrip& strip = view.Strip(c);
        // Both sides are turned into bool, since the button gives a BOOL and the model a byte, and
        // equal truth values need not be equal numbers.
        EXPECT_EQ(strip.MuteButton()->GetCheck() != FALSE, out->GetOutputOn() != 0) << "CH" << c + 1;
        EXPECT_EQ(strip.PhaseButton()->GetCheck() != FALSE, out->GetPhase() != 0) << "CH" << c + 1;
        EXPECT_EQ(strip.GainSpin()->GetPos32(), out->GetGain()) << "CH" << c + 1;
        EXPECT_EQ(strip.GainSlider()->GetValue(), out->GetGain()) << "CH" << c + 1;
        EXPECT_EQ(device.image[OutBlockOffset(c) + kBlockPhase], out->GetPhase()) << "CH" << c + 1;
        EXPECT_EQ(GetI16(device.image.data() + OutBlockOffset(c) + kBlockGain), out->GetGain()) << "CH" << c + 1;
    }
    // The strips are checked for every channel, but the mode button and the page show a single
    // channel, the current one.
    const bool graphic = model.GetOutput(g_nCurChannel)->GetEqMode() != 0;
    EXPECT_EQ(view.EqCommands().EqModeButton()->GetCheck() != FALSE, graphic);
    EXPECT_EQ(view.Page()->EqMode() != 0, graphic);
}

TEST_F(MainFormTest, ALinkedChangeShowsEveryValueTheModelCopiedToThePartner)
{
    Start(true);
    view->Links().PairButton(0)->click(); // CH2 takes CH1's settings
    Settle();
    view->Strip(0).PhaseButton()->click(); // phase is not linked: CH2 keeps its own
    // The phases must differ before the gain change, or finding them equal afterwards would prove
    // nothing about the copy.
    ASSERT_NE(Out(0)->GetPhase(), Out(1)->GetPhase());

    // A gain change copies the phase with it.
    Type(view->Strip(0).GainEdit(), QStringLiteral("-12"));
    ASSERT_EQ(Out(1)->GetPhase(), Out(0)->GetPhase());
    // The gain is stored as decibels plus 60, so -12 dB is 48.
    ASSERT_TRUE(DeviceGotGain(1, 48));
    ExpectStripsShowModelAndDevice(*view, *model, sim);

    // From the partner's strip, with the current channel the one that follows.
    view->Strip(1).PhaseButton()->click();
    DragFader(view->Strip(1).GainSlider(), 20);
    ASSERT_EQ(Out(0)->GetPhase(), Out(1)->GetPhase());
    // The scan sends CH1's slot before CH2's: wait for both, or CH2 may still hold a gain
    // from the middle of the drag.
    ASSERT_TRUE(DeviceGotGain(0, Out(0)->GetGain()));
    ASSERT_TRUE(DeviceGotGain(1, Out(1)->GetGain()));
    ExpectStripsShowModelAndDevice(*view, *model, sim);

    // The mode switch goes through the same copy.
    view->Strip(0).PhaseButton()->click();
    // Answers the page's question with yes in place of a message box, which would wait for a user.
    view->Page()->SetQuestion([](QWidget*, const QString&, bool) { return true; });
    // The mode is remembered and not assumed, so the wait below ends when the partner has changed,
    // whichever mode the pair started in.
    const int mode = Out(0)->GetEqMode();
    view->EqCommands().EqModeButton()->click();
    ASSERT_TRUE(SpinUntil([&] { return Out(1)->GetEqMode() != mode; }));
    Settle();
    ASSERT_EQ(Out(1)->GetPhase(), Out(0)->GetPhase());
    // Watches the device's image instead of the request log, so the phase counts as arrived
    // whether it came in a slot write or in a whole block. 249 is the phase byte of CH2's block.
    ASSERT_TRUE(sim.WaitFor([&](const devsim::CDevSimState& s) { return s.image[OutBlockOffset(1) + 249] == Out(1)->GetPhase(); },
                            kPatienceMs));
    ExpectStripsShowModelAndDevice(*view, *model, sim);
    ExpectNoProtocolErrors();
}

TEST_F(MainFormTest, TheInputGainStaysWithinTheLimitsTheDeviceReported)
{
    constexpr int kFloor = 50, kCeiling = 62; // -10 dB and +2 dB
    // The place of the music input's gain in the device image, used to see what the device really
    // holds.
    constexpr int kMusicGain = kOffMusicBlock + 78;
    {
        // A copy of the current system area with just the two limits replaced, so the rest stays
        // as the simulator would otherwise report it. It has to be in place before Start, whose
        // read brings the limits to the form.
        uint8_t area[kSystemAreaSize];
        std::memcpy(area, g_SystemArea, sizeof area);
        area[kSysMusicGainMin] = kFloor;
        area[kSysMusicGainMax] = kCeiling;
        sim.SetSystemArea(area);
    }
    Start(true);
    CInputPanel& in = view->Input();
    EXPECT_EQ(CInputPanel::DeviceLimits().lower, kFloor);
    EXPECT_EQ(CInputPanel::DeviceLimits().upper, kCeiling);

    // Whatever the user asks, what goes to the device is what the next read brings back.
    struct Ask {
        std::function<void()> act;
        int expected;
    };
    // Each row starts from where the one before left the gain, and the expected values alternate
    // between floor and ceiling from the first row on, so a step that did nothing is noticed. In
    // stored units -40 dB is 20 and rises to 50, +6 dB is 66 and drops to 62, and OFF is 0 and
    // rises to 50.
    const Ask asks[] = {
        {[&] { Type(in.GainEdit(), QStringLiteral("-40")); }, kFloor},
        {[&] { Type(in.GainEdit(), QStringLiteral("+6")); }, kCeiling},
        {[&] { Type(in.GainEdit(), QStringLiteral("OFF")); }, kFloor},
        {[&] { DragFader(in.GainSlider(), -200); }, kCeiling},
        {[&] { DragFader(in.GainSlider(), 200); }, kFloor},
    };
    for (const Ask& ask : asks) {
        ask.act();
        EXPECT_EQ(model->GetMusicInput(0)->GetGain(), ask.expected);
        EXPECT_EQ(in.GainSpin()->GetPos32(), ask.expected);
        EXPECT_EQ(in.GainSlider()->GetValue(), ask.expected);
        EXPECT_NE(in.GainEdit()->text(), QStringLiteral("OFF")) << "the floor reads as the level it is";
    }
    // -7 dB is 53, which lies between 50 and 62 and is taken as typed. A value that was not
    // clamped makes the read-back below tell more.
    Type(in.GainEdit(), QStringLiteral("-7"));
    ASSERT_EQ(model->GetMusicInput(0)->GetGain(), 53);
    // The write must have arrived before the link is cut, or the next read would bring back the
    // earlier gain.
    ASSERT_TRUE(sim.WaitFor([](const devsim::CDevSimState& s) { return GetI16(s.image.data() + kMusicGain) == 53; }, kPatienceMs));

    // Read back: the form shows what the device holds.
    session->ConnectButton(); // off
    // The same button disconnects and connects, so the test waits for the link to be down before
    // pressing it again; a press too early could be taken for the wrong one.
    ASSERT_TRUE(SpinUntil([this] { return !session->IsConnected(); }));
    session->ConnectButton();
    ASSERT_TRUE(SpinUntil([this] { return g_bOnline.load() == 1; }));
    Settle();
    EXPECT_EQ(model->GetMusicInput(0)->GetGain(), 53);
    EXPECT_EQ(in.GainSpin()->GetPos32(), 53);
    ExpectNoProtocolErrors();
}

// The output writes the device took since the log was cleared, in order: "B2" a whole
// block of CH3, "S2:0" CH3's basic slot with its output off (a mute), "S2:1" on.
std::vector<std::string> OutputWrites(const devsim::CDevSim& sim)
{
    // Writes to slots other than the basic one are left out, so the expected lists hold block
    // writes and output switches and nothing else. Channels are counted from 0 in the strings.
    std::vector<std::string> out;
    for (const auto& r : sim.Snapshot().requests) {
        if (!r.IsWrite() || r.block != kBlockOutput)
            continue;
        if (r.payload.size() == static_cast<size_t>(kOutBlockSize))
            out.push_back("B" + std::to_string(r.item));
        else if (r.slot == kBasicSlot)
            out.push_back("S" + std::to_string(r.item) + ":" + std::to_string(r.payload.at(0)));
    }
    return out;
}

TEST_F(MainFormTest, ACopyToLinkPartnersSendsTheirBlocksAndOnlyTheGroupCommandsMute)
{
    using Writes = std::vector<std::string>;
    GiveTheDevice([](CKTV_Data& d) {
        // One channel is off on purpose: after a mute, each channel must return to its own state,
        // so CH1 has to end with 0 where the others end with 1.
        for (int c = 0; c < kOutputChannels; ++c)
            d.GetOutput(c)->SetOutputOn(c == 0 ? 0 : 1); // CH1 off, the others playing
        d.GetOutput(2)->GetBand(4)->SetGainIndex(300);   // something for the all-bypass to switch
    });
    Start(true);
    // Runs one action and returns the writes it caused. The log is cleared first, so nothing from
    // the previous step is counted.
    const auto after = [this](const std::function<void()>& act) {
        sim.ClearLog();
        act();
        QApplication::processEvents(); // the mirrors post their page command
        Settle();
        // The queue is empty once the worker polls the levels again; the change scan's
        // own frames, if any, would have gone by then.
        const int polls = sim.Snapshot().levelPolls;
        // Two further polls are awaited, not one, because a single new poll could already have
        // been under way when the count was taken.
        EXPECT_TRUE(sim.WaitFor([polls](const devsim::CDevSimState& s) { return s.levelPolls >= polls + 2; }, kPatienceMs));
        return OutputWrites(sim);
    };
    // The form and the page ask their questions separately, so both need an answer here.
    view->SetQuestionAnswer([](const QString&) { return true; });
    view->Page()->SetQuestion([](QWidget*, const QString&, bool) { return true; });

    // A plain copy to the partner sends the block of CH4 alone, with no mute around it.
    EXPECT_EQ(after([&] { view->Links().PairButton(1)->click(); }), (Writes{"B3"})) << "CH4 takes CH3's settings";
    view->Strip(2).SelectButton()->click();
    // The outer S2:0, S3:0 and S2:1, S3:1 mute and restore the group; inside it each block has its
    // own pair of switches. The inner ones end with 0, not 1, because the group is still muted at
    // that point.
    EXPECT_EQ(after([&] { view->EqCommands().AllBypassButton()->click(); }),
              (Writes{"S2:0", "S3:0", "S2:0", "B2", "S2:0", "S3:0", "B3", "S3:0", "S2:1", "S3:1"}))
        << "the all-bypass mutes the group and each block";
    EXPECT_EQ(after([&] { view->EqCommands().ResetButton()->click(); }),
              (Writes{"S2:0", "S3:0", "B2", "B3", "S2:1", "S3:1"}))
        << "the reset of CH3 and CH4, muted as a group";
    view->Strip(0).SelectButton()->click();
    // The list ends with S0:0 because CH1 was off before the reset: restoring its state must not
    // turn it on.
    EXPECT_EQ(after([&] { view->EqCommands().ResetButton()->click(); }), (Writes{"S0:0", "B0", "S0:0"}))
        << "the reset of CH1 alone, muted";
    EXPECT_EQ(after([&] { view->Links().PairButton(1)->click(); }), Writes{}) << "unlinking sends nothing";

    reference = [](int) { return std::optional<int>(4); }; // all follow CH5
    // CH5 plays and is the reference, yet CH1 ends with S0:0: the output switch is not among the
    // settings copied from the reference.
    EXPECT_EQ(after([&] { view->Links().AllButton()->click(); }),
              (Writes{"S0:0", "S1:0", "S2:0", "S3:0", "S4:0", "S5:0", "B0", "B1", "B2", "B3", "B4", "B5", "S0:0", "S1:1",
                      "S2:1", "S3:1", "S4:1", "S5:1"}))
        << "linking all mutes the whole group around the six blocks";
    ExpectNoProtocolErrors();
}

TEST_F(MainFormTest, DelayTypedInCentimetresGoesToTheDelayTableAndTheDevice)
{
    Start(true);
    view->Delays().UnitButton(kDelayUnitCm)->click();
    EXPECT_EQ(g_nDelayUnit, kDelayUnitCm);
    EXPECT_EQ(view->Delays().DelayEdit(1)->GetKind(), kDelayUnitCm);
    Type(view->Delays().DelayEdit(1), QStringLiteral("69.2"));
    // The commit moved the focus away from the edit, as Enter does in this form.
    EXPECT_NE(QApplication::focusWidget(), view->Delays().DelayEdit(1)) << "Enter moved the focus on";
    const int steps = Out(1)->GetDelay();
    EXPECT_EQ(steps, 96) << "69.2 cm is 2 ms";
    // DelayOffset takes the listening position and then the channel, so (0, 1) is CH2 in the first
    // position. The model and this table hold the delay separately and both must have it.
    EXPECT_EQ(GetI16(g_DelayField + DelayOffset(0, 1)), steps);
    EXPECT_TRUE(sim.WaitFor([&](const devsim::CDevSimState& s) { return GetI16(s.delayField.data() + DelayOffset(0, 1)) == steps; },
                            kPatienceMs));
    EXPECT_TRUE(view->isVisible()) << "Enter closes nothing";
}

TEST_F(MainFormTest, CrossoverIsHeldBelowTheLowPassAndCopiedToTheLinkGroup)
{
    Start(true);
    view->Links().PairButton(0)->click(); // CH1/CH2, CH2 takes CH1's settings
    ASSERT_TRUE(view->Links().IsPairLinked(0));
    Settle();
    // The low-pass is lowered first, so that the 8000 typed next is above it and gets cut to 5000.
    Type(view->Crossover().LowPassEdit(), QStringLiteral("5000"));
    Type(view->Crossover().HighPassEdit(), QStringLiteral("8000"));
    EXPECT_EQ(view->Crossover().HighPassSpin()->GetPos32(), 5000) << "the high-pass stops at the low-pass";
    for (int c : {0, 1}) {
        EXPECT_EQ(Out(c)->GetHighPass()->GetFrequency(), 5000) << c;
        EXPECT_EQ(Out(c)->GetLowPass()->GetFrequency(), 5000) << c;
        // The high-pass frequency is the first 16-bit value in the crossover slot. The check runs
        // for both channels, because the copy in the model is of no use to the device unless it is
        // sent as well.
        EXPECT_TRUE(DeviceGot(c, CKTV_OutData::kCrossoverSlot, 0, 5000)) << "the high-pass reaches CH" << c + 1;
    }
    Type(view->Crossover().LowPassEdit(), QStringLiteral("100"));
    // 100 is below the high-pass at 5000, so the low-pass is held there and the frequencies stay
    // equal.
    EXPECT_EQ(Out(1)->GetLowPass()->GetFrequency(), 5000) << "the low-pass stops at the high-pass";
    view->Crossover().HighPassSlope()->OnDropListSelect(4);
    // The list posts its choice, so the model changes a little later than the call.
    ASSERT_TRUE(SpinUntil([&] { return Out(1)->GetHighPass()->GetSlope() == 4; }));
    EXPECT_EQ(Out(0)->GetHighPass()->GetSlope(), 4);
    EXPECT_NE(Out(2)->GetHighPass()->GetSlope(), 4) << "an unlinked channel keeps its own";
}

TEST_F(MainFormTest, ResetReturnsEveryBandOfTheLinkedChannelsAndSendsTheirBlocks)
{
    Start(true);
    view->Links().PairButton(0)->click();
    Settle();
    // The bands are changed in the model directly, past the form and its links. CH3 gets the same
    // changes and serves as the control: it must keep them.
    for (int c : {0, 1, 2}) {
        Out(c)->GetBand(4)->SetGainIndex(300);
        Out(c)->GetBand(9)->SetFrequency(777, TRUE);
    }
    view->SetQuestionAnswer([](const QString&) { return false; });
    view->EqCommands().ResetButton()->click();
    EXPECT_EQ(Out(0)->GetBand(4)->GetDeviceGain(), 300) << "Cancel changes nothing";

    // Says yes to this exact question and no to any other, so a changed or unexpected question
    // leaves the bands alone and the checks below fail.
    view->SetQuestionAnswer([](const QString& q) { return q == QStringLiteral("Whether the reset all EQ?"); });
    view->EqCommands().ResetButton()->click();
    for (int c : {0, 1})
        for (int b = 0; b < CKTV_OutData::kBands; ++b) {
            const CFilter* f = Out(c)->GetBand(b);
            EXPECT_EQ(f->GetFrequency(), g_IsoFreq[b]) << c << "/" << b;
            EXPECT_EQ(f->GetDeviceGain(), CFilter::kDeviceGainZero) << c << "/" << b;
            EXPECT_TRUE(f->IsBypassed()) << c << "/" << b;
        }
    EXPECT_EQ(Out(2)->GetBand(4)->GetDeviceGain(), 300) << "CH3 is not linked";
    // Both blocks reach the device whole.
    EXPECT_TRUE(sim.WaitFor(
        [](const devsim::CDevSimState& s) {
            // The blocks of CH1 and CH2 lie next to each other, so one comparison of twice the
            // block size covers both. The right side is the program's own image, which the reset
            // has already updated.
            return std::memcmp(s.image.data() + OutBlockOffset(0), g_DeviceImage + OutBlockOffset(0), 2 * kOutBlockSize) == 0;
        },
        kPatienceMs));
}

TEST_F(MainFormTest, ABandDraggedOnTheGraphMovesThePagesEditsAndTheLinkedChannel)
{
    Start(true);
    view->Links().PairButton(0)->click(); // CH2 follows CH1
    Settle();
    // The mode is set in the model, so the page must be refreshed before the graph and the edits
    // act on it.
    Out(0)->SetEqMode(0); // parametric: the band moves in frequency as well
    view->RefreshOutputPage();
    CFStatic* graph = view->Graph();
    constexpr int kBand = 17;
    // The handle's place is asked for and not written down, so the test still hits the band if the
    // graph's layout changes.
    const CRect h = Out(0)->GetBand(kBand)->GetHandleRect();
    const QPoint start(h.CenterPoint().x, h.CenterPoint().y);
    // The hover comes first, because moving over a handle is what makes its band the graph's
    // current item; the press then takes hold of it.
    SendMouse(graph, QEvent::MouseMove, start, Qt::NoButton);
    SendMouse(graph, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // Up on the screen is a smaller y, so -40 raises the gain, while +30 moves the band along the
    // frequency axis.
    SendMouse(graph, QEvent::MouseMove, start + QPoint(30, -40), Qt::LeftButton);
    SendMouse(graph, QEvent::MouseButtonRelease, start + QPoint(30, -40), Qt::NoButton);
    const CFilter* band = Out(0)->GetBand(kBand);
    ASSERT_GT(band->GetDeviceGain(), CFilter::kDeviceGainZero) << "dragged up";
    // The page's gain edits have the ids 5000 plus the band and its frequency edits 5200 plus the
    // band: 5017 and 5217 for this one.
    auto* gainEdit = static_cast<CNumEdit*>(view->Page()->Control(5000 + kBand));
    auto* freqEdit = static_cast<CNumEdit*>(view->Page()->Control(5200 + kBand));
    ASSERT_NE(gainEdit, nullptr);
    ASSERT_NE(freqEdit, nullptr);
    // The edits may follow the graph a little later, so the test waits for the gain; the frequency
    // is read once the gain has arrived.
    EXPECT_TRUE(SpinUntil([&] { return gainEdit->StoredValue() == band->GetDeviceGain(); }));
    EXPECT_EQ(freqEdit->StoredValue(), band->GetFrequency());
    EXPECT_EQ(Out(1)->GetBand(kBand)->GetDeviceGain(), band->GetDeviceGain()) << "the linked channel follows";
    EXPECT_EQ(Out(1)->GetBand(kBand)->GetFrequency(), band->GetFrequency());
    EXPECT_EQ(Out(2)->GetBand(kBand)->GetDeviceGain(), CFilter::kDeviceGainZero) << "CH3 is not linked";
}

TEST_F(MainFormTest, UnpluggingShowsTheConnectionFailureInABoxThatClosesByItself)
{
    Start(true);
    bool boxSeen = false;
    QTimer watch;
    // The box closes by itself, so a single look could miss it. The timer looks every 20 ms and
    // the flag stays set once the box has been seen.
    QObject::connect(&watch, &QTimer::timeout, [&] { boxSeen = boxSeen || view->MessageBox()->Box(); });
    watch.start(20);
    sim.Unplug();
    ASSERT_TRUE(SpinUntil([&] { return boxSeen; }));
    QElapsedTimer open;
    open.start();
    // Nothing in the test presses a button, so the box can go away only by its own doing, and it
    // has three seconds for that.
    EXPECT_TRUE(SpinUntil([&] { return view->MessageBox()->Box() == nullptr; }, 3000));
    EXPECT_LT(open.elapsed(), 3000);
    EXPECT_EQ(view->Toolbar().ConnectButton()->CurrentFaceId(), 8753u) << "the Connect button reads Connect";
}

TEST_F(MainFormTest, TheCloseButtonStopsTheWorkerWhileConnected)
{
    Start(true);
    sim.ClearLog();
    // Traffic has to be running before the close, or the silence checked at the end would prove
    // nothing.
    ASSERT_TRUE(sim.WaitForRequests(2, kPatienceMs)) << "the idle poll runs";
    CXPButton* close = view->Toolbar().Button(IDC_CLOSE);
    ASSERT_NE(close, nullptr);
    std::vector<BOOL> stops;
    view->SetStopIoHandler([&stops](BOOL reset) { stops.push_back(reset); });
    close->click();
    // The handler refers to the local vector, while the view lives on until the fixture is
    // destroyed, so it is removed before the vector goes.
    view->SetStopIoHandler({});
    EXPECT_EQ(stops, std::vector<BOOL>{FALSE}) << "the close runs the form's stop, which the frame hears";
    EXPECT_FALSE(view->isVisible());
    // A frame already on its way may still arrive during these 50 ms; the log is cleared
    // afterwards, and the next 300 ms must stay empty.
    Pause(50);
    sim.ClearLog();
    Pause(300);
    EXPECT_TRUE(sim.Snapshot().requests.empty()) << "no frame after the close";
}

TEST_F(MainFormTest, LanguageSwitchChangesEveryTextAndKeepsTheChoices)
{
    Start(false);
    view->Crossover().HighPassType()->OnDropListSelect(1);
    view->Crossover().LowPassSlope()->OnDropListSelect(7);
    // Runs the choices posted by the two lists, so they are in the model before the language
    // changes.
    QApplication::processEvents();
    view->Delays().UnitButton(kDelayUnitInch)->click();
    Type(view->Strip(4).GainEdit(), QStringLiteral("OFF"));
    ASSERT_EQ(view->Strip(4).GainEdit()->text(), QStringLiteral("OFF"));

    view->OnToggleLanguage();
    EXPECT_EQ(g_bChinese, 1);
    EXPECT_EQ(g_bChineseMsg, 1);
    EXPECT_EQ(view->Crossover().HighPassType()->text(), QStringLiteral("贝塞尔"));
    // Entry 7 follows the seven slopes at 0 to 6 and is the off entry. The choice is kept by its
    // index, so just the word for it changes.
    EXPECT_EQ(view->Crossover().LowPassSlope()->text(), QStringLiteral("关闭"));
    EXPECT_EQ(view->Delays().UnitList()->GetCurSel(), kDelayUnitInch);
    EXPECT_EQ(view->Delays().UnitList()->text(), QStringLiteral("英寸"));
    EXPECT_EQ(view->Delays().UnitButton(kDelayUnitCm)->text(), QStringLiteral("厘米"));
    EXPECT_EQ(view->Strip(4).GainEdit()->text(), QStringLiteral("关闭"));
    // The select buttons show text through numbered faces: CH3 uses 305 in English and 405 in
    // Chinese, so the face is compared, not a text.
    EXPECT_EQ(view->Strip(2).SelectButton()->CurrentFaceId(), 405u);
    EXPECT_EQ(view->Toolbar().Button(IDC_TOOL_ABOUT)->text(), QStringLiteral("关于"));
    EXPECT_EQ(view->Delays().PositionCaptionLabel()->GetText(), QStringLiteral("前左"));

    view->OnToggleLanguage();
    EXPECT_EQ(view->Crossover().HighPassType()->text(), QStringLiteral("Bessel"));
    EXPECT_EQ(view->Crossover().LowPassSlope()->text(), QStringLiteral("OFF"));
    EXPECT_EQ(view->Delays().UnitList()->text(), QStringLiteral("In"));
    // The ampersand is doubled because a single one in a label marks a shortcut key; GetText()
    // returns the text with both.
    EXPECT_EQ(view->Delays().PositionCaptionLabel()->GetText(), QStringLiteral("L&&Front"));
    EXPECT_EQ(view->Strip(2).SelectButton()->CurrentFaceId(), 305u);
}

// The switch leaves nothing in the old language: the graph (whose plot is kept between
// paints) and the crossover's channel caption look as a fresh start in that language.
TEST_F(MainFormTest, LanguageSwitchRedrawsTheGraphAndTheCaptionAsAFreshStartShowsThem)
{
    Start(false);
    // Without the overlay the graph would hold no words to translate and the image comparisons
    // below could not tell the languages apart.
    ASSERT_TRUE(Out(0)->UpdateAllBypassed()) << "the factory bands are all bypassed: the overlay shows";
    CFStatic* graph = view->Graph();
    const QImage english = graph->grab().toImage(); // painted once: the plot is kept
    EXPECT_EQ(view->Crossover().ChannelCaption()->GetText().toStdString(), "CH1 · FL");

    view->OnToggleLanguage();
    QApplication::processEvents();
    // The first grab filled the kept plot, so this image can differ from it only if the language
    // switch made the graph draw the plot anew.
    const QImage switched = graph->grab().toImage();
    const QString switchedCaption = view->Crossover().ChannelCaption()->GetText();
    EXPECT_TRUE(switched != english) << "the overlay reads in Chinese now";

    // Start replaces the model, and both of these refer to the old one, so they have to go first,
    // the view before the session.
    view.reset();
    session.reset();
    Start(false); // g_bChinese is set: a start in Chinese
    EXPECT_TRUE(view->Graph()->grab().toImage() == switched) << "the graph after the switch is the graph of a start";
    EXPECT_EQ(switchedCaption.toStdString(), view->Crossover().ChannelCaption()->GetText().toStdString());
    EXPECT_EQ(switchedCaption.toStdString(), "CH1 · 前左") << "the factory name reads in the language";

    view->OnToggleLanguage();
    QApplication::processEvents();
    EXPECT_TRUE(view->Graph()->grab().toImage() == english) << "and back";
    EXPECT_EQ(view->Crossover().ChannelCaption()->GetText().toStdString(), "CH1 · FL");
}

TEST_F(MainFormTest, ChannelStripEditsReachOnlyTheirOwnChannel)
{
    Start(false);
    view->Links().PairButton(0)->click();
    ASSERT_EQ(g_LinkGroup[1], g_LinkGroup[0]);
    // The switch is remembered and not assumed, so the check holds whichever state the defaults
    // give CH2.
    const uint8_t ch2On = Out(1)->GetOutputOn();
    view->Strip(0).MuteButton()->click();
    EXPECT_EQ(Out(1)->GetOutputOn(), ch2On) << "the output switch is not linked";
    EXPECT_EQ(view->Strip(0).MuteButton()->GetCheck() != FALSE, Out(0)->GetOutputOn() != 0);

    Type(view->Strip(0).GainEdit(), QStringLiteral("OFF"));
    EXPECT_EQ(Out(0)->GetGain(), 0);
    // Off is stored twice, as gain 0 and as a flag of its own, and the two must agree.
    EXPECT_TRUE(Out(0)->GetGainOff());
    EXPECT_EQ(Out(1)->GetGain(), 0) << "the gain is linked";
    Type(view->Strip(0).GainEdit(), QStringLiteral("-12"));
    EXPECT_EQ(Out(0)->GetGain(), 48);
    EXPECT_EQ(view->Strip(1).GainSlider()->GetValue(), 48);

    // A press elsewhere first takes the focus from an edit being typed in, so its value
    // is committed before the press is handled.
    CNumEdit* gain = view->Strip(2).GainEdit();
    gain->setFocus(Qt::MouseFocusReason);
    gain->selectAll();
    // No Enter follows, so the new value is still just text in the edit; what commits it is the
    // loss of the focus.
    QTest::keyClicks(gain, QStringLiteral("-20"));
    int gainWhenPressed = -1;
    const uint8_t ch3Phase = Out(2)->GetPhase();
    // Reads the model at the moment of the click, which shows the order: the gain must already be
    // 40 (-20 + 60) by then. The -1 would remain if the click never came.
    QObject::connect(view->Strip(2).PhaseButton(), &QAbstractButton::clicked, [&] { gainWhenPressed = Out(2)->GetGain(); });
    // A real mouse press is needed here, because calling click() on the button would not move the
    // focus away from the edit.
    QTest::mouseClick(view->Strip(2).PhaseButton(), Qt::LeftButton);
    EXPECT_EQ(gainWhenPressed, 40);
    EXPECT_NE(Out(2)->GetPhase(), ch3Phase) << "the phase button inverts its channel's phase";
    EXPECT_EQ(view->Strip(2).PhaseButton()->GetCheck() != FALSE, Out(2)->GetPhase() != 0);

    // The curve button of the current channel changes nothing; another's toggles.
    view->Strip(0).CurveButton()->click();
    // CH1 is the current channel, so its flag stays at 0 when its curve button is pressed.
    EXPECT_EQ(g_bCurveVisible[0], 0);
    view->Strip(3).CurveButton()->click();
    EXPECT_EQ(g_bCurveVisible[3], 1);
    view->Strip(3).CurveButton()->click();
    EXPECT_EQ(g_bCurveVisible[3], 0);

    // The input: raising it from off turns it on; typing the off text keeps the switch.
    CInputPanel& in = view->Input();
    g_SystemArea[kSysMusicGainMin] = 0; // a device that lets the input go off
    model->GetMusicInput(0)->SetGain(0);
    model->GetMusicInput(0)->SetSwitch(0);
    // The values were set in the model behind the form's back, so the fader is refreshed first;
    // the drag starts from the thumb's position and needs it at the bottom.
    in.RefreshFromModel();
    DragFader(in.GainSlider(), -40);
    EXPECT_GT(model->GetMusicInput(0)->GetGain(), 0);
    EXPECT_EQ(model->GetMusicInput(0)->GetSwitch(), 1);
    Type(in.GainEdit(), QStringLiteral("OFF"));
    EXPECT_EQ(model->GetMusicInput(0)->GetGain(), 0);
    EXPECT_EQ(model->GetMusicInput(0)->GetSwitch(), 1);
}

TEST_F(MainFormTest, SelectingAChannelLightsItsPairOnlyWhileLinked)
{
    Start(false);
    view->Links().PairButton(0)->click();
    EXPECT_TRUE(view->Strip(0).ChannelButtonChecked());
    EXPECT_TRUE(view->Strip(1).ChannelButtonChecked()) << "the partner of the current channel lights";
    view->Links().PairButton(1)->click();
    view->Strip(2).SelectButton()->click();
    EXPECT_EQ(g_nCurChannel, 2);
    EXPECT_FALSE(view->Strip(0).ChannelButtonChecked());
    EXPECT_FALSE(view->Strip(1).ChannelButtonChecked());
    EXPECT_TRUE(view->Strip(2).ChannelButtonChecked());
    EXPECT_TRUE(view->Strip(3).ChannelButtonChecked());
    // The low byte of the graph's object code holds the channel index, so it must follow the
    // selection.
    EXPECT_EQ(view->Graph()->GetObjectCode() & 0xFF, 2);

    view->Links().PairButton(1)->click(); // unlink CH3/CH4 while CH3 is current
    EXPECT_TRUE(view->Strip(2).ChannelButtonChecked());
    EXPECT_FALSE(view->Strip(3).ChannelButtonChecked());
    EXPECT_NE(g_LinkGroup[3], g_LinkGroup[2]);

    reference = [](int) { return std::nullopt; }; // the dialog is cancelled
    view->Links().PairButton(2)->click();
    // A cancelled choice must leave the pair as it was, in the button's state as well as in the
    // group numbers.
    EXPECT_FALSE(view->Links().IsPairLinked(2));
    EXPECT_NE(g_LinkGroup[5], g_LinkGroup[4]);

    // The hidden link-group chooser: CH6 joins CH5's group and takes its settings.
    Out(4)->SetGain(33);
    Out(5)->SetGain(50);
    view->Strip(5).LinkCombo()->activated(4);
    // The signal is raised directly, since a hidden list cannot be opened by a click. Entry 4 is
    // CH5's group, and the settings go from the group to the one that joins: CH6 drops from 50 to
    // 33 and CH5 keeps its gain.
    EXPECT_EQ(g_LinkGroup[5], g_LinkGroup[4]);
    EXPECT_EQ(Out(5)->GetGain(), 33);
    EXPECT_EQ(view->Strip(5).GainSpin()->GetPos32(), 33);
}

// The form's lists are buttons with a popup of their own, the page's are plain combo boxes; the
// two overloads bring both to the same form, in display order.
QStringList Entries(const CComBoxBtn* list)
{
    QStringList out;
    for (int i = 0; i < list->GetCount(); ++i)
        out << list->Popup()->List()->item(i)->text();
    return out;
}

QStringList Entries(const QComboBox* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}

TEST_F(MainFormTest, EachViewModeOffersTheSlopesOfItsCrossovers)
{
    const QStringList all = {"12dB/Oct", "18dB/Oct", "24dB/Oct", "30dB/Oct", "36dB/Oct", "42dB/Oct", "48dB/Oct"};
    const QStringList two = {"12dB/Oct", "24dB/Oct"};
    struct Case {
        int viewMode;
        bool chinese;
        QStringList form, page;
    };
    const Case cases[] = {
        {1, false, all + QStringList{"OFF"}, all},
        {1, true, all + QStringList{QStringLiteral("关闭")}, all},
        {2, false, two, two},
        {2, true, two, two},
    };
    for (const Case& c : cases) {
        // The view mode and the language are set between the teardown and the new start, so each
        // case sees a form built under them. The view and the session go first because Start
        // replaces the model.
        view.reset();
        session.reset();
        g_nViewMode = c.viewMode;
        g_bChinese = c.chinese ? 1 : 0;
        Start(false);
        // View mode 2 uses slope set 1 and mode 1 uses set 0. The sum over both filters of a
        // channel is then 2 or 0.
        const int set = c.viewMode == 2 ? 1 : 0;
        for (int ch = 0; ch < kOutputChannels; ++ch)
            EXPECT_EQ(Out(ch)->GetHighPass()->GetSlopeSet() + Out(ch)->GetLowPass()->GetSlopeSet(), 2 * set);
        CCrossoverPanel& xo = view->Crossover();
        for (const CComBoxBtn* list : {xo.HighPassSlope(), xo.LowPassSlope()})
            EXPECT_EQ(Entries(list), c.form) << "mode " << c.viewMode << (c.chinese ? " zh" : " en");
        // 1014 and 1015 are the page's two slope lists. They have no off entry, so in mode 1 they
        // are one shorter than the form's.
        for (int id : {1014, 1015})
            EXPECT_EQ(Entries(static_cast<QComboBox*>(view->Page()->Control(id))), c.page) << "mode " << c.viewMode;
        // The last entry is the steepest slope the set has, and the graph's label says so.
        xo.LowPassSlope()->OnDropListSelect(c.page.size() - 1);
        QApplication::processEvents(); // the list posts its choice
        // The index is taken from the page's list, which leaves out the form's off entry: 7 - 1 =
        // 6 is 48dB/Oct in mode 1, and 2 - 1 = 1 is 24dB/Oct in mode 2.
        EXPECT_EQ(Out(0)->GetLowPass()->GetSlope(), c.page.size() - 1);
        EXPECT_EQ(QString::fromStdString(Out(0)->GetLowPass()->FormatCrossoverSlope()), c.page.back());
        // This leaves the other language set; the next case sets its own before it starts.
        view->OnToggleLanguage();
        EXPECT_EQ(xo.LowPassSlope()->GetCount(), c.form.size()) << "a language switch keeps the set";
        EXPECT_EQ(xo.LowPassSlope()->text(), c.page.back());
    }
}

// The texts of a button's faces at rest, under the pointer and pressed.
QStringList FaceTexts(CXPButton* b)
{
    QStringList out;
    const auto text = [&] {
        // A face id without a skin gives "?", which matches no mode name and so fails the caller's
        // check instead of reading through a null pointer.
        const SkinInfo* skin = FindSkin(static_cast<int>(b->CurrentFaceId()));
        out << (skin ? QString::fromUtf8(skin->text) : QStringLiteral("?"));
    };
    text();
    // The enter event is made by hand, as no real pointer is over the button.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(b->mapToGlobal(QPoint(2, 2))));
    QApplication::sendEvent(b, &enter);
    text();
    SendMouse(b, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
    text();
    SendMouse(b, QEvent::MouseButtonRelease, QPoint(-50, -50), Qt::NoButton); // let go outside: no click
    // The leave event takes the button back to its rest state, so the next call starts from there.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(b, &leave);
    return out;
}

TEST_F(MainFormTest, TheModeButtonsNameTheModeTheGraphShows)
{
    Start(false);
    CXPButton* form = view->EqCommands().EqModeButton();
    auto* page = static_cast<CXPButton*>(view->Page()->Control(5686));
    ASSERT_NE(page, nullptr);
    for (int chinese : {0, 1}) {
        // The switch toggles, so it is called just when the language differs from the wanted one;
        // the first round, in English, calls nothing.
        if (g_bChinese != chinese)
            view->OnToggleLanguage();
        for (int mode : {0, 1}) {
            Out(0)->SetEqMode(static_cast<uint8_t>(mode));
            // The mode was set in the model, and the two buttons belong to different parts: this
            // refreshes the page's, the next line the form's.
            view->RefreshOutputPage();
            view->RefreshCrossover();
            // What the graph's band label calls the mode ("GEQ", "图示均衡" ...).
            const QString graph = QString::fromStdString(Out(0)->GetBand(10)->FormatType());
            // The graph's label may go on after the mode's name, so the face has to be its
            // beginning. The empty check matters, because every text starts with an empty one.
            for (CXPButton* button : {form, page})
                for (const QString& face : FaceTexts(button))
                    EXPECT_TRUE(!face.isEmpty() && graph.startsWith(face))
                        << (button == form ? "2306" : "5686") << (chinese ? " zh" : " en") << " mode " << mode
                        << ": the face reads " << face.toStdString() << ", the graph " << graph.toStdString();
        }
    }
}

TEST_F(MainFormTest, TheHiddenControlsShowWhatTheyWouldShowIfShown)
{
    Start(false);
    // The delay manager's button speaks both languages.
    CXPButton* delays = view->Toolbar().Button(IDC_DELAY_MANAGER);
    ASSERT_NE(delays, nullptr);
    EXPECT_EQ(delays->CurrentFaceId(), 3350u);
    view->OnToggleLanguage();
    EXPECT_EQ(delays->CurrentFaceId(), 3352u);
    view->OnToggleLanguage();

    // The title: the program's prefix and the first 13 characters of the preset name, in
    // the grey the form gives it.
    CTransparentStatic* title = view->Toolbar().TitleStatic();
    EXPECT_EQ(title->GetText(), QStringLiteral("R4M-T"));
    view->SetPresetName(QStringLiteral("Twenty characters!!!"));
    // The cut counts the space: "Twenty" is 6, the space the 7th and "charac" the rest of the 13.
    EXPECT_EQ(title->GetText(), QStringLiteral("R4M-T:Twenty charac"));
    EXPECT_EQ(view->Toolbar().PresetNameEdit()->text(), QStringLiteral("Twenty charac"));
    // The title is drawn onto a transparent image, so whatever is opaque afterwards is text. Just
    // fully opaque pixels are compared, since the smoothed edges of the letters are part
    // transparent. The fill is needed because a new QImage holds undefined pixels.
    QImage ink(title->size(), QImage::Format_ARGB32);
    ink.fill(Qt::transparent);
    title->render(&ink);
    int solid = 0, otherColour = 0;
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x)
            if (qAlpha(ink.pixel(x, y)) == 255) {
                ++solid;
                otherColour += QColor(ink.pixel(x, y)) != QColor(0xAE, 0xAC, 0xAC);
            }
    EXPECT_GT(solid, 0) << "the title is drawn";
    EXPECT_EQ(otherColour, 0) << "COLORREF 0xACACAE is red AE, green AC, blue AC";

    // A refresh of every control keeps the band the pointer last touched highlighted.
    Out(0)->SetEqMode(0);
    view->RefreshOutputPage();
    CFStatic* graph = view->Graph();
    const CRect h = Out(0)->GetBand(17)->GetHandleRect();
    SendMouse(graph, QEvent::MouseMove, QPoint(h.CenterPoint().x, h.CenterPoint().y), Qt::NoButton);
    // The hover has made band 17 the current item; without that the check after the refresh would
    // have nothing to keep.
    ASSERT_EQ(graph->GetCurrentItem(), Out(0)->GetBand(17));
    view->RefreshControls();
    EXPECT_EQ(graph->GetCurrentItem(), Out(0)->GetBand(17));
    EXPECT_EQ(graph->GetHighlight(), -1) << "-1: the current item";
}

TEST(MainFormDelayText, EachUnitFormatsWithItsOwnDigitsAndWord)
{
    struct Case {
        int steps, unit;
        bool chinese;
        const char* text;
    };
    // 960 steps at 48 per millisecond are 20 ms, or 692 cm at 34.6 cm per millisecond. 96 steps
    // are 2 ms, 69.2 cm, and divided by 2.54 that is 27.24 inches.
    const Case cases[] = {
        {960, kDelayUnitMs, false, "20.000MS"},
        {480, kDelayUnitMs, false, "10.000MS"},
        {960, kDelayUnitCm, false, "692.00CM"},
        {96, kDelayUnitInch, true, "27.24英寸"},
        {0, kDelayUnitMs, true, "0.000毫秒"},
        {48, 7, false, "1.000MS"}, // an unknown unit reads as ms
    };
    const QLocale saved;
    // German writes a decimal comma, while the expected texts have a point, so a format that
    // followed the default locale would fail here.
    QLocale::setDefault(QLocale(QLocale::German));
    for (const Case& c : cases) {
        EXPECT_EQ(FormatDelayText(c.steps, c.unit, c.chinese), QString::fromUtf8(c.text)) << c.steps << " " << c.unit;
    }
    // The default locale belongs to the whole process. The loop uses EXPECT, not ASSERT, so a
    // failing row does not skip this line.
    QLocale::setDefault(saved);
}

TEST_F(MainFormTest, StartMakesTheDataFolderWhereThereIsNone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The working directory is shared by the whole process, so it is remembered and put back
    // before the temporary folder is removed.
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    Start(false);
    EXPECT_TRUE(QDir(dir.path()).exists(QStringLiteral("DataFile")));
    QDir::setCurrent(before);
}

TEST_F(MainFormTest, HeldDelayButtonsStepTheChannelsOwnDelayWithinItsRange)
{
    Start(false);
    CDelayPanel& d = view->Delays();
    // Takes the steps first and the channel second: CH3 starts at 955, and the eight repeats push
    // it up against the upper limit, where it must stop.
    view->SetChannelDelay(955, 2);
    for (int repeat = 1; repeat <= 8; ++repeat)
        d.OnButtonRepeat(IDC_DELAY_UP + 2, repeat);
    EXPECT_EQ(Out(2)->GetDelay(), kDelayMaxSteps) << "the channel's delay follows, so a block write carries it";
    EXPECT_EQ(GetI16(g_DelayField + DelayOffset(0, 2)), kDelayMaxSteps);
    EXPECT_EQ(d.DelaySpin(2)->GetPos32(), kDelayMaxSteps);

    view->SetChannelDelay(15, 4);
    // By the 11th repeat one step is worth 20, so from 15 the delay would fall to -5 and is held
    // at 0.
    d.OnButtonRepeat(IDC_DELAY_DOWN + 4, 11);
    EXPECT_EQ(Out(4)->GetDelay(), 0) << "15 - 20 stops at 0";

    // A click of a Down button steps its own channel: 8922 is CH3.
    view->SetChannelDelay(100, 2);
    view->SetChannelDelay(100, 1);
    static_cast<CXPButton*>(view->Control(IDC_DELAY_DOWN + 2))->click();
    // A single click moves by one step, from 100 to 99. CH2 starts at the same 100, so a click
    // that went to the wrong channel would show.
    EXPECT_EQ(Out(2)->GetDelay(), 99);
    EXPECT_EQ(Out(1)->GetDelay(), 100);
    EXPECT_EQ(g_bDelayFieldPending.load(), 0) << "offline nothing is to be sent";
}

TEST_F(MainFormTest, SelectingAListeningPositionGivesTheChannelsItsDelays)
{
    // The basic slot begins at 31 * 8 = 248 and the delay is four bytes into it.
    constexpr int kBlockDelayOffset = 252; // the delay's place in an output block
    Start(false);
    // The third position gets 100, 110 and so on up to 150, a different delay for each channel, so
    // values that landed on the wrong channel would be noticed.
    for (int c = 0; c < kOutputChannels; ++c)
        PutI16(g_DelayField + DelayOffset(2, c), static_cast<int16_t>(100 + 10 * c));
    view->SelectListeningPosition(2);
    for (int c = 0; c < kOutputChannels; ++c) {
        EXPECT_EQ(Out(c)->GetDelay(), 100 + 10 * c) << "CH" << c + 1 << " plays position 3's delay";
        // The image is checked besides the model, because a whole-block write is taken from it and
        // would otherwise send the old delay.
        EXPECT_EQ(GetI16(g_DeviceImage + OutBlockOffset(c) + kBlockDelayOffset), 100 + 10 * c)
            << "and a block write of CH" << c + 1 << " carries it";
        EXPECT_EQ(view->Delays().DelaySpin(c)->GetPos32(), 100 + 10 * c);
    }
    EXPECT_EQ(GetI16(g_DelayField + DelayOffset(0, 0)), 0) << "the first position keeps its own row";
}

TEST_F(MainFormTest, TheUnitTheDelayManagerChoseIsTheOneTheFormShows)
{
    Start(false);
    view->SetChannelDelay(96, 0);
    view->Toolbar().OnDelayDialog();
    EXPECT_EQ(dialogs.opened, 1);
    EXPECT_EQ(view->Delays().UnitButton(kDelayUnitInch)->CurrentFaceId(), 461u) << "inch is on";
    EXPECT_EQ(view->Delays().UnitButton(kDelayUnitMs)->CurrentFaceId(), 460u) << "ms is off";
    EXPECT_EQ(view->Delays().DelayEdit(0)->GetKind(), kDelayUnitInch);
    EXPECT_EQ(view->Delays().DelayLabel(0)->GetText(), QStringLiteral("27.24INCH"));
}

TEST_F(MainFormTest, DeviceValuesOutOfRangeReadAsTheNearestTheFormKnows)
{
    Start(false);
    // A view mode the program does not know reads as mode 1: channels stay selectable.
    view->OnViewModeRead(7);
    EXPECT_EQ(g_nViewMode, 1);
    view->Strip(3).SelectButton()->click();
    // Selecting CH4 shows that the form works normally after the unknown mode, and not merely that
    // the number was corrected.
    EXPECT_EQ(g_nCurChannel, 3);
    // A listening position beyond the four lights the last one.
    g_DelayField[kDelayCurrentPosition] = 9;
    view->OnPositionsRead();
    // Positions are counted from 0, so the 9 the device gave lights button 3, the fourth.
    EXPECT_TRUE(view->Delays().PositionButton(3)->GetCheck());
    EXPECT_EQ(view->Delays().CurrentPosition(), 3);
    view->SelectListeningPosition(200);
    // The limit is applied before the position is stored, so the table gets 3 and not 200.
    EXPECT_EQ(g_DelayField[kDelayCurrentPosition], 3);
}

TEST_F(MainFormTest, TabGoesFromTheLastDelayToThePageAndFromThePagesLastGainToCh1)
{
    Start(false);
    CNumEdit* lastDelay = view->Delays().DelayEdit(5);
    lastDelay->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(lastDelay, Qt::Key_Tab);
    QWidget* tab = view->Control(IDC_PAGE_TAB);
    ASSERT_NE(tab, nullptr);
    // The tab of the page area comes between the delays and the page itself, so getting into the
    // page takes one more Tab.
    EXPECT_EQ(QApplication::focusWidget(), tab);
    QTest::keyClick(tab, Qt::Key_Tab);
    EXPECT_TRUE(view->Page()->isAncestorOf(QApplication::focusWidget())) << "into the page";
    // The page's gain edits are numbered from 5000, so 5030 is that of band 30, the last in the
    // page's order.
    QWidget* lastGain = view->Page()->Control(5030);
    ASSERT_NE(lastGain, nullptr);
    lastGain->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(lastGain, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view->Strip(0).GainEdit());
}

TEST_F(MainFormTest, ToolbarAsksTheDialogHostAndDraggingMovesTheWindow)
{
    Start(false);
    for (int id : {IDC_TOOL_PROGRAM, IDC_TOOL_SYSTEM, IDC_TOOL_ABOUT})
        view->Toolbar().Button(id)->click();
    EXPECT_EQ(dialogs.opened, 3);

    const QPoint before = view->pos();
    const QPoint grip(300, 20); // the title bar, where no control is
    // The point must be bare window: over a control, a real press would go to that control and not
    // start a move.
    ASSERT_EQ(view->childAt(grip), nullptr);
    SendMouse(view.get(), QEvent::MouseButtonPress, grip, Qt::LeftButton);
    SendMouse(view.get(), QEvent::MouseMove, grip + QPoint(50, 40), Qt::LeftButton);
    SendMouse(view.get(), QEvent::MouseButtonRelease, grip + QPoint(50, 40), Qt::NoButton);
    // SendMouse works out the global point at each call. After the move the window itself has
    // shifted, so the release lies (100, 80) from the press on the screen; the window must still
    // be just (50, 40) from its start, so the release may not move it again.
    EXPECT_EQ(view->pos(), before + QPoint(50, 40));

    view->Toolbar().Button(IDC_MINIMISE)->click();
    // The minimise button acts on the form itself and does not close it.
    EXPECT_TRUE(view->isMinimized());
}

} // namespace
