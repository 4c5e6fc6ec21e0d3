#pragma once
// Delays of the six channels and the listening positions: the delay edits in the strips,
// the unit keys (ms, cm, inch), and the hidden Up and Down buttons, labels, unit list,
// position buttons and position caption. A delay edit writes the current position's row
// of the delay table and the channel's delay; the change scan sends both.

#include <QObject>
#include <QString>

#include <array>

class CBitButton;
class CComBoxBtn;
class CFontStatic;
class CNumEdit;
class CNumSpin;
class CXPButton;
class IMainForm;

class CDelayPanel : public QObject {
    Q_OBJECT
public:
    explicit CDelayPanel(IMainForm& form);

    QString FormatDelay(int steps) const;
    void SetDelayUnit(int unit);
    // A visible unit key (or one of the hidden second set) was pressed.
    void OnUnitButton(int unit);
    void SetChannelDelay(int steps, int channel);
    void RefreshDelayLabels();
    // WM_BUTTON_REPEAT of an Up or Down button; false for another id.
    bool OnButtonRepeat(int id, int repeatCount);
    void StepDelayUp(int channel, int repeatCount);
    void StepDelayDown(int channel, int repeatCount);
    void SelectListeningPosition(int position);
    void ApplyListeningPosition(int position, bool select);
    void ShowPositionCaption(int position);
    // The one single write this panel queues: the delay table (item 64). It goes out
    // through the change scan while connected.
    void QueueDelayField();
    // The unit keys, the hidden set and the unit list show g_nDelayUnit (after the delay
    // manager changed it).
    void SyncUnitControls();
    void ApplyLanguage(bool chinese);

    int CurrentPosition() const;
    CNumEdit* DelayEdit(int channel) const { return m_edits[static_cast<size_t>(channel)]; }
    CNumSpin* DelaySpin(int channel) const { return m_spins[static_cast<size_t>(channel)]; }
    CFontStatic* DelayLabel(int channel) const { return m_labels[static_cast<size_t>(channel)]; }
    CBitButton* UnitButton(int unit) const { return m_units[static_cast<size_t>(unit)]; }
    CComBoxBtn* UnitList() const { return m_pUnitList; }
    CXPButton* PositionButton(int position) const { return m_positions[static_cast<size_t>(position)]; }
    CFontStatic* PositionCaptionLabel() const { return m_pCaption; }

signals:
    // The hidden mode-file buttons: open (false) or save (true) the delay file.
    void modeFileRequested(bool save);

private:
    int RowDelay(int position, int channel) const;
    void SetRowDelay(int position, int channel, int steps);
    void ShowChannelDelay(int channel, int steps);
    void SetCurrentPosition(int position);
    void Step(int channel, int repeatCount, int direction);

    IMainForm& m_form;
    std::array<CNumEdit*, 6> m_edits{};
    std::array<CNumSpin*, 6> m_spins{};
    std::array<CFontStatic*, 6> m_labels{};
    std::array<CXPButton*, 6> m_ups{};
    std::array<CXPButton*, 6> m_downs{};
    std::array<CBitButton*, 3> m_units{};
    std::array<CBitButton*, 3> m_hiddenUnits{};
    std::array<bool, 3> m_unitOn{};
    CComBoxBtn* m_pUnitList = nullptr;
    std::array<CXPButton*, 4> m_positions{};
    CFontStatic* m_pCaption = nullptr;
};

// Step size of a held Up or Down button after `repeatCount` notices: 1 for the first 10,
// then 20 up to the 20th, then 30.
int DelayRepeatStep(int repeatCount);
