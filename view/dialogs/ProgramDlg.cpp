#include "view/dialogs/ProgramDlg.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include <cstring>

#include "view/NoticeOwner.h"
#include "view/WindowLook.h"
#include "controls/ButtonRadio.h"
#include "controls/ControlMessages.h"
#include "controls/FontStatic.h"
#include "controls/SxGroupBox.h"
#include "controls/TextEdits.h"
#include "link/LinkSession.h"
#include "model/Conversions.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "view/dialogs/DialogMessages.h"
#include "view/dialogs/GroupName.h"
#include "view/dialogs/SystemWrite.h"

namespace {
// The template holds no sizes of its own; the dialog is 505 by 348 pixels.
constexpr QRect kListRect{12, 12, 212, 324};
constexpr int kIdColumnWidth = 30;
constexpr int kNameColumnWidth = 176;
constexpr QRect kIdCaptionRect{238, 14, 56, 24};
constexpr QRect kNumberRect{296, 14, 40, 24};
constexpr QRect kNameCaptionRect{238, 46, 56, 24};
constexpr QRect kNameRect{296, 46, 196, 24};
constexpr QRect kStoreRect{296, 82, 60, 26};
constexpr QRect kRecallRect{364, 82, 60, 26};
constexpr QRect kDeleteRect{432, 82, 60, 26};
constexpr QRect kPcGroupRect{236, 124, 258, 212};
constexpr QRect kRecallAllRect{250, 148, 236, 22};
constexpr QRect kRecallOneRect{250, 174, 236, 22};
constexpr QRect kPcRecallRect{412, 200, 72, 26};
constexpr QRect kStoreAllRect{250, 242, 236, 22};
constexpr QRect kStoreOneRect{250, 268, 236, 22};
constexpr QRect kPcStoreRect{412, 296, 72, 26};
constexpr int kCaptionFontHeight = 16;

const QColor kListBack{247, 247, 255};
const QColor kListText{0, 0, 255};

const CTextPair kCaption{"存储", "Store"};
const CTextPair kIdCaption{"组号：", "ID:"};
const CTextPair kNameCaption{"组名：", "Name:"};
const CTextPair kStore{"存储", "Store"};
const CTextPair kRecall{"调用", "Recall"};
const CTextPair kDelete{"删除", "Delete"};
const CTextPair kPcGroup{"电脑程序", "PC Program"};
const CTextPair kRecallAll{"从电脑调用所有组数据", "Recall all data from PC"};
const CTextPair kRecallOne{"从电脑调用单组数据", "Recall data from PC"};
const CTextPair kStoreAll{"存储所有组数据到电脑", "Store all data to PC"};
const CTextPair kStoreOne{"存储单组数据到电脑", "Store data to PC"};
const CTextPair kUploadRadio{"从设备调用单组组数据", "Recall Scene data form Device"};
const CTextPair kSaveRadio{"存储单组数据到设备", "Store Scene data to Device"};
const CTextPair kUpload{"调用", "UpLoad"};
const CTextPair kSave{"保存", "Save"};
const CTextPair kIdColumn{"ID", "ID"};
const CTextPair kNameColumn{"组名", "Name"};
const CTextPair kEmptyName{"组名不能为空!", "The name can not be empty!"};
const CTextPair kSpacesName{"组名不能全为空格!", "The name can not be all spaces!"};
const CTextPair kSameName{"已有相同的组名称!", "Have been the same name!"};
const CTextPair kDeleteQuestion{"是否删除本组数据?", "Are you delete this Data?"};

// Group 10 keeps its name: the hidden save choice makes the edit read-only there.
constexpr int kFixedNameGroup = 10;

} // namespace

CProgramDlg::CProgramDlg(CLinkSession& session, CProgramDlgActions actions, QWidget* parent)
    : CTuningDialog(CDialogUnits::Arial10(), 1, 1, parent), m_session(session),
      m_actions(std::move(actions))
{
    setFixedSize(kWindowWidth, kWindowHeight);
    m_nCurGroup = 1;
    CreateControls();
    ApplyTexts();
    m_pRecall->setEnabled(true);
    ShowConnection(m_session.IsConnected());
    connect(&m_session, &CLinkSession::connectionChanged, this, &CProgramDlg::ShowConnection);
    connect(&m_session, &CLinkSession::groupsRead, this, &CProgramDlg::FillGroupNames);
    FillGroupNames();
    ShowCurrentGroup();
    g_pNoticeOwner = this;
    TakeDialogKeys();
}

CProgramDlg::~CProgramDlg()
{
    if (g_pNoticeOwner == this)
        g_pNoticeOwner = nullptr;
}

void CProgramDlg::closeEvent(QCloseEvent* event)
{
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    CTuningDialog::closeEvent(event);
}

bool CProgramDlg::focusNextPrevChild(bool) { return true; }

void CProgramDlg::CreateControls()
{
    CreateGroupList();
    m_pName = new CChEnEdit(this);
    m_pName->setGeometry(kNameRect);
    SetCtrlId(m_pName, IDC_GROUP_NAME);
    m_pName->EnableDbcsAlign(TRUE);
    m_pName->setValidator(new CGroupNameValidator(kGroupNameEditBytes, m_pName));

    auto label = [this](const QRect& r, int id) {
        auto* l = new CFontStatic(this);
        l->setGeometry(r);
        l->SetFontHeight(kCaptionFontHeight);
        l->SetLeftAlign(TRUE);
        SetCtrlId(l, id);
        return l;
    };
    m_pIdCaption = label(kIdCaptionRect, IDC_GROUP_ID_CAPTION);
    m_pNumber = label(kNumberRect, IDC_GROUP_NUMBER);
    m_pNameCaption = label(kNameCaptionRect, IDC_GROUP_NAME_CAPTION);

    auto button = [this](const QRect& r, int id, void (CProgramDlg::*handler)()) {
        auto* b = new QPushButton(this);
        b->setGeometry(r);
        b->setFont(g_fontArial16);
        SetCtrlId(b, id);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    m_pStore = button(kStoreRect, IDC_GROUP_STORE, &CProgramDlg::OnStoreGroup);
    m_pRecall = button(kRecallRect, IDC_GROUP_RECALL, &CProgramDlg::OnRecallGroup);
    m_pDelete = button(kDeleteRect, IDC_GROUP_DELETE, &CProgramDlg::OnDeleteGroup);
    m_pPcRecall = button(kPcRecallRect, IDC_PC_RECALL, &CProgramDlg::OnRecallFromPC);
    m_pPcStore = button(kPcStoreRect, IDC_PC_STORE, &CProgramDlg::OnStoreToPC);
    CreatePcPanel();
}

void CProgramDlg::CreateGroupList()
{
    m_pList = new QTableWidget(kGroups, 2, this);
    m_pList->setGeometry(kListRect);
    SetCtrlId(m_pList, IDC_GROUP_LIST);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pList->setShowGrid(true);
    m_pList->verticalHeader()->hide();
    m_pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pList->setColumnWidth(0, kIdColumnWidth);
    m_pList->horizontalHeader()->setStretchLastSection(true);
    m_pList->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_pList->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_pList->setColumnWidth(1, kNameColumnWidth);
    QPalette pal = m_pList->palette();
    pal.setColor(QPalette::Base, kListBack);
    pal.setColor(QPalette::Text, kListText);
    m_pList->setPalette(pal);
    for (int row = 0; row < kGroups; ++row) {
        for (int column = 0; column < 2; ++column) {
            auto* item = new QTableWidgetItem(column == 0 ? QString::number(row + 1) : QString());
            item->setTextAlignment(Qt::AlignCenter);
            item->setForeground(kListText);
            m_pList->setItem(row, column, item);
        }
    }
    m_pList->setCurrentCell(-1, -1);
    m_pList->setTabKeyNavigation(false);
    // A click and the arrow keys move the highlight; the current group follows it. A
    // click on the current group shows it again, its name back in the edit.
    connect(m_pList, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0)
            SelectGroup(row + 1);
    });
    connect(m_pList, &QTableWidget::cellClicked, this, [this](int row) { SelectGroup(row + 1); });
}

void CProgramDlg::CreatePcPanel()
{
    m_pPcGroup = new CSxGroupBox(QString(), this);
    m_pPcGroup->setGeometry(kPcGroupRect);
    m_pPcGroup->lower();
    auto radio = [this](const QRect& r, int id) {
        auto* b = new CButtonRadio(QString(), this);
        b->setGeometry(r);
        b->setFont(g_fontArial16);
        SetCtrlId(b, id);
        return b;
    };
    m_pRecallAll = radio(kRecallAllRect, IDC_PC_RECALL_ALL);
    m_pRecallOne = radio(kRecallOneRect, IDC_PC_RECALL_ONE);
    m_pStoreAll = radio(kStoreAllRect, IDC_PC_STORE_ALL);
    m_pStoreOne = radio(kStoreOneRect, IDC_PC_STORE_ONE);
    m_pUpload = radio(QRect(), IDC_UPLOAD_RADIO);
    m_pSave = radio(QRect(), IDC_SAVE_RADIO);
    m_pUpload->hide();
    m_pSave->hide();
    connect(m_pUpload, &QAbstractButton::clicked, this, &CProgramDlg::OnUploadRadio);
    connect(m_pSave, &QAbstractButton::clicked, this, &CProgramDlg::OnSaveRadio);
    for (auto [first, second] : {std::pair{m_pRecallAll, m_pRecallOne}, std::pair{m_pStoreAll, m_pStoreOne}}) {
        auto* group = new QButtonGroup(this);
        group->addButton(first, 0);
        group->addButton(second, 1);
        first->setChecked(true);
    }
    auto* hidden = new QButtonGroup(this);
    hidden->addButton(m_pUpload);
    hidden->addButton(m_pSave);
}

CButtonRadio* CProgramDlg::PcRadio(int id) const
{
    switch (id) {
    case IDC_PC_RECALL_ALL: return m_pRecallAll;
    case IDC_PC_RECALL_ONE: return m_pRecallOne;
    case IDC_PC_STORE_ALL: return m_pStoreAll;
    case IDC_PC_STORE_ONE: return m_pStoreOne;
    case IDC_UPLOAD_RADIO: return m_pUpload;
    case IDC_SAVE_RADIO: return m_pSave;
    default: return nullptr;
    }
}

void CProgramDlg::ApplyTexts()
{
    const bool chinese = g_bChinese != 0;
    m_pList->setHorizontalHeaderLabels({PickText(kIdColumn, chinese), PickText(kNameColumn, chinese)});
    m_pIdCaption->SetText(PickText(kIdCaption, chinese));
    m_pNameCaption->SetText(PickText(kNameCaption, chinese));
    m_pStore->setText(PickText(kStore, chinese));
    m_pRecall->setText(PickText(kRecall, chinese));
    m_pDelete->setText(PickText(kDelete, chinese));
    m_pPcGroup->SetText(PickText(kPcGroup, chinese));
    m_pRecallAll->setText(PickText(kRecallAll, chinese));
    m_pRecallOne->setText(PickText(kRecallOne, chinese));
    m_pPcRecall->setText(PickText(kRecall, chinese));
    m_pStoreAll->setText(PickText(kStoreAll, chinese));
    m_pStoreOne->setText(PickText(kStoreOne, chinese));
    m_pPcStore->setText(PickText(kStore, chinese));
    m_pUpload->setText(PickText(kUploadRadio, chinese));
    m_pSave->setText(PickText(kSaveRadio, chinese));
    setWindowTitle(PickText(kCaption, chinese));
}

void CProgramDlg::ShowConnection(bool connected)
{
    m_pStore->setEnabled(connected);
    m_pDelete->setEnabled(connected);
    m_pName->setEnabled(connected);
}

bool CProgramDlg::IsReading() const { return m_session.IsConnected() && !g_bOnline; }

void CProgramDlg::FillGroupNames()
{
    for (int g = 1; g <= kGroups; ++g)
        m_pList->item(g - 1, 1)->setText(GroupNameText(g_GroupImages[g - 1] + kOffName));
    ShowCurrentGroup();
    update();
}

void CProgramDlg::ShowCurrentGroup()
{
    m_pName->setText(m_pList->item(m_nCurGroup - 1, 1)->text());
    m_pNumber->SetText(QString::number(m_nCurGroup));
}

void CProgramDlg::SelectGroup(int group)
{
    if (group < 1 || group > kGroups)
        return;
    m_nCurGroup = group;
    ShowCurrentGroup();
}

void CProgramDlg::RefuseName(const char* chinese, const char* english, bool clear)
{
    ShowDialogNote(this, PickText(CTextPair{chinese, english}));
    if (clear) {
        m_pName->clear();
        m_pName->setFocus();
    }
}

void CProgramDlg::OnStoreGroup()
{
    m_strName = m_pName->text();
    if (m_strName.isEmpty()) {
        RefuseName(kEmptyName.chinese, kEmptyName.english, false);
        return;
    }
    if (m_strName.trimmed().isEmpty()) {
        RefuseName(kSpacesName.chinese, kSpacesName.english, true);
        return;
    }
    uint8_t field[kNameSize] = {};
    if (!PutGroupName(field, m_strName))
        return; // the edit lets no such name through
    if (IsNameUsed(m_nCurGroup - 1, field, TRUE, kGroupNameEditBytes)) {
        RefuseName(kSameName.chinese, kSameName.english, true);
        return;
    }
    std::memcpy(g_GroupImages[m_nCurGroup - 1] + kOffName, field, kNameSize);
    m_pList->item(m_nCurGroup - 1, 1)->setText(GroupNameText(field));
    std::memcpy(g_DeviceImage + kOffName, field, kNameSize);
    if (m_actions.showPresetName)
        m_actions.showPresetName();
    m_session.SendPresetToDevice(m_nCurGroup, true);
}

void CProgramDlg::OnRecallGroup()
{
    if (IsReading())
        return;
    std::memcpy(g_DeviceImage + kOffName, g_GroupImages[m_nCurGroup - 1] + kOffName, kNameSize);
    m_session.ReadPresetFromDevice(m_nCurGroup);
}

void CProgramDlg::OnDeleteGroup()
{
    if (!AskDialogQuestion(this, PickText(kDeleteQuestion)))
        return;
    if (!m_session.IsConnected() || IsReading())
        return;
    m_strName.clear();
    std::memset(g_GroupImages[m_nCurGroup - 1] + kOffName, 0, kNameSize);
    m_pList->item(m_nCurGroup - 1, 1)->setText(QString());
    m_pName->clear();
    QueueSystemCommand(m_session, kItemGroupName, m_nCurGroup);
}

void CProgramDlg::OnRecallFromPC()
{
    if (m_pRecallAll->isChecked()) {
        if (m_actions.openAllPresetsFile && m_actions.openAllPresetsFile())
            FillGroupNames();
    } else if (m_actions.openPresetFile) {
        m_actions.openPresetFile();
    }
}

void CProgramDlg::OnStoreToPC()
{
    if (m_pStoreAll->isChecked()) {
        if (m_actions.saveAllPresetsFromDevice)
            m_actions.saveAllPresetsFromDevice();
    } else if (m_actions.savePresetFile) {
        m_actions.savePresetFile();
    }
}

void CProgramDlg::OnUploadRadio()
{
    m_pRecall->setText(PickText(kUpload));
    m_pName->setReadOnly(true);
    ShowCurrentGroup();
}

void CProgramDlg::OnSaveRadio()
{
    m_pRecall->setText(PickText(kSave));
    m_pName->setReadOnly(m_nCurGroup == kFixedNameGroup);
    if (m_nCurGroup != kFixedNameGroup)
        m_pName->setFocus();
}
