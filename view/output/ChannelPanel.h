#pragma once
// The output page's whole-channel controls, beyond the band strip: both crossovers (type,
// slope, frequency), the limiter (threshold, attack, release), the channel level, the
// all-bypass check box and the all-bypass, equaliser-mode and reset buttons. The main
// form shows its own crossover and mirror buttons; these lie outside the part of the page
// it shows. Built from one table of template positions; shows values, knows no model.

#include <functional>
#include <map>

#include "view/DialogUnits.h"

class CNumEdit;
class CNumSpin;
class CXPButton;
class QCheckBox;
class QComboBox;
class QWidget;

class CChannelPanel {
public:
    // Template ids.
    enum : int {
        IDC_HP_TYPE = 1001,
        IDC_HP_SLOPE = 1014,
        IDC_HP_FREQ = 1004,
        IDC_HP_FREQ_SPIN = 1351,
        IDC_LP_TYPE = 1013,
        IDC_LP_SLOPE = 1015,
        IDC_LP_FREQ = 1005,
        IDC_LP_FREQ_SPIN = 1352,
        IDC_LIMIT_THRESHOLD = 1010,
        IDC_LIMIT_THRESHOLD_SPIN = 1308,
        IDC_LIMIT_ATTACK = 1609,
        IDC_LIMIT_ATTACK_SPIN = 1613,
        IDC_LIMIT_RELEASE = 1614,
        IDC_LEVEL = 1625,
        IDC_LEVEL_SPIN = 1626,
        IDC_ALL_BYPASS_CHECK = 1870,
        IDC_ALL_BYPASS = 1976,
        IDC_EQ_MODE = 5686,
        IDC_RESET = 5687,
    };

    // What the user did; each control calls one.
    struct Handlers {
        std::function<void()> highPassType, highPassSlope, highPassFreq;
        std::function<void()> lowPassType, lowPassSlope, lowPassFreq;
        std::function<void()> threshold, attack, release, level;
        std::function<void()> allBypass, eqMode, reset;
    };

    CChannelPanel(QWidget* page, dlu::CBaseUnits units, const Handlers& handlers);

    QComboBox* highPassType = nullptr;
    QComboBox* highPassSlope = nullptr;
    CNumEdit* highPassFreq = nullptr;
    CNumSpin* highPassFreqSpin = nullptr;
    QComboBox* lowPassType = nullptr;
    QComboBox* lowPassSlope = nullptr;
    CNumEdit* lowPassFreq = nullptr;
    CNumSpin* lowPassFreqSpin = nullptr;
    CNumEdit* threshold = nullptr;
    CNumSpin* thresholdSpin = nullptr;
    CNumEdit* attack = nullptr;
    CNumSpin* attackSpin = nullptr;
    QComboBox* release = nullptr;
    CNumEdit* level = nullptr;
    CNumSpin* levelSpin = nullptr;
    QCheckBox* allBypassCheck = nullptr;
    CXPButton* allBypass = nullptr;
    CXPButton* eqMode = nullptr;
    CXPButton* reset = nullptr;

    // The all-bypass check box and button show one state.
    void ShowAllBypass(bool on);
    // Button faces and crossover type names of the current language (g_bChinese); the
    // type lists keep their selection.
    void ApplyLanguage();
    // The slope lists offer the slopes of the set (OutputSlopeNames).
    void SetSlopeSet(int slopeSet);
    void AddIds(std::map<int, QWidget*>& ids) const;
};
