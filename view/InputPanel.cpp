#include "view/InputPanel.h"

#include <algorithm>

#include "controls/BitmapSlider.h"
#include "controls/ControlMessages.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/XPButton.h"
#include "model/DeviceImage.h"
#include "model/KTV_Data.h"
#include "model/Music_InData.h"
#include "view/ChannelStrip.h"
#include "view/FormControls.h"
#include "view/MainForm.h"
#include "view/MainIds.h"

namespace {
constexpr int kInputGainMax = 66;
constexpr int kGainTextChars = 6;
} // namespace

CInputPanel::CInputPanel(IMainForm& form) : QObject(form.FormWidget()), m_form(form)
{
    QWidget* w = form.FormWidget();
    m_pEdit = BuildEdit(w, IDC_INPUT_EDIT, 1.0, 60.0, kGainTextChars);
    m_pSpin = BuildSpin(w, IDC_INPUT_SPIN, m_pEdit);
    m_pSlider = BuildSlider(w, IDC_INPUT_SLIDER);
    m_pSlider->SetLinkedEdit(m_pEdit);
    m_pEdit->SetLinkedWnd(m_pSlider);
    m_pSwitch = BuildButton(w, IDC_INPUT_SWITCH);

    connect(m_pEdit, &CNumEdit::Command, this, [this](int) { OnInputGain(); });
    connect(m_pSpin, &CNumSpin::Command, this, [this](int) { OnInputGain(); });
    connect(m_pSlider, &CBitmapSlider::Posted, this, [this](unsigned msg, int, int) {
        if (msg == WM_SLIDER_MOVING || msg == WM_SLIDER_MOVED)
            OnInputGainSlider(msg == WM_SLIDER_MOVED);
    });
    connect(m_pSwitch, &QAbstractButton::clicked, this, [this] { OnInputMute(); });
}

CMusic_InData* CInputPanel::Input() const { return m_form.Model().GetMusicInput(0); }

void CInputPanel::TakeGain(int v)
{
    CMusic_InData* in = Input();
    if (in->GetGain() == v)
        return;
    in->SetGain(v);
    in->SetSwitch(1);
    m_pSwitch->SetCheck(TRUE);
}

CInputPanel::Limits CInputPanel::DeviceLimits()
{
    // The image loader holds the music gain between these two system bytes, so a gain the
    // form sent outside them would read back as another value after the next read.
    const int lower = std::clamp<int>(g_SystemArea[kSysMusicGainMin], 0, kInputGainMax);
    const int upper = std::clamp<int>(g_SystemArea[kSysMusicGainMax], lower, kInputGainMax);
    return {lower, upper};
}

// The edit, spin and fader keep the form's whole range, so the edit's off text still
// means gain 0 and a raised floor reads as the level it is; what the user asks for stops
// at the device's limits.
void CInputPanel::OnInputGain()
{
    const Limits limits = DeviceLimits();
    if (ShowsOffText(m_pEdit)) {
        // Off where the device allows it, else its floor. The switch stays as it is.
        Input()->SetGain(limits.lower);
        if (limits.lower != 0)
            m_pSpin->SetPos32(limits.lower);
        m_pSlider->SetValue(limits.lower);
        return;
    }
    const int asked = m_pSpin->GetPos32();
    const int v = std::clamp(asked, limits.lower, limits.upper);
    if (v != asked)
        m_pSpin->SetPos32(v);
    TakeGain(v);
    m_pSlider->SetValue(v);
}

void CInputPanel::OnInputGainSlider(bool released)
{
    const Limits limits = DeviceLimits();
    const int v = std::clamp(m_pSlider->GetValue(), limits.lower, limits.upper);
    if (v != m_pSlider->GetValue())
        m_pSlider->SetValue(v);
    TakeGain(v);
    m_pSpin->SetPos32(v);
    if (released)
        m_pEdit->setFocus(Qt::OtherFocusReason);
}

void CInputPanel::OnInputMute()
{
    const int on = m_pSwitch->GetCheck() ? 0 : 1;
    Input()->SetSwitch(on);
    m_pSwitch->SetCheck(on ? TRUE : FALSE);
}

void CInputPanel::RefreshFromModel()
{
    const CMusic_InData* in = Input();
    const int gain = std::clamp(in->GetGain(), 0, kInputGainMax);
    m_pSpin->SetPos32(gain);
    m_pSlider->SetValue(gain);
    m_pSwitch->SetCheck(in->GetSwitch() ? TRUE : FALSE);
}

void CInputPanel::RefreshGainText() { m_pEdit->UpdateText(); }
