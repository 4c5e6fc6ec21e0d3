#pragma once
// Builds a control of the main form from its entry in the layout table: place, size,
// skins, range, display kind, id and whether it stays hidden. A family of controls asks
// for its controls by id and only wires them.

#include <QString>
#include <QStringList>

class CBitButton;
class CBitmapSlider;
class CComBoxBtn;
class CFontStatic;
class CNumEdit;
class CNumSpin;
class CSLamp;
class CXPButton;
class QComboBox;
class QWidget;

CXPButton* BuildButton(QWidget* form, int id);
CBitButton* BuildBitButton(QWidget* form, int id);
// The edit's scale and offset come before its kind, as the display kinds read them.
CNumEdit* BuildEdit(QWidget* form, int id, double scale = 0.0, double offset = 0.0, int maxChars = 0);
// Binds the spin to its edit and sets the range of both.
CNumSpin* BuildSpin(QWidget* form, int id, CNumEdit* buddy);
CBitmapSlider* BuildSlider(QWidget* form, int id);
CComBoxBtn* BuildDropList(QWidget* form, int id, int listId);
CFontStatic* BuildFontStatic(QWidget* form, int id);
CSLamp* BuildLamp(QWidget* form, int id);
QComboBox* BuildCombo(QWidget* form, int id);
// Places any other widget at the rectangle of its id.
void PlaceWidget(QWidget* w, int id);

// Refills a list button, keeping its selection.
void RefillList(CComBoxBtn* list, const QStringList& items);
