#pragma once
// Layout of the 112-byte input blocks (mic and music), offsets from the block start.

inline constexpr int kInOffLevel = 72;     // mic only
inline constexpr int kInOffPhase = 73;
inline constexpr int kInOffByte74 = 74;    // mic only
inline constexpr int kInOffSwitch = 75;
inline constexpr int kInOffDelay = 76;
inline constexpr int kInOffGain = 78;
inline constexpr int kInOffCrossover = 80;
inline constexpr int kInOffItem11 = 88;
inline constexpr int kInOffItem12 = 96;
inline constexpr int kInOffItem12Second = 98;
inline constexpr int kInOffItem12Third = 99;
inline constexpr int kInOffName = 104;
