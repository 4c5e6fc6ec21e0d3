/*
 * Builds the controls' fonts from a Latin and a CJK family, whose order decides which one is tried
 * first for a character, and converts cell heights to pixel sizes.
 */
#include "controls/ControlFonts.h"

#include <QStringList>

#include <algorithm>

namespace {
const QString kLatinFamily = QStringLiteral("Liberation Sans");
const QString kCjkFamily = QStringLiteral("Noto Sans CJK SC");
} // namespace

bool HasChinese(const QString& text)
{
    // One character at or above the start of the CJK radicals is enough; an empty text gives
    // false.
    for (QChar c : text)
        if (c.unicode() >= 0x2E80)
            return true;
    return false;
}

QFont ArialFont(int pixelHeight, int weight)
{
    QFont f;
    f.setFamilies(QStringList{kLatinFamily, kCjkFamily});
    f.setPixelSize(std::max(1, pixelHeight));
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setStyleHint(QFont::SansSerif);
    return f;
}

// Adding 558, half the divisor, rounds to nearest: a cell height of 14 gives 14558 / 1117 = 13.
int CellToPixelHeight(int cellHeight)
{
    // Liberation Sans, like Arial: ascent 0.905 and descent 0.212 of the em.
    return std::max(1, (cellHeight * 1000 + 558) / 1117);
}

QFont ArialCellFont(int cellHeight, int weight)
{
    return ArialFont(CellToPixelHeight(cellHeight), weight);
}

QFont FontForText(const QString& text, int pixelHeight, int weight)
{
    QFont f = ArialFont(pixelHeight, weight);
    if (HasChinese(text))
        f.setFamilies(QStringList{kCjkFamily, kLatinFamily});
    return f;
}
