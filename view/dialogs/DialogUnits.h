#pragma once
// The template font of a tuning dialog and its dialog units (view/output/DialogUnits.h
// turns them into pixels): Arial 10, or the System font of the older templates.

#include <QFont>
#include <QRect>
#include <QSize>

#include "view/output/DialogUnits.h"

class CDialogUnits {
public:
    CDialogUnits(dlu::CBaseUnits base, const QFont& font);

    static const CDialogUnits& Arial10();
    static const CDialogUnits& System10();

    dlu::CBaseUnits Base() const { return m_base; }
    int X(int units) const { return dlu::X(units, m_base); }
    int Y(int units) const { return dlu::Y(units, m_base); }
    QRect Rect(int x, int y, int cx, int cy) const { return dlu::Rect(x, y, cx, cy, m_base); }
    QSize Size(int cx, int cy) const { return dlu::Size(cx, cy, m_base); }
    // The template font, for the controls' texts; Chinese texts put the CJK family first.
    QFont Font(bool chinese) const;

private:
    dlu::CBaseUnits m_base;
    QFont m_font;
};
