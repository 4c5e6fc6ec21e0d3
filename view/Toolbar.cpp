/*
 * Creates the title bar's widgets on the form's widget and turns button clicks into calls or
 * signals. Dialog buttons go through RunDialog to the host given by SetDialogHost, Connect goes to
 * the form's session, and the language button only emits a signal. The Connect button's face
 * depends on both the language and m_bOnline, so ShowConnected stores its flag and then runs
 * ApplyLanguage. The constructor calls neither of them, so the owner has to do so once the toolbar
 * exists.
 */
#include "view/Toolbar.h"

#include <QLineEdit>

#include "controls/ControlFonts.h"
#include "controls/ControlMessages.h"
#include "controls/FontStatic.h"
#include "controls/GradientProgressCtrl.h"
#include "controls/TransparentStatic.h"
#include "controls/XPButton.h"
#include "link/LinkSession.h"
#include "model/Globals.h"
#include "model/ValueTables.h"
#include "view/DialogHost.h"
#include "view/FormControls.h"
#include "view/MainForm.h"
#include "view/MainIds.h"
#include "view/MainTexts.h"

namespace {
// Counted in QString's UTF-16 units, not in bytes.
constexpr int kPresetNameChars = 13;
// The title's colour as the form keeps it, a COLORREF: 0x00BBGGRR.
constexpr unsigned kTitleColour = 0xACACAE;
} // namespace

// The form's widget becomes this object's Qt parent and deletes it, so that widget must exist
// before the toolbar is made.
CToolbar::CToolbar(IMainForm& form) : QObject(form.FormWidget()), m_form(form)
{
    QWidget* w = form.FormWidget();
    m_pLanguage = BuildButton(w, IDC_TOOL_LANGUAGE);
    m_pProgram = BuildButton(w, IDC_TOOL_PROGRAM);
    m_pSystem = BuildButton(w, IDC_TOOL_SYSTEM);
    m_pReport = BuildButton(w, IDC_TOOL_REPORT);
    m_pAbout = BuildButton(w, IDC_TOOL_ABOUT);
    m_pDelayManager = BuildButton(w, IDC_DELAY_MANAGER);
    m_pConnect = BuildButton(w, IDC_CONNECT);
    m_pMinimise = BuildButton(w, IDC_MINIMISE);
    m_pClose = BuildButton(w, IDC_CLOSE);
    m_pProgress = new CGradientProgressCtrl(w);
    PlaceWidget(m_pProgress, IDC_PROGRESS);
    m_pTitle = new CTransparentStatic(w);
    PlaceWidget(m_pTitle, IDC_TITLE);
    m_pTitle->setFont(ArialFont(16, 900));
    // A COLORREF has red in its low byte: 0xACACAE gives red 174, green 172 and blue 172.
    m_pTitle->SetTextColor(QColor(kTitleColour & 0xFF, (kTitleColour >> 8) & 0xFF, (kTitleColour >> 16) & 0xFF));
    m_pTitle->SetText(QString::fromUtf8(g_strTitle.data(), static_cast<qsizetype>(g_strTitle.size())));
    m_pPresetName = new QLineEdit(w);
    PlaceWidget(m_pPresetName, IDC_PRESET_NAME);
    m_pPresetName->setFont(ArialFont(16, 900));
    m_pPresetCaption = new CTransparentStatic(w);
    PlaceWidget(m_pPresetCaption, IDC_PRESET_CAPTION);
    m_pPresetCaption->setFont(ArialFont(20, 500));
    m_pWindowCaption = BuildFontStatic(w, IDC_WINDOW_CAPTION);
    m_pWindowCaption->SetFontStyle(QString(), 18, QColor(255, 255, 255), 1);
    m_pWindowCaption->SetFillColor(QColor(255, 0, 0));
    m_pWindowCaption->SetText(QString::fromStdString(g_strWindowTitle));

    connect(m_pLanguage, &QAbstractButton::clicked, this, [this] { emit languageToggled(); });
    connect(m_pProgram, &QAbstractButton::clicked, this, [this] { OnProgramDialog(); });
    connect(m_pSystem, &QAbstractButton::clicked, this, [this] { OnSystemDialog(); });
    connect(m_pReport, &QAbstractButton::clicked, this, [this] { OnReportDialog(); });
    connect(m_pAbout, &QAbstractButton::clicked, this, [this] { OnVersionDialog(); });
    connect(m_pDelayManager, &QAbstractButton::clicked, this, [this] { OnDelayDialog(); });
    connect(m_pConnect, &QAbstractButton::clicked, this, [this] { OnConnect(); });
    connect(m_pMinimise, &QAbstractButton::clicked, this, [this] { OnMinimise(); });
    connect(m_pClose, &QAbstractButton::clicked, this, [this] { OnClose(); });
}

CXPButton* CToolbar::Button(int id) const
{
    for (CXPButton* b : {m_pLanguage, m_pProgram, m_pSystem, m_pReport, m_pAbout, m_pDelayManager, m_pConnect,
                         m_pMinimise, m_pClose})
        if (CtrlId(b) == id)
            return b;
    // An id that belongs to none of the nine buttons gives null.
    return nullptr;
}

// The member pointer selects which dialog the host opens. Without a host nothing opens and
// dialogClosed is not emitted. The signal goes out as soon as the call returns, so the host's
// function must not return before its dialog has closed.
void CToolbar::RunDialog(void (IDialogHost::*open)(QWidget*))
{
    if (!m_pHost)
        return;
    (m_pHost->*open)(m_form.FormWidget());
    emit dialogClosed();
}

void CToolbar::OnProgramDialog() { RunDialog(&IDialogHost::OpenProgramDialog); }
void CToolbar::OnSystemDialog() { RunDialog(&IDialogHost::OpenSystemDialog); }
void CToolbar::OnReportDialog() { RunDialog(&IDialogHost::OpenReportDialog); }
void CToolbar::OnVersionDialog() { RunDialog(&IDialogHost::OpenVersionDialog); }
void CToolbar::OnDelayDialog() { RunDialog(&IDialogHost::OpenDelayDialog); }

void CToolbar::OnConnect()
{
    // The form may have no session; the click then does nothing.
    if (CLinkSession* session = m_form.Session())
        session->ConnectButton();
}

void CToolbar::OnMinimise()
{
    if (QWidget* top = m_form.FormWidget()->window())
        top->showMinimized();
}

void CToolbar::OnClose()
{
    // Directly connected slots finish inside this emit, so their work is done before close()
    // starts to take the window down.
    emit closeRequested();
    if (QWidget* top = m_form.FormWidget()->window())
        top->close();
}

void CToolbar::ShowConnected(bool online)
{
    // Kept in a member so that a later language change redraws the Connect button in the same
    // state.
    m_bOnline = online;
    ApplyLanguage(g_bChinese != 0);
}

void CToolbar::ApplyLanguage(bool chinese)
{
    // The four ids after IDC_TOOL_LANGUAGE must belong to toolbar buttons, because Button's result
    // is used without a null check. The bitmap numbers follow c: for c = 2 they are 8702 and 8712
    // in Chinese, 8722 and 8732 otherwise.
    for (unsigned c = 1; c <= 4; ++c) {
        CXPButton* b = Button(IDC_TOOL_LANGUAGE + static_cast<int>(c));
        if (chinese)
            b->SetBitmaps(8700 + c, 8710 + c, 8710 + c, 8700 + c, 8710 + c, 8710 + c);
        else
            b->SetBitmaps(8720 + c, 8730 + c, 8730 + c, 8720 + c, 8730 + c, 8730 + c);
    }
    // The connection picks the pair and the language shifts it by two: online is 8741 with 8750 in
    // Chinese and 8743 with 8752 otherwise; offline is 8751 with 8740, or 8753 with 8742.
    if (m_bOnline)
        m_pConnect->SetBitmaps(chinese ? 8741 : 8743, chinese ? 8750 : 8752, chinese ? 8750 : 8752, 0, 0, 0);
    else
        m_pConnect->SetBitmaps(chinese ? 8751 : 8753, chinese ? 8740 : 8742, chinese ? 8740 : 8742, 0, 0, 0);
    if (chinese)
        m_pDelayManager->SetBitmaps(3352, 3353, 3353, 3352, 3353, 3353);
    else
        m_pDelayManager->SetBitmaps(3350, 3351, 3351, 3350, 3351, 3351);
    m_pAbout->setText(Text(MainText::ToolAbout, chinese));
    m_pReport->setText(Text(MainText::ToolReport, chinese));
    m_pSystem->setText(Text(MainText::ToolSystem, chinese));
    m_pProgram->setText(Text(MainText::ToolProgram, chinese));
    m_pPresetCaption->SetText(Text(MainText::PresetNameCaption, chinese));
}

void CToolbar::SetPresetName(const QString& name)
{
    // The edit and the title show the same cut text: a name of 15 characters loses its last two in
    // both.
    const QString shown = name.left(kPresetNameChars);
    m_pPresetName->setText(shown);
    m_pTitle->SetText(QString::fromUtf8(g_strTitlePrefix.data(), static_cast<qsizetype>(g_strTitlePrefix.size())) + shown);
}
