#include "controls/LampLevels.h"

namespace {
constexpr int kTopOnlyCode = 16;    // 16 and 17: the clip segment alone
constexpr int kMaxLitLower = 9;
} // namespace

std::optional<LampSegments> LampSegmentsForLevel(int code)
{
    LampSegments s{};
    if (code == 0 || code == 1)
        return s;
    if (code >= 2 && code <= kMaxLitLower) {
        for (int i = 0; i < code; ++i)
            s[i] = true;
        return s;
    }
    if (code == kTopOnlyCode || code == kTopOnlyCode + 1) {
        s[kLampTopSegment] = true;
        return s;
    }
    if (code >= kTopOnlyCode + 2 && code <= kTopOnlyCode + kMaxLitLower) {
        for (int i = 0; i < code - kTopOnlyCode; ++i)
            s[i] = true;
        s[kLampTopSegment] = true;
        return s;
    }
    return std::nullopt;
}

CRect LampSegmentRect(const CRect& client, int i)
{
    const int h = client.Height() / kLampSegments;
    // The bottom segment's box: one pixel in from the left and right, ending one pixel
    // above the bottom; each segment above moves up by one segment height.
    CRect box(client.left + 1, client.bottom - h, client.right - 1, client.bottom - 1);
    box.OffsetRect(0, -h * i);
    // The lit part leaves a pixel free on the left, the top and the right.
    return CRect(box.left + 1, box.top + 1, box.right - 1, box.bottom);
}
