/*
 * Each Build function creates a control with the form as its parent and sets it up from the
 * LayoutEntry of its id: skins, range or kind where the control has them, then id, position and
 * visibility. Most of them finish through Place. Sliders and drop lists do not, because they take
 * only the position from the entry and not its size. An id without an entry is a programming
 * error, which Entry asserts on.
 */
#include "view/FormControls.h"

#include <QComboBox>
#include <QStringList>

#include <cassert>

#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ComBoxBtn.h"
#include "controls/ControlFonts.h"
#include "controls/ControlMessages.h"
#include "controls/FontStatic.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/SLamp.h"
#include "controls/XPButton.h"
#include "view/MainLayout.h"

namespace {

// Font of the form's numeric edits.
constexpr int kEditFontPixels = 13;

LayoutEntry Entry(int id)
{
    // With NDEBUG the assert is gone and an unknown id gets an entry with an empty rectangle: the
    // caller still receives a control it can wire, but one without a place on the form.
    const std::optional<LayoutEntry> e = FindLayout(id);
    assert(e && "every control of the form has a layout entry");
    return e.value_or(LayoutEntry{id, CtrlRole::XPButton, {0, 0, 0, 0}});
}

void Place(QWidget* w, const LayoutEntry& e)
{
    SetCtrlId(w, e.id);
    w->setGeometry(e.rect.x, e.rect.y, e.rect.w, e.rect.h);
    // An explicit hide keeps the control hidden when the form is shown later; a child that was
    // never hidden would appear together with the form.
    if (e.hidden)
        w->hide();
}

} // namespace

void PlaceWidget(QWidget* w, int id) { Place(w, Entry(id)); }

CXPButton* BuildButton(QWidget* form, int id)
{
    const LayoutEntry e = Entry(id);
    auto* b = new CXPButton(form);
    const auto& s = e.skins;
    b->SetBitmaps(s[0], s[1], s[2], s[3], s[4], s[5]);
    Place(b, e);
    return b;
}

CBitButton* BuildBitButton(QWidget* form, int id)
{
    const LayoutEntry e = Entry(id);
    auto* b = new CBitButton(form);
    b->SetBitmaps(e.skins[0], e.skins[1], e.skins[2], e.skins[3], e.skins[4], e.skins[5]);
    Place(b, e);
    return b;
}

CNumEdit* BuildEdit(QWidget* form, int id, double scale, double offset, int maxChars)
{
    const LayoutEntry e = Entry(id);
    auto* edit = new CNumEdit(form);
    edit->setFont(ArialFont(kEditFontPixels));
    edit->setAlignment(Qt::AlignCenter);
    // 0, the default, leaves the edit's own length limit as it is.
    if (maxChars > 0)
        edit->setMaxLength(maxChars);
    edit->SetScale(scale);
    edit->SetOffset(offset);
    // Frequency edits take their kind before the spin is bound, so the spin steps the
    // frequency grid; the others take it after the range.
    if (e.kind >= 0)
        edit->SetKind(e.kind);
    edit->SetRange(e.lo, e.hi);
    Place(edit, e);
    return edit;
}

CNumSpin* BuildSpin(QWidget* form, int id, CNumEdit* buddy)
{
    const LayoutEntry e = Entry(id);
    auto* spin = new CNumSpin(form);
    // The buddy is bound before the range is set, because the range is meant for the edit too.
    spin->SetBuddyEdit(buddy);
    spin->SetRange32(e.lo, e.hi);
    Place(spin, e);
    return spin;
}

CBitmapSlider* BuildSlider(QWidget* form, int id)
{
    const LayoutEntry e = Entry(id);
    auto* slider = new CBitmapSlider(form);
    // The entry's skins hold the track pair at 0 and 1 and the thumb pair at 2 and 3.
    slider->SetTrackBitmaps(e.skins[0], e.skins[1], FALSE);
    slider->SetThumbBitmaps(e.skins[2], e.skins[3], TRUE);
    slider->SetRange(e.lo, e.hi);
    slider->SetMargins(e.margins[0], e.margins[1], e.margins[2], e.margins[3]);
    SetCtrlId(slider, e.id);
    slider->move(e.rect.x, e.rect.y); // the track bitmap gives the size
    if (e.hidden)
        slider->hide();
    return slider;
}

CComBoxBtn* BuildDropList(QWidget* form, int id, int listId)
{
    const LayoutEntry e = Entry(id);
    auto* list = new CComBoxBtn(form);
    list->SetBitmaps(e.skins[0], e.skins[1]);
    list->CreateDropList(form, listId);
    list->SetHoverFocus(TRUE);
    SetCtrlId(list, e.id);
    list->move(e.rect.x, e.rect.y);
    if (e.hidden)
        list->hide();
    return list;
}

CFontStatic* BuildFontStatic(QWidget* form, int id)
{
    auto* label = new CFontStatic(form);
    Place(label, Entry(id));
    return label;
}

CSLamp* BuildLamp(QWidget* form, int id)
{
    auto* lamp = new CSLamp(form);
    Place(lamp, Entry(id));
    // Layout comes after Place, once the lamp has its rectangle.
    lamp->Layout();
    return lamp;
}

QComboBox* BuildCombo(QWidget* form, int id)
{
    auto* combo = new QComboBox(form);
    Place(combo, Entry(id));
    return combo;
}

void RefillList(CComBoxBtn* list, const QStringList& items)
{
    // Read the selection before ResetContent empties the list. The index is kept, not the text:
    // with 3 new items, index 2 stays, while 5 or -1 becomes 0. A refill in another order
    // therefore selects a different item.
    const int sel = list->GetCurSel();
    list->ResetContent();
    for (const QString& t : items)
        list->AddString(t);
    list->SetCurSel(sel >= 0 && sel < items.size() ? sel : 0);
}
