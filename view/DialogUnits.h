#pragma once
// Dialog units to pixels. The windows' layouts are given in dialog units of their own
// font (Arial at some point size, at the program's fixed 96 dots per inch). One unit is
// a quarter of the font's average character width across and an eighth of its height
// down, where the average is taken over "A".."Z" and "a".."z" as the dialog manager
// takes it: the width of the 52 letters, divided by 26, rounded up by halves.
//
// The base units are computed at compile time from Arial's design metrics (Liberation
// Sans, which draws our texts, has the same advance widths, ascent and descent), so a
// window's size is a constant the main form can lay itself out around. The tests check
// the result against the metrics of the font that is actually installed.
//
// CDialogUnits pairs such base units with the template font of a tuning dialog: Arial 10,
// or the System font of the older templates.

#include <QFont>
#include <QRect>
#include <QSize>

namespace dlu {

// Arial's design grid and vertical metrics (font units).
inline constexpr int kUnitsPerEm = 2048;
inline constexpr int kAscent = 1854;
inline constexpr int kDescent = 434;
// Advance widths of "A".."Z" then "a".."z" (font units).
inline constexpr int kLetterAdvance[52] = {
    1366, 1366, 1479, 1479, 1366, 1251, 1593, 1479, 569, 1024, 1366, 1139, 1706,
    1479, 1593, 1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366, 1366, 1251,
    1139, 1139, 1024, 1139, 1139, 569, 1139, 1139, 455, 455, 1024, 455, 1706,
    1139, 1139, 1139, 1139, 682, 1024, 569, 1139, 1024, 1479, 1024, 1024, 1024,
};
inline constexpr int kDotsPerInch = 96;

// a * b / c rounded to the nearest integer, halves away from zero (the platform's
// MulDiv, which every dialog-unit conversion used).
constexpr int MulDiv(int a, int b, int c)
{
    const long long n = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(n >= 0 ? (n + half) / c : (n - half) / c);
}

// The pixel height of a point size (the em height the font is created with).
constexpr int PointsToPixels(int points) { return MulDiv(points, kDotsPerInch, 72); }

struct CBaseUnits {
    int cx = 0; // average character width, pixels
    int cy = 0; // character cell height, pixels
    constexpr bool operator==(const CBaseUnits&) const = default;
};

constexpr CBaseUnits FromMetrics(int lettersWidth, int cellHeight)
{
    return {(lettersWidth / 26 + 1) / 2, cellHeight};
}

constexpr CBaseUnits ArialBaseUnits(int points)
{
    const int em = PointsToPixels(points);
    long long letters = 0;
    for (int w : kLetterAdvance)
        letters += w;
    const int width = static_cast<int>(letters * em / kUnitsPerEm);
    const int cell = MulDiv(kAscent, em, kUnitsPerEm) + MulDiv(kDescent, em, kUnitsPerEm);
    return FromMetrics(width, cell);
}

// The System font is the bold bitmap font of the screen drivers, whatever size the
// template asks for: a 16-pixel cell, and 395 pixels for the 52 letters (7.6 on average).
inline constexpr int kSystemCellHeight = 16;
inline constexpr int kSystemLettersWidth = 395;
inline constexpr CBaseUnits kSystemBaseUnits = FromMetrics(kSystemLettersWidth, kSystemCellHeight);

constexpr int X(int units, CBaseUnits u) { return MulDiv(units, u.cx, 4); }
constexpr int Y(int units, CBaseUnits u) { return MulDiv(units, u.cy, 8); }

// A template rectangle (left, top, width, height in dialog units) in pixels: the four
// edges are converted, so neighbouring controls keep meeting where they met.
constexpr QRect Rect(int x, int y, int w, int h, CBaseUnits u)
{
    const int left = X(x, u);
    const int top = Y(y, u);
    return QRect(left, top, X(x + w, u) - left, Y(y + h, u) - top);
}

constexpr QSize Size(int w, int h, CBaseUnits u) { return QSize(X(w, u), Y(h, u)); }

} // namespace dlu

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
