#pragma once
// Fonts of the controls. "Arial" is the metric-compatible Liberation Sans; Chinese text
// needs a CJK family, which is put behind it explicitly. Sizes are pixels: the layout is
// fixed and never scaled.

#include <QFont>
#include <QString>

QFont ArialFont(int pixelHeight, int weight = 400);
// The same for a height given as the font's cell height (ascent plus descent), as the
// windows' font heights were given.
QFont ArialCellFont(int cellHeight, int weight = 400);
int CellToPixelHeight(int cellHeight);
// A font for a text in either language: the CJK family first when it holds Chinese.
QFont FontForText(const QString& text, int pixelHeight, int weight = 400);
bool HasChinese(const QString& text);
