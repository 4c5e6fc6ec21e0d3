#include "view/InputPanel.h"

#include <algorithm>

#include "controls/BitmapSlider.h"
#include "controls/ControlMessages.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/XPButton.h"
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

void CInputPanel::OnInputGain()
{
    if (ShowsOffText(m_pEdit)) {
        Input()->SetGain(0); // the switch stays as it is
        m_pSlider->SetValue(0);
        return;
    }
    const int v = m_pSpin->GetPos32();
    TakeGain(v);
    m_pSlider->SetValue(v);
}

void CInputPanel::OnInputGainSlider(bool released)
{
    const int v = m_pSlider->GetValue();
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
