/*
 * Sizes a drop list and places it against its button.
 */
#include "controls/DropListPlacement.h"

int DropListHeight(int count, int itemHeight, int heightLimit)
{
    int h = heightLimit;
    if (count > 0 && count * itemHeight < h)
        h = count * itemHeight;
    return h;
}

CRect PlaceDropList(const CRect& b, int listWidth, int count, int itemHeight, const CRect& workArea, int heightLimit)
{
    const int h = DropListHeight(count, itemHeight, heightLimit);
    // The list overlaps the button by one row: bottom 100 and height 60 give 99 to 160.
    CRect r(b.left, b.bottom - 1, b.left + listWidth, b.bottom + h);
    if (r.bottom > workArea.bottom) {
        r.bottom = b.top;
        r.top = b.top - h;
    }
    return r;
}
