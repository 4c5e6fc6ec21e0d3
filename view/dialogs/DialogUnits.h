#pragma once
// Dialog units of a dialog template, turned into pixels. A template gives every size in
// units of its font: a horizontal unit is a quarter of the font's average character
// width, a vertical unit an eighth of its height. The average width is the one the
// dialog manager takes: the extent of the 52 Latin letters, halved to the nearest
// whole pixel over 26.

#include <QFont>
#include <QRect>
#include <QSize>

class CDialogUnits {
public:
    explicit CDialogUnits(const QFont& templateFont);

    // The template font, for the controls' texts; Chinese texts put the CJK family first.
    QFont Font(bool chinese) const;

    // The two template fonts of the tuning dialogs: Arial 10 and the System font.
    static const CDialogUnits& Arial10();
    static const CDialogUnits& System10();

    int BaseX() const { return m_nBaseX; }
    int BaseY() const { return m_nBaseY; }
    int X(int units) const;
    int Y(int units) const;
    QRect Rect(int x, int y, int cx, int cy) const;
    QSize Size(int cx, int cy) const;

private:
    QFont m_font;
    int m_nBaseX;
    int m_nBaseY;
};
