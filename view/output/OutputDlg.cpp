#include "view/output/OutputDlg.h"

#include <QPainter>

#include "controls/FStatic.h"
#include "model/KTV_Data.h"

// The band strip and the channel controls come in their own files.
class CBandStrip {};
class CChannelPanel {};

COutputDlg::COutputDlg(CKTV_Data& model, CLinkSession& session, CFStatic* graph, QWidget* parent)
    : QWidget(parent), m_model(model), m_session(session), m_pGraph(graph)
{
    resize(kOutputPageShownSize);
    hide();
}

COutputDlg::~COutputDlg() = default;

void COutputDlg::ShowPage(bool show) { setVisible(show); }
void COutputDlg::RefreshFromChannel() {}
void COutputDlg::SelectBand(int) {}
void COutputDlg::ApplyLanguage() {}
void COutputDlg::UpdateMode(int) {}
void COutputDlg::ToggleAllBypass() {}
void COutputDlg::SwitchEqMode() {}
void COutputDlg::EnableBandEdits(int) {}
void COutputDlg::ShowAllBypass() {}
void COutputDlg::ShowBandBypass(BOOL, int) {}
void COutputDlg::HighlightBandLabel(int, BOOL) {}
void COutputDlg::HighlightEdit(int, int, BOOL) {}
void COutputDlg::SetBandFreq(int) {}
void COutputDlg::SetBandQ(int) {}
void COutputDlg::SetBandGain(int) {}
void COutputDlg::SetBandGainFromSlider(int) {}
void COutputDlg::ToggleBandBypass(int) {}
void COutputDlg::OnHighPassType() {}
void COutputDlg::OnHighPassSlope() {}
void COutputDlg::OnHighPassFreq() {}
void COutputDlg::OnLowPassType() {}
void COutputDlg::OnLowPassSlope() {}
void COutputDlg::OnLowPassFreq() {}
void COutputDlg::OnLimiterThreshold() {}
void COutputDlg::OnLimiterAttack() {}
void COutputDlg::OnLimiterRelease() {}
void COutputDlg::OnChannelLevel() {}
void COutputDlg::OnResetAllEq() {}
QWidget* COutputDlg::Control(int) const { return nullptr; }
void COutputDlg::SetQuestion(PageQuestion question) { m_question = std::move(question); }
CKTV_OutData* COutputDlg::Channel() const { return nullptr; }
bool COutputDlg::Ask(const QString&, bool) { return false; }
void COutputDlg::SetAllBypassShown(BOOL) {}
void COutputDlg::SetEqModeShown(int) {}
void COutputDlg::RedrawGraph(int) {}
void COutputDlg::paintEvent(QPaintEvent*) {}
bool COutputDlg::eventFilter(QObject* watched, QEvent* event) { return QWidget::eventFilter(watched, event); }
