#include "view/dialogs/UpgradeDlg.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "controls/ButtonRadio.h"
#include "controls/ControlMessages.h"
#include "controls/GradientProgressCtrl.h"
#include "controls/StaticStyle.h"
#include "controls/SxGroupBox.h"
#include "controls/TransparentStatic.h"
#include "link/DeviceLink.h"
#include "link/FirmwareUpdate.h"
#include "link/LinkSession.h"
#include "link/PortList.h"
#include "model/Globals.h"
#include "view/FileChooser.h"
#include "view/LinkTexts.h"

namespace {
constexpr int kWidth = 262, kHeight = 106;

const CTextPair kCaption{"设备固件更新", "Device Firmware Update"};
const CTextPair kFileGroup{"文件", "File"};
const CTextPair kFileLabel{"Hex文件", "Update File"};
const CTextPair kInterfaceGroup{"通信接口", "Communication interface"};
const CTextPair kBrowse{"浏览", "Browse"};
const CTextPair kUpdate{"更新", "Update"};
const CTextPair kQuit{"退出", "Quit"};
const CTextPair kUsbRadio{"USB", "USB"};
const CTextPair kComRadio{"COM", "COM"};
const char* const kNoPort = "NULL";
const char* const kFileFilter = "*.bin";
} // namespace

CUpgradeDlg::CUpgradeDlg(CLinkSession& session, QWidget* parent, IFileChooser* chooser)
    : CTuningDialog(CDialogUnits::Arial10(), kWidth, kHeight, parent), m_session(session),
      m_ownChooser(chooser ? nullptr : std::make_unique<CDialogFileChooser>()),
      m_chooser(chooser ? *chooser : *m_ownChooser)
{
    CreateControls();
    FillPortList();
    ApplyTexts();
    m_pPath->setText(QString::fromStdString(m_session.Firmware().GetFirmwarePath()));
    m_pStatus->SetText(QString());
    ConnectSession();
    TakeDialogKeys();
}

CUpgradeDlg::~CUpgradeDlg() = default;

void CUpgradeDlg::CreateControls()
{
    m_pFileGroup = Place(new CSxGroupBox(QString(), this), 7, 5, 248, 40);
    m_pFileLabel = Place(new CTransparentStatic(this, SS_CENTERIMAGE), 15, 21, 46, 12);
    m_pPath = Place(new QLineEdit(this), 62, 20, 136, 13);
    SetCtrlId(m_pPath, IDC_FIRMWARE_PATH);
    m_pBrowse = Place(new QPushButton(this), 203, 19, 44, 15);
    SetCtrlId(m_pBrowse, IDC_FIRMWARE_BROWSE);
    connect(m_pBrowse, &QPushButton::clicked, this, &CUpgradeDlg::OnBrowse);

    // The interface choice: USB only, so the whole group stays hidden.
    m_pInterfaceGroup = Place(new CSxGroupBox(QString(), this), 7, 48, 248, 24);
    m_pUsbRadio = Place(new CButtonRadio(QString(), this), 15, 58, 40, 10);
    m_pComRadio = Place(new CButtonRadio(QString(), this), 60, 58, 40, 10);
    m_pPorts = Place(new QComboBox(this), 104, 57, 100, 12);
    m_pUsbRadio->setChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(m_pInterfaceGroup), static_cast<QWidget*>(m_pUsbRadio),
                       static_cast<QWidget*>(m_pComRadio), static_cast<QWidget*>(m_pPorts)})
        w->hide();

    m_pProgress = Place(new CGradientProgressCtrl(this), 7, 52, 248, 11);
    SetCtrlId(m_pProgress, IDC_FIRMWARE_PROGRESS);
    m_pStatus = Place(new CTransparentStatic(this, SS_CENTER), 7, 67, 248, 10);
    SetCtrlId(m_pStatus, IDC_FIRMWARE_STATUS);

    m_pUpdate = Place(new QPushButton(this), 143, 84, 52, 15);
    SetCtrlId(m_pUpdate, IDC_FIRMWARE_UPDATE);
    connect(m_pUpdate, &QPushButton::clicked, this, &CUpgradeDlg::OnUpdate);
    m_pQuit = Place(new QPushButton(this), 203, 84, 52, 15);
    SetCtrlId(m_pQuit, IDC_FIRMWARE_QUIT);
    connect(m_pQuit, &QPushButton::clicked, this, &CUpgradeDlg::OnCancel);
}

void CUpgradeDlg::ApplyTexts()
{
    const bool chinese = g_bChinese != 0;
    setWindowTitle(PickText(kCaption, chinese));
    m_pFileGroup->SetText(PickText(kFileGroup, chinese));
    m_pFileLabel->SetText(PickText(kFileLabel, chinese));
    m_pInterfaceGroup->SetText(PickText(kInterfaceGroup, chinese));
    m_pBrowse->setText(PickText(kBrowse, chinese));
    m_pUpdate->setText(PickText(kUpdate, chinese));
    m_pQuit->setText(PickText(kQuit, chinese));
    m_pUsbRadio->setText(PickText(kUsbRadio, chinese));
    m_pComRadio->setText(PickText(kComRadio, chinese));
}

void CUpgradeDlg::FillPortList()
{
    m_pPorts->clear();
    for (const SerialPortInfo& port : ListSerialPorts(false))
        m_pPorts->addItem(QString::fromStdString(port.friendlyName));
    if (m_pPorts->count() == 0)
        m_pPorts->addItem(QString::fromLatin1(kNoPort));
    m_pPorts->setCurrentIndex(0);
}

void CUpgradeDlg::ConnectSession()
{
    connect(&m_session, &CLinkSession::firmwareRange, this, [this](int maximum) {
        m_pProgress->SetRange(0, maximum);
        m_pProgress->SetPos(0);
    });
    connect(&m_session, &CLinkSession::firmwareProgress, this, [this](int pos) { m_pProgress->SetPos(pos); });
    connect(&m_session, &CLinkSession::firmwareStatus, this, &CUpgradeDlg::OnStatus);
    connect(&m_session, &CLinkSession::firmwareDone, this, &CUpgradeDlg::OnEnded);
    connect(&m_session, &CLinkSession::firmwareFailed, this, &CUpgradeDlg::OnEnded);
    // The device that never came back for the update ends in a connection alert.
    connect(&m_session, &CLinkSession::alert, this, [this] {
        if (!IsUpdating())
            OnEnded();
    });
}

bool CUpgradeDlg::IsUpdating() const
{
    return m_session.IsFirmwareMode() || m_session.Firmware().IsLookingForDevice();
}

void CUpgradeDlg::OnStatus(FirmwareStatusText text)
{
    if (const char* line = FirmwareStatusString(text, g_bChinese != 0))
        m_pStatus->SetText(QString::fromUtf8(line));
}

void CUpgradeDlg::OnEnded() { m_pUpdate->setEnabled(true); }

void CUpgradeDlg::OnUpdate()
{
    if (IsUpdating() || !m_pUpdate->isEnabled())
        return;
    m_pUpdate->setEnabled(false);
    CFirmwareUpdate& firmware = m_session.Firmware();
    const CFirmwareStartResult result = firmware.OnUpdate(m_pPath->text().toStdString());
    m_pPath->setText(QString::fromStdString(result.pathText));
    if (!result.started) {
        m_pUpdate->setEnabled(true);
        return;
    }
    m_pProgress->SetRange(0, firmware.ReplyCount());
    m_pProgress->SetPos(0);
}

void CUpgradeDlg::OnBrowse()
{
    CFirmwareUpdate& firmware = m_session.Firmware();
    CFileRequest request;
    const std::string pattern = firmware.GetFolderPattern();
    request.folder = pattern.empty() ? DataFileFolder() : QFileInfo(QString::fromStdString(pattern)).path();
    request.filter = QString::fromLatin1(kFileFilter);
    const std::optional<std::string> chosen = m_chooser.Choose(request, this);
    if (!chosen)
        return;
    firmware.SelectFirmwareFile(*chosen, DataFileFolder().toStdString());
    m_pPath->setText(QString::fromStdString(firmware.GetFirmwarePath()));
}

void CUpgradeDlg::EndRunningUpdate()
{
    if (IsUpdating())
        m_session.Firmware().OnCancel();
}

void CUpgradeDlg::OnCancel() { reject(); }

void CUpgradeDlg::reject()
{
    EndRunningUpdate();
    QDialog::reject();
}

void CUpgradeDlg::closeEvent(QCloseEvent* e)
{
    EndRunningUpdate();
    QDialog::closeEvent(e);
}
