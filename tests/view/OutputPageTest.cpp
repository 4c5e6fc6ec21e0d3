// The output page driven as the user drives it, with the simulator as the device: band
// edits reach the device slot by slot, graph drags move the page, crossovers clamp and
// copy by their own rule, and the whole-channel commands send their batches.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

#include <cstring>
#include <memory>
#include <mutex>

#include "controls/BitmapSlider.h"
#include "controls/ControlMessages.h"
#include "controls/FStatic.h"
#include "controls/FontStatic.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/XPButton.h"
#include "link/LinkSession.h"
#include "model/ChannelLink.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/ValueTables.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimHidDevice.h"
#include "view/DisplayDlg.h"
#include "view/output/BandStrip.h"
#include "view/output/OutputDlg.h"
#include "DlgTestSupport.h"

namespace {

using dlgtest::SpinUntil;

constexpr int kGainCodeBypassed = 600; // a band record's gain while the band is off
// A gain index counts tenths of a decibel: 6.0 dB is 260 and -5.0 dB is 150. A band at 6.0 dB is
// therefore sent as 400 + 260 = 660. On the same scale 0 dB is index 200, which gives 600, the
// code of a bypassed band.
constexpr int kGainCodeBase = 400;     // plus the device gain index
// The switch comes right after the band records: 31 bands of 8 bytes fill offsets 0 to 247.
constexpr int kOnOffOffset = 248;      // the output switch in an output block

// Device numbers come low byte first: 660 arrives as 0x94, 0x02 and reads back as 148 + 512. The
// index is not checked, so the caller must know that two bytes are there; SlotWrites returns only
// payloads of 8.
int U16(const std::vector<uint8_t>& p, size_t at) { return p[at] | (p[at + 1] << 8); }
int U16(const uint8_t* p) { return p[0] | (p[1] << 8); }

// One question the page put to the user, with the kind of buttons it asked for. The fixture
// records them in order.
struct Question {
    QString text;
    bool yesNo;
};

// The page on a host window under its graph, connected on demand to the simulator.
class OutputPageTest : public dlgtest::ConnectedDialogTest {
protected:
    // Builds the graph before the page, because the page is given the graph. The globals are set
    // first, as they outlive the tests and would otherwise carry over a channel or language from
    // an earlier one.
    OutputPageTest()
    {
        g_bChineseMsg = 0;
        g_nViewMode = 1;
        g_nCurChannel = 0;
        for (int& v : g_bCurveVisible)
            v = 0;
        // A control's own error box would stop the test; every one is a fault here.
        SetControlMessageSink([this](QWidget*, const QString& text) { controlMessages.push_back(text); });
        host.resize(1100, 470);
        graph = new CFStatic(&host);
        graph->setGeometry(0, 0, 844, 294);
        graph->SetNotifyView(&host);
        graph->SetModel(&model);
        graph->ShowOutputChannel(0);
        graph->SetMode(4);
        page = new COutputDlg(model, *session, graph, &host);
        page->move(0, 300);
        // What the main form does with a graph drag of a band.
        QObject::connect(graph, &CFStatic::Posted, page, [this](unsigned msg, int item, int) {
            // Items 0 to 30 are the bands. Other items and other messages from the graph are not
            // passed on here.
            if (msg == WM_GRAPH_CHANGED && item >= 0 && item < 31)
                page->SelectBand(item);
        });
        // Takes the place of the page's question box, which would wait for a user. The answer is
        // read at each call, so a test can change pageAnswer between two commands.
        page->SetQuestion([this](QWidget*, const QString& text, bool yesNo) {
            asked.push_back({text, yesNo});
            return pageAnswer;
        });
        page->ApplyLanguage();
        page->RefreshFromChannel();
        page->ShowPage(true);
        host.show();
        // A widget has the keyboard focus only while its window is active, and typed edits are
        // committed by a change of focus. The wait gives the window system up to half a second for
        // it.
        QApplication::setActiveWindow(&host);
        (void)QTest::qWaitForWindowActive(&host, 500);
    }
    ~OutputPageTest() override
    {
        // The text after the check is evaluated only if the check fails, so front is not called on
        // an empty list.
        EXPECT_TRUE(controlMessages.empty()) << controlMessages.front().toStdString();
        // The sink holds a pointer to this fixture and has to go before the fixture does.
        SetControlMessageSink({});
        g_nCurChannel = 0;
    }

    // Connects to the simulator in its factory state (bands at the ISO centres, 0 dB);
    // the model then holds the device's settings.
    void ConnectPage()
    {
        Connect();
        page->RefreshFromChannel();
        // Cleared last, so that whatever the connecting sent does not count among the writes a
        // test looks for.
        sim.ClearLog();
    }
    void Select(int channel)
    {
        // The channel number comes first, because the page refreshes from the current channel.
        // Changing the number alone would leave the graph and the page on the old one.
        g_nCurChannel = channel;
        graph->ShowOutputChannel(channel);
        page->RefreshFromChannel();
    }
    template <typename W>
    W* Ctl(int id)
    {
        // Gives null both for an unknown id and for a control of another class.
        return qobject_cast<W*>(page->Control(id));
    }
    // Types into an edit and commits it the way the user does: Enter moves the focus on.
    void Type(int id, const QString& text)
    {
        CNumEdit* edit = Ctl<CNumEdit>(id);
        ASSERT_NE(edit, nullptr) << id;
        edit->setFocus();
        // Selects the old text so that the typed one replaces it. Without this the digits would be
        // added to what the box already shows.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        // Moving the focus away is what commits the text. The events are then processed, so that
        // anything the page has queued in response is done before the caller checks.
        page->setFocus();
        QCoreApplication::processEvents();
    }
    CKTV_OutData* Out(int c) { return model.GetOutput(c); }
    CFilter* Band(int c, int b) { return Out(c)->GetBand(b); }

    // Writes of output band slots that reached the device.
    std::vector<devsim::CDevSimRequest> SlotWrites(int channel, int slot) const
    {
        // Keeps only writes of a single band record, 8 bytes to one slot of the output block, so
        // the whole-block writes of a batch do not appear. The order is that of the log, so back
        // gives the latest write.
        std::vector<devsim::CDevSimRequest> out;
        for (const auto& r : sim.Requests())
            if (r.valid && r.IsWrite() && r.block == devsim::kBlockOutput && r.item == channel && r.slot == slot &&
                r.payload.size() == 8)
                out.push_back(r);
        return out;
    }
    const uint8_t* DeviceBand(const devsim::CDevSimState& s, int channel, int band) const
    {
        // Points into the given state and is valid only as long as that state lives. Records are 8
        // bytes apart: band 4 starts 32 bytes into the channel's block.
        return s.image.data() + OutBlockOffset(channel) + band * 8;
    }

    // The graph and the page are children of the host and are deleted with it. As a member of this
    // class the host goes before the members of the base class, so the session and the model the
    // page was given are still there.
    QWidget host;
    CFStatic* graph = nullptr;
    COutputDlg* page = nullptr;
    std::vector<Question> asked;
    bool pageAnswer = true;
    std::vector<QString> controlMessages;
};

TEST_F(OutputPageTest, TypedBandGainReachesTheDeviceSlotForTheChannelAndItsPartner)
{
    ConnectPage();
    LinkChannel(3, 2); // CH4 follows CH3
    Select(2);
    constexpr int kBand = 6; // band 7, 80 Hz
    // Control ids are a base plus the band counted from 0: 5000 the gain box, 5100 the fader, 5320
    // the bypass button. Band 7 thus has its gain box at 5006.
    Type(5000 + kBand, QStringLiteral("6.0"));
    EXPECT_EQ(Band(2, kBand)->GetDeviceGain(), 260);
    EXPECT_EQ(Ctl<CBitmapSlider>(5100 + kBand)->GetValue(), 260);
    EXPECT_FALSE(Ctl<CXPButton>(5320 + kBand)->GetCheck());
    for (int channel : {2, 3}) {
        SCOPED_TRACE(channel);
        // The model changes at once but the frame goes out later, so the device side has to be
        // waited for.
        ASSERT_TRUE(SpinUntil([&] { return !SlotWrites(channel, kBand).empty(); }));
        const auto w = SlotWrites(channel, kBand).back();
        // A band record carries frequency and gain together, so a gain edit must send the
        // unchanged 80 Hz along with the new 660.
        EXPECT_EQ(U16(w.payload, 0), 80);
        EXPECT_EQ(U16(w.payload, 2), kGainCodeBase + 260);
        EXPECT_EQ(w.group, 0);
    }
    EXPECT_TRUE(SlotWrites(1, kBand).empty()) << "an unlinked channel stays as it was";

    // 0 dB bypasses the band: the button checks, the device gets the bypassed record.
    sim.ClearLog();
    Type(5000 + kBand, QStringLiteral("0.0"));
    EXPECT_TRUE(Ctl<CXPButton>(5320 + kBand)->GetCheck());
    EXPECT_EQ(Ctl<CNumEdit>(5000 + kBand)->text(), QStringLiteral("0.0"));
    // Waits on the partner's slot, so the bypass is seen to travel along the link as well.
    ASSERT_TRUE(SpinUntil([&] { return !SlotWrites(3, kBand).empty(); }));
    EXPECT_EQ(U16(SlotWrites(3, kBand).back().payload, 2), kGainCodeBypassed);
}

// A band's gain reaches the device once per change: looking into the box sends nothing,
// and Enter, which commits the box and hands the focus to the band's fader, sends the
// new gain once.
TEST_F(OutputPageTest, GainBoxSendsOneFramePerChangeAndNoneForAClick)
{
    ConnectPage();
    Select(0);
    constexpr int kBand = 6;
    CNumEdit* edit = Ctl<CNumEdit>(5000 + kBand);
    // Counts every write of any block, not just those of this band, so a stray frame for something
    // else is noticed too.
    auto writes = [this] { return sim.Snapshot().CountRequests(devsim::kCommandWrite); };
    constexpr int kSettleMs = 300; // thirty transfer cycles: time for any stray frame

    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_TRUE(edit->hasFocus());
    // Another widget has to take the focus, because leaving the box is the moment at which it
    // could commit an unchanged value.
    QTest::mouseClick(graph, Qt::LeftButton, {}, QPoint(5, 5)); // out again, onto the graph's frame
    ASSERT_FALSE(edit->hasFocus());
    viewtest::Pause(kSettleMs);
    EXPECT_EQ(writes(), 0) << "a click into the box and out changes nothing";
    sim.ClearLog();

    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("6.0"));
    QTest::keyClick(edit, Qt::Key_Return);
    // The first frame is let out before the window's loop runs again, as a busy window
    // lets it: whatever the loop then delivers must not send the gain a second time.
    ASSERT_TRUE(sim.WaitFor([](const devsim::CDevSimState& st) { return st.CountRequests(devsim::kCommandWrite) > 0; },
                            dlgtest::kPatienceMs));
    // The first frame is already out. The pause gives a second one time to appear before the
    // frames are counted.
    viewtest::Pause(kSettleMs);
    ASSERT_EQ(SlotWrites(0, kBand).size(), 1u) << "Enter sends the new gain once";
    EXPECT_EQ(U16(SlotWrites(0, kBand).front().payload, 2), kGainCodeBase + 260);
    EXPECT_EQ(writes(), 1) << "and nothing else";
    EXPECT_EQ(Band(0, kBand)->GetDeviceGain(), 260);
}

TEST_F(OutputPageTest, TypedBandFrequencyReachesTheDeviceSlotForTheChannelAndItsPartner)
{
    ConnectPage();
    LinkChannel(3, 2);
    // Set before Select, because the refresh there is what lets the page see the new mode.
    Out(2)->SetEqMode(0); // frequency takes typing only in the parametric mode
    Select(2);
    constexpr int kBand = 6;
    Type(5200 + kBand, QStringLiteral("100"));
    for (int channel : {2, 3}) {
        SCOPED_TRACE(channel);
        EXPECT_EQ(Band(channel, kBand)->GetFrequency(), 100);
        ASSERT_TRUE(SpinUntil([&] { return !SlotWrites(channel, kBand).empty(); }));
        EXPECT_EQ(U16(SlotWrites(channel, kBand).back().payload, 0), 100);
    }
    EXPECT_TRUE(SlotWrites(1, kBand).empty()) << "an unlinked channel stays as it was";
}

TEST_F(OutputPageTest, BypassKeepsTheBandsGainAndCopiesToCh6)
{
    // This test never connects: the page has to show and copy the change in the model alone.
    LinkChannel(5, 4); // CH5 and CH6: band copies reach CH6 too
    Select(4);
    constexpr int kBand = 20;
    Type(5000 + kBand, QStringLiteral("-5.0"));
    ASSERT_EQ(Band(5, kBand)->GetDeviceGain(), 150);

    QTest::mouseClick(Ctl<CXPButton>(5320 + kBand), Qt::LeftButton);
    EXPECT_TRUE(Ctl<CXPButton>(5320 + kBand)->GetCheck());
    // While bypassed, the fader and the box show 0 dB although the filter still holds -5.0. The
    // second click can restore index 150 only because the stored gain was not overwritten by the
    // shown one.
    EXPECT_EQ(Ctl<CBitmapSlider>(5100 + kBand)->GetValue(), CFilter::kDeviceGainZero);
    EXPECT_EQ(Ctl<CNumEdit>(5000 + kBand)->text(), QStringLiteral("0.0"));
    EXPECT_TRUE(Band(4, kBand)->IsBypassed());
    EXPECT_TRUE(Band(5, kBand)->IsBypassed());
    EXPECT_DOUBLE_EQ(Band(4, kBand)->GetGain(), -5.0) << "the band keeps its gain";

    QTest::mouseClick(Ctl<CXPButton>(5320 + kBand), Qt::LeftButton);
    EXPECT_FALSE(Ctl<CXPButton>(5320 + kBand)->GetCheck());
    EXPECT_EQ(Ctl<CBitmapSlider>(5100 + kBand)->GetValue(), 150);
    EXPECT_EQ(Ctl<CNumEdit>(5000 + kBand)->text(), QStringLiteral("-5.0"));
    EXPECT_FALSE(Band(5, kBand)->IsBypassed());
}

TEST_F(OutputPageTest, GraphDragMovesThePageAndTheLinkedChannel)
{
    LinkChannel(1, 0);
    Out(0)->SetEqMode(0); // parametric: the drag moves frequency and gain
    Select(0);
    constexpr int kBand = 17; // 1 kHz
    const CRect r = Band(0, kBand)->GetHandleRect();
    const QPoint from(r.CenterPoint().x, r.CenterPoint().y);
    // Right means a higher frequency, and the negative y means up, which is more gain.
    const QPoint to = from + QPoint(40, -60);
    auto send = [this](QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons held) {
        // The events go straight to the graph without the real pointer. In a move no button is the
        // cause, so the held buttons alone tell a drag from a hover; in the release the left
        // button is the cause and is no longer held.
        QMouseEvent ev(type, QPointF(p), graph->mapToGlobal(QPointF(p)), b, held, Qt::NoModifier);
        QApplication::sendEvent(graph, &ev);
    };
    send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);

    const int gain = Band(0, kBand)->GetDeviceGain();
    const int freq = Band(0, kBand)->GetFrequency();
    // Only the direction of the move is fixed, since the exact values depend on how the graph
    // scales its pixels. The checks below compare page and partner with the values read here.
    ASSERT_GT(gain, CFilter::kDeviceGainZero);
    ASSERT_GT(freq, 1000);
    // The page may follow the graph with a delay, so the spin control is waited for first; the
    // other controls are checked after it.
    ASSERT_TRUE(SpinUntil([&] { return Ctl<CNumSpin>(5040 + kBand)->StoredPos() == gain; }, 1000));
    EXPECT_EQ(Ctl<CBitmapSlider>(5100 + kBand)->GetValue(), gain);
    EXPECT_EQ(Ctl<CNumSpin>(5240 + kBand)->StoredPos(), freq);
    EXPECT_FALSE(Ctl<CXPButton>(5320 + kBand)->GetCheck());
    EXPECT_TRUE(Ctl<CNumEdit>(5000 + kBand)->IsHighlighted());
    EXPECT_EQ(Band(1, kBand)->GetDeviceGain(), gain) << "the partner follows the drag";
    EXPECT_EQ(Band(1, kBand)->GetFrequency(), freq);
}

// One crossover entry: a frequency typed into one filter of a channel, with the channel's other
// filter set beforehand as a possible limit.
struct CrossoverCase {
    const char* name;
    int channel;
    int partner;       // linked with channel
    int highPassId;    // edit typed into: 1004 high-pass, 1005 low-pass
    const char* typed;
    int otherFrequency; // the other filter of the channel beforehand
    int expected;
    bool partnerFollows;
};

TEST_F(OutputPageTest, CrossoverClampsAndCopiesAmongCh1ToCh5)
{
    // The limits can be followed in the numbers. CH6 turns 250 into 100, but with its low-pass at
    // 60 the lower limit wins and 90 becomes 60. On CH1 the low-pass at 300 stops 500 at 300. On
    // CH2 the high-pass at 150 lifts 40 to 150. A link that includes CH6 copies nothing, in either
    // direction.
    const CrossoverCase cases[] = {
        {"CH6 high-pass stops at 100 Hz, CH5 left alone", 5, 4, 1004, "250", 20000, 100, false},
        {"CH6 high-pass below a lower low-pass", 5, 4, 1004, "90", 60, 60, false},
        {"CH1 high-pass stops at the low-pass, CH2 follows", 0, 1, 1004, "500", 300, 300, true},
        {"CH5 high-pass is not copied to CH6", 4, 5, 1004, "200", 20000, 200, false},
        {"CH2 low-pass never below the high-pass", 1, 0, 1005, "40", 150, 150, true},
    };
    for (const CrossoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the links of the case before have to be dissolved first.
        ResetLinkGroups();
        LinkChannel(c.partner, c.channel);
        const bool high = c.highPassId == 1004;
        // Returns the filter of the same kind as the one typed into, for the channel and its
        // partner alike.
        auto edited = [&](int ch) { return high ? Out(ch)->GetHighPass() : Out(ch)->GetLowPass(); };
        (high ? Out(c.channel)->GetLowPass() : Out(c.channel)->GetHighPass())->SetFrequency(c.otherFrequency, FALSE);
        // The partner starts at 30 or 19000, which no case expects as a result, so a copy cannot
        // be mistaken for an untouched value.
        edited(c.partner)->SetFrequency(high ? 30 : 19000, FALSE);
        const int partnerBefore = edited(c.partner)->GetFrequency();
        Select(c.channel);
        Type(c.highPassId, QString::fromLatin1(c.typed));
        EXPECT_EQ(edited(c.channel)->GetFrequency(), c.expected);
        EXPECT_EQ(Ctl<CNumSpin>(high ? 1351 : 1352)->StoredPos(), c.expected);
        EXPECT_EQ(edited(c.partner)->GetFrequency(), c.partnerFollows ? c.expected : partnerBefore);
    }
}

TEST_F(OutputPageTest, ResetSendsTheLinkedGroupAsOneBatchBehindTheNotice)
{
    ConnectPage();
    CDisplayDlg notice(&host);
    QObject::connect(session.get(), &CLinkSession::transferNotice, &notice, &CDisplayDlg::ShowProgress);
    QSignalSpy done(session.get(), &CLinkSession::batchDone);
    LinkChannel(1, 0);
    session->SetLinkButtons(false, true, false, false);
    Select(0);
    Type(5003, QStringLiteral("6.0"));
    {
        // The model is changed here directly, not through the page, so the lock is taken by hand.
        // The block releases it before the wait for the frames begins.
        std::scoped_lock lock(g_csSendQueue);
        Band(1, 4)->SetFrequency(777, FALSE);
        Band(1, 4)->SetGainIndex(300);
    }
    // Both edits must have reached the device before the log is cleared; a late slot write would
    // otherwise be counted with the batch.
    ASSERT_TRUE(SpinUntil([&] { return !SlotWrites(1, 3).empty() && !SlotWrites(1, 4).empty(); }));
    ASSERT_EQ(U16(DeviceBand(sim.Snapshot(), 1, 4)), 777);
    sim.ClearLog();

    pageAnswer = false;
    page->OnResetAllEq();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, QStringLiteral("Whether the reset all EQ?"));
    EXPECT_FALSE(asked[0].yesNo);
    EXPECT_EQ(Band(0, 3)->GetDeviceGain(), 260) << "declined: nothing changes";
    // The condition is never true, so this just lets the event loop run for 100 ms, time in which
    // an unwanted batch would start.
    SpinUntil([] { return false; }, 100);
    EXPECT_EQ(sim.Snapshot().CountRequests(devsim::kCommandWrite), 0) << "declined: nothing is sent";

    pageAnswer = true;
    page->OnResetAllEq();
    ASSERT_TRUE(SpinUntil([&] { return notice.isVisible(); }));
    ASSERT_TRUE(SpinUntil([&] { return !done.isEmpty(); }));
    ASSERT_TRUE(SpinUntil([&] { return !notice.isVisible(); }, 1000)) << "the notice hides at the batch end";
    const auto state = sim.Snapshot();
    EXPECT_TRUE(state.protocolErrors.empty());
    // Six writes in all: one block for each of the two channels, and for each channel one write to
    // mute and one to unmute.
    EXPECT_EQ(state.CountRequests(devsim::kCommandWrite, devsim::kBlockOutput), 2 + 2 * 2)
        << "two blocks, the group muted and unmuted around them";
    for (int channel : {0, 1})
        for (int b = 0; b < 31; ++b) {
            // Every band of both channels is checked, which covers the 6.0 dB typed on band index
            // 3 and the 777 Hz set on index 4 of the partner alone.
            const uint8_t* rec = DeviceBand(state, channel, b);
            EXPECT_EQ(U16(rec), g_IsoFreq[b]) << channel << "/" << b;
            EXPECT_EQ(U16(rec + 2), kGainCodeBypassed) << channel << "/" << b;
        }
    EXPECT_EQ(state.image[OutBlockOffset(0) + kOnOffOffset], g_DeviceImage[OutBlockOffset(0) + kOnOffOffset])
        << "the outputs are on again as they were";
    EXPECT_EQ(Ctl<CBitmapSlider>(5103)->GetValue(), CFilter::kDeviceGainZero);
    EXPECT_TRUE(Ctl<CXPButton>(5323)->GetCheck());
}

TEST_F(OutputPageTest, AllBypassAsksSendsAndRestores)
{
    ConnectPage();
    LinkChannel(1, 0);
    session->SetLinkButtons(false, true, false, false);
    QSignalSpy mirror(page, &COutputDlg::allBypassShown);
    QSignalSpy done(session.get(), &CLinkSession::batchDone);
    Select(0);
    // One band with a gain is enough for the channel not to count as all bypassed, so the toggle
    // below has something to ask about.
    Type(5003, QStringLiteral("6.0"));
    ASSERT_FALSE(page->IsAllBypassed());
    sim.ClearLog();

    pageAnswer = false;
    page->ToggleAllBypass();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, QStringLiteral("Whether ByPass All EQ?"));
    // After a refusal the filters, the check box and the last signal must agree that nothing is
    // bypassed.
    EXPECT_FALSE(Band(0, 3)->IsBypassed()) << "declined: the filters return";
    EXPECT_FALSE(Ctl<QCheckBox>(1870)->isChecked());
    EXPECT_FALSE(mirror.last().at(0).toBool());

    pageAnswer = true;
    page->ToggleAllBypass();
    EXPECT_TRUE(page->IsAllBypassed());
    EXPECT_TRUE(Ctl<QCheckBox>(1870)->isChecked());
    EXPECT_TRUE(Ctl<CXPButton>(1976)->GetCheck());
    EXPECT_TRUE(mirror.last().at(0).toBool());
    EXPECT_TRUE(Out(1)->UpdateAllBypassed()) << "the partner follows";
    EXPECT_EQ(Ctl<CBitmapSlider>(5103)->GetValue(), CFilter::kDeviceGainZero);
    ASSERT_TRUE(SpinUntil([&] { return !done.isEmpty(); }));
    EXPECT_EQ(U16(DeviceBand(sim.Snapshot(), 0, 3) + 2), kGainCodeBypassed);

    // Without clearing, the wait for the second batch would be satisfied by the signal of the
    // first.
    done.clear();
    page->ToggleAllBypass();
    EXPECT_EQ(asked.back().text, QStringLiteral("Whether Restore All EQ?"));
    EXPECT_FALSE(page->IsAllBypassed());
    EXPECT_EQ(Ctl<CBitmapSlider>(5103)->GetValue(), 260) << "the kept gain shows again";
    ASSERT_TRUE(SpinUntil([&] { return !done.isEmpty(); }));
    EXPECT_EQ(U16(DeviceBand(sim.Snapshot(), 0, 3) + 2), kGainCodeBase + 260);

    // All bypassed again, then one band with a gain back on: no longer all bypassed.
    page->ToggleAllBypass();
    ASSERT_TRUE(page->IsAllBypassed());
    // This is the bypass button of band index 3, the one that kept its 6.0 dB.
    QTest::mouseClick(Ctl<CXPButton>(5323), Qt::LeftButton);
    EXPECT_FALSE(page->IsAllBypassed());
    EXPECT_FALSE(Ctl<QCheckBox>(1870)->isChecked());
    EXPECT_FALSE(mirror.last().at(0).toBool());
}

TEST_F(OutputPageTest, AllBypassOfBandsBypassedOneByOneAsksNothing)
{
    Select(0); // every filter of a fresh channel is bypassed
    ASSERT_TRUE(page->IsAllBypassed());
    page->ToggleAllBypass();
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(page->IsAllBypassed());
    EXPECT_TRUE(Ctl<QCheckBox>(1870)->isChecked());
}

TEST_F(OutputPageTest, ChineseQuestionsUseYesNoOnlyForAllBypass)
{
    g_bChinese = 1;
    Select(0);
    // Gives the channel a band that is not bypassed; with all of them bypassed the first command
    // would ask nothing and the list would be one short.
    Type(5003, QStringLiteral("6.0"));
    // Refusing each question leaves the page as it was, so the three commands follow one another
    // from the same state.
    pageAnswer = false;
    page->ToggleAllBypass();
    page->SwitchEqMode();
    page->OnResetAllEq();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].text, QStringLiteral("是否直通所有均衡？"));
    EXPECT_TRUE(asked[0].yesNo);
    EXPECT_FALSE(asked[1].yesNo);
    EXPECT_FALSE(asked[2].yesNo);
    EXPECT_EQ(asked[2].text, QStringLiteral("是否重置所有均衡?"));
}

TEST_F(OutputPageTest, ModeSwitchResetsTheGroupAndLocksFrequencyAndQ)
{
    LinkChannel(1, 0);
    Out(0)->SetEqMode(0);
    Select(0);
    // For band index 10 the frequency box is 5210, the Q box 4510 and the gain box 5010. Mode 1
    // locks the first two and leaves the gain open.
    ASSERT_TRUE(Ctl<CNumEdit>(5210)->isEnabled());
    Type(5010, QStringLiteral("3.0"));
    // An odd frequency on the linked channel only: if the switch reset just the current channel,
    // 777 would still be there at the end.
    Band(1, 4)->SetFrequency(777, FALSE);
    QSignalSpy mirror(page, &COutputDlg::eqModeShown);

    pageAnswer = false;
    page->SwitchEqMode();
    EXPECT_EQ(asked.back().text, QStringLiteral("Whether the PEQMode convert to GEQMode?"));
    EXPECT_EQ(page->EqMode(), 0);
    // 3.0 dB is index 230, still in place because the question was refused.
    EXPECT_EQ(Band(0, 10)->GetDeviceGain(), 230);

    pageAnswer = true;
    page->SwitchEqMode();
    EXPECT_EQ(page->EqMode(), 1);
    EXPECT_TRUE(mirror.last().at(0).toBool());
    EXPECT_EQ(Out(0)->GetEqMode(), 1);
    EXPECT_FALSE(Ctl<CNumEdit>(5210)->isEnabled());
    EXPECT_FALSE(Ctl<CNumEdit>(4510)->isEnabled());
    EXPECT_TRUE(Ctl<CNumEdit>(5010)->isEnabled());
    EXPECT_EQ(Band(0, 10)->GetDeviceGain(), CFilter::kDeviceGainZero);
    EXPECT_EQ(Band(1, 4)->GetFrequency(), g_IsoFreq[4]) << "the linked channel is reset too";
}

TEST_F(OutputPageTest, KeyboardWalksTheStrip)
{
    Out(0)->SetEqMode(0); // frequency and Q take the keyboard only in the parametric mode
    Select(0);
    auto focused = [] { return CtrlId(QApplication::focusWidget()); };
    struct Step {
        int from;
        int key;
        int to;
    };
    // The arrows go along the faders 5100 to 5130 and wrap round, so Left from the first lands on
    // the last. Return goes through the boxes of one band: frequency 5206, Q 4506, gain 5006, then
    // the fader 5106.
    const Step steps[] = {
        {5100, Qt::Key_Left, 5130},  {5130, Qt::Key_Right, 5100}, {5105, Qt::Key_Right, 5106},
        {5206, Qt::Key_Return, 4506}, {4506, Qt::Key_Return, 5006}, {5006, Qt::Key_Return, 5106},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.from);
        page->Control(s.from)->setFocus();
        QTest::keyClick(page->Control(s.from), static_cast<Qt::Key>(s.key));
        // The events are processed before the focus is read, so a focus change that was queued by
        // the key has taken effect.
        QCoreApplication::processEvents();
        EXPECT_EQ(focused(), s.to);
    }
    // Escape in an edit commits it by taking the focus to the page.
    Ctl<CNumEdit>(5008)->setFocus();
    QTest::keyClicks(Ctl<CNumEdit>(5008), "2");
    QTest::keyClick(Ctl<CNumEdit>(5008), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), page);
}

TEST_F(OutputPageTest, LanguageSwitchKeepsTheCrossoverChoice)
{
    auto* types = Ctl<QComboBox>(1001);
    types->setCurrentIndex(1);
    g_bChinese = 1;
    page->ApplyLanguage();
    // The texts of the list change with the language, but the chosen entry has to stay the same by
    // its position.
    EXPECT_EQ(types->currentIndex(), 1);
    EXPECT_EQ(types->itemText(2), QStringLiteral("巴特沃斯"));
    // The button has a picture for each language, so its face number must change along with the
    // texts and change back.
    EXPECT_EQ(Ctl<CXPButton>(5687)->CurrentFaceId(), 3302u);
    g_bChinese = 0;
    page->ApplyLanguage();
    EXPECT_EQ(types->itemText(2), QStringLiteral("Butter_W"));
    EXPECT_EQ(Ctl<CXPButton>(5687)->CurrentFaceId(), 3300u);
}

} // namespace
