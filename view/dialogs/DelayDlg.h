#pragma once
// The delay manager: the six delays of the current listening position laid out like a
// car seen from above, the four positions, the delay unit, and the mode file. Every
// change goes straight to the main form's delay operations (through the actions); OK
// and Cancel only close the dialog.

#include <array>
#include <functional>

#include "view/dialogs/DelayLayout.h"
#include "view/dialogs/TuningDialog.h"

class CNumEdit;
class CNumSpin;
class CXPButton;

inline constexpr int IDD_DELAY = 361;
inline constexpr int IDC_DELAY_EDIT = 9110; // + channel
inline constexpr int IDC_DELAY_SPIN = 9120; // + channel
inline constexpr int IDC_DELAY_UNIT = 2260;
inline constexpr int IDC_DELAY_OPEN = 2269;
inline constexpr int IDC_DELAY_SAVE = 2270;
inline constexpr int IDC_DELAY_POSITION = 2066; // + position
inline constexpr int IDB_DELAY_BACK_EN = 362;
inline constexpr int IDB_DELAY_BACK_ZH = 363;

// What the dialog asks of the main form and of the file commands.
struct CDelayDlgActions {
    std::function<void(int steps, int channel)> setChannelDelay;
    std::function<void(int position)> selectListeningPosition;
    std::function<void()> updateDelayLabels;
    std::function<void()> openModeFile; // reads a mode file and makes its position current
    std::function<void()> saveModeFile;
};

class CDelayDlg : public CTuningDialog {
    Q_OBJECT
public:
    static constexpr int kChannels = delaylayout::kChannels;
    static constexpr int kPositions = delaylayout::kPositions;
    static constexpr int kMaxDelay = 960; // 20 ms in steps of one sample at 48 kHz

    explicit CDelayDlg(CDelayDlgActions actions, QWidget* parent = nullptr);

    void SetDelay(int channel);
    void OnUnit();
    void OnOpenModeFile();
    void OnSaveModeFile();
    void SelectPosition(int position);
    void LoadDelays();

    CNumEdit* DelayEdit(int channel) const { return m_edits[channel]; }
    CNumSpin* DelaySpin(int channel) const { return m_spins[channel]; }
    CXPButton* PositionButton(int position) const { return m_positions[position]; }
    CXPButton* UnitButton() const { return m_pUnit; }
    CXPButton* OkButton() const { return m_pOk; }
    CXPButton* CancelButton() const { return m_pCancel; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void CreateControls();
    void SetUpFaces();
    void ShowUnit();
    static int CurrentPosition();

    CDelayDlgActions m_actions;
    std::array<CNumEdit*, kChannels> m_edits{};
    std::array<CNumSpin*, kChannels> m_spins{};
    std::array<CXPButton*, kPositions> m_positions{};
    CXPButton* m_pOk = nullptr;
    CXPButton* m_pCancel = nullptr;
    CXPButton* m_pUnit = nullptr;
    CXPButton* m_pOpen = nullptr;
    CXPButton* m_pSave = nullptr;
};
