#pragma once
// The 31 band columns of the output page: number, frequency, Q and gain edits (each with
// its hidden spin), the gain fader and the bypass button. Built from the one description
// in BandLayout.h; each column's controls call back with their band index. The strip
// shows values; it knows no model.

#include <QColor>
#include <QPointer>

#include <array>
#include <functional>
#include <map>
#include <optional>

#include "view/output/BandLayout.h"
#include "view/DialogUnits.h"

class CBitmapSlider;
class CFontStatic;
class CNumEdit;
class CNumSpin;
class CXPButton;
class QObject;
class QWidget;

struct CBandColumn {
    CFontStatic* number = nullptr;
    CNumEdit* frequency = nullptr;
    CNumSpin* frequencySpin = nullptr;
    CNumEdit* q = nullptr;
    CNumSpin* qSpin = nullptr;
    CNumEdit* gain = nullptr;
    CNumSpin* gainSpin = nullptr;
    CBitmapSlider* slider = nullptr;
    CXPButton* bypass = nullptr;
};

class CBandStrip {
public:
    static constexpr int kBands = band_layout::kBands;
    // The number labels: resting and highlighted (the band last edited).
    static inline const QColor kNumberColour{0xC8, 0xD0, 0xDC};
    static inline const QColor kNumberHighlight{0xFF, 0x3B, 0x30};
    static constexpr int kNumberHeight = 15;

    // What the user did to band b.
    struct Handlers {
        std::function<void(int)> frequency;
        std::function<void(int)> q;
        std::function<void(int)> gain;
        std::function<void(int)> gainFromSlider;
        std::function<void(int)> bypass;
    };
    enum class Role { Frequency, Q, Gain, Slider, Other };
    struct Where {
        int band;
        Role role;
    };

    CBandStrip(QWidget* page, dlu::CBaseUnits units, const Handlers& handlers);

    const CBandColumn& Column(int band) const { return m_columns[static_cast<size_t>(band)]; }

    // Spins (and with them the edits) and the fader.
    void Show(int band, int frequency, int q, int gain);
    void ShowGain(int band, int gain);
    // Bypassed: button checked, "0.0" in the gain edit, fader at 0 dB (the band keeps its
    // gain). Not bypassed: only the button.
    void ShowBypass(bool bypassed, int band);
    // Frequency and Q can be typed only in the parametric mode.
    void EnableEdits(bool parametric);
    void HighlightNumber(int band, bool on);
    void HighlightEdit(int band, int which, bool on);

    // Which band and control a widget is (for the keyboard).
    std::optional<Where> Find(const QObject* widget) const;
    // Every control of the strip, by template id.
    void AddIds(std::map<int, QWidget*>& ids) const;
    // Controls that take the keyboard (edits and faders).
    std::vector<QWidget*> KeyboardControls() const;

private:
    void Build(QWidget* page, int band, dlu::CBaseUnits units, const Handlers& handlers);
    CNumEdit* EditOf(int band, int which) const;

    std::array<CBandColumn, kBands> m_columns;
    int m_nHighlightedNumber = -1;
    CNumEdit* m_pHighlightedEdit = nullptr;
};
