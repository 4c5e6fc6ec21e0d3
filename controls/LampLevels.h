#pragma once
// The level lamp's rules without a window: which of the ten segments a level code lights,
// and where each segment sits.

#include <array>
#include <optional>

#include "platform/Rect.h"

inline constexpr int kLampSegments = 10;
inline constexpr int kLampTopSegment = 9;
using LampSegments = std::array<bool, kLampSegments>; // index 0 is the bottom segment

// Segments of a level code, or std::nullopt for codes that leave the lamp as it is.
std::optional<LampSegments> LampSegmentsForLevel(int code);

// The filled rectangle of segment i (0 bottom .. 9 top) in a lamp client rectangle. Every
// drawing uses one left edge, so the segments never wander.
CRect LampSegmentRect(const CRect& client, int i);
