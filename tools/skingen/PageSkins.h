#pragma once
// Backgrounds of the output page (skins 286 and 287).

#include <QImage>

#include "controls/SkinIds.h"

void DrawOutputPageBack(QImage& img, const SkinInfo& s);
