#pragma once
// The delay manager's background (skins 362 and 363) inside its panel: a car seen from
// above with its seats under the listening-position buttons, every channel's name by
// its speaker and its delay edit, and a frame around every edit.

class QPainter;

void DrawDelayCar(QPainter& p, bool chinese);
