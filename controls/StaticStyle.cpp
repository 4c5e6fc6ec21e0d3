/*
 * Translates the style bits of a static label into Qt alignment, wrapping and eliding.
 */
#include "controls/StaticStyle.h"

StaticTextFlags StaticTextFlagsOf(unsigned style)
{
    StaticTextFlags f;
    int h = Qt::AlignLeft;
    // The low five bits hold one type number, so they are compared whole.
    const unsigned low = style & 0x1F;
    if (low == SS_RIGHT)
        h = Qt::AlignRight;
    else if (low == SS_CENTER)
        h = Qt::AlignHCenter;
    int v = Qt::AlignTop;
    if (style & SS_CENTERIMAGE) {
        v = Qt::AlignVCenter;
        f.singleLine = true;
    }
    // Also one field: the word ellipsis has both bits set, so testing single bits would confuse
    // the three kinds.
    const unsigned ellipsis = style & SS_ELLIPSISMASK;
    if (ellipsis == SS_ENDELLIPSIS)
        f.elide = Qt::ElideRight;
    else if (ellipsis == SS_PATHELLIPSIS)
        f.elide = Qt::ElideMiddle;
    else if (ellipsis == SS_WORDELLIPSIS)
        f.elide = Qt::ElideRight;
    if (!(style & SS_CENTERIMAGE) && ellipsis == 0 && (style & 0x0C) == 0)
        f.wordBreak = true;
    f.alignment = h | v;
    return f;
}
