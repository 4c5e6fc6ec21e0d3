#pragma once
// The system dialog: the input source (AUX or high level), written into the system
// area and sent at once. Its template also carries a six-channel limiter panel that
// stays hidden; its controls are built and work (linked channels follow), so the
// handlers can be reached.

#include <array>

#include "view/dialogs/TuningDialog.h"

class CFontStatic;
class CKTV_Data;
class CLinkSession;
class CNumEdit;
class CNumSpin;
class CSxGroupBox;
class QComboBox;

inline constexpr int IDD_CURSYS = 108;
inline constexpr int IDC_SOURCE_LABEL = 2061;
inline constexpr int IDC_SOURCE_LIST = 2063;
inline constexpr int IDC_LIMIT_GROUP = 2297;     // + channel
inline constexpr int IDC_LIMIT_THRESHOLD = 5620; // edits; spins 5650 + channel
inline constexpr int IDC_LIMIT_ATTACK = 5630;    // edits; spins 5660 + channel
inline constexpr int IDC_LIMIT_RELEASE = 5640;
inline constexpr int IDC_LIMIT_THRESHOLD_SPIN = 5650;
inline constexpr int IDC_LIMIT_ATTACK_SPIN = 5660;
inline constexpr int IDC_LIMIT_CAPTION = 5600; // 5600..5605

// System item of the input source.
inline constexpr int kItemInputSource = 2;

class CCurSYSDlg : public CTuningDialog {
    Q_OBJECT
public:
    static constexpr int kChannels = 6;

    CCurSYSDlg(CKTV_Data& model, CLinkSession& session, QWidget* parent = nullptr);

    void OnSourceChange(int index);
    void SetThreshold(int channel);
    void SetAttack(int channel);
    void SetRelease(int channel);

    QComboBox* SourceList() const { return m_pSourceList; }
    CFontStatic* SourceLabel() const { return m_pSourceLabel; }
    CNumSpin* ThresholdSpin(int channel) const { return m_threshold[channel].spin; }
    CNumSpin* AttackSpin(int channel) const { return m_attack[channel].spin; }
    QComboBox* ReleaseList(int channel) const { return m_release[channel]; }
    CSxGroupBox* ChannelGroup(int channel) const { return m_groups[channel]; }
    CFontStatic* Caption(int index) const { return m_captions[index]; }

private:
    struct CNumPair {
        CNumEdit* edit = nullptr;
        CNumSpin* spin = nullptr;
    };
    void CreateControls();
    CNumPair CreateNumPair(int editId, int spinId, int maximum);
    void ApplyTexts();
    void SetUpNumbers();
    void LoadValues();
    // Shows every linked channel's copy after channel i changed.
    template <class Show>
    void RefreshLinked(int channel, Show show);

    CKTV_Data& m_model;
    CLinkSession& m_session;
    CFontStatic* m_pSourceLabel = nullptr;
    QComboBox* m_pSourceList = nullptr;
    std::array<CSxGroupBox*, kChannels> m_groups{};
    std::array<CFontStatic*, kChannels> m_captions{};
    std::array<CNumPair, kChannels> m_threshold{};
    std::array<CNumPair, kChannels> m_attack{};
    std::array<QComboBox*, kChannels> m_release{};
};
