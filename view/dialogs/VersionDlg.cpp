#include "view/dialogs/VersionDlg.h"

#include <QLabel>
#include <QPushButton>

#include "controls/ControlMessages.h"
#include "controls/HyLink.h"
#include "controls/SkinTable.h"
#include "controls/TextEdits.h"
#include "controls/TransparentStatic.h"
#include "link/DeviceLink.h"
#include "link/LinkSession.h"
#include "model/Conversions.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"

namespace {
constexpr int kWidth = 203, kHeight = 72;
constexpr int kIdTextLength = 12;  // the last byte of the field is never shown
constexpr int kSerialLength = 25;  // all 24 bytes

const CTextPair kOpeningCaption{"帮助", "About"};
const CTextPair kToggledCaption{"关于", "About"};
const CTextPair kQuit{"退出", "Quit"};
const CTextPair kFirmware{"设备固件更新", "Firmware Update"};
const char* const kSoftwareVersion = "PNQZ-AV1.05    2016";
const char* const kSerialPrefix = "S/N:";

// What the language button offers: the other language, named as a user of this system reads it.
QString LanguageButtonText(bool chinese, bool systemChinese)
{
    if (chinese)
        return QStringLiteral("English");
    return systemChinese ? QStringLiteral("中文") : QStringLiteral("Chinese");
}
} // namespace

CVersionDlg::CVersionDlg(CLinkSession& session, CVersionDlgActions actions, QWidget* parent)
    : CTuningDialog(CDialogUnits::Arial10(), kWidth, kHeight, parent), m_session(session),
      m_actions(std::move(actions))
{
    CreateControls();
    m_session.Link().SetFirmwareMode(false);
    ApplyTexts(true);
    ShowDeviceFacts();
    TakeDialogKeys();
}

void CVersionDlg::CreateControls()
{
    m_pFirmware = Place(new QPushButton(this), 67, 58, 66, 13);
    SetCtrlId(m_pFirmware, IDC_FIRMWARE_BUTTON);
    connect(m_pFirmware, &QPushButton::clicked, this, &QDialog::accept);

    // A bitmap static takes the size of its bitmap.
    m_pPicture = new QLabel(this);
    SetCtrlId(m_pPicture, IDC_VERSION_PICTURE);
    const QPixmap picture = LoadSkin(IDB_VERSION_PICTURE);
    m_pPicture->setPixmap(picture);
    m_pPicture->setGeometry(QRect(Units().Rect(0, 6, 107, 34).topLeft(), picture.size()));

    m_pVersion = Place(new CTransparentStatic(this), 111, 20, 89, 8);
    SetCtrlId(m_pVersion, IDC_SOFTWARE_VERSION);
    m_pVersion->SetText(QString::fromLatin1(kSoftwareVersion));
    m_pIdent = Place(new CTransparentStatic(this), 111, 5, 89, 8);
    SetCtrlId(m_pIdent, IDC_DEVICE_ID);
    for (const auto& [id, x] : {std::pair{IDC_HIDDEN_LABEL_A, 10}, std::pair{IDC_HIDDEN_LABEL_B, 29}}) {
        auto* label = Place(new CTransparentStatic(this), x, 3, 16, 8);
        SetCtrlId(label, id);
        label->hide();
    }

    m_pQuit = Place(new QPushButton(this), 144, 58, 50, 13);
    SetCtrlId(m_pQuit, IDC_VERSION_QUIT);
    connect(m_pQuit, &QPushButton::clicked, this, &QDialog::reject);

    m_pWebLink = new CHyLink(this);
    SetCtrlId(m_pWebLink, IDC_WEB_LINK);
    m_pWebLink->hide();

    m_pLanguage = Place(new QPushButton(this), 6, 58, 50, 13);
    SetCtrlId(m_pLanguage, IDC_LANGUAGE_BUTTON);
    connect(m_pLanguage, &QPushButton::clicked, this, &CVersionDlg::OnToggleLanguage);

    m_pSerial = Place(new CSN_Edit(this), 77, 40, 123, 11);
    SetCtrlId(m_pSerial, IDC_SERIAL_EDIT);
    m_pSerial->setAlignment(Qt::AlignCenter);
    m_pSerial->setReadOnly(true);
}

void CVersionDlg::ShowDeviceFacts()
{
    m_pIdent->SetText(QString::fromLatin1(FixedToString(g_SystemArea + kSysIdText, kIdTextLength)));
    m_pSerial->setText(QString::fromLatin1(kSerialPrefix) +
                       QString::fromLatin1(FixedToString(g_SystemArea + kSysSerial, kSerialLength)));
}

void CVersionDlg::ApplyTexts(bool opening)
{
    const bool chinese = g_bChinese != 0;
    ApplyDialogFont();
    // The device's identification and the version are Latin text: in the Chinese font
    // their line is taller than the labels and loses its bottom row.
    for (CTransparentStatic* label : {m_pVersion, m_pIdent})
        label->setFont(Units().Font(false));
    setWindowTitle(PickText(opening ? kOpeningCaption : kToggledCaption, chinese));
    m_pQuit->setText(PickText(kQuit, chinese));
    m_pFirmware->setText(PickText(kFirmware, chinese));
    m_pLanguage->setText(LanguageButtonText(chinese, m_actions.systemReadsChinese && m_actions.systemReadsChinese()));
}

void CVersionDlg::OnToggleLanguage()
{
    g_bChinese = g_bChinese ? 0 : 1;
    ApplyTexts(false);
    if (m_actions.languageChanged)
        m_actions.languageChanged();
}
