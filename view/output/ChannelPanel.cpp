/*
 * Creates the channel controls of the output page, places them from one table and ties each to a
 * handler. The helpers find a control's rectangle by its id, give the control that id and connect
 * its user signal, so the constructor only lists what is wanted. Values come in through the public
 * control pointers and go out as handler calls. After construction ApplyLanguage must run once,
 * because the buttons get their faces only there.
 */
#include "view/output/ChannelPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>

#include "controls/ControlMessages.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/XPButton.h"
#include "model/Globals.h"
#include "view/output/OutputTexts.h"

namespace {

// Template rectangles (dialog units). The drop lists' template heights include their
// open list; the closed box is one edit row high.
constexpr int kRowHeight = 12;
constexpr int kSpinWidth = 10;
struct Place {
    int id, x, y, w, h;
};
// Looked up by id, so the order of rows is free, but an id may stand here only once: the first
// match wins. The spins have no rows, as MakeEdit places them beside their edits.
constexpr Place kPlaces[] = {
    {CChannelPanel::IDC_HP_TYPE, 418, 160, 48, kRowHeight},
    {CChannelPanel::IDC_HP_SLOPE, 418, 215, 48, kRowHeight},
    {CChannelPanel::IDC_HP_FREQ, 418, 188, 48, kRowHeight},
    {CChannelPanel::IDC_LP_TYPE, 470, 160, 48, kRowHeight},
    {CChannelPanel::IDC_LP_SLOPE, 470, 215, 48, kRowHeight},
    {CChannelPanel::IDC_LP_FREQ, 470, 188, 48, kRowHeight},
    {CChannelPanel::IDC_LIMIT_THRESHOLD, 562, 175, 44, kRowHeight},
    {CChannelPanel::IDC_LIMIT_ATTACK, 562, 203, 44, kRowHeight},
    {CChannelPanel::IDC_LIMIT_RELEASE, 562, 230, 44, kRowHeight},
    {CChannelPanel::IDC_LEVEL, 401, 320, 44, kRowHeight},
    {CChannelPanel::IDC_ALL_BYPASS_CHECK, 59, 201, 51, 10},
    {CChannelPanel::IDC_ALL_BYPASS, 958, 78, 36, 14},
    {CChannelPanel::IDC_EQ_MODE, 956, 19, 38, 12},
    {CChannelPanel::IDC_RESET, 959, 52, 38, 12},
};

QRect RectOf(int id, dlu::CBaseUnits units)
{
    for (const Place& p : kPlaces)
        if (p.id == id)
            return dlu::Rect(p.x, p.y, p.w, p.h, units);
    // An id without a row gives a null rectangle, which would leave its control with no size at
    // the page's corner.
    return {};
}

template <typename W>
W* Make(QWidget* page, int id, dlu::CBaseUnits units)
{
    // The page is the Qt parent and deletes the control, so the panel's plain pointers own
    // nothing.
    auto* w = new W(page);
    SetCtrlId(w, id);
    w->setGeometry(RectOf(id, units));
    return w;
}

QComboBox* MakeList(QWidget* page, int id, dlu::CBaseUnits units, const QStringList& items,
                    const std::function<void()>& onChange)
{
    auto* list = Make<QComboBox>(page, id, units);
    list->addItems(items);
    list->setCurrentIndex(0);
    // Qt sends activated only when the user picks an item, not on setCurrentIndex, so showing a
    // channel does not come back as an edit. The lambda keeps its own copy of the handler.
    QObject::connect(list, &QComboBox::activated, page, [onChange] { onChange(); });
    return list;
}

// An edit with its visible spin to its right. kindFirst: the kind is set before the spin
// is bound, so the spin steps along the frequency grid.
CNumEdit* MakeEdit(QWidget* page, int id, int spinId, dlu::CBaseUnits units, int minimum, int maximum,
                   bool kindFirst, int kind, const std::function<void()>& onChange, CNumSpin*& spin)
{
    auto* edit = Make<CNumEdit>(page, id, units);
    if (kindFirst)
        edit->SetKind(kind);
    spin = new CNumSpin(page);
    SetCtrlId(spin, spinId);
    const QRect r = edit->geometry();
    // QRect::right() is left + width - 1, hence the + 1: an edit at 100 with width 60 has right()
    // 159, and the spin starts at 160, touching it.
    spin->setGeometry(r.right() + 1, r.top(), dlu::X(kSpinWidth, units), r.height());
    spin->SetBuddyEdit(edit);
    spin->SetRange32(minimum, maximum);
    // Edit and spin share one handler, which therefore need not know which of the two was used.
    QObject::connect(edit, &CNumEdit::Command, page, [onChange] { onChange(); });
    QObject::connect(spin, &CNumSpin::Command, page, [onChange] { onChange(); });
    return edit;
}

CXPButton* MakeButton(QWidget* page, int id, dlu::CBaseUnits units, const std::function<void()>& onClick)
{
    auto* b = new CXPButton(page);
    SetCtrlId(b, id);
    // Only the corner of the table's rectangle is used here, not its width and height.
    b->move(RectOf(id, units).topLeft());
    b->SetCheck(FALSE);
    QObject::connect(b, &CXPButton::clicked, page, [onClick] { onClick(); });
    return b;
}

// The reference to an array of exactly six makes a face table of another length fail to compile.
void SetFaces(CXPButton* b, const unsigned (&faces)[6])
{
    b->SetBitmaps(faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]);
}

void RefillKeepingSelection(QComboBox* list, const QStringList& items)
{
    // Clearing and filling move the current index, which would otherwise be signalled as a change.
    // The index is read before clear() because clear() loses it.
    const QSignalBlocker quiet(list);
    const int selection = list->currentIndex();
    list->clear();
    list->addItems(items);
    // An index past the end of a shorter list leaves nothing selected: 5 in a list of four items
    // becomes -1.
    list->setCurrentIndex(selection);
}

} // namespace

CChannelPanel::CChannelPanel(QWidget* page, dlu::CBaseUnits u, const Handlers& h)
{
    // The type names start in English; ApplyLanguage replaces them when the other language is set.
    const QStringList types = OutputTypeNames(false);
    const QStringList slopes = OutputSlopeNames();
    highPassType = MakeList(page, IDC_HP_TYPE, u, types, h.highPassType);
    highPassSlope = MakeList(page, IDC_HP_SLOPE, u, slopes, h.highPassSlope);
    lowPassType = MakeList(page, IDC_LP_TYPE, u, types, h.lowPassType);
    lowPassSlope = MakeList(page, IDC_LP_SLOPE, u, slopes, h.lowPassSlope);
    release = MakeList(page, IDC_LIMIT_RELEASE, u, OutputReleaseNames(), h.release);

    // In the template's set-up order: threshold, attack, level, low-pass, high-pass.
    threshold = MakeEdit(page, IDC_LIMIT_THRESHOLD, IDC_LIMIT_THRESHOLD_SPIN, u, 0, 360, false, 0, h.threshold,
                         thresholdSpin);
    // Offset, scale and kind go to the edit only; the spin keeps counting whole steps from 0 to
    // 360, and the handler reads those steps.
    threshold->SetOffset(30.0);
    threshold->SetScale(0.1);
    threshold->SetKind(24);
    attack = MakeEdit(page, IDC_LIMIT_ATTACK, IDC_LIMIT_ATTACK_SPIN, u, 0, 106, false, 0, h.attack, attackSpin);
    attack->SetKind(5);
    level = MakeEdit(page, IDC_LEVEL, IDC_LEVEL_SPIN, u, 0, 60, false, 0, h.level, levelSpin);
    level->SetScale(1.0);
    level->SetOffset(60.0);
    level->SetKind(25);
    level->setMaxLength(6);
    lowPassFreq = MakeEdit(page, IDC_LP_FREQ, IDC_LP_FREQ_SPIN, u, 20, 20000, true, 8, h.lowPassFreq,
                           lowPassFreqSpin);
    highPassFreq = MakeEdit(page, IDC_HP_FREQ, IDC_HP_FREQ_SPIN, u, 20, 20000, true, 8, h.highPassFreq,
                            highPassFreqSpin);

    allBypassCheck = Make<QCheckBox>(page, IDC_ALL_BYPASS_CHECK, u);
    allBypassCheck->setText(QStringLiteral("All ByPass"));
    // clicked follows the user's click but not setChecked, so ShowAllBypass can set the box from
    // within the command without starting it again.
    QObject::connect(allBypassCheck, &QCheckBox::clicked, page, [f = h.allBypass] { f(); });
    allBypass = MakeButton(page, IDC_ALL_BYPASS, u, h.allBypass);
    allBypass->setText(QStringLiteral("ALLBYPASS"));
    eqMode = MakeButton(page, IDC_EQ_MODE, u, h.eqMode);
    reset = MakeButton(page, IDC_RESET, u, h.reset);
}

void CChannelPanel::ShowAllBypass(bool on)
{
    allBypassCheck->setChecked(on);
    allBypass->SetCheck(on ? TRUE : FALSE);
}

void CChannelPanel::ApplyLanguage()
{
    // The slope and release lists are not refilled here.
    const CPageFaces& faces = OutputPageFaces(g_bChinese != 0);
    SetFaces(reset, faces.reset);
    SetFaces(eqMode, faces.eqMode);
    SetFaces(allBypass, faces.allBypass);
    const QStringList types = OutputTypeNames(g_bChinese != 0);
    RefillKeepingSelection(lowPassType, types);
    RefillKeepingSelection(highPassType, types);
    level->UpdateText(); // its off text speaks the language too
}

void CChannelPanel::SetSlopeSet(int slopeSet)
{
    // Only the index survives the change of set, so the caller must show the channel's slope again
    // afterwards.
    const QStringList slopes = OutputSlopeNames(slopeSet);
    RefillKeepingSelection(highPassSlope, slopes);
    RefillKeepingSelection(lowPassSlope, slopes);
}

void CChannelPanel::AddIds(std::map<int, QWidget*>& ids) const
{
    // The keys are read back from the controls, so the ids given at creation are the only source.
    // An id already in the map is overwritten.
    for (QWidget* w : std::initializer_list<QWidget*>{
             highPassType, highPassSlope, highPassFreq, highPassFreqSpin, lowPassType, lowPassSlope, lowPassFreq,
             lowPassFreqSpin, threshold, thresholdSpin, attack, attackSpin, release, level, levelSpin,
             allBypassCheck, allBypass, eqMode, reset})
        ids[CtrlId(w)] = w;
}
