#pragma once
// Every text and language-bound skin of the output page, both languages side by side.

#include <QString>
#include <QStringList>

enum class OutputText {
    AskBypassAll,    // all-bypass about to switch every filter off
    AskRestoreAll,   // all-bypass about to bring the filters back
    AskToGraphic,    // parametric to graphic mode
    AskToParametric, // graphic to parametric mode
    AskResetAll,
    Yes,
    No,
    Ok,
    Cancel,
};

QString OutputPageText(OutputText key, bool chinese);

// Crossover types (0 Linkwitz-Riley, 1 Bessel, 2 Butterworth), the page's slopes (slope
// set 0: 12 to 48 dB/Oct; set 1, view mode 2's: 12 and 24 dB/Oct) and the limiter's
// release choices.
QStringList OutputTypeNames(bool chinese);
QStringList OutputSlopeNames(int slopeSet = 0);
QStringList OutputReleaseNames();

// Faces of the page's buttons in the order checked, checked hover, checked pressed,
// normal, hover, pressed.
struct CPageFaces {
    unsigned reset[6];
    unsigned eqMode[6];
    unsigned allBypass[6];
};
const CPageFaces& OutputPageFaces(bool chinese);
