#include "view/MsgBox.h"

#include <QMessageBox>

#include "controls/ControlMessages.h"
#include "model/Globals.h"
#include "view/MainTexts.h"
#include "view/PlainBox.h"

CMsgBox::CMsgBox() : QWidget(nullptr)
{
    setObjectName(QString::fromLatin1(kWindowName));
    m_timer.setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the box stays its full second.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kCloseAfterMs);
    connect(&m_timer, &QTimer::timeout, this, &CMsgBox::OnTimer);
}

CMsgBox::~CMsgBox()
{
    m_timer.stop();
}

void CMsgBox::CreateIfNeeded(QWidget* parent)
{
    if (m_bCreated)
        return;
    // A child that is never shown: it only carries the timer.
    setParent(parent);
    SetCtrlId(this, kWindowId);
    setGeometry(0, 0, 0, 0);
    setVisible(false);
    m_bCreated = true;
}

void CMsgBox::ShowTimed(const QString& text)
{
    QMessageBox box(parentWidget());
    PreparePlainBox(box, false, text);
    box.setIcon(QMessageBox::NoIcon);
    box.addButton(Text(MainText::ButtonOk, g_bChinese != 0), QMessageBox::AcceptRole);
    m_pBox = &box;
    m_timer.start();
    box.exec();
    m_timer.stop();
    m_pBox = nullptr;
}

void CMsgBox::OnTimer()
{
    if (m_pBox)
        m_pBox->accept();
}
