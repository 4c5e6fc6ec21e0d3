#pragma once
// The output-channel page: the 31-band equaliser strip of the current output channel
// (frequency, Q, gain, fader and bypass per band), and, beyond the part the main form
// shows, the channel's own crossover, limiter, level, all-bypass, mode and reset
// controls. The main form embeds it under the response graph, refreshes it at each
// channel selection and forwards its mirror buttons (all-bypass, equaliser mode) here.
//
// Band edits go to the model at once and are copied to the linked channels; the change
// scan sends them. The whole-channel commands (all-bypass, mode switch, reset) send the
// linked channels' blocks as one batch through the link session.
//
//   COutputDlg page(model, session, graph, tabControl);
//   page.setGeometry(QRect(tabControl->contentsRect().topLeft(), kOutputPageShownSize));
//   page.RefreshFromChannel(); page.ShowPage(true);
//   connect(&page, &COutputDlg::allBypassShown, mirror2299, ...);

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

#include "platform/Types.h"
#include "view/output/OutputPageSize.h"

class CBandStrip;
class CChannelPanel;
class CFStatic;
class CKTV_Data;
class CKTV_OutData;
class CLinkSession;

// A question with two answers; true for the confirming one (Yes or OK). yesNo picks the
// Yes/No pair, else OK/Cancel; the buttons speak the current language.
using PageQuestion = std::function<bool(QWidget* parent, const QString& text, bool yesNo)>;

class COutputDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBands = 31;
    // Which band edit HighlightEdit means.
    static constexpr int kEditFrequency = 0;
    static constexpr int kEditQ = 1;
    static constexpr int kEditGain = 2;

    COutputDlg(CKTV_Data& model, CLinkSession& session, CFStatic* graph, QWidget* parent);
    ~COutputDlg() override;

    // ---- what the main form calls ----------------------------------------------------
    void ShowPage(bool show);
    // Loads the band strip, the all-bypass state and the equaliser mode of g_nCurChannel.
    void RefreshFromChannel();
    // The graph reported a drag of band 0..30 of the current channel.
    void SelectBand(int item);
    void ApplyLanguage();
    void UpdateMode(int mode);
    // View mode 2 gives the crossovers slope set 1: the slope lists follow.
    void SetSlopeSet(int slopeSet);
    // The main form's mirror buttons (2299 all-bypass, 2306 equaliser mode) run these.
    void ToggleAllBypass();
    void SwitchEqMode();

    // ---- the band strip ------------------------------------------------------------
    void EnableBandEdits(int mode);
    void ShowAllBypass();
    void ShowBandBypass(BOOL bypassed, int band);
    void HighlightBandLabel(int band, BOOL on);
    void HighlightEdit(int band, int which, BOOL on);
    void SetBandFreq(int band);
    void SetBandQ(int band);
    void SetBandGain(int band);
    void SetBandGainFromSlider(int band);
    void ToggleBandBypass(int band);

    // ---- the channel controls --------------------------------------------------------
    void OnHighPassType();
    void OnHighPassSlope();
    void OnHighPassFreq();
    void OnLowPassType();
    void OnLowPassSlope();
    void OnLowPassFreq();
    void OnLimiterThreshold();
    void OnLimiterAttack();
    void OnLimiterRelease();
    void OnChannelLevel();
    void OnResetAllEq();

    // ---- state and look-up -------------------------------------------------------
    BOOL IsAllBypassed() const { return m_bAllBypass; }
    int EqMode() const { return m_nEqMode; }
    // A control by its template id (5000+b, 5100+b, 1004, 5686 ...); nullptr when unknown.
    QWidget* Control(int id) const;
    // Replaces the message boxes that ask before a whole-channel command (tests answer).
    void SetQuestion(PageQuestion question);

signals:
    // The main form's mirrors follow: all-bypass button 2299, equaliser-mode button 2306.
    void allBypassShown(bool on);
    void eqModeShown(bool graphic);
    // Bands of the current channel changed as a whole (reset, mode switch, all-bypass):
    // the form refreshes what it shows of the channel.
    void channelReloaded();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CKTV_OutData* Channel() const;
    bool Ask(const QString& text, bool yesNo);
    void SetAllBypassShown(BOOL on);
    void SetEqModeShown(int mode);
    void RedrawGraph(int item);
    // The band strip's handlers: edit(filter, isCurrentChannel) runs on band b of the
    // current channel, then of each linked channel, with g_csSendQueue held.
    template <typename Edit>
    void EditBand(int band, Edit&& edit);
    void ApplyBandGain(int band, int gain);
    void AfterBandEdit(int band, int which);
    // The same for one crossover filter of the current channel and its crossover partners.
    template <typename Edit>
    void EditCrossover(bool highPass, Edit&& edit);
    void ShowChannelControls(CKTV_OutData& out);
    // The bands of the channel shown last stop moving this page's faders.
    void DetachSliders();

    CKTV_Data& m_model;
    CLinkSession& m_session;
    CFStatic* m_pGraph;
    CKTV_OutData* m_pChannel = nullptr;
    std::unique_ptr<CBandStrip> m_pBands;
    std::unique_ptr<CChannelPanel> m_pPanel;
    std::map<int, QWidget*> m_ids;
    PageQuestion m_question;
    QPixmap m_backEnglish;
    QPixmap m_backChinese;
    BOOL m_bAllBypass = FALSE;
    int m_nEqMode = 0;
};
