// The output page's whole-channel commands: crossover, limiter, level, all-bypass, the
// equaliser-mode switch and the reset (the band strip's handlers are in OutputDlg.cpp).
#include "view/output/OutputDlg.h"

#include <QComboBox>

#include <algorithm>
#include <mutex>

#include "controls/FStatic.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/XPButton.h"
#include "link/LinkSession.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "view/LinkedChannels.h"
#include "view/SpinDisplay.h"
#include "view/output/BandStrip.h"
#include "view/output/ChannelPanel.h"
#include "view/output/OutputTexts.h"

namespace {

constexpr int kHighPassItem = 31; // the graph's items of the two crossover filters
constexpr int kLowPassItem = 32;
// Channel indexes count from 0, so 5 is CH6.
constexpr int kSubChannel = 5;
constexpr int kSubHighPassMax = 100; // CH6's high-pass stays in the sub range

} // namespace

// Copies the channel's stored values into the panel. Setting a list's index this way does not call
// its handler, so nothing is written back from the lists.
void COutputDlg::ShowChannelControls(CKTV_OutData& out)
{
    // The crossover handlers clamp against these, so they show the channel as it is.
    CChannelPanel& p = *m_pPanel;
    const CFilter* hp = out.GetHighPass();
    const CFilter* lp = out.GetLowPass();
    p.highPassType->setCurrentIndex(hp->GetCrossoverType());
    // A stored slope may lie outside the slope set on offer. With four items, slope 3 is selected,
    // while slope 5 gives -1 and the list shows no choice.
    p.highPassSlope->setCurrentIndex(hp->GetSlope() < p.highPassSlope->count() ? hp->GetSlope() : -1);
    ShowInSpin(p.highPassFreqSpin, hp->GetFrequency());
    p.lowPassType->setCurrentIndex(lp->GetCrossoverType());
    p.lowPassSlope->setCurrentIndex(lp->GetSlope() < p.lowPassSlope->count() ? lp->GetSlope() : -1);
    ShowInSpin(p.lowPassFreqSpin, lp->GetFrequency());
    ShowInSpin(p.thresholdSpin, out.GetLimiterThreshold());
    ShowInSpin(p.attackSpin, out.GetLimiterAttack());
    p.release->setCurrentIndex(out.GetLimiterRelease());
    ShowInSpin(p.levelSpin, out.GetGain());
}

// Makes one change on the crossover filter of the current channel and on the same filter of its
// partners. The lock spans the whole group, and the graph is redrawn after its release. The
// partner list must hold valid output indexes, as the pointers are used directly.
template <typename Edit>
void COutputDlg::EditCrossover(bool highPass, Edit&& edit)
{
    CKTV_OutData* out = Channel();
    if (!out)
        return;
    {
        std::scoped_lock lock(g_csSendQueue);
        edit(highPass ? *out->GetHighPass() : *out->GetLowPass());
        for (int i : CrossoverPartners(g_nCurChannel)) {
            CKTV_OutData* other = m_model.GetOutput(i);
            edit(highPass ? *other->GetHighPass() : *other->GetLowPass());
        }
    }
    RedrawGraph(highPass ? kHighPassItem : kLowPassItem);
}

void COutputDlg::OnHighPassType()
{
    const int type = m_pPanel->highPassType->currentIndex();
    EditCrossover(true, [type](CFilter& f) { f.SetCrossoverType(type, TRUE); });
}

void COutputDlg::OnHighPassSlope()
{
    // The list can stand at -1 after ShowChannelControls, but this runs after the user has picked
    // an item, so the index is a real one.
    const int slope = m_pPanel->highPassSlope->currentIndex();
    EditCrossover(true, [slope](CFilter& f) { f.SetSlope(slope, TRUE); });
}

void COutputDlg::OnLowPassType()
{
    const int type = m_pPanel->lowPassType->currentIndex();
    EditCrossover(false, [type](CFilter& f) { f.SetCrossoverType(type, TRUE); });
}

void COutputDlg::OnLowPassSlope()
{
    const int slope = m_pPanel->lowPassSlope->currentIndex();
    EditCrossover(false, [slope](CFilter& f) { f.SetSlope(slope, TRUE); });
}

// Limits the wanted frequency before any filter sees it. On channel index 5 with the low-pass at
// 80, a request for 250 is first cut to 100 and then to 80.
void COutputDlg::OnHighPassFreq()
{
    CKTV_OutData* out = Channel();
    if (!out)
        return;
    const int asked = m_pPanel->highPassFreqSpin->GetPos32();
    int hp = asked;
    if (g_nCurChannel == kSubChannel && hp > kSubHighPassMax)
        hp = kSubHighPassMax;
    // The channel's own low-pass, not a control that may show an older value.
    hp = std::min(hp, out->GetLowPass()->GetFrequency());
    // The spin is written only when the limit changed the value, so that it shows what the filters
    // receive.
    if (hp != asked)
        m_pPanel->highPassFreqSpin->SetPos32(hp);
    EditCrossover(true, [hp](CFilter& f) { f.SetFrequency(hp, TRUE); });
}

void COutputDlg::OnLowPassFreq()
{
    CKTV_OutData* out = Channel();
    if (!out)
        return;
    const int asked = m_pPanel->lowPassFreqSpin->GetPos32();
    // The mirror of the high-pass rule: with the high-pass at 100, a request for 60 becomes 100.
    // Equal frequencies are allowed.
    const int lp = std::max(asked, out->GetHighPass()->GetFrequency());
    if (lp != asked)
        m_pPanel->lowPassFreqSpin->SetPos32(lp);
    EditCrossover(false, [lp](CFilter& f) { f.SetFrequency(lp, TRUE); });
}

// The model copies limiter and level to the linked channels itself.
void COutputDlg::OnLimiterThreshold()
{
    // The spin runs to 360, too much for a byte, hence the 16-bit value.
    if (CKTV_OutData* out = Channel())
        out->SetLimiterThreshold(static_cast<int16_t>(m_pPanel->thresholdSpin->GetPos32()));
}

void COutputDlg::OnLimiterAttack()
{
    // The panel's range of 0 to 106 fits the byte.
    if (CKTV_OutData* out = Channel())
        out->SetLimiterAttack(static_cast<uint8_t>(m_pPanel->attackSpin->GetPos32()));
}

void COutputDlg::OnLimiterRelease()
{
    const int release = m_pPanel->release->currentIndex();
    // Without the test for a negative index, an empty selection of -1 would turn into 255 in the
    // cast.
    if (CKTV_OutData* out = Channel(); out && release >= 0)
        out->SetLimiterRelease(static_cast<uint8_t>(release));
}

void COutputDlg::OnChannelLevel()
{
    if (CKTV_OutData* out = Channel())
        out->SetGain(static_cast<int16_t>(m_pPanel->levelSpin->GetPos32()));
    RedrawGraph(-1);
}

// Tries the change on the current channel first, then asks; a refusal applies the opposite state,
// and only consent carries it to the linked channels. A click flips the check box by itself, so
// each path past the channel test ends in SetAllBypassShown to bring box, button and form into
// step.
void COutputDlg::ToggleAllBypass()
{
    CKTV_OutData* out = Channel();
    if (!out)
        return;
    const bool zh = g_bChinese != 0;
    const BOOL target = m_bAllBypass ? FALSE : TRUE;
    BOOL state = FALSE;
    {
        std::scoped_lock lock(g_csSendQueue);
        out->BypassAllBands(target);
        // Every filter was bypassed on its own: there is nothing to restore.
        if (!target && out->UpdateAllBypassed()) {
            // The release had no effect on the total, so the bypass is set again and the user is
            // not asked.
            out->BypassAllBands(TRUE);
            SetAllBypassShown(TRUE);
            return;
        }
        // The state the channel reports, not the one asked for, decides the question, the display
        // and what the linked channels get.
        state = out->UpdateAllBypassed();
    }
    // The lock is not held while the question is open; it is taken again for the display and the
    // linked channels.
    const QString question = OutputPageText(state ? OutputText::AskBypassAll : OutputText::AskRestoreAll, zh);
    // Chinese asks Yes/No, English OK/Cancel.
    if (!Ask(question, zh)) {
        out->BypassAllBands(state ? FALSE : TRUE);
        SetAllBypassShown(state ? FALSE : TRUE);
        RedrawGraph(-1);
        return;
    }
    {
        std::scoped_lock lock(g_csSendQueue);
        for (int b = 0; b < kBands; ++b) {
            const CFilter* band = out->GetBand(b);
            // While bypassed, the columns show 0 dB, so the real gains must be put back when the
            // bands are released. A new bypass needs no such step.
            if (!state)
                m_pBands->ShowGain(b, band->GetDeviceGain());
            ShowBandBypass(band->IsBypassed(), b);
        }
        // The current channel holds its new state already.
        EditLinkedGroup(
            m_model, &m_session, g_nCurChannel,
            [out, state](CKTV_OutData& channel) {
                if (&channel != out)
                    channel.BypassAllBands(state);
            },
            BlockMute::EachBlock);
    }
    SetAllBypassShown(state);
    RedrawGraph(-1);
    emit channelReloaded();
}

void COutputDlg::SwitchEqMode()
{
    CKTV_OutData* out = Channel();
    if (!out)
        return;
    const bool zh = g_bChinese != 0;
    // Takes the opposite of what the button shows: checked (graphic) leads to 0, parametric, and
    // unchecked to 1, graphic.
    const int target = m_pPanel->eqMode->GetCheck() ? 0 : 1;
    // Asked before anything changes, so a refusal has nothing to undo.
    if (!Ask(OutputPageText(target ? OutputText::AskToGraphic : OutputText::AskToParametric, zh), false))
        return;
    SetEqModeShown(target);
    EnableBandEdits(target);
    // Must come before RefreshFromChannel, which reads the mode back from the channel and would
    // otherwise show the old one.
    out->SetEqMode(static_cast<uint8_t>(target));
    // The switch also brings every band of the group back to its default.
    ResetLinkedEq(m_model, &m_session, g_nCurChannel);
    RefreshFromChannel();
    RedrawGraph(-1);
    emit channelReloaded();
}

void COutputDlg::OnResetAllEq()
{
    // Without a channel the user is not asked at all, because the second test is skipped.
    if (!Channel() || !Ask(OutputPageText(OutputText::AskResetAll, g_bChinese != 0), false))
        return;
    ResetLinkedEq(m_model, &m_session, g_nCurChannel);
    RefreshFromChannel();
    RedrawGraph(-1);
    emit channelReloaded();
}

void COutputDlg::SetSlopeSet(int slopeSet)
{
    // The lists must hold the new set before the channel is shown, since ShowChannelControls
    // checks the stored slope against their length.
    m_pPanel->SetSlopeSet(slopeSet);
    if (CKTV_OutData* out = Channel())
        ShowChannelControls(*out);
}

void COutputDlg::ApplyLanguage()
{
    // The page background depends on the language too, so the page is repainted afterwards.
    m_pPanel->ApplyLanguage();
    update();
}
