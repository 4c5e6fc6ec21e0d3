#pragma once
// Drawing flags of a static label from its template style, as the text labels use them.

#include <Qt>

inline constexpr unsigned SS_LEFT = 0x0;
inline constexpr unsigned SS_CENTER = 0x1;
inline constexpr unsigned SS_RIGHT = 0x2;
inline constexpr unsigned SS_NOTIFY = 0x100;
inline constexpr unsigned SS_CENTERIMAGE = 0x200;
inline constexpr unsigned SS_NOPREFIX = 0x80;
inline constexpr unsigned SS_ENDELLIPSIS = 0x4000;
inline constexpr unsigned SS_PATHELLIPSIS = 0x8000;
inline constexpr unsigned SS_WORDELLIPSIS = 0xC000;
inline constexpr unsigned SS_ELLIPSISMASK = 0xC000;

struct StaticTextFlags {
    int alignment = Qt::AlignLeft | Qt::AlignTop; // Qt alignment and text flags
    bool wordBreak = false;
    bool singleLine = false;
    Qt::TextElideMode elide = Qt::ElideNone;
};

StaticTextFlags StaticTextFlagsOf(unsigned style);
