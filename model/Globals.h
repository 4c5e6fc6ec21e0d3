#pragma once
// Program-wide state that the model, the link and the windows share. The program
// sets these; the core only reads most of them, so that it links and is tested
// without any window.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/Types.h"

// The program-wide lock around the device image, the model and the send queue.
// Recursive: a holder may call routines that take it again.
extern std::recursive_mutex g_csSendQueue;

// Set when the whole device image has been read after connecting; cleared when a
// read starts and on disconnect. Every setter copies it into its change flag.
extern std::atomic<int> g_bOnline;

// Language of the windows (1 Chinese, 0 English) and of messages and unit texts.
extern int g_bChinese;
extern int g_bChineseMsg;
extern int g_nSystemLcid;

extern int g_nPageKind;         // 3: the output-channel page of the current channel
extern int g_nCurChannel;       // current output channel 0..5
extern int g_nViewMode;         // 1 or 2
extern int g_nDelayUnit;        // main form: 0 ms, 1 cm, 2 inches
extern std::atomic<int> g_bDelayFieldPending; // the delay table is to be sent
extern std::atomic<int> g_bBulkTransfer;      // a batch transfer is running

extern std::string g_strWindowTitle; // "R4M-T"

// Curve colours, alpha first.
struct CArgb {
    uint8_t a, r, g, b;
    constexpr bool operator==(const CArgb&) const = default;
};
inline constexpr CArgb g_clrCurveEffect{220, 255, 0, 0};
inline constexpr CArgb g_clrCurveMic1{255, 255, 128, 51};
inline constexpr CArgb g_clrCurveMic2{255, 204, 153, 51};
inline constexpr CArgb g_clrCurveMusic1{255, 54, 121, 237};
inline constexpr CArgb g_clrCurveMusic2{255, 34, 188, 211};
inline constexpr CArgb g_clrCurveFL{255, 128, 64, 0};
inline constexpr CArgb g_clrCurveFR{255, 255, 0, 0};
inline constexpr CArgb g_clrCurveSL{255, 255, 127, 39};
inline constexpr CArgb g_clrCurveSR{255, 255, 180, 0};
inline constexpr CArgb g_clrCurveCenter{255, 0, 255, 0};
inline constexpr CArgb g_clrCurveULF{255, 0, 0, 255};

// Link group of each output channel; channels with equal numbers follow each other.
extern int g_LinkGroup[6];
