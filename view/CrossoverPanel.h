#pragma once
// The crossover of the current channel beside the graph: high-pass and low-pass type,
// slope and frequency. Every change goes to the current channel's filter and to the same
// filter of every channel of its link group; the high-pass never rises above the
// low-pass, nor the low-pass below the high-pass.

#include <QObject>

class CComBoxBtn;
class CFontStatic;
class CFilter;
class CNumEdit;
class CNumSpin;
class IMainForm;

// Graph items of the two crossover filters.
inline constexpr int kGraphItemHighPass = 31;
inline constexpr int kGraphItemLowPass = 32;

class CCrossoverPanel : public QObject {
    Q_OBJECT
public:
    explicit CCrossoverPanel(IMainForm& form);

    void OnHighPassType();
    void OnHighPassSlope();
    void OnHighPassFreq();
    void OnLowPassType();
    void OnLowPassSlope();
    void OnLowPassFreq();
    // A drop-list choice (WM_DROPLIST_SELECT: list id, entry); false for a list id that
    // is not the crossover's.
    bool OnDropListSelect(int listId, int index);
    // A crossover dragged on the graph (item 31 or 32).
    void ApplyGraphChange(int item);

    void RefreshCrossover();
    void ApplyLanguage(bool chinese);
    // The slope lists offer the slopes of the set (0: 12 to 48 dB/Oct and off; 1: 12
    // and 24 dB/Oct), which the view mode gives every output's crossovers.
    void SetSlopeSet(int slopeSet);

    CComBoxBtn* HighPassType() const { return m_pHpType; }
    CComBoxBtn* HighPassSlope() const { return m_pHpSlope; }
    CComBoxBtn* LowPassType() const { return m_pLpType; }
    CComBoxBtn* LowPassSlope() const { return m_pLpSlope; }
    CNumEdit* HighPassEdit() const { return m_pHpEdit; }
    CNumEdit* LowPassEdit() const { return m_pLpEdit; }
    CNumSpin* HighPassSpin() const { return m_pHpSpin; }
    CNumSpin* LowPassSpin() const { return m_pLpSpin; }
    CFontStatic* ChannelCaption() const { return m_pChannel; }

private:
    void ShowChannelCaption(bool chinese);
    enum class Field { Type, Slope, Frequency };
    CFilter* Filter(int channel, bool highPass) const;
    // Sets the field on the current channel's filter (unless includeCurrent is false) and
    // on the same filter of every channel linked with it, then redraws the graph with
    // that filter highlighted.
    void Apply(bool highPass, Field field, int value, bool includeCurrent = true);

    IMainForm& m_form;
    CFontStatic* m_pChannel = nullptr;
    CComBoxBtn* m_pHpType = nullptr;
    CComBoxBtn* m_pHpSlope = nullptr;
    CComBoxBtn* m_pLpType = nullptr;
    CComBoxBtn* m_pLpSlope = nullptr;
    CNumEdit* m_pHpEdit = nullptr;
    CNumEdit* m_pLpEdit = nullptr;
    CNumSpin* m_pHpSpin = nullptr;
    CNumSpin* m_pLpSpin = nullptr;
    int m_nSlopeSet = 0;
};
