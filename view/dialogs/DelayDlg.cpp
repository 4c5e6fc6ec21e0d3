#include "view/dialogs/DelayDlg.h"

#include <QPainter>

#include "view/WindowLook.h"
#include "controls/ControlMessages.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/SkinTable.h"
#include "controls/XPButton.h"
#include "model/Bytes.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "view/DelayUnits.h"
#include "view/dialogs/DelayLayout.h"

namespace {
using namespace delaylayout;
constexpr QPoint kScreenPosition{10, 30};
const CTextPair kCaption{"延时管理", "Delay Manager"};

// The unit key steps through its faces ms, inch, cm; g_nDelayUnit keeps the one
// numbering the main form shares (view/DelayUnits.h), which is also the edits' kind.
constexpr int kFaceUnits[] = {kDelayUnitMs, kDelayUnitInch, kDelayUnitCm};
constexpr int kUnitFaces = 3;

// Faces: checked normal, checked hover, checked pressed, normal, hover, pressed.
struct CFaces {
    unsigned ids[6];
};
struct CLanguageFaces {
    CFaces chinese, english;
};
const CLanguageFaces kOpenFaces{{3372, 3371, 3370, 0, 0, 0}, {3362, 3361, 3360, 0, 0, 0}};
const CLanguageFaces kSaveFaces{{3375, 3374, 3373, 0, 0, 0}, {3365, 3364, 3363, 0, 0, 0}};
const CLanguageFaces kOkFaces{{3387, 3385, 3385, 3387, 3385, 3385}, {3383, 3381, 3381, 3383, 3381, 3381}};
const CLanguageFaces kCancelFaces{{3386, 3384, 3384, 3386, 3384, 3384}, {3382, 3380, 3380, 3382, 3380, 3380}};
constexpr unsigned kUnitFaceChinese = 8976, kUnitHoverChinese = 8979;
constexpr unsigned kUnitFaceEnglish = 8970, kUnitHoverEnglish = 8973;
const CFaces kPositionFaces{{379, 379, 379, 381, 380, 380}};

void SetFaces(CXPButton* button, const CFaces& f)
{
    button->SetBitmaps(f.ids[0], f.ids[1], f.ids[2], f.ids[3], f.ids[4], f.ids[5]);
}

void SetFaces(CXPButton* button, const CLanguageFaces& faces)
{
    SetFaces(button, g_bChinese ? faces.chinese : faces.english);
}

// The face of the unit in g_nDelayUnit.
int DialogUnit()
{
    for (int f = 0; f < kUnitFaces; ++f)
        if (kFaceUnits[f] == ValidDelayUnit(g_nDelayUnit))
            return f;
    return 0;
}
} // namespace

CDelayDlg::CDelayDlg(CDelayDlgActions actions, QWidget* parent)
    : CTuningDialog(CDialogUnits::System10(), kWidth, kHeight, parent), m_actions(std::move(actions))
{
    CreateControls();
    SetUpFaces();
    setWindowTitle(PickText(kCaption));
    LoadDelays();
    move(kScreenPosition);
    TakeDialogKeys();
}

void CDelayDlg::CreateControls()
{
    for (int i = 0; i < kChannels; ++i) {
        m_edits[i] = Place(new CNumEdit(this), kEditPlaces[i].x, kEditPlaces[i].y, kEditWidth, kEditHeight);
        SetCtrlId(m_edits[i], IDC_DELAY_EDIT + i);
        m_edits[i]->setFont(g_fontArial14);
        m_spins[i] = Place(new CNumSpin(this), kSpinPlaces[i].x, kSpinPlaces[i].y, kSpinWidth, kSpinHeight);
        SetCtrlId(m_spins[i], IDC_DELAY_SPIN + i);
        m_spins[i]->SetBuddyEdit(m_edits[i]);
        m_spins[i]->SetRange32(0, kMaxDelay);
        m_edits[i]->SetKind(ValidDelayUnit(g_nDelayUnit));
        m_edits[i]->SetValue(0);
        connect(m_edits[i], &CNumEdit::Command, this, [this, i] { SetDelay(i); });
        connect(m_spins[i], &CNumSpin::Command, this, [this, i] { SetDelay(i); });
    }
    m_spins[kHiddenSpin]->hide();

    auto button = [this](int id, CPlace place) {
        auto* b = new CXPButton(this);
        b->move(Units().X(place.x), Units().Y(place.y));
        SetCtrlId(b, id);
        return b;
    };
    m_pOk = button(1, kOkPlace);
    m_pCancel = button(2, kCancelPlace);
    m_pUnit = button(IDC_DELAY_UNIT, kUnitPlace);
    m_pOpen = button(IDC_DELAY_OPEN, kOpenPlace);
    m_pSave = button(IDC_DELAY_SAVE, kSavePlace);
    for (int p = 0; p < kPositions; ++p) {
        m_positions[p] = button(IDC_DELAY_POSITION + p, kPositionPlaces[p]);
        connect(m_positions[p], &QAbstractButton::clicked, this, [this, p] { SelectPosition(p); });
    }
    connect(m_pOk, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_pCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_pUnit, &QAbstractButton::clicked, this, &CDelayDlg::OnUnit);
    connect(m_pOpen, &QAbstractButton::clicked, this, &CDelayDlg::OnOpenModeFile);
    connect(m_pSave, &QAbstractButton::clicked, this, &CDelayDlg::OnSaveModeFile);
}

void CDelayDlg::SetUpFaces()
{
    SetFaces(m_pOpen, kOpenFaces);
    SetFaces(m_pSave, kSaveFaces);
    SetFaces(m_pOk, kOkFaces);
    SetFaces(m_pCancel, kCancelFaces);
    ShowUnit();
    for (CXPButton* b : m_positions) {
        SetFaces(b, kPositionFaces);
        b->SetCheck(FALSE);
    }
}

void CDelayDlg::ShowUnit()
{
    const unsigned u = static_cast<unsigned>(DialogUnit());
    const unsigned face = (g_bChinese ? kUnitFaceChinese : kUnitFaceEnglish) + u;
    const unsigned hover = (g_bChinese ? kUnitHoverChinese : kUnitHoverEnglish) + u;
    m_pUnit->SetBitmaps(face, hover, hover, face, hover, hover);
}

int CDelayDlg::CurrentPosition()
{
    const int p = g_DelayField[kDelayCurrentPosition];
    return p >= 0 && p < kPositions ? p : 0;
}

void CDelayDlg::LoadDelays()
{
    const int p = CurrentPosition();
    m_positions[p]->SetCheck(TRUE);
    for (int i = 0; i < kChannels; ++i)
        m_spins[i]->SetPos32(GetU16(g_DelayField + DelayOffset(p, i)));
}

void CDelayDlg::SetDelay(int channel)
{
    if (m_actions.setChannelDelay)
        m_actions.setChannelDelay(m_spins[channel]->GetPos32(), channel);
}

void CDelayDlg::OnUnit()
{
    g_nDelayUnit = kFaceUnits[(DialogUnit() + 1) % kUnitFaces];
    ShowUnit();
    for (CNumEdit* edit : m_edits)
        edit->SetKind(g_nDelayUnit);
    if (m_actions.updateDelayLabels)
        m_actions.updateDelayLabels();
}

void CDelayDlg::OnOpenModeFile()
{
    const int before = CurrentPosition();
    if (m_actions.openModeFile)
        m_actions.openModeFile();
    m_positions[before]->SetCheck(FALSE);
    LoadDelays();
}

void CDelayDlg::OnSaveModeFile()
{
    if (m_actions.saveModeFile)
        m_actions.saveModeFile();
}

void CDelayDlg::SelectPosition(int position)
{
    const int current = CurrentPosition();
    if (position == current)
        return;
    m_positions[current]->SetCheck(FALSE);
    if (m_actions.selectListeningPosition)
        m_actions.selectListeningPosition(position);
    LoadDelays();
}

void CDelayDlg::paintEvent(QPaintEvent* e)
{
    CTuningDialog::paintEvent(e);
    QPainter p(this);
    p.drawPixmap(0, 0, LoadSkin(g_bChinese ? IDB_DELAY_BACK_ZH : IDB_DELAY_BACK_EN));
}
