/*
 * Runs the controls of one output channel and keeps them in step with the model and with linked
 * channels. A user action writes to the channel's CKTV_OutData and then updates the controls; the
 * Refresh methods read the model and set the controls. Whichever gain control the user changes,
 * the strips linked to this one are refreshed afterwards. Curve visibility is kept in the global
 * g_bCurveVisible, not in the model.
 */
#include "view/ChannelStrip.h"

#include <QComboBox>

#include <algorithm>

#include "controls/BitmapSlider.h"
#include "controls/ControlMessages.h"
#include "controls/FStatic.h"
#include "controls/NumEdit.h"
#include "controls/NumEditKind.h"
#include "controls/NumSpin.h"
#include "controls/SLamp.h"
#include "controls/XPButton.h"
#include "model/ChannelLink.h"
#include "model/Globals.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "view/FormControls.h"
#include "view/MainForm.h"
#include "view/MainIds.h"

namespace {
// The edit is given the same limit as 60.0 in the constructor, so change both together.
constexpr int kGainMax = 60;
constexpr int kGainTextChars = 6;
} // namespace

bool ShowsOffText(const CNumEdit* edit)
{
    // Compares with the off text of the language in g_bChineseMsg only, so text left over from the
    // other language may not be recognised.
    return edit->text().toStdString() == NumKindOffText(g_bChineseMsg != 0);
}

CChannelStrip::CChannelStrip(IMainForm& form, int channel) : QObject(form.FormWidget()), m_form(form), m_nChannel(channel)
{
    QWidget* w = form.FormWidget();
    const int c = channel;
    m_pSelect = BuildButton(w, IDC_CH_SELECT + c);
    m_pSelect->SetCheck(FALSE);
    m_pLabel = BuildButton(w, IDC_CH_LABEL + c);
    m_pLabel->SetCheck(FALSE);
    m_pMute = BuildButton(w, IDC_CH_MUTE + c);
    m_pMute->SetCheck(c == 0 ? FALSE : TRUE);
    m_pPhase = BuildButton(w, IDC_CH_PHASE + c);
    m_pCurve = BuildButton(w, IDC_CH_CURVE + c);
    m_pGainEdit = BuildEdit(w, IDC_CH_GAIN_EDIT + c, 1.0, 60.0, kGainTextChars);
    m_pGainSpin = BuildSpin(w, IDC_CH_GAIN_SPIN + c, m_pGainEdit);
    m_pGainSlider = BuildSlider(w, IDC_CH_GAIN_SLIDER + c);
    m_pGainSlider->SetLinkedEdit(m_pGainEdit);
    m_pGainEdit->SetLinkedWnd(m_pGainSlider);
    m_pLinkCombo = BuildCombo(w, IDC_CH_LINK_COMBO + c);
    for (int i = 0; i < kLinkedChannels; ++i)
        m_pLinkCombo->addItem(QStringLiteral("CH%1").arg(i + 1));
    m_pLamp = BuildLamp(w, IDC_CH_LAMP + c);

    connect(m_pMute, &QAbstractButton::clicked, this, [this] { ToggleChannelMute(); });
    connect(m_pPhase, &QAbstractButton::clicked, this, [this] { ToggleChannelPhase(); });
    connect(m_pCurve, &QAbstractButton::clicked, this, [this] { ToggleCurveVisible(); });
    connect(m_pSelect, &QAbstractButton::clicked, this, [this] { OnSelectClicked(); });
    connect(m_pLabel, &QAbstractButton::clicked, this, [this] { OnSelectClicked(); });
    connect(m_pGainEdit, &CNumEdit::Command, this, [this](int) { SetChannelGainFromControls(); });
    connect(m_pGainSpin, &CNumSpin::Command, this, [this](int) { SetChannelGainFromControls(); });
    connect(m_pGainSlider, &CBitmapSlider::Posted, this, [this](unsigned msg, int, int) {
        // The gain follows the slider on both messages, but only WM_SLIDER_MOVED counts as a
        // release. Other messages are ignored.
        if (msg == WM_SLIDER_MOVING || msg == WM_SLIDER_MOVED)
            SetGainFromSlider(msg == WM_SLIDER_MOVED);
    });
    // activated fires only for a user's choice, so setting the combo from code links nothing. Item
    // index 2, shown as CH3, goes out as group 2.
    connect(m_pLinkCombo, &QComboBox::activated, this, [this](int group) { emit linkGroupChosen(group, m_nChannel); });
}

CKTV_OutData* CChannelStrip::Output() const { return m_form.Model().GetOutput(m_nChannel); }

// The button is checked while the output is on, so a check means not muted. The model is read back
// after the write, so the button shows the state it holds.
void CChannelStrip::ToggleChannelMute()
{
    CKTV_OutData* out = Output();
    out->SetOutputOn(out->GetOutputOn() ? 0 : 1);
    m_pMute->SetCheck(out->GetOutputOn() ? TRUE : FALSE);
}

void CChannelStrip::ToggleChannelPhase()
{
    CKTV_OutData* out = Output();
    out->SetPhase(out->GetPhase() ? 0 : 1);
    m_pPhase->SetCheck(out->GetPhase() ? TRUE : FALSE);
}

void CChannelStrip::SetChannelGainFromControls()
{
    // The off text stands for gain 0 and overrides whatever the spin reports.
    const int gain = ShowsOffText(m_pGainEdit) ? 0 : m_pGainSpin->GetPos32();
    Output()->SetGain(static_cast<int16_t>(gain));
    m_pGainSlider->SetValue(gain);
    RefreshLinkedGain();
}

void CChannelStrip::SetGainFromSlider(bool released)
{
    const int gain = m_pGainSlider->GetValue();
    Output()->SetGain(static_cast<int16_t>(gain));
    m_pGainSpin->SetPos32(gain);
    RefreshLinkedGain();
    if (released)
        m_pGainEdit->setFocus(Qt::OtherFocusReason);
}

void CChannelStrip::ToggleCurveVisible()
{
    // ShowSelected keeps the current channel's curve button checked whatever its flag, so the flag
    // can be toggled only while another channel is current.
    if (m_nChannel == m_form.CurrentChannel())
        return;
    g_bCurveVisible[m_nChannel] = g_bCurveVisible[m_nChannel] ? 0 : 1;
    m_pCurve->SetCheck(g_bCurveVisible[m_nChannel] ? TRUE : FALSE);
    m_form.RedrawGraph(-1);
}

void CChannelStrip::OnSelectClicked()
{
    if (m_nChannel != m_form.CurrentChannel())
        m_form.SelectChannelInMode(m_nChannel);
}

void CChannelStrip::RefreshChannelGain()
{
    // Only the shown value is limited: a stored 75 is shown as 60 and -5 as 0, and nothing is
    // written back here.
    const int gain = std::clamp<int>(Output()->GetGain(), 0, kGainMax);
    m_pGainSpin->SetPos32(gain);
    m_pGainSlider->SetValue(gain);
}

// A linked gain change copies the whole basic item (phase, gain, equaliser mode), so
// every partner shows all of it again, not the gain alone.
void CChannelStrip::RefreshLinkedGain()
{
    // The equaliser mode is refreshed once, after the loop, and only if the current channel is
    // among the linked ones.
    bool currentFollowed = false;
    for (int j = 0; j < kLinkedChannels; ++j)
        if (IsLinkedTo(m_nChannel, j)) {
            m_form.Strip(j).RefreshBasic();
            currentFollowed = currentFollowed || j == m_form.CurrentChannel();
        }
    if (currentFollowed)
        m_form.RefreshEqModeShown();
}

void CChannelStrip::RefreshBasic()
{
    m_pPhase->SetCheck(Output()->GetPhase() ? TRUE : FALSE);
    RefreshChannelGain();
}

void CChannelStrip::RefreshFromModel()
{
    const CKTV_OutData* out = Output();
    m_pMute->SetCheck(out->GetOutputOn() ? TRUE : FALSE);
    m_pCurve->SetCheck(g_bCurveVisible[m_nChannel] ? TRUE : FALSE);
    RefreshBasic();
}

void CChannelStrip::RefreshGainText() { m_pGainEdit->UpdateText(); }

void CChannelStrip::ApplyLanguage(bool chinese)
{
    const unsigned c = static_cast<unsigned>(m_nChannel);
    if (chinese) {
        // Each channel has its own bitmaps at a base plus its index: channel 2 uses 425, 405 and
        // 415 in Chinese, and 325, 305 and 315 in English.
        m_pSelect->SetBitmaps(423 + c, 423 + c, 423 + c, 403 + c, 413 + c, 413 + c);
        m_pPhase->SetBitmaps(3324, 3327, 3327, 3326, 3325, 3325);
    } else {
        m_pSelect->SetBitmaps(323 + c, 323 + c, 323 + c, 303 + c, 313 + c, 313 + c);
        m_pPhase->SetBitmaps(3320, 3323, 3323, 3322, 3321, 3321);
    }
    RefreshGainText();
}

void CChannelStrip::ShowSelected(bool selected)
{
    m_pLabel->SetCheck(selected ? TRUE : FALSE);
    // Selecting checks the curve button without touching g_bCurveVisible, so deselecting brings
    // back the state the user had set.
    if (selected)
        m_pCurve->SetCheck(TRUE);
    else
        m_pCurve->SetCheck(g_bCurveVisible[m_nChannel] ? TRUE : FALSE);
}

void CChannelStrip::SetChannelButton(bool checked) { m_pSelect->SetCheck(checked ? TRUE : FALSE); }

bool CChannelStrip::ChannelButtonChecked() const { return m_pSelect->GetCheck() != FALSE; }

void CChannelStrip::SetLevel(int code) { m_pLamp->SetLevel(code); }
