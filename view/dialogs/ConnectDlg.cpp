/*
 * Lets the user pick a transport and, for the serial one, a port. The state lives in m_choice:
 * clicks change it, and ShowChoice copies it back to the radios and the port list. Only OnOK
 * passes the chosen transport on to the session.
 */
#include "view/dialogs/ConnectDlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QPushButton>

#include "controls/ButtonRadio.h"
#include "controls/ControlMessages.h"
#include "link/LinkSession.h"
#include "model/Globals.h"

namespace {
constexpr int kWidth = 186, kHeight = 96;

struct CRadioPlace {
    TransportKind kind;
    int id;
    int y;
};
const CRadioPlace kRadios[] = {
    {TRANSPORT_USB_HID, IDC_CONNECT_USB, 10},
    {TRANSPORT_NETWORK, IDC_CONNECT_WIFI, 26},
    {TRANSPORT_COM_PORT, IDC_CONNECT_COM, 42},
};
} // namespace

CConnectDlg::CConnectDlg(CLinkSession& session, const std::vector<SerialPortInfo>& ports,
                         QWidget* parent)
    : CTuningDialog(CDialogUnits::Arial10(), kWidth, kHeight, parent), m_session(session)
{
    // The order matters: CreateControls reads the port entries from m_choice, and ShowChoice needs
    // the controls to exist.
    m_choice.Init(ports);
    CreateControls();
    ShowChoice();
    TakeDialogKeys();
}

void CConnectDlg::CreateControls()
{
    const TransportChoiceTexts& texts = GetTransportChoiceTexts(g_bChinese != 0);
    setWindowTitle(QString::fromUtf8(texts.caption));
    const char* const radioTexts[] = {texts.usb, texts.wifi, texts.com};
    auto* group = new QButtonGroup(this);
    for (const CRadioPlace& r : kRadios) {
        // radioTexts is indexed by the TransportKind value, so its order must follow that
        // enumeration, as must the slots of m_radios.
        auto* radio = Place(new CButtonRadio(QString::fromUtf8(radioTexts[r.kind]), this), 14, r.y, 160, 12);
        SetCtrlId(radio, r.id);
        group->addButton(radio);
        m_radios[r.kind] = radio;
        connect(radio, &QAbstractButton::clicked, this, [this, kind = r.kind] { OnChoose(kind); });
    }
    m_pPorts = new QComboBox(this);
    SetCtrlId(m_pPorts, IDC_CONNECT_PORTS);
    const QRect list = Units().Rect(28, 56, 146, 12);
    // The list takes its position and width from the template but its height from the combo box's
    // own size hint.
    m_pPorts->setGeometry(list.x(), list.y(), list.width(), m_pPorts->sizeHint().height());
    for (const std::string& entry : m_choice.PortEntries())
        m_pPorts->addItem(QString::fromStdString(entry));
    // activated fires only on a user's selection, so setCurrentIndex in ShowChoice does not come
    // back here.
    connect(m_pPorts, &QComboBox::activated, this, [this](int index) { m_choice.SelectPort(index); });

    m_pLink = Place(new QPushButton(QString::fromUtf8(texts.ok), this), 124, 76, 50, 14);
    SetCtrlId(m_pLink, 1);
    connect(m_pLink, &QPushButton::clicked, this, &CConnectDlg::OnOK);
}

void CConnectDlg::ShowChoice()
{
    // setChecked emits no clicked signal, so this does not call OnChoose again.
    m_radios[m_choice.Choice()]->setChecked(true);
    m_pPorts->setCurrentIndex(m_choice.PortSelection());
    m_pPorts->setEnabled(m_choice.IsPortListEnabled());
}

void CConnectDlg::OnChoose(TransportKind kind)
{
    m_choice.Choose(kind);
    ShowChoice();
}

void CConnectDlg::OnOK()
{
    m_bChanged = m_choice.Accept();
    // The session has the new transport before accept() ends the dialog, so code running after the
    // dialog already finds it set.
    m_session.SetTransportKind(m_choice.Choice());
    accept();
}
