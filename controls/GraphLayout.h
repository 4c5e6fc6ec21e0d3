#pragma once
// Pixel layout of the response graph, computed without any window: the plot inside the
// control, the grid columns and rows, where the axis texts go and how a band's number sits
// in its handle. The graph and its tests share these numbers.

#include <array>
#include <string>

#include "platform/Rect.h"

// Margins of the plot inside the control's client area.
inline constexpr int kPlotMarginLeft = 35;
inline constexpr int kPlotMarginTop = 10;
inline constexpr int kPlotMarginRight = 10;
inline constexpr int kPlotMarginBottom = 20;

// Vertical grid lines at 20, 30 .. 100, 200 .. 1000, 2000 .. 10000 Hz.
inline constexpr int kGraphGridLines = 27;
extern const std::array<int, kGraphGridLines> g_GraphGridFreq;
// Horizontal grid lines: eight steps of 5 dB below the top edge.
inline constexpr int kGraphGainSteps = 8;

struct CGraphLayout {
    CRect client;
    CRect plot;
    std::array<int, kGraphGridLines> gridX{};
};

CRect GraphPlotRect(const CRect& client);
CGraphLayout ComputeGraphLayout(const CRect& client);

// Row of horizontal grid line i (1..8): plot top + trunc(plot height / 8 * i).
int GraphGridRow(const CRect& plot, int i);

// Column of a frequency in control coordinates.
int GraphFreqColumn(double f, int plotWidth);

// An axis text and the top left corner where it is written.
struct CAxisLabel {
    const char* text;
    int x;
    int y;
};
inline constexpr int kGainLabels = 5;
inline constexpr int kFreqLabels = 10;
std::array<CAxisLabel, kGainLabels> GraphGainLabels(const CRect& client, const CRect& plot);
std::array<CAxisLabel, kFreqLabels> GraphFreqLabels(const CRect& plot);

// How a filter's number (or "H" / "L") is placed inside its handle rectangle.
enum class MarkerAlign { Left, Centre, Right };
MarkerAlign GraphMarkerAlign(const CRect& handle, const CRect& plot, int frequency);

// Filter types as the band list holds them.
inline constexpr int kFilterPeaking = 0;
inline constexpr int kFilterLowShelf = 1;
inline constexpr int kFilterHighShelf = 2;
inline constexpr int kFilterHighPass = 3;
inline constexpr int kFilterLowPass = 4;

// "H", "L", or the band's number (index + 1).
std::string GraphMarkerText(int type, int index);

// Graph modes and the kinds of object they show.
inline constexpr int kGraphModeEmpty = 0;
inline constexpr int kGraphModeEffect = 1;
inline constexpr int kGraphModeMic = 2;
inline constexpr int kGraphModeMusic = 3;
inline constexpr int kGraphModeOutput = 4;

inline constexpr int kObjectKindEffect = 0;
inline constexpr int kObjectKindMic = 1;
inline constexpr int kObjectKindMusic = 2;
inline constexpr int kObjectKindOutput = 3;

// Object code sent with the change notice: kind * 256 + index.
constexpr int GraphObjectCode(int kind, int index) { return kind * 256 + index; }
