/*
 * Builds the delay controls and keeps a channel's delay in step in three places: the current
 * listening position's row in g_DelayField, the output object of the model, and the output's block
 * in g_DeviceImage. SetChannelDelay writes all three, and the typed edits, the Up and Down steps
 * and SelectListeningPosition go through it. The current position is itself stored in
 * g_DelayField, so the order of reading and changing it matters throughout. Delays are kept in
 * steps; the unit in g_nDelayUnit changes only how they are shown.
 */
#include "view/DelayPanel.h"

#include <algorithm>

#include "controls/BitButton.h"
#include "controls/ComBoxBtn.h"
#include "controls/ControlFonts.h"
#include "controls/ControlMessages.h"
#include "controls/FontStatic.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/XPButton.h"
#include "model/Bytes.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "view/DelayUnits.h"
#include "view/FormControls.h"
#include "view/MainForm.h"
#include "view/MainIds.h"
#include "view/MainTexts.h"

namespace {

// Where an output block keeps its 16-bit delay.
constexpr int kOutBlockDelayOffset = 252;
constexpr int kDelayTextChars = 10;
constexpr int kUnitKeyFontPixels = 12;

const int kUnitIds[kDelayUnits] = {IDC_UNIT_MS, IDC_UNIT_CM, IDC_UNIT_INCH};
const int kHiddenUnitIds[kDelayUnits] = {IDC_UNIT2_MS, IDC_UNIT2_CM, IDC_UNIT2_INCH};
const MainText kUnitTexts[kDelayUnits] = {MainText::UnitMs, MainText::UnitCm, MainText::UnitInch};

// On and off swap the first and third bitmap; the second is 462 in both states.
void ShowKeyOn(CBitButton* key, bool on)
{
    if (on)
        key->SetBitmaps(461, 462, 460);
    else
        key->SetBitmaps(460, 462, 461);
}

} // namespace

int DelayRepeatStep(int repeatCount)
{
    // A count of 0, as a single click passes, also gives 1. With counts from 1, a hold starting at
    // 0 reaches 10 after 10 notices, 210 after 20, and the limit of 960 at the 45th (25 more steps
    // of 30).
    if (repeatCount <= 10)
        return 1;
    return repeatCount <= 20 ? 20 : 30;
}

CDelayPanel::CDelayPanel(IMainForm& form) : QObject(form.FormWidget()), m_form(form)
{
    QWidget* w = form.FormWidget();
    for (int c = 0; c < kOutputChannels; ++c) {
        const auto i = static_cast<size_t>(c);
        m_edits[i] = BuildEdit(w, IDC_DELAY_EDIT + c, 0.0, 0.0, kDelayTextChars);
        m_spins[i] = BuildSpin(w, IDC_DELAY_SPIN + c, m_edits[i]);
        m_edits[i]->SetKind(ValidDelayUnit(g_nDelayUnit));
        m_spins[i]->SetPos32(0);
        m_labels[i] = BuildFontStatic(w, IDC_DELAY_LABEL + c);
        m_labels[i]->SetTextColor(Qt::black);
        m_ups[i] = BuildButton(w, IDC_DELAY_UP + c);
        m_downs[i] = BuildButton(w, IDC_DELAY_DOWN + c);
        for (CXPButton* b : {m_ups[i], m_downs[i]}) {
            b->SetAutoRepeat(TRUE);
            // The notice carries the button's id, from which OnButtonRepeat works out the
            // direction and the channel.
            connect(b, &CXPButton::Posted, this, [this](unsigned msg, int id, int count) {
                if (msg == WM_BUTTON_REPEAT)
                    OnButtonRepeat(id, count);
            });
        }
        // A click of a Down button steps its own channel down once; a click of Up does
        // nothing (only holding it steps).
        connect(m_downs[i], &QAbstractButton::clicked, this, [this, c] { StepDelayDown(c, 0); });
        // Edit and spin share this commit; it takes the delay from the spin and ignores the
        // signal's argument.
        auto commit = [this, c](int) { SetChannelDelay(m_spins[static_cast<size_t>(c)]->GetPos32(), c); };
        connect(m_edits[i], &CNumEdit::Command, this, commit);
        connect(m_spins[i], &CNumSpin::Command, this, commit);
    }
    for (int u = 0; u < kDelayUnits; ++u) {
        const auto i = static_cast<size_t>(u);
        m_units[i] = BuildBitButton(w, kUnitIds[u]);
        m_units[i]->setFont(ArialFont(kUnitKeyFontPixels, 700));
        m_hiddenUnits[i] = BuildBitButton(w, kHiddenUnitIds[u]);
        connect(m_units[i], &QAbstractButton::clicked, this, [this, u] { OnUnitButton(u); });
        connect(m_hiddenUnits[i], &QAbstractButton::clicked, this, [this, u] { OnUnitButton(u); });
    }
    m_pUnitList = BuildDropList(w, IDC_UNIT_LIST, IDC_UNIT_LIST_ID);
    for (const QString& t : DelayUnitListTexts(true))
        m_pUnitList->AddString(t);
    m_pUnitList->SetCurSel(ValidDelayUnit(g_nDelayUnit));
    connect(m_pUnitList, &CComBoxBtn::Posted, this, [this](unsigned msg, int listId, int index) {
        if (msg == WM_DROPLIST_SELECT && listId == IDC_UNIT_LIST_ID) {
            m_pUnitList->SetCurSel(index);
            SetDelayUnit(index);
        }
    });
    for (int p = 0; p < kListenPositionCount; ++p) {
        const auto i = static_cast<size_t>(p);
        m_positions[i] = BuildButton(w, IDC_POSITION + p);
        m_positions[i]->SetCheck(FALSE);
        connect(m_positions[i], &QAbstractButton::clicked, this, [this, p] {
            // A click on the position already in use changes nothing and queues no write.
            if (p != CurrentPosition())
                ApplyListeningPosition(p, true);
        });
    }
    m_pCaption = BuildFontStatic(w, IDC_POSITION_CAPTION);
    m_pCaption->SetTextColor(QColor(255, 0, 0));
    CXPButton* open = BuildButton(w, IDC_MODE_OPEN);
    CXPButton* save = BuildButton(w, IDC_MODE_SAVE);
    connect(open, &QAbstractButton::clicked, this, [this] { emit modeFileRequested(false); });
    connect(save, &QAbstractButton::clicked, this, [this] { emit modeFileRequested(true); });
    // The visible keys start with ms selected.
    m_unitOn = {true, false, false};
    SyncUnitControls();
}

int CDelayPanel::CurrentPosition() const { return ValidListenPosition(g_DelayField[kDelayCurrentPosition]); }

void CDelayPanel::SetCurrentPosition(int position)
{
    g_DelayField[kDelayCurrentPosition] = static_cast<uint8_t>(ValidListenPosition(position));
}

int CDelayPanel::RowDelay(int position, int channel) const
{
    // The entry is a signed 16-bit number. The position is limited to 0..3 here, but the channel
    // is not checked, so callers must pass a valid one.
    return GetI16(g_DelayField + DelayOffset(ValidListenPosition(position), channel));
}

void CDelayPanel::SetRowDelay(int position, int channel, int steps)
{
    PutI16(g_DelayField + DelayOffset(ValidListenPosition(position), channel), steps);
}

QString CDelayPanel::FormatDelay(int steps) const
{
    return FormatDelayText(steps, ValidDelayUnit(g_nDelayUnit), g_bChinese != 0);
}

void CDelayPanel::ShowChannelDelay(int channel, int steps)
{
    const auto i = static_cast<size_t>(channel);
    // The label gets the steps as given, while the spin stops at its limits: 1200 steps appear as
    // such in the label and as 960 in the spin.
    m_labels[i]->SetText(FormatDelay(steps));
    m_spins[i]->SetPos32(std::clamp(steps, 0, kDelayMaxSteps));
}

void CDelayPanel::SetDelayUnit(int unit)
{
    unit = ValidDelayUnit(unit);
    // g_nDelayUnit is the record of which hidden key is checked, so the old key must be cleared
    // before the unit is overwritten.
    m_hiddenUnits[static_cast<size_t>(ValidDelayUnit(g_nDelayUnit))]->SetCheck(FALSE);
    g_nDelayUnit = unit;
    m_hiddenUnits[static_cast<size_t>(unit)]->SetCheck(TRUE);
    for (CNumEdit* e : m_edits)
        e->SetKind(unit);
}

void CDelayPanel::OnUnitButton(int unit)
{
    SetDelayUnit(unit);
    for (int u = 0; u < kDelayUnits; ++u)
        m_unitOn[static_cast<size_t>(u)] = u == unit;
    // Reads g_nDelayUnit, so SetDelayUnit has to come first.
    SyncUnitControls();
}

void CDelayPanel::SyncUnitControls()
{
    const int unit = ValidDelayUnit(g_nDelayUnit);
    for (int u = 0; u < kDelayUnits; ++u) {
        const auto i = static_cast<size_t>(u);
        m_unitOn[i] = u == unit;
        ShowKeyOn(m_units[i], m_unitOn[i]);
        m_hiddenUnits[i]->SetCheck(u == unit ? TRUE : FALSE);
    }
    m_pUnitList->SetCurSel(unit);
    // Edits that already have the unit are left alone.
    for (CNumEdit* e : m_edits)
        if (e->GetKind() != unit)
            e->SetKind(unit);
}

void CDelayPanel::SetChannelDelay(int steps, int channel)
{
    if (channel < 0 || channel >= kOutputChannels)
        return;
    steps = std::clamp(steps, 0, kDelayMaxSteps);
    CKTV_OutData* out = m_form.Model().GetOutput(channel);
    // The comparison is with the output's own delay, not with the table row. When they are equal,
    // neither the row nor the pending flag is touched, even if the row differs.
    if (steps == out->GetDelay())
        return;
    SetRowDelay(CurrentPosition(), channel, steps);
    out->SetDelay(static_cast<int16_t>(steps));
    // Keeps the device image equal to the model, so that a block taken from the image carries the
    // new delay.
    PutI16(g_DeviceImage + OutBlockOffset(channel) + kOutBlockDelayOffset, steps);
    // Without a connection this clears the flag, whereas QueueDelayField then leaves it as it is.
    g_bDelayFieldPending = m_form.IsConnected() ? 1 : 0;
}

void CDelayPanel::RefreshDelayLabels()
{
    for (int c = 0; c < kOutputChannels; ++c)
        m_labels[static_cast<size_t>(c)]->SetText(FormatDelay(RowDelay(CurrentPosition(), c)));
}

bool CDelayPanel::OnButtonRepeat(int id, int repeatCount)
{
    // The ids of a button group run on by channel, so IDC_DELAY_UP + 3 is the Up button of channel
    // 3.
    if (id >= IDC_DELAY_UP && id < IDC_DELAY_UP + kOutputChannels) {
        StepDelayUp(id - IDC_DELAY_UP, repeatCount);
        return true;
    }
    if (id >= IDC_DELAY_DOWN && id < IDC_DELAY_DOWN + kOutputChannels) {
        StepDelayDown(id - IDC_DELAY_DOWN, repeatCount);
        return true;
    }
    return false;
}

void CDelayPanel::Step(int channel, int repeatCount, int direction)
{
    // Stepping starts from the table row of the current position, not from the output's delay.
    const int d = RowDelay(CurrentPosition(), channel);
    if ((direction > 0 && d >= kDelayMaxSteps) || (direction < 0 && d <= 0))
        return;
    // The last step is cut short at the limit: from 950 with a repeat count of 15, the step of 20
    // gives 970, which becomes 960.
    const int next = std::clamp(d + direction * DelayRepeatStep(repeatCount), 0, kDelayMaxSteps);
    // Through the channel's own delay, so that the next whole-block write carries it too.
    SetChannelDelay(next, channel);
    // Needed when row and output differ. With the row at 100 and the output at 101, one step up
    // gives 101; SetChannelDelay sees no change and returns, and the row would stay at 100.
    SetRowDelay(CurrentPosition(), channel, next);
    ShowChannelDelay(channel, next);
    g_bDelayFieldPending = m_form.IsConnected() ? 1 : 0;
}

void CDelayPanel::StepDelayUp(int channel, int repeatCount) { Step(channel, repeatCount, +1); }
void CDelayPanel::StepDelayDown(int channel, int repeatCount) { Step(channel, repeatCount, -1); }

void CDelayPanel::QueueDelayField()
{
    if (m_form.IsConnected())
        g_bDelayFieldPending = 1;
}

void CDelayPanel::SelectListeningPosition(int position)
{
    position = ValidListenPosition(position);
    // CurrentPosition still gives the old position here; after the next line its button could no
    // longer be found.
    m_positions[static_cast<size_t>(CurrentPosition())]->SetCheck(FALSE);
    // Must precede the loop: SetChannelDelay writes to the current position's row, so the new
    // delays would otherwise overwrite the old position's row.
    SetCurrentPosition(position);
    QueueDelayField();
    for (int c = 0; c < kOutputChannels; ++c) {
        // The channels take the position's delays too, so that the next whole-block
        // write carries the delay the device now plays, not the old position's.
        SetChannelDelay(RowDelay(position, c), c);
        ShowChannelDelay(c, RowDelay(position, c));
    }
    m_positions[static_cast<size_t>(position)]->SetCheck(TRUE);
    ShowPositionCaption(position);
    g_bDelayFieldPending = m_form.IsConnected() ? 1 : 0;
}

void CDelayPanel::ApplyListeningPosition(int position, bool select)
{
    position = ValidListenPosition(position);
    // A stored position beyond 3 is read as 3 from here on.
    SetCurrentPosition(CurrentPosition());
    // With select, the position changes and the table is queued. Without it, the position argument
    // has no effect and the controls are only refreshed for the stored position.
    if (select) {
        if (position == CurrentPosition())
            return;
        m_positions[static_cast<size_t>(CurrentPosition())]->SetCheck(FALSE);
        SetCurrentPosition(position);
        QueueDelayField();
    } else {
        m_positions[static_cast<size_t>(CurrentPosition())]->SetCheck(FALSE);
    }
    // The delays shown come from the outputs, not from the position's row; unlike
    // SelectListeningPosition, this loads no row into the outputs.
    for (int c = 0; c < kOutputChannels; ++c)
        ShowChannelDelay(c, m_form.Model().GetOutput(c)->GetDelay());
    m_positions[static_cast<size_t>(CurrentPosition())]->SetCheck(TRUE);
    ShowPositionCaption(CurrentPosition());
}

void CDelayPanel::ShowPositionCaption(int position)
{
    // A position outside 0..3 leaves the present caption standing.
    if (position < 0 || position >= kListenPositionCount)
        return;
    m_pCaption->SetText(PositionCaption(position, g_bChinese != 0));
}

void CDelayPanel::ApplyLanguage(bool chinese)
{
    for (int u = 0; u < kDelayUnits; ++u)
        m_units[static_cast<size_t>(u)]->setText(Text(kUnitTexts[u], chinese));
    RefillList(m_pUnitList, DelayUnitListTexts(chinese));
    // The entries were replaced, so the selection is set again from the unit in use.
    m_pUnitList->SetCurSel(ValidDelayUnit(g_nDelayUnit));
    // The caption follows g_bChinese, not the argument, so the global must already hold the new
    // language.
    ShowPositionCaption(CurrentPosition());
}
