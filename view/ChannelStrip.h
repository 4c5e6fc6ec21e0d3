#pragma once
// One output channel's strip of the main form: select and label buttons, output switch,
// phase, gain fader with its edit, and the hidden curve button, link-group chooser and
// level lamp. Built six times from one description (the layout table); each handler
// captures its channel. Edits go to the channel's model setters; the change scan sends
// them.

#include <QObject>

class CBitmapSlider;
class CFontStatic;
class CKTV_OutData;
class CNumEdit;
class CNumSpin;
class CSLamp;
class CXPButton;
class IMainForm;
class QComboBox;

class CChannelStrip : public QObject {
    Q_OBJECT
public:
    CChannelStrip(IMainForm& form, int channel);

    int Channel() const { return m_nChannel; }

    // ---- handlers (the form's message map reaches them through the controls)
    void ToggleChannelMute();
    void ToggleChannelPhase();
    void SetChannelGainFromControls();
    void SetGainFromSlider(bool released);
    void ToggleCurveVisible();
    void OnSelectClicked();

    // ---- refresh
    void RefreshFromModel();  // switch, curve button, phase, gain
    void RefreshChannelGain(); // spin and fader from the model's gain
    void RefreshBasic();       // phase and gain: what a linked change copies
    void RefreshLinkedGain();  // RefreshBasic for every channel linked with this one
    void RefreshGainText();   // the off text follows the language
    void ApplyLanguage(bool chinese);

    // Selection look: the label button, the curve button and the channel button.
    void ShowSelected(bool selected);
    void SetChannelButton(bool checked);
    bool ChannelButtonChecked() const;
    void SetLevel(int code);

    CXPButton* SelectButton() const { return m_pSelect; }
    CXPButton* LabelButton() const { return m_pLabel; }
    CXPButton* MuteButton() const { return m_pMute; }
    CXPButton* PhaseButton() const { return m_pPhase; }
    CXPButton* CurveButton() const { return m_pCurve; }
    CNumEdit* GainEdit() const { return m_pGainEdit; }
    CNumSpin* GainSpin() const { return m_pGainSpin; }
    CBitmapSlider* GainSlider() const { return m_pGainSlider; }
    QComboBox* LinkCombo() const { return m_pLinkCombo; }

signals:
    // The link-group chooser picked a group for this channel.
    void linkGroupChosen(int group, int channel);

private:
    CKTV_OutData* Output() const;

    IMainForm& m_form;
    const int m_nChannel;
    CXPButton* m_pSelect = nullptr;
    CXPButton* m_pLabel = nullptr;
    CXPButton* m_pMute = nullptr;
    CXPButton* m_pPhase = nullptr;
    CXPButton* m_pCurve = nullptr;
    CNumEdit* m_pGainEdit = nullptr;
    CNumSpin* m_pGainSpin = nullptr;
    CBitmapSlider* m_pGainSlider = nullptr;
    QComboBox* m_pLinkCombo = nullptr;
    CSLamp* m_pLamp = nullptr;
};

// The edit shows exactly the off text of the message language ("OFF" or "关闭").
bool ShowsOffText(const CNumEdit* edit);
