/*
 * Puts the main window together from its parts and keeps them in step with the model, the selected
 * channel and the device link. The constructor creates and wires the parts without a model;
 * OnInitialUpdate binds model and session, builds the output page, fills the controls and only
 * then joins the session's signals. After that, input comes from the tab, the strips and the
 * graph, and news from the session, and both lead to refresh functions that read the model again.
 * The selected channel is kept in m_nCurChannel and in the global g_nCurChannel, and SelectChannel
 * sets the two together.
 */
#include "view/MivraView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>

#include "controls/ControlMessages.h"
#include "controls/FStatic.h"
#include "controls/GradientProgressCtrl.h"
#include "controls/NumEdit.h"
#include "controls/SkinTable.h"
#include "controls/TabCtrl.h"
#include "controls/XPButton.h"
#include "link/LinkSession.h"
#include "model/Bytes.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/Music_InData.h"
#include "view/AllLinkDlg.h"
#include "view/ChLinkDlg.h"
#include "view/ChannelLinks.h"
#include "view/ChannelStrip.h"
#include "view/CrossoverPanel.h"
#include "view/DataFolder.h"
#include "view/DelayPanel.h"
#include "view/DelayUnits.h"
#include "view/DisplayDlg.h"
#include "view/EqCommands.h"
#include "view/FormControls.h"
#include "view/FormKeys.h"
#include "view/InputPanel.h"
#include "view/LinkTexts.h"
#include "view/MainIds.h"
#include "view/MainLayout.h"
#include "view/MsgBox.h"
#include "view/dialogs/DialogMessages.h"
#include "view/dialogs/GroupName.h"
#include "view/NoticeOwner.h"
#include "view/Toolbar.h"
#include "view/WindowLook.h"
#include "view/output/OutputDlg.h"

namespace {

// Background bitmaps of the two languages.
constexpr int IDB_MAIN_BACK_EN = 284;
constexpr int IDB_MAIN_BACK_ZH = 285;
// The value g_nPageKind has while an output channel is on show; graph changes and page refreshes
// are passed on only then.
constexpr int kPageKindOutput = 3;

// Holds the window's painting while many controls change at once: the controls and the
// page repaint themselves on every change, which for a whole refresh costs milliseconds;
// the window is painted once when the hold ends.
class CPaintHold {
public:
    explicit CPaintHold(QWidget* w) : m_w(w), m_was(w->updatesEnabled()) { w->setUpdatesEnabled(false); }
    ~CPaintHold()
    {
        // A window that was already frozen stays frozen, so holds can nest: the inner one leaves
        // painting off and the outermost one turns it on again.
        if (m_was)
            m_w->setUpdatesEnabled(true);
    }
    // A copy would release the window as soon as the first of the two objects went away, in the
    // middle of the refresh.
    CPaintHold(const CPaintHold&) = delete;
    CPaintHold& operator=(const CPaintHold&) = delete;

private:
    QWidget* m_w;
    bool m_was;
};

// Music input 1's bands that the view modes set.
constexpr int kMusicModeBandA = 6;
constexpr int kMusicModeBandB = 8;

} // namespace

// The parts receive *this while m_pModel is still null, so their constructors must not call
// Model(). The delay panel has to exist before the strips' label buttons are linked to its labels,
// and the tab and strip 0 before the key filter is given its targets.
CMivraView::CMivraView(QWidget* parent) : QWidget(parent)
{
    // A click on a bare spot of the form takes the focus, and so takes it away from an edit.
    setFocusPolicy(Qt::ClickFocus);
    // Inert until the first update has bound the model: a view opened without one (view
    // mode 1 from the start screen) shows its controls but takes no edit.
    setEnabled(false);
    m_backEnglish = LoadSkin(IDB_MAIN_BACK_EN);
    m_backChinese = LoadSkin(IDB_MAIN_BACK_ZH);

    m_pGraph = new CFStatic(this);
    PlaceWidget(m_pGraph, IDC_GRAPH);
    connect(m_pGraph, &CFStatic::Posted, this, [this](unsigned msg, int item, int) {
        if (msg == WM_GRAPH_CHANGED)
            OnGraphChanged(item);
    });
    m_pTab = new CEnTabCtrl(this);
    PlaceWidget(m_pTab, IDC_PAGE_TAB);
    m_pTab->SetBackColor(Rgb(227, 228, 238));
    m_pTab->SetDrawMode(2);
    CEnTabCtrl::SetCustomLook(TRUE, 31);
    m_pTab->SetItemSize(-10, -20);
    connect(m_pTab, &CBaseTabCtrl::SelChange, this, [this](int sel) {
        if (sel == kPageKindOutput)
            m_pTab->SetCurSel(m_nCurChannel);
        else
            SelectChannelInMode(sel);
    });

    for (int c = 0; c < kOutputChannels; ++c) {
        m_strips[static_cast<size_t>(c)] = new CChannelStrip(*this, c);
        connect(m_strips[static_cast<size_t>(c)], &CChannelStrip::linkGroupChosen, this,
                [this](int group, int channel) { SetChannelLinkGroup(group, channel); });
    }
    m_pInput = new CInputPanel(*this);
    m_pCrossover = new CCrossoverPanel(*this);
    m_pEq = new CEqCommands(*this);
    m_pDelays = new CDelayPanel(*this);
    m_pLinks = new CChannelLinks(*this);
    // A label button lights its channel's delay label with it.
    for (int c = 0; c < kOutputChannels; ++c)
        Strip(c).LabelButton()->SetLinkedLabel(m_pDelays->DelayLabel(c));
    m_pToolbar = new CToolbar(*this);
    connect(m_pToolbar, &CToolbar::languageToggled, this, [this] { OnToggleLanguage(); });
    connect(m_pToolbar, &CToolbar::closeRequested, this, [this] { StopIo(FALSE); });
    connect(m_pToolbar, &CToolbar::dialogClosed, this, [this] {
        // The delay manager may have changed the unit and the delays; the group dialog
        // ends its notice owner.
        m_pDelays->SyncUnitControls();
        m_pDelays->RefreshDelayLabels();
        g_pNoticeOwner = nullptr;
    });
    connect(m_pDelays, &CDelayPanel::modeFileRequested, this, [this](bool save) {
        if (m_modeFile)
            m_modeFile(save);
    });
    // Lets the links part ask the user without knowing the dialogs. A negative pair opens the
    // dialog for all channels, 0 and up the one for that pair. A cancel comes back as nullopt and
    // not as a number, so it cannot be mistaken for reference 0.
    m_pLinks->SetReferenceChooser([this](int pair) -> std::optional<int> {
        if (pair < 0) {
            CAll_Link_Dlg dlg(this);
            if (dlg.exec() != QDialog::Accepted)
                return std::nullopt;
            return dlg.Reference();
        }
        CCH_Link_Dlg dlg(this);
        dlg.SetPair(pair);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return dlg.Reference();
    });
    m_pKeys = new CFormKeys(this);
    // There is no page yet, so its place is null; BuildPage sets the targets again once the page
    // exists.
    m_pKeys->SetTabTargets(m_pTab, nullptr, Strip(0).GainEdit());
}

// The key filter was given the page as a tab target, so it is deleted before m_pPage.reset()
// destroys that page.
CMivraView::~CMivraView()
{
    // The key filter, the page and the boxes go before the parts they talk to.
    delete m_pKeys;
    m_pKeys = nullptr;
    m_pPage.reset();
    m_pNotice.reset();
    m_pMsgBox.reset();
}

// ---- first update ---------------------------------------------------------------------

void CMivraView::OnInitialUpdate(CKTV_Data* model, CLinkSession* session, IDialogHost* dialogs)
{
    // The model must not be null, since the delay loop below uses it without a test. A null
    // session is allowed and leaves out the output page, the link signals and the auto-connect.
    m_pModel = model;
    m_pSession = session;
    SetDialogHost(dialogs);
    EnsureDataFolder();
    g_bChineseMsg = g_bChinese;
    m_pGraph->SetNotifyView(this);
    m_pGraph->SetModel(model);
    // The page is built before SetupControls because the channel selection made there loads and
    // shows it.
    BuildPage();
    SetupControls();
    ApplyLanguage();
    // The outputs start with the delays of position 0 in the delay field, the same position that
    // RefreshControls applies below.
    for (int c = 0; c < kOutputChannels; ++c)
        model->GetOutput(c)->SetDelay(GetI16(g_DelayField + DelayOffset(0, c)));
    setEnabled(true);
    RefreshControls();
    ApplyViewMode();
    ConnectSession();
    // A change of the desktop's work area applies the view mode again.
    if (QScreen* s = screen())
        connect(s, &QScreen::availableGeometryChanged, this, [this] {
            ApplyViewMode();
            update();
        });
    m_bDragging = false;
    setFocus(Qt::OtherFocusReason); // no edit starts highlighted
    // Auto-connect runs once the window is shown and the event loop turns.
    if (m_pSession)
        QTimer::singleShot(0, m_pSession, [s = m_pSession] { s->AutoConnect(); });
}

void CMivraView::SetDialogHost(IDialogHost* dialogs)
{
    m_pDialogs = dialogs;
    m_pToolbar->SetDialogHost(dialogs);
}

void CMivraView::EnsureDataFolder() { MakeDataFolder(this); }

void CMivraView::BuildPage()
{
    // The page takes the session by reference, so without a session none is built and m_pPage
    // stays null; code outside this function has to test it. The second condition keeps a repeated
    // call from replacing a page that others already point to.
    if (!m_pSession || m_pPage)
        return;
    m_pPage = std::make_unique<COutputDlg>(*m_pModel, *m_pSession, m_pGraph, m_pTab);
    m_pPage->setGeometry(QRect(QPoint(0, 0), kOutputPageShownSize));
    // SelectChannel shows the page later, after it has loaded a channel into it.
    m_pPage->ShowPage(false);
    connect(m_pPage.get(), &COutputDlg::allBypassShown, this, [this](bool on) { m_pEq->ShowAllBypass(on); });
    connect(m_pPage.get(), &COutputDlg::eqModeShown, this, [this](bool graphic) { m_pEq->ShowEqMode(graphic); });
    connect(m_pPage.get(), &COutputDlg::channelReloaded, this, [this] {
        RefreshCrossover();
        // A mode switch goes through the model's setter, which copies the basic item.
        Strip(m_nCurChannel).RefreshLinkedGain();
    });
    // Commands reach the page through these two actions, and what the page shows comes back
    // through the signals joined above, so neither part's constructor needs the other.
    m_pEq->SetPageActions([this] { m_pPage->ToggleAllBypass(); }, [this] { m_pPage->SwitchEqMode(); });
    m_pKeys->SetTabTargets(m_pTab, m_pPage.get(), Strip(0).GainEdit());
}

void CMivraView::SetupControls()
{
    // Set by hand because SelectChannelInMode does nothing in a view mode other than 1 or 2.
    m_nCurChannel = 0;
    SelectChannelInMode(0);
    m_pNotice = std::make_unique<CDisplayDlg>(this);
    m_pNotice->HideProgress();
    // The box gets the form as its Qt parent as well as this unique_ptr. The destructor resets the
    // pointer before QWidget deletes its remaining children, so the box is deleted once.
    m_pMsgBox = std::make_unique<CMsgBox>();
    m_pMsgBox->CreateIfNeeded(this);
    m_pDelays->SyncUnitControls();
}

void CMivraView::ConnectSession()
{
    // Each call would join the signals anew and every handler would then run twice, so this is
    // meant to run once for a session.
    if (!m_pSession)
        return;
    CLinkSession* s = m_pSession;
    connect(s, &CLinkSession::connectionChanged, this, &CMivraView::OnConnectionChanged);
    connect(s, &CLinkSession::imageRead, this, &CMivraView::OnImageRead);
    connect(s, &CLinkSession::positionsRead, this, &CMivraView::OnPositionsRead);
    connect(s, &CLinkSession::viewModeRead, this, &CMivraView::OnViewModeRead);
    connect(s, &CLinkSession::levelsRead, this, &CMivraView::OnLevelsRead);
    connect(s, &CLinkSession::alert, this, &CMivraView::ShowLinkAlert);
    connect(s, &CLinkSession::transferNotice, this, [this](int owner) {
        if (m_pNotice)
            m_pNotice->ShowProgress(owner);
    });
    connect(s, &CLinkSession::batchRange, this, [this](int maximum) { m_pToolbar->Progress()->SetRange(0, maximum); });
    connect(s, &CLinkSession::batchProgress, this, [this](int position) { m_pToolbar->Progress()->SetPos(position); });
}

// ---- refresh and channel selection ------------------------------------------------------

void CMivraView::RefreshControls()
{
    if (!m_pModel)
        return;
    const CPaintHold hold(this);
    m_pInput->RefreshFromModel();
    for (CChannelStrip* strip : m_strips)
        strip->RefreshFromModel();
    m_pDelays->ApplyListeningPosition(0, false);
    RefreshOutputPage();
    if (g_nPageKind == kPageKindOutput)
        Strip(m_nCurChannel).CurveButton()->SetCheck(TRUE);
    // Part of every full refresh, so reading an image from the device goes through the link reset
    // just as the first update does.
    ResetLinkGroups();
    RefreshCrossover();
    RedrawGraph(-1);
}

void CMivraView::SelectChannelInMode(int channel)
{
    // In any other mode the call is dropped and the current channel and page stay as they were.
    // OnViewModeRead itself stores nothing but 1 or 2.
    if (g_nViewMode == 1 || g_nViewMode == 2)
        SelectChannel(channel);
}

// Clears the marks of the old channel, sets those of the new one, then points the graph, the page
// and the crossover at it. Choosing the channel that is already current is not cut short:
// ApplyViewMode relies on that to load the page again after the filters have changed.
void CMivraView::SelectChannel(int channel)
{
    if (channel < 0 || channel >= kOutputChannels)
        return;
    const CPaintHold hold(this);
    const int old = m_nCurChannel;
    Strip(old).ShowSelected(false);
    // While all channels are linked, the channel buttons are left as they are. Otherwise a linked
    // pair goes dark together: with channel 3 as the old one and PairOf giving 1, strips 2 and 3
    // are both cleared.
    if (!m_pLinks->IsAllLinked()) {
        const int pair = CChannelLinks::PairOf(old);
        if (m_pLinks->IsPairLinked(pair)) {
            Strip(2 * pair).SetChannelButton(false);
            Strip(2 * pair + 1).SetChannelButton(false);
        } else {
            Strip(old).SetChannelButton(false);
        }
    }
    m_nCurChannel = channel;
    Strip(channel).ShowSelected(true);
    if (!m_pLinks->IsAllLinked())
        Strip(channel).SetChannelButton(true);
    const int pair = CChannelLinks::PairOf(channel);
    // Flipping the lowest bit gives the other channel of the pair: 4 becomes 5 and 5 becomes 4.
    if (m_pLinks->IsPairLinked(pair))
        Strip(channel ^ 1).SetChannelButton(true);
    // OnGraphChanged and RefreshOutputPage do nothing unless this is set, so without it changes
    // made on the graph would be dropped.
    g_nPageKind = kPageKindOutput;
    g_nCurChannel = channel;
    m_pGraph->ShowOutputChannel(channel);
    m_pGraph->SetMode(kGraphModeOutput);
    // Loaded first and shown second, so the page does not come up with the bands of an earlier
    // channel.
    if (m_pPage && m_pModel) {
        m_pPage->RefreshFromChannel();
        m_pPage->ShowPage(true);
    }
    if (m_pModel)
        RefreshCrossover();
}

void CMivraView::RefreshOutputPage()
{
    if (g_nPageKind == kPageKindOutput && m_pPage && m_pModel)
        m_pPage->RefreshFromChannel();
}

// Covers more than the crossover: the all-bypass and equaliser mode displays are read from the
// same output here. A change of channel has to pass through this function or those two would go on
// showing the old channel.
void CMivraView::RefreshCrossover()
{
    if (!m_pModel)
        return;
    m_pCrossover->RefreshCrossover();
    CKTV_OutData* out = m_pModel->GetOutput(m_nCurChannel);
    m_pEq->ShowAllBypass(out->UpdateAllBypassed() != FALSE);
    m_pEq->ShowEqMode(out->GetEqMode() != 0);
}

void CMivraView::RefreshEqModeShown()
{
    if (!m_pModel)
        return;
    const int mode = m_pModel->GetOutput(m_nCurChannel)->GetEqMode();
    // Reloading the page's 31 bands is worth it only when the mode is not the one shown.
    if (m_pPage && m_pPage->EqMode() != mode)
        RefreshOutputPage();
    // Runs whether or not the page was reloaded, so the display follows the model even on a form
    // without a page.
    m_pEq->ShowEqMode(mode != 0);
}

void CMivraView::RedrawGraph(int item) { m_pGraph->Redraw(item); }

void CMivraView::OnGraphChanged(int item)
{
    if (g_nPageKind == kPageKindOutput)
        ApplyGraphChange(item);
}

// Hands a change made on the graph to the part that keeps the setting. The two crossover filters
// are sorted out first, because any other item is taken as a band index; numbers outside 0 to
// kBands - 1 are ignored.
void CMivraView::ApplyGraphChange(int item)
{
    if (item == kGraphItemHighPass || item == kGraphItemLowPass) {
        m_pCrossover->ApplyGraphChange(item);
        return;
    }
    if (m_pPage && item >= 0 && item < COutputDlg::kBands)
        m_pPage->SelectBand(item);
}

// ---- language and view mode -------------------------------------------------------------

void CMivraView::ApplyLanguage()
{
    g_bChineseMsg = g_bChinese;
    const bool chinese = g_bChinese != 0;
    const CPaintHold hold(this);
    m_pEq->ApplyLanguage(chinese);
    for (CChannelStrip* strip : m_strips)
        strip->ApplyLanguage(chinese);
    m_pToolbar->ApplyLanguage(chinese);
    m_pLinks->ApplyLanguage(chinese);
    m_pCrossover->ApplyLanguage(chinese);
    m_pDelays->ApplyLanguage(chinese);
    m_pInput->RefreshGainText();
    if (m_pPage)
        m_pPage->ApplyLanguage();
    // Background() picks its bitmap by language, so the form itself must be painted again and not
    // only its parts; under the hold this takes place when the hold ends.
    update();
}

void CMivraView::OnToggleLanguage()
{
    g_bChinese = g_bChinese ? 0 : 1;
    ApplyLanguage();
}

void CMivraView::ApplyViewMode()
{
    if (!m_pModel)
        return;
    if (QWidget* top = window())
        top->setWindowTitle(QString::fromStdString(g_strWindowTitle));
    // Every mode but 2 gets the filters of mode 1. They are set before the channel is selected,
    // because that selection loads the page and the crossover from the outputs whose slope set
    // changes here.
    if (g_nViewMode == 2)
        ApplyMode2Filters();
    else
        ApplyMode1Filters();
    SelectChannelInMode(m_nCurChannel);
    if (g_nViewMode == 1)
        RefreshOutputPage();
    RedrawGraph(-1);
}

// Has to undo what mode 2 does: that mode turns band 6 into a high shelf, and coming back makes it
// peaking again. Band 8 is set here alone, as mode 2 leaves it untouched.
void CMivraView::ApplyMode1Filters()
{
    SetCrossoverSlopeSet(0);
    // Taken after SetCrossoverSlopeSet, which locks the same mutex itself; holding it across that
    // call would lock it twice on one thread.
    std::lock_guard lock(g_csSendQueue);
    CMusic_InData* music = m_pModel->GetMusicInput(0);
    music->GetBand(kMusicModeBandA)->SetType(CFilter::kPeaking);
    music->GetBand(kMusicModeBandB)->SetType(CFilter::kHighShelf);
}

void CMivraView::ApplyMode2Filters()
{
    SetCrossoverSlopeSet(1);
    std::lock_guard lock(g_csSendQueue);
    m_pModel->GetMusicInput(0)->GetBand(kMusicModeBandA)->SetType(CFilter::kHighShelf);
}

void CMivraView::SetCrossoverSlopeSet(int slopeSet)
{
    {
        // The lock covers the model changes alone. It is released before the panel and the page
        // take the new slope set, so the link's worker does not wait for widgets and no widget
        // code runs with the lock held.
        std::lock_guard lock(g_csSendQueue);
        for (int c = 0; c < kOutputChannels; ++c) {
            m_pModel->GetOutput(c)->GetHighPass()->SetSlopeSet(slopeSet);
            m_pModel->GetOutput(c)->GetLowPass()->SetSlopeSet(slopeSet);
        }
    }
    m_pCrossover->SetSlopeSet(slopeSet);
    if (m_pPage)
        m_pPage->SetSlopeSet(slopeSet);
}

void CMivraView::SetPresetName(const QString& name) { m_pToolbar->SetPresetName(name); }

void CMivraView::ShowPresetName()
{
    // The name field holds code-page text (a Chinese group name is two bytes a character).
    SetPresetName(GroupNameText(g_DeviceImage + kOffName));
}

// ---- delegations ------------------------------------------------------------------------

void CMivraView::StopIo(BOOL bReset)
{
    if (m_pSession)
        m_pSession->StopIo(bReset != FALSE);
    if (m_stopIo)
        m_stopIo(bReset);
}

bool CMivraView::IsConnected() const { return m_pSession && m_pSession->IsConnected(); }

void CMivraView::RefreshLinkedGain(int channel) { Strip(channel).RefreshLinkedGain(); }
void CMivraView::RefreshChannelGain(int channel) { Strip(channel).RefreshChannelGain(); }
void CMivraView::SetChannelLinkGroup(int group, int channel) { m_pLinks->SetChannelLinkGroup(group, channel); }
void CMivraView::CopyChannelSettings(int src, int dst) { m_pLinks->CopyChannelSettings(src, dst); }
void CMivraView::ResetLinkGroups() { m_pLinks->ResetLinkGroups(); }
void CMivraView::ResetLinkedEq() { m_pEq->ResetLinkedEq(); }
void CMivraView::ResetLinkedEqForMode() { m_pEq->ResetLinkedEqForMode(); }
QString CMivraView::FormatDelay(int steps) const { return m_pDelays->FormatDelay(steps); }
void CMivraView::SetDelayUnit(int unit) { m_pDelays->SetDelayUnit(unit); }
void CMivraView::SetChannelDelay(int steps, int channel) { m_pDelays->SetChannelDelay(steps, channel); }
void CMivraView::RefreshDelayLabels() { m_pDelays->RefreshDelayLabels(); }
void CMivraView::SelectListeningPosition(int position) { m_pDelays->SelectListeningPosition(position); }
void CMivraView::ApplyListeningPosition(int position, BOOL select)
{
    m_pDelays->ApplyListeningPosition(position, select != FALSE);
}

QWidget* CMivraView::Control(int id) const
{
    // findChildren goes down the whole tree, so controls inside the page or a panel turn up as
    // well. The parent test keeps to the form's direct children, which matters where an inner
    // window uses the same id.
    for (QWidget* w : findChildren<QWidget*>())
        if (CtrlId(w) == id && (w->parentWidget() == this))
            return w;
    return nullptr;
}

bool CMivraView::AskOkCancel(const QString& question)
{
    if (m_answer)
        return m_answer(question);
    return AskDialogQuestion(this, question);
}

// ---- the link ---------------------------------------------------------------------------

void CMivraView::ShowOnlineFace() { m_pToolbar->ShowConnected(g_bOnline.load() != 0 && IsConnected()); }

void CMivraView::OnConnectionChanged(bool connected)
{
    // The connected face needs both g_bOnline and the session's own state, so a flag that is still
    // set does not show a lost device as connected.
    ShowOnlineFace();
    // A transfer cut short cannot be relied on to end its own notice, so the disconnect takes it
    // down.
    if (!connected && m_pNotice)
        m_pNotice->HideProgress();
}

// The group number is not needed: whichever group was read, the whole form is refreshed and the
// name is taken from the device image.
void CMivraView::OnImageRead(int group)
{
    (void)group;
    RefreshControls();
    ShowPresetName();
    ShowOnlineFace();
}

void CMivraView::OnPositionsRead()
{
    // All buttons are cleared before the current position is applied again, so none keeps its mark
    // from before the read.
    for (int p = 0; p < kListenPositionCount; ++p)
        m_pDelays->PositionButton(p)->SetCheck(FALSE);
    m_pDelays->ApplyListeningPosition(m_pDelays->CurrentPosition(), false);
}

void CMivraView::OnViewModeRead(int mode)
{
    // The device knows two modes; anything else reads as the first, so the graph and
    // the page keep working.
    g_nViewMode = mode == 2 ? 2 : 1;
    if (QWidget* top = window())
        top->setWindowTitle(QString::fromStdString(g_strWindowTitle));
}

void CMivraView::OnLevelsRead()
{
    // Four other levels come before those of the outputs, so channel 0 reads entry 4 and channel 5
    // entry 9.
    constexpr int kFirstOutputLevel = 4;
    for (int c = 0; c < kOutputChannels; ++c)
        Strip(c).SetLevel(g_LevelValues[kFirstOutputLevel + c]);
}

void CMivraView::ShowLinkAlert(const LinkAlert& alert)
{
    const bool chinese = g_bChinese != 0;
    const QString text = QString::fromStdString(LinkAlertText(alert, chinese));
    // ShowTimed runs a modal loop, so this handler returns only when the box has closed, and other
    // session signals may be handled meanwhile. Before SetupControls has made the box, the alert
    // falls through to the ordinary note.
    if (IsSelfClosingAlert(alert) && m_pMsgBox) {
        m_pMsgBox->ShowTimed(text);
        return;
    }
    ShowDialogNote(this, text);
}

// ---- window drag and painting ----------------------------------------------------------------

void CMivraView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        m_bDragging = true;
        // The distance from the window's corner to the pointer. A press at (500, 300) on a window
        // at (420, 250) gives (80, 50), and each move subtracts it again, so the same spot stays
        // under the pointer.
        m_dragPoint = event->globalPosition().toPoint() - window()->pos();
        // Keeps the moves and the release coming here when the pointer runs ahead of the window.
        // The release handler must give the grab back, or no other widget would get the mouse.
        grabMouse();
    }
    QWidget::mousePressEvent(event);
}

void CMivraView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bDragging)
        window()->move(event->globalPosition().toPoint() - m_dragPoint);
    QWidget::mouseMoveEvent(event);
}

void CMivraView::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go of another button during the drag changes nothing; the grab lasts until the left
    // one is released.
    if (m_bDragging && event->button() == Qt::LeftButton) {
        m_bDragging = false;
        releaseMouse();
    }
    QWidget::mouseReleaseEvent(event);
}

const QPixmap& CMivraView::Background() const
{
    // A Chinese bitmap that failed to load gives way to the English one. That may be null too, and
    // paintEvent then fills the form with the dialogs' background.
    if (g_bChinese && !m_backChinese.isNull())
        return m_backChinese;
    return m_backEnglish;
}

void CMivraView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPixmap& back = Background();
    if (back.isNull())
        p.fillRect(rect(), DialogBackBrush());
    else
        p.drawPixmap(0, 0, back);
}
