#pragma once
// Loads skin bitmaps by resource id. The bitmaps are compiled into the program (Qt
// resources under :/skins), so they are found wherever the executable runs from.

#include <QImage>
#include <QPixmap>

// The skin of a resource id; a null image when the id is unknown or the file is missing.
QImage LoadSkinImage(int id);
QPixmap LoadSkin(int id);
bool HasSkin(int id);
