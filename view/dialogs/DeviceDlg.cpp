#include "view/dialogs/DeviceDlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QPushButton>

#include <mutex>

#include "controls/ButtonRadio.h"
#include "link/DeviceLink.h"
#include "link/LinkSession.h"
#include "model/Globals.h"
#include "model/ValueTables.h"

namespace {
constexpr int kWidth = 170, kHeight = 74;
const CTextPair kCaption{"设备", "Device"};
const CTextPair kChange{"改变当前设备ID", "Change the device ID"};
const CTextPair kConnect{"连接设备", "Connect to device"};
const CTextPair kOk{"确定", "OK"};
} // namespace

CDeviceDlg::CDeviceDlg(CLinkSession& session, QWidget* parent)
    : CTuningDialog(CDialogUnits::Arial10(), kWidth, kHeight, parent)
{
    setWindowTitle(PickText(kCaption));
    auto* group = new QButtonGroup(this);
    m_pChange = Place(new CButtonRadio(PickText(kChange), this), 10, 10, 82, 12);
    m_pConnect = Place(new CButtonRadio(PickText(kConnect), this), 10, 30, 82, 12);
    group->addButton(m_pChange, 0);
    group->addButton(m_pConnect, 1);
    m_pChange->setChecked(true);
    m_pNumbers = Place(new QComboBox(this), 96, 9, 64, 12);
    m_pFound = Place(new QComboBox(this), 96, 29, 64, 12);
    m_pOk = Place(new QPushButton(PickText(kOk), this), 110, 52, 50, 14);
    connect(m_pOk, &QPushButton::clicked, this, &CDeviceDlg::OnOK);
    FillLists(session);
    TakeDialogKeys();
}

void CDeviceDlg::FillLists(CLinkSession& session)
{
    for (int n = 1; n <= kDeviceNumbers; ++n)
        m_pNumbers->addItem(QString::number(n), n);
    // The number preselected is the one the program does not address now.
    m_pNumbers->setCurrentIndex(g_DeviceAddress == 1 ? 1 : 0);
    std::array<uint16_t, kAddressTableSize> table{};
    {
        std::lock_guard lock(g_csSendQueue);
        table = session.Link().Command().GetAddressTable();
    }
    for (uint16_t number : table)
        if (number != 0)
            m_pFound->addItem(QString::number(number), number);
    m_pFound->setCurrentIndex(m_pFound->count() > 0 ? 0 : -1);
    m_nFoundDevice = m_pFound->count() > 0 ? m_pFound->itemData(0).toInt() : 0;
}

void CDeviceDlg::OnOK()
{
    m_nMode = m_pConnect->isChecked() ? 1 : 0;
    m_nDeviceNumber = m_pNumbers->currentData().toInt();
    m_nFoundDevice = m_pFound->currentIndex() >= 0 ? m_pFound->currentData().toInt() : 0;
    accept();
}
