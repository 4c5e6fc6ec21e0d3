#include "view/dialogs/CurSYSDlg.h"

#include <QComboBox>

#include "controls/ControlMessages.h"
#include "controls/FontStatic.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/SxGroupBox.h"
#include "link/LinkSession.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "view/LinkedChannels.h"
#include "view/SpinDisplay.h"
#include "view/dialogs/SystemWrite.h"

namespace {
constexpr int kWidth = 171, kHeight = 68;
constexpr int kLabelFontHeight = 15;

const CTextPair kCaption{"设置", "Limiter"};
const CTextPair kSourceLabel{"音源", "Source"};
// The two sources the list offers; entry k stands for the input-source byte k + 1.
const CTextPair kSources[] = {{"AUX", "AUX"}, {"高电平", "Hi.Level"}};
constexpr int kSourceCount = 2;
const CTextPair kChannelNames[] = {{"前左", "Front.Left"}, {"前右", "Front.Right"}, {"后左", "Rear.Left"},
                                   {"后右", "Rear.Right"}, {"中置", "Center"},      {"超低", "Sub"}};
// The limiter captions; English keeps the template's texts.
const CTextPair kLimiterCaptions[] = {{"限幅电平", "DBu"},     {"响应时间", "At.Time"}, {"释放时间", "Re.Time"},
                                      {"限幅电平", "DBu"},     {"响应时间", "At.Time"}, {"释放时间", "Re.Time"}};
const char* const kReleaseItems[] = {"Atk * 2", "Atk * 4", "Atk * 6", "Atk * 8", "Atk * 16", "Atk * 32"};

constexpr int kThresholdMax = 360;
constexpr int kThresholdKind = 24; // dBu with one decimal
constexpr double kThresholdOffset = 30.0;
constexpr double kThresholdScale = 0.1;
constexpr int kAttackMax = 106;
constexpr int kAttackKind = 5;
} // namespace

CCurSYSDlg::CCurSYSDlg(CKTV_Data& model, CLinkSession& session, QWidget* parent)
    : CTuningDialog(CDialogUnits::Arial10(), kWidth, kHeight, parent), m_model(model), m_session(session)
{
    CreateControls();
    ApplyTexts();
    SetUpNumbers();
    LoadValues();
    TakeDialogKeys();
}

void CCurSYSDlg::CreateControls()
{
    m_pSourceLabel = Place(new CFontStatic(this), 40, 36, 29, 8);
    SetCtrlId(m_pSourceLabel, IDC_SOURCE_LABEL);
    m_pSourceList = new QComboBox(this);
    SetCtrlId(m_pSourceList, IDC_SOURCE_LIST);
    // The template's height is that of the open list; the closed box keeps its own.
    const QRect list = Units().Rect(73, 34, 48, 12);
    m_pSourceList->setGeometry(list.x(), list.y() - 2, list.width(), m_pSourceList->sizeHint().height());
    connect(m_pSourceList, &QComboBox::activated, this, &CCurSYSDlg::OnSourceChange);

    for (int i = 0; i < kChannels; ++i) {
        m_groups[i] = new CSxGroupBox(QString(), this);
        SetCtrlId(m_groups[i], IDC_LIMIT_GROUP + i);
        m_captions[i] = new CFontStatic(this);
        SetCtrlId(m_captions[i], IDC_LIMIT_CAPTION + i);
        m_threshold[i] = CreateNumPair(IDC_LIMIT_THRESHOLD + i, IDC_LIMIT_THRESHOLD_SPIN + i, kThresholdMax);
        m_attack[i] = CreateNumPair(IDC_LIMIT_ATTACK + i, IDC_LIMIT_ATTACK_SPIN + i, kAttackMax);
        m_release[i] = new QComboBox(this);
        SetCtrlId(m_release[i], IDC_LIMIT_RELEASE + i);
        for (const char* item : kReleaseItems)
            m_release[i]->addItem(QString::fromLatin1(item));
        for (QWidget* w : {static_cast<QWidget*>(m_groups[i]), static_cast<QWidget*>(m_captions[i]),
                           static_cast<QWidget*>(m_release[i])})
            w->hide();
        connect(m_threshold[i].edit, &CNumEdit::Command, this, [this, i] { SetThreshold(i); });
        connect(m_threshold[i].spin, &CNumSpin::Command, this, [this, i] { SetThreshold(i); });
        connect(m_attack[i].edit, &CNumEdit::Command, this, [this, i] { SetAttack(i); });
        connect(m_attack[i].spin, &CNumSpin::Command, this, [this, i] { SetAttack(i); });
        connect(m_release[i], &QComboBox::activated, this, [this, i] { SetRelease(i); });
    }
}

CCurSYSDlg::CNumPair CCurSYSDlg::CreateNumPair(int editId, int spinId, int maximum)
{
    CNumPair pair{new CNumEdit(this), new CNumSpin(this)};
    SetCtrlId(pair.edit, editId);
    SetCtrlId(pair.spin, spinId);
    pair.spin->SetBuddyEdit(pair.edit);
    pair.spin->SetRange32(0, maximum);
    pair.edit->hide();
    pair.spin->hide();
    return pair;
}

void CCurSYSDlg::ApplyTexts()
{
    const bool chinese = g_bChinese != 0;
    for (CFontStatic* label : {m_pSourceLabel, m_captions[0], m_captions[1], m_captions[2]}) {
        label->SetFontHeight(kLabelFontHeight);
        label->SetLeftAlign(TRUE);
    }
    m_pSourceLabel->SetText(PickText(kSourceLabel, chinese));
    m_pSourceList->clear();
    for (const CTextPair& source : kSources)
        m_pSourceList->addItem(PickText(source, chinese));
    for (int i = 0; i < kChannels; ++i) {
        m_captions[i]->SetText(PickText(kLimiterCaptions[i], chinese));
        m_groups[i]->SetText(PickText(kChannelNames[i], chinese));
    }
    setWindowTitle(PickText(kCaption, chinese));
}

void CCurSYSDlg::SetUpNumbers()
{
    for (int i = 0; i < kChannels; ++i) {
        CNumEdit* threshold = m_threshold[i].edit;
        threshold->SetKind(kThresholdKind);
        threshold->SetOffset(kThresholdOffset);
        threshold->SetScale(kThresholdScale);
        threshold->SetCustomColors(FALSE);
        m_attack[i].edit->SetKind(kAttackKind);
        m_attack[i].edit->SetCustomColors(FALSE);
    }
    for (int i = 0; i < 3; ++i)
        m_captions[i]->SetRightAlign(TRUE);
}

void CCurSYSDlg::LoadValues()
{
    const int source = g_SystemArea[kSysInputSource];
    m_pSourceList->setCurrentIndex(source >= 1 && source <= kSourceCount ? source - 1 : -1);
    for (int i = 0; i < kChannels; ++i) {
        const CKTV_OutData* out = m_model.GetOutput(i);
        ShowInSpin(m_threshold[i].spin, out->GetLimiterThreshold());
        ShowInSpin(m_attack[i].spin, out->GetLimiterAttack());
        m_release[i]->setCurrentIndex(out->GetLimiterRelease());
    }
}

void CCurSYSDlg::OnSourceChange(int index)
{
    const int source = index + 1;
    if (index < 0 || source == g_SystemArea[kSysInputSource])
        return;
    g_SystemArea[kSysInputSource] = static_cast<uint8_t>(source);
    QueueSystemCommand(m_session, kItemInputSource, 0);
}

template <class Show>
void CCurSYSDlg::RefreshLinked(int channel, Show show)
{
    for (int j : BandPartners(channel))
        show(j, *m_model.GetOutput(j));
}

void CCurSYSDlg::SetThreshold(int channel)
{
    m_model.GetOutput(channel)->SetLimiterThreshold(static_cast<int16_t>(m_threshold[channel].spin->GetPos32()));
    RefreshLinked(channel, [this](int j, const CKTV_OutData& out) {
        m_threshold[j].spin->SetPos32(out.GetLimiterThreshold());
    });
}

void CCurSYSDlg::SetAttack(int channel)
{
    m_model.GetOutput(channel)->SetLimiterAttack(static_cast<uint8_t>(m_attack[channel].spin->GetPos32()));
    RefreshLinked(channel,
                  [this](int j, const CKTV_OutData& out) { m_attack[j].spin->SetPos32(out.GetLimiterAttack()); });
}

void CCurSYSDlg::SetRelease(int channel)
{
    const int index = m_release[channel]->currentIndex();
    if (index < 0)
        return;
    m_model.GetOutput(channel)->SetLimiterRelease(static_cast<uint8_t>(index));
    RefreshLinked(channel,
                  [this](int j, const CKTV_OutData& out) { m_release[j]->setCurrentIndex(out.GetLimiterRelease()); });
}
