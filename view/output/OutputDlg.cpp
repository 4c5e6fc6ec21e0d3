/*
 * Shows one output channel and turns the user's edits of it into changes on the model. The
 * constructor ties the controls of the strip and the panel to methods here; RefreshFromChannel
 * then picks the channel and fills the controls, and until it has found one the edits change no
 * filter. A band edit reads its value from the control, goes through EditBand to the channel and
 * its partners under g_csSendQueue, and ends with a redraw of the graph and new highlights. In the
 * other direction, gain observers left in the filters move the faders. The keyboard filter moves
 * the focus between the controls.
 */
#include "view/output/OutputDlg.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

#include <map>
#include <mutex>

#include "controls/BitmapSlider.h"
#include "controls/ControlFonts.h"
#include "controls/ControlMessages.h"
#include "controls/FStatic.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/SkinTable.h"
#include "controls/XPButton.h"
#include "model/ChannelLink.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "view/LinkedChannels.h"
#include "view/PlainBox.h"
#include "view/output/BandStrip.h"
#include "view/output/ChannelPanel.h"
#include "view/output/OutputTexts.h"

namespace {

constexpr int IDB_PAGE_BACK_EN = 286;
constexpr int IDB_PAGE_BACK_ZH = 287;
constexpr int kTemplateFontPoints = 7;

// The program's own question box, with its buttons in the current language.
bool AskWithMessageBox(QWidget* parent, const QString& text, bool yesNo)
{
    // yesNo changes only the words on the buttons; the answer is returned in the same way for both
    // pairs.
    const bool zh = g_bChinese != 0;
    return RunPlainBox(parent, true, text, OutputPageText(yesNo ? OutputText::Yes : OutputText::Ok, zh),
                       OutputPageText(yesNo ? OutputText::No : OutputText::Cancel, zh));
}

} // namespace

COutputDlg::COutputDlg(CKTV_Data& model, CLinkSession& session, CFStatic* graph, QWidget* parent)
    : QWidget(parent), m_model(model), m_session(session), m_pGraph(graph), m_question(AskWithMessageBox)
{
    setFont(ArialFont(dlu::PointsToPixels(kTemplateFontPoints)));
    // A click on the bare page takes the focus from an edit, which makes it commit what was typed.
    setFocusPolicy(Qt::ClickFocus);
    m_backEnglish = LoadSkin(IDB_PAGE_BACK_EN);
    m_backChinese = LoadSkin(IDB_PAGE_BACK_ZH);

    // The handlers capture this, which is sound because the page owns both the strip and the panel
    // that hold them.
    CBandStrip::Handlers bands;
    bands.frequency = [this](int b) { SetBandFreq(b); };
    bands.q = [this](int b) { SetBandQ(b); };
    bands.gain = [this](int b) { SetBandGain(b); };
    bands.gainFromSlider = [this](int b) { SetBandGainFromSlider(b); };
    bands.bypass = [this](int b) { ToggleBandBypass(b); };
    m_pBands = std::make_unique<CBandStrip>(this, kOutputPageUnits, bands);

    CChannelPanel::Handlers panel;
    panel.highPassType = [this] { OnHighPassType(); };
    panel.highPassSlope = [this] { OnHighPassSlope(); };
    panel.highPassFreq = [this] { OnHighPassFreq(); };
    panel.lowPassType = [this] { OnLowPassType(); };
    panel.lowPassSlope = [this] { OnLowPassSlope(); };
    panel.lowPassFreq = [this] { OnLowPassFreq(); };
    panel.threshold = [this] { OnLimiterThreshold(); };
    panel.attack = [this] { OnLimiterAttack(); };
    panel.release = [this] { OnLimiterRelease(); };
    panel.level = [this] { OnChannelLevel(); };
    panel.allBypass = [this] { ToggleAllBypass(); };
    panel.eqMode = [this] { SwitchEqMode(); };
    panel.reset = [this] { OnResetAllEq(); };
    m_pPanel = std::make_unique<CChannelPanel>(this, kOutputPageUnits, panel);

    // Filled once, as the controls live as long as the page. On an equal id the panel, added
    // second, would win.
    m_pBands->AddIds(m_ids);
    m_pPanel->AddIds(m_ids);
    // The page sees the keys of the edits and faders before they do, which eventFilter relies on.
    for (QWidget* w : m_pBands->KeyboardControls())
        w->installEventFilter(this);

    // Gives the panel's buttons their first faces; its constructor sets none.
    m_pPanel->ApplyLanguage();
    UpdateMode(0);
    resize(kOutputPageShownSize);
    hide();
}

// The bands keep no hold on the faders: their observers see the faders go. The model
// may already be gone here, so it is not touched.
COutputDlg::~COutputDlg() = default;

// ---------------------------------------------------------------- the form's entry points

void COutputDlg::ShowPage(bool show)
{
    setVisible(show);
}

// Loads the channel numbered g_nCurChannel into all controls. It has to be called after that
// number changes, or the page goes on editing the channel it held before.
void COutputDlg::RefreshFromChannel()
{
    if (g_nCurChannel >= 0 && g_nCurChannel < kLinkedChannels) {
        m_pPanel->highPassFreqSpin->SetRange32(band_layout::kFrequencyMin, band_layout::kFrequencyMax);
        m_pPanel->lowPassFreqSpin->SetRange32(band_layout::kFrequencyMin, band_layout::kFrequencyMax);
    }
    // Must run before m_pChannel is replaced, since it works on the old channel; otherwise that
    // channel's bands would still move these faders. It takes the lock itself, so it also stands
    // before the lock below.
    DetachSliders();
    m_pChannel = m_model.GetOutput(g_nCurChannel);
    CKTV_OutData* out = m_pChannel;
    if (!out)
        return;
    std::scoped_lock lock(g_csSendQueue);
    SetAllBypassShown(out->UpdateAllBypassed());
    SetEqModeShown(out->GetEqMode());
    // Uses m_nEqMode, which the line before has just set to 0 or 1.
    EnableBandEdits(m_nEqMode);
    for (int b = 0; b < kBands; ++b) {
        CFilter* band = out->GetBand(b);
        if (!band)
            continue;
        // Values first, bypass after: for a bypassed band ShowBandBypass then replaces the shown
        // gain with 0.0.
        m_pBands->Show(b, band->GetFrequency(), band->GetBandwidthIndex(), band->GetDeviceGain());
        // A drag on the graph moves this band's fader.
        band->SetSlider([slider = QPointer<CBitmapSlider>(m_pBands->Column(b).slider)](int gain) {
            // The filter may outlive the page. QPointer turns null when the fader is destroyed,
            // and a later drag then does nothing here.
            if (slider)
                slider->SetValue(gain);
        });
        ShowBandBypass(band->IsBypassed(), b);
    }
    ShowChannelControls(*out);
    UpdateMode(1);
    HighlightBandLabel(0, FALSE);
    HighlightEdit(0, kEditGain, FALSE);
}

// Removes the fader observers from the bands of the loaded channel. Without a loaded channel there
// is nothing to remove.
void COutputDlg::DetachSliders()
{
    if (!m_pChannel)
        return;
    std::scoped_lock lock(g_csSendQueue);
    for (int b = 0; b < kBands; ++b)
        if (CFilter* band = m_pChannel->GetBand(b))
            band->SetSlider(nullptr);
}

// Called with an item number of the graph. The crossover items 31 and 32 lie past the last band,
// 30, and are ignored. Besides showing the band, this also copies its frequency, Q and gain to the
// partner channels, but not its bypass.
void COutputDlg::SelectBand(int item)
{
    CKTV_OutData* out = Channel();
    if (!out || item < 0 || item >= kBands)
        return;
    {
        std::scoped_lock lock(g_csSendQueue);
        const CFilter* band = out->GetBand(item);
        const int f = band->GetFrequency();
        const int q = band->GetBandwidthIndex();
        const int g = band->GetDeviceGain();
        m_pBands->Show(item, f, q, g);
        ShowBandBypass(band->IsBypassed(), item);
        for (int i : BandPartners(g_nCurChannel)) {
            CFilter* other = m_model.GetOutput(i)->GetBand(item);
            other->SetFrequency(f, TRUE);
            other->SetBandwidthIndex(q);
            other->SetGainIndex(g);
        }
    }
    RedrawGraph(-1);
    // The gains just written can change what counts as bypassed, so the total is worked out again.
    ShowAllBypass();
    HighlightBandLabel(item, TRUE);
    HighlightEdit(item, kEditGain, TRUE);
}

void COutputDlg::UpdateMode(int)
{
    // The page looks the same in every view mode.
}

// ---------------------------------------------------------------- the band strip

void COutputDlg::EnableBandEdits(int mode)
{
    // Mode 0 is the parametric one; in mode 1 frequency and Q cannot be typed.
    m_pBands->EnableEdits(mode == 0);
}

void COutputDlg::ShowAllBypass()
{
    // Asks the channel to work out the total anew instead of trusting the flag last shown.
    if (CKTV_OutData* out = Channel())
        SetAllBypassShown(out->UpdateAllBypassed());
}

void COutputDlg::ShowBandBypass(BOOL bypassed, int band)
{
    m_pBands->ShowBypass(bypassed != FALSE, band);
}

void COutputDlg::HighlightBandLabel(int band, BOOL on)
{
    m_pBands->HighlightNumber(band, on != FALSE);
}

void COutputDlg::HighlightEdit(int band, int which, BOOL on)
{
    m_pBands->HighlightEdit(band, which, on != FALSE);
}

// Runs the edit on the current channel first, with true, then on each partner, with false.
// ToggleBandBypass depends on that order. The same callable object is used throughout, so what it
// stores in the first call is still there for the partners. The lock covers the whole group.
template <typename Edit>
void COutputDlg::EditBand(int band, Edit&& edit)
{
    CKTV_OutData* out = Channel();
    if (!out || band < 0 || band >= kBands)
        return;
    std::scoped_lock lock(g_csSendQueue);
    edit(*out->GetBand(band), true);
    for (int i : BandPartners(g_nCurChannel))
        edit(*m_model.GetOutput(i)->GetBand(band), false);
}

void COutputDlg::SetBandFreq(int band)
{
    // The spin holds the number behind the edit's text, so no text is parsed here.
    const int f = m_pBands->Column(band).frequencySpin->GetPos32();
    EditBand(band, [f](CFilter& filter, bool) { filter.SetFrequency(f, TRUE); });
    AfterBandEdit(band, kEditFrequency);
}

void COutputDlg::SetBandQ(int band)
{
    const int q = m_pBands->Column(band).qSpin->GetPos32();
    EditBand(band, [q](CFilter& filter, bool) { filter.SetBandwidthIndex(q); });
    AfterBandEdit(band, kEditQ);
}

void COutputDlg::SetBandGain(int band)
{
    const int g = m_pBands->Column(band).gainSpin->GetPos32();
    // Edit and fader show the same gain, so whichever was used updates the other before the model
    // changes; SetBandGainFromSlider does the reverse.
    m_pBands->Column(band).slider->SetValue(g);
    ApplyBandGain(band, g);
}

void COutputDlg::SetBandGainFromSlider(int band)
{
    const int g = m_pBands->Column(band).slider->GetValue();
    m_pBands->Column(band).gainSpin->SetPos32(g);
    ApplyBandGain(band, g);
}

void COutputDlg::ApplyBandGain(int band, int gain)
{
    // Bypass is read back after the gain is set, because the filter decides it. Only the current
    // channel's result is shown; partners just take the gain.
    EditBand(band, [this, band, gain](CFilter& filter, bool current) {
        filter.SetGainIndex(gain);
        if (current)
            ShowBandBypass(filter.IsBypassed(), band);
    });
    // One band can tip the all-bypass state, so it is checked after each gain change.
    ShowAllBypass();
    AfterBandEdit(band, kEditGain);
}

void COutputDlg::ToggleBandBypass(int band)
{
    // The button still shows the old state, so the wish is its opposite.
    const BOOL wanted = m_pBands->Column(band).bypass->GetCheck() ? FALSE : TRUE;
    // shown starts as the wish and is replaced by the current channel's result. For a band at 0 dB
    // the wish is FALSE, the filter stays TRUE, and the partners are then set to TRUE as well.
    EditBand(band, [this, band, wanted, shown = wanted](CFilter& filter, bool current) mutable {
        if (!current) {
            filter.SetBypass(shown);
            return;
        }
        filter.SetBypass(wanted);
        // A band at 0 dB stays bypassed; the partners follow what the band became.
        shown = filter.IsBypassed();
        if (shown) {
            ShowBandBypass(TRUE, band);
        } else {
            // The gain edit and fader stood at 0 dB during the bypass, so the kept gain is shown
            // again before the button is released.
            m_pBands->ShowGain(band, filter.GetDeviceGain());
            ShowBandBypass(FALSE, band);
        }
    });
    ShowAllBypass();
    AfterBandEdit(band, kEditGain);
}

void COutputDlg::AfterBandEdit(int band, int which)
{
    // Only this band's item is named for the redraw, unlike the -1 passed after changes to the
    // whole channel.
    RedrawGraph(band);
    HighlightBandLabel(band, TRUE);
    HighlightEdit(band, which, TRUE);
}

// ---------------------------------------------------------------- shared pieces

CKTV_OutData* COutputDlg::Channel() const
{
    // This pointer and g_nCurChannel must mean the same channel: edits go to the pointer, while
    // the partners are looked up by the number.
    return m_pChannel;
}

QWidget* COutputDlg::Control(int id) const
{
    // find() is used because operator[] would add an empty entry for an unknown id.
    const auto it = m_ids.find(id);
    return it == m_ids.end() ? nullptr : it->second;
}

void COutputDlg::SetQuestion(PageQuestion question)
{
    // An empty question brings back the built-in box, so Ask can call m_question without a test.
    m_question = question ? std::move(question) : PageQuestion(AskWithMessageBox);
}

bool COutputDlg::Ask(const QString& text, bool yesNo)
{
    return m_question(this, text, yesNo);
}

void COutputDlg::SetAllBypassShown(BOOL on)
{
    // The flag, the two controls and the form's signal change together here. ToggleAllBypass takes
    // its next target from this flag.
    m_bAllBypass = on ? TRUE : FALSE;
    m_pPanel->ShowAllBypass(on != FALSE);
    emit allBypassShown(on != FALSE);
}

void COutputDlg::SetEqModeShown(int mode)
{
    // Any mode other than 0 counts as 1.
    m_nEqMode = mode ? 1 : 0;
    m_pPanel->eqMode->SetCheck(m_nEqMode ? TRUE : FALSE);
    emit eqModeShown(m_nEqMode != 0);
}

void COutputDlg::RedrawGraph(int item)
{
    if (m_pGraph)
        m_pGraph->Redraw(item);
}

// ---------------------------------------------------------------- keyboard and paint

bool COutputDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto where = m_pBands->Find(watched);
    // Keys of widgets outside the strip keep their normal handling.
    if (!where)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int b = where->band;
    auto focusSlider = [this](int band) {
        // Adding kBands before the remainder keeps it from going negative: left from band 0 gives
        // (-1 + 31) % 31 = 30, and right from band 30 gives 62 % 31 = 0.
        CBitmapSlider* slider = m_pBands->Column((band + kBands) % kBands).slider;
        PostToLoop(slider, [slider] { slider->OnSliderFocus(); });
    };
    using Role = CBandStrip::Role;
    // Qt reports the main Enter key and the one on the number pad as different keys.
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (where->role == Role::Slider && key == Qt::Key_Left) {
        focusSlider(b - 1);
        return true;
    }
    if (where->role == Role::Slider && key == Qt::Key_Right) {
        focusSlider(b + 1);
        return true;
    }
    // Enter walks through a column: frequency, Q, gain, then the fader. Returning true ends the
    // key here, so neither the edit nor a parent handles it again.
    if (enter && where->role == Role::Frequency) {
        m_pBands->Column(b).q->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (enter && where->role == Role::Q) {
        m_pBands->Column(b).gain->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (enter && where->role == Role::Gain) {
        // The edit commits on losing the focus to its fader.
        m_pBands->Column(b).slider->OnSliderFocus();
        return true;
    }
    // Reached by Enter on a fader and by Escape on any control of the strip. Escape therefore
    // keeps a typed value instead of dropping it.
    if (enter || key == Qt::Key_Escape) {
        // An edit being typed in commits its value on losing the focus.
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void COutputDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // If the Chinese picture did not load, the English one is used; if that is missing too, the
    // page is filled with a plain dark colour.
    const QPixmap& back = (g_bChinese && !m_backChinese.isNull()) ? m_backChinese : m_backEnglish;
    if (back.isNull())
        p.fillRect(rect(), QColor(0x14, 0x19, 0x23));
    else
        p.drawPixmap(0, 0, back);
}
