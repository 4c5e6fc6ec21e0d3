#pragma once
// The input gain of the main form (music input 1): fader, edit with its hidden spin, and
// the hidden input switch. Raising the gain from off turns the input on. A gain asked
// for stops at the device's own music gain limits.

#include <QObject>

class CBitmapSlider;
class CMusic_InData;
class CNumEdit;
class CNumSpin;
class CXPButton;
class IMainForm;

class CInputPanel : public QObject {
    Q_OBJECT
public:
    explicit CInputPanel(IMainForm& form);

    void OnInputGain();
    void OnInputGainSlider(bool released);
    void OnInputMute();
    void RefreshFromModel();
    // The music gain limits the device reported (system area), within the form's 0..66.
    struct Limits {
        int lower, upper;
    };
    static Limits DeviceLimits();
    void RefreshGainText();

    CNumEdit* GainEdit() const { return m_pEdit; }
    CNumSpin* GainSpin() const { return m_pSpin; }
    CBitmapSlider* GainSlider() const { return m_pSlider; }
    CXPButton* SwitchButton() const { return m_pSwitch; }

private:
    CMusic_InData* Input() const;
    // Gain v with the switch turned on, when it differs from the present gain.
    void TakeGain(int v);

    IMainForm& m_form;
    CNumEdit* m_pEdit = nullptr;
    CNumSpin* m_pSpin = nullptr;
    CBitmapSlider* m_pSlider = nullptr;
    CXPButton* m_pSwitch = nullptr;
};
