/*
 * Builds a modal box holding one centred label and an OK button that closes it; caption and label
 * are taken from g_bChinese and g_strWindowTitle at construction, so a later change shows only in
 * a new dialog.
 */
#include "app/AboutDlg.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppGlobals.h"
#include "controls/ControlMessages.h"
#include "model/Globals.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    const bool chinese = g_bChinese != 0;
    setWindowTitle(chinese ? QStringLiteral("帮助") : QStringLiteral("About"));
    setModal(true);
    m_title = new QLabel(QString::fromStdString(g_strWindowTitle), this);
    SetCtrlId(m_title, IDC_ABOUT_TITLE);
    m_title->setFont(UiFont(16, false));
    m_title->setAlignment(Qt::AlignCenter);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(ok, 0, Qt::AlignCenter);
}
