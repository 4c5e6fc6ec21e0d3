/*
 * Builds the reset, all-bypass and mode buttons on the form and turns their clicks into work.
 * Reset passes the form's question, runs the shared reset routine and then refreshes the display.
 * The other two hold no logic of their own: a click queues an action supplied through
 * SetPageActions, while ShowAllBypass and ShowEqMode set their checked look.
 */
#include "view/EqCommands.h"

#include "controls/XPButton.h"
#include "model/Globals.h"
#include "view/FormControls.h"
#include "view/LinkedChannels.h"
#include "view/MainForm.h"
#include "view/MainIds.h"
#include "view/MainTexts.h"

CEqCommands::CEqCommands(IMainForm& form) : QObject(form.FormWidget()), m_form(form)
{
    QWidget* w = form.FormWidget();
    m_pReset = BuildButton(w, IDC_EQ_RESET);
    m_pAllBypass = BuildButton(w, IDC_ALL_BYPASS);
    m_pEqMode = BuildButton(w, IDC_EQ_MODE);
    connect(m_pReset, &QAbstractButton::clicked, this, [this] { OnResetEq(); });
    // The page's commands run after this click has been handled, as a posted message.
    connect(m_pAllBypass, &QAbstractButton::clicked, this, [this] {
        // Until SetPageActions has supplied an action, the click does nothing. Queuing stores a
        // copy of the function, so a later SetPageActions does not change a call already waiting.
        if (m_pageAllBypass)
            QMetaObject::invokeMethod(this, m_pageAllBypass, Qt::QueuedConnection);
    });
    connect(m_pEqMode, &QAbstractButton::clicked, this, [this] {
        if (m_pageEqMode)
            QMetaObject::invokeMethod(this, m_pageEqMode, Qt::QueuedConnection);
    });
}

void CEqCommands::SetPageActions(std::function<void()> allBypass, std::function<void()> eqMode)
{
    m_pageAllBypass = std::move(allBypass);
    m_pageEqMode = std::move(eqMode);
}

void CEqCommands::OnResetEq()
{
    if (!m_form.AskOkCancel(Text(MainText::ResetQuestion, g_bChinese != 0)))
        return;
    ResetLinkedEq();
}

void CEqCommands::ResetLinkedEqForMode() { ResetLinkedEq(); }

// The leading :: in the body picks the free function; without it the name would resolve to this
// method, which takes no arguments. The page and graph are refreshed after the reset, so that they
// show the new values.
void CEqCommands::ResetLinkedEq()
{
    ::ResetLinkedEq(m_form.Model(), m_form.Session(), m_form.CurrentChannel());
    m_form.RefreshOutputPage();
    m_form.RedrawGraph(-1);
}

void CEqCommands::ShowAllBypass(bool on) { m_pAllBypass->SetCheck(on ? TRUE : FALSE); }
void CEqCommands::ShowEqMode(bool graphic) { m_pEqMode->SetCheck(graphic ? TRUE : FALSE); }

// The mode button is checked in graphic mode: its checked faces (pressed too) name that
// mode, the others the parametric one, as the graph's band labels do.
void CEqCommands::ApplyLanguage(bool chinese)
{
    if (chinese) {
        m_pEqMode->SetBitmaps(3318, 3319, 3319, 3316, 3317, 3317);
        // Both halves of the list are the same, so this button looks alike checked or unchecked.
        m_pReset->SetBitmaps(3302, 3303, 3303, 3302, 3303, 3303);
        m_pAllBypass->SetBitmaps(8812, 8813, 8813, 8810, 8811, 8811);
    } else {
        m_pEqMode->SetBitmaps(3312, 3313, 3313, 3310, 3311, 3311);
        m_pReset->SetBitmaps(3300, 3301, 3301, 3300, 3301, 3301);
        m_pAllBypass->SetBitmaps(8822, 8823, 8823, 8820, 8821, 8821);
    }
}
