/*
 * Builds the crossover controls and moves values between them and the filters of the outputs. An
 * edit runs from a control through its handler to Apply, which writes one field to the current
 * channel's filter and to the same filter of the channels linked with it, then redraws the graph.
 * RefreshCrossover goes the other way and writes nothing to the model. The handlers take their
 * values from the controls, so a control must show the new value before its handler runs. The
 * slope lists depend on the slope set in m_nSlopeSet, which the language change has to respect.
 */
#include "view/CrossoverPanel.h"

#include <algorithm>
#include <mutex>

#include "controls/ComBoxBtn.h"
#include "controls/ControlMessages.h"
#include "controls/FontStatic.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "model/ChannelLink.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "view/FormControls.h"
#include "view/MainForm.h"
#include "view/MainIds.h"
#include "view/MainTexts.h"

namespace {
// Limits for what the spins show: a filter frequency of 0 appears as 20, and 25000 as 20000.
constexpr int kFrequencyMin = 20;
constexpr int kFrequencyMax = 20000;
constexpr int kTypeEntries = 3;
} // namespace

CCrossoverPanel::CCrossoverPanel(IMainForm& form) : QObject(form.FormWidget()), m_form(form)
{
    QWidget* w = form.FormWidget();
    m_pChannel = BuildFontStatic(w, IDC_XO_CHANNEL);
    m_pChannel->SetFontStyle(QString(), 17, QColor(0x2c, 0xc4, 0xc9), CFontStatic::kStyleCentre);
    m_pHpType = BuildDropList(w, IDC_HP_TYPE, IDC_HP_TYPE_LIST);
    m_pHpSlope = BuildDropList(w, IDC_HP_SLOPE, IDC_HP_SLOPE_LIST);
    m_pLpType = BuildDropList(w, IDC_LP_TYPE, IDC_LP_TYPE_LIST);
    m_pLpSlope = BuildDropList(w, IDC_LP_SLOPE, IDC_LP_SLOPE_LIST);
    for (CComBoxBtn* type : {m_pHpType, m_pLpType})
        for (const QString& t : CrossoverTypeTexts(true))
            type->AddString(t);
    // RefreshCrossover checks a slope against the list's entry count, so an unfilled list would
    // show no slope at all.
    for (CComBoxBtn* slope : {m_pHpSlope, m_pLpSlope})
        for (const QString& t : CrossoverSlopeTexts(false))
            slope->AddString(t);
    m_pLpEdit = BuildEdit(w, IDC_LP_FREQ_EDIT);
    // The spin is built on its edit, so the edit must exist first.
    m_pLpSpin = BuildSpin(w, IDC_LP_FREQ_SPIN, m_pLpEdit);
    m_pHpEdit = BuildEdit(w, IDC_HP_FREQ_EDIT);
    m_pHpSpin = BuildSpin(w, IDC_HP_FREQ_SPIN, m_pHpEdit);

    for (CComBoxBtn* list : {m_pHpType, m_pHpSlope, m_pLpType, m_pLpSlope})
        connect(list, &CComBoxBtn::Posted, this, [this](unsigned msg, int listId, int index) {
            if (msg == WM_DROPLIST_SELECT)
                OnDropListSelect(listId, index);
        });
    // Edit and spin of one filter share a handler, which ignores the signal's argument and reads
    // the spin.
    connect(m_pHpEdit, &CNumEdit::Command, this, [this](int) { OnHighPassFreq(); });
    connect(m_pHpSpin, &CNumSpin::Command, this, [this](int) { OnHighPassFreq(); });
    connect(m_pLpEdit, &CNumEdit::Command, this, [this](int) { OnLowPassFreq(); });
    connect(m_pLpSpin, &CNumSpin::Command, this, [this](int) { OnLowPassFreq(); });
}

CFilter* CCrossoverPanel::Filter(int channel, bool highPass) const
{
    CKTV_OutData* out = m_form.Model().GetOutput(channel);
    return highPass ? out->GetHighPass() : out->GetLowPass();
}

void CCrossoverPanel::Apply(bool highPass, Field field, int value, bool includeCurrent)
{
    const int current = m_form.CurrentChannel();
    {
        // Held over the whole loop, so code that takes the same mutex finds either none or all of
        // the linked filters changed. The inner block releases it before the graph is redrawn.
        std::lock_guard lock(g_csSendQueue);
        for (int c = 0; c < kLinkedChannels; ++c) {
            // For the current channel only includeCurrent decides, for the others only the link.
            // With channel 2 current and linked to 4, the loop writes 2 and 4, or just 4 when
            // includeCurrent is false.
            if (c == current ? !includeCurrent : !IsLinkedTo(current, c))
                continue;
            CFilter* f = Filter(c, highPass);
            switch (field) {
            case Field::Type: f->SetCrossoverType(value, TRUE); break;
            case Field::Slope: f->SetSlope(value, TRUE); break;
            case Field::Frequency: f->SetFrequency(value, TRUE); break;
            }
        }
    }
    m_form.RedrawGraph(highPass ? kGraphItemHighPass : kGraphItemLowPass);
}

// A negative selection index (no entry chosen) is written as entry 0, here and in the three
// handlers below.
void CCrossoverPanel::OnHighPassType() { Apply(true, Field::Type, std::max(0, m_pHpType->GetCurSel())); }
void CCrossoverPanel::OnHighPassSlope() { Apply(true, Field::Slope, std::max(0, m_pHpSlope->GetCurSel())); }
void CCrossoverPanel::OnLowPassType() { Apply(false, Field::Type, std::max(0, m_pLpType->GetCurSel())); }
void CCrossoverPanel::OnLowPassSlope() { Apply(false, Field::Slope, std::max(0, m_pLpSlope->GetCurSel())); }

void CCrossoverPanel::OnHighPassFreq()
{
    int f = m_pHpSpin->GetPos32();
    const int low = m_pLpSpin->GetPos32();
    // The limit is the low-pass position on screen. With the low-pass at 300, a high-pass of 500
    // is set back to 300 in the spin and in the filters; equal frequencies are allowed.
    if (f > low) {
        f = low;
        m_pHpSpin->SetPos32(f);
    }
    Apply(true, Field::Frequency, f);
}

void CCrossoverPanel::OnLowPassFreq()
{
    int f = m_pLpSpin->GetPos32();
    const int high = m_pHpSpin->GetPos32();
    // Mirror of the high-pass rule: with the high-pass at 500, a low-pass of 300 becomes 500. The
    // edited filter gives way, the other one stays.
    if (f < high) {
        f = high;
        m_pLpSpin->SetPos32(f);
    }
    Apply(false, Field::Frequency, f);
}

bool CCrossoverPanel::OnDropListSelect(int listId, int index)
{
    // The choice becomes the list's selection, whether it came from the list or the wheel.
    for (CComBoxBtn* list : {m_pHpType, m_pHpSlope, m_pLpType, m_pLpSlope})
        if (list->ListId() == listId && index >= 0 && index < list->GetCount())
            list->SetCurSel(index);
    // The handlers read the list's selection instead of index, so the selection has to be set
    // before this switch. An index outside the list leaves the old selection, which is then
    // applied again.
    switch (listId) {
    case IDC_HP_TYPE_LIST: OnHighPassType(); return true;
    case IDC_HP_SLOPE_LIST: OnHighPassSlope(); return true;
    case IDC_LP_TYPE_LIST: OnLowPassType(); return true;
    case IDC_LP_SLOPE_LIST: OnLowPassSlope(); return true;
    default: return false;
    }
}

void CCrossoverPanel::ApplyGraphChange(int item)
{
    const bool highPass = item == kGraphItemHighPass;
    if (!highPass && item != kGraphItemLowPass)
        return;
    // The graph has put the new frequency in the model, so it is read from there and passed on to
    // the spin and the linked channels.
    const int f = std::clamp(Filter(m_form.CurrentChannel(), highPass)->GetFrequency(), kFrequencyMin, kFrequencyMax);
    (highPass ? m_pHpSpin : m_pLpSpin)->SetPos32(f);
    // The drag changed the current channel's filter already.
    Apply(highPass, Field::Frequency, f, false);
}

void CCrossoverPanel::RefreshCrossover()
{
    const int c = m_form.CurrentChannel();
    ShowChannelCaption(g_bChinese != 0);
    const CFilter* hp = Filter(c, true);
    const CFilter* lp = Filter(c, false);
    // A type outside 0..2 shows the nearest entry, for example 7 shows entry 2; the filter keeps
    // its value.
    m_pHpType->SetCurSel(std::clamp(hp->GetCrossoverType(), 0, kTypeEntries - 1));
    m_pHpSpin->SetPos32(std::clamp(hp->GetFrequency(), kFrequencyMin, kFrequencyMax));
    // A slope the list does not offer (another set's) shows no entry.
    m_pHpSlope->SetCurSel(hp->GetSlope() < m_pHpSlope->GetCount() ? hp->GetSlope() : -1);
    m_pLpType->SetCurSel(std::clamp(lp->GetCrossoverType(), 0, kTypeEntries - 1));
    m_pLpSpin->SetPos32(std::clamp(lp->GetFrequency(), kFrequencyMin, kFrequencyMax));
    m_pLpSlope->SetCurSel(lp->GetSlope() < m_pLpSlope->GetCount() ? lp->GetSlope() : -1);
}

void CCrossoverPanel::ShowChannelCaption(bool chinese)
{
    const int c = m_form.CurrentChannel();
    m_pChannel->SetText(ChannelCaptionText(c, QString::fromStdString(m_form.Model().GetOutput(c)->GetName()), chinese));
}

void CCrossoverPanel::ApplyLanguage(bool chinese)
{
    ShowChannelCaption(chinese);
    RefillList(m_pHpType, CrossoverTypeTexts(chinese));
    RefillList(m_pLpType, CrossoverTypeTexts(chinese));
    // The current slope set is passed along, otherwise a change of language would bring back the
    // entries of the default set.
    RefillList(m_pHpSlope, CrossoverSlopeTexts(chinese, m_nSlopeSet));
    RefillList(m_pLpSlope, CrossoverSlopeTexts(chinese, m_nSlopeSet));
}

void CCrossoverPanel::SetSlopeSet(int slopeSet)
{
    if (slopeSet == m_nSlopeSet)
        return;
    m_nSlopeSet = slopeSet;
    for (CComBoxBtn* slope : {m_pHpSlope, m_pLpSlope}) {
        slope->ResetContent();
        for (const QString& t : CrossoverSlopeTexts(g_bChinese != 0, m_nSlopeSet))
            slope->AddString(t);
    }
    // The emptied lists need their selection again. A stored slope of 3 has no entry in a list of
    // two, so nothing is selected, and the filter still holds 3.
    RefreshCrossover();
}
