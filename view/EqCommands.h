#pragma once
// The equaliser commands of the current channel on the main form: reset (with its
// question), and the two mirrors of the output page's all-bypass and mode switch. A reset
// covers the current channel and every channel linked with it, muted while their blocks
// go to the device as one batch.

#include <QObject>

#include <functional>

class CXPButton;
class IMainForm;

class CEqCommands : public QObject {
    Q_OBJECT
public:
    explicit CEqCommands(IMainForm& form);

    void OnResetEq();             // asks first
    void ResetLinkedEq();         // the page's reset-all button: no question
    void ResetLinkedEqForMode();  // after the page's mode switch: no question
    // The all-bypass mirror shows the current channel's state.
    void ShowAllBypass(bool on);
    void ShowEqMode(bool graphic);
    void ApplyLanguage(bool chinese);

    // What the mirrors run on the output page.
    void SetPageActions(std::function<void()> allBypass, std::function<void()> eqMode);

    CXPButton* ResetButton() const { return m_pReset; }
    CXPButton* AllBypassButton() const { return m_pAllBypass; }
    CXPButton* EqModeButton() const { return m_pEqMode; }

private:
    IMainForm& m_form;
    CXPButton* m_pReset = nullptr;
    CXPButton* m_pAllBypass = nullptr;
    CXPButton* m_pEqMode = nullptr;
    std::function<void()> m_pageAllBypass;
    std::function<void()> m_pageEqMode;
};
