#pragma once
// Where the drop list of a drop-down list button opens: below the button, or above it
// when it would leave the work area. Pure geometry in screen pixels.

#include "platform/Rect.h"

inline constexpr int kDropListHeightLimit = 130;

// Height of the open list: the limit, or all entries when they take less.
int DropListHeight(int count, int itemHeight, int heightLimit = kDropListHeightLimit);

CRect PlaceDropList(const CRect& buttonScreen, int listWidth, int count, int itemHeight, const CRect& workArea,
                    int heightLimit = kDropListHeightLimit);
