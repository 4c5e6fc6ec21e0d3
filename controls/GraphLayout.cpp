/*
 * Turns the control's client rectangle into the positions of the graph's grid, axis texts and
 * markers, using plain arithmetic and no drawing. GraphPlotRect takes off the margins first, and
 * the other positions follow from the plot it yields. Columns all pass through GraphFreqColumn, so
 * grid lines and frequency texts stay in step.
 */
#include "controls/GraphLayout.h"

#include <cmath>

#include "model/Conversions.h"

// Exactly kGraphGridLines entries; with fewer, the rest would be 0 Hz.
const std::array<int, kGraphGridLines> g_GraphGridFreq = {
    20,   30,   40,   50,   60,   70,   80,   90,   100,
    200,  300,  400,  500,  600,  700,  800,  900,  1000,
    2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000,
};

CRect GraphPlotRect(const CRect& client)
{
    return CRect(client.left + kPlotMarginLeft, client.top + kPlotMarginTop,
                 client.right - kPlotMarginRight, client.bottom - kPlotMarginBottom);
}

int GraphFreqColumn(double f, int plotWidth)
{
    // client.left is not added, so the column fits a client area that starts at x = 0.
    return FreqToPos(f, plotWidth) + kPlotMarginLeft;
}

CGraphLayout ComputeGraphLayout(const CRect& client)
{
    CGraphLayout l;
    l.client = client;
    l.plot = GraphPlotRect(client);
    for (int i = 0; i < kGraphGridLines; ++i)
        l.gridX[i] = GraphFreqColumn(g_GraphGridFreq[i], l.plot.Width());
    return l;
}

int GraphGridRow(const CRect& plot, int i)
{
    // Dividing as double keeps the rows from drifting: a height of 300 puts row 3 at 112 below the
    // top, where a whole step of 37 would give 111.
    return plot.top + static_cast<int>(static_cast<double>(plot.Height()) / kGraphGainSteps * i);
}

std::array<CAxisLabel, kGainLabels> GraphGainLabels(const CRect& client, const CRect& plot)
{
    // These rows leave out plot.top, which lifts each text to straddle its line: at height 300
    // "+10" starts at 37 * 2 + 3 = 77, and its line is at 10 + 75 = 85.
    const int step = plot.Height() / kGraphGainSteps;
    constexpr int x = 6;
    constexpr int drop = 3;
    return {{
        {"+20", x, client.top + 5},
        {"+10", x, step * 2 + drop},
        {"0dB", x, step * 4 + drop},
        {"-10", x, step * 6 + drop},
        {"-20", x, plot.Height()},
    }};
}

std::array<CAxisLabel, kFreqLabels> GraphFreqLabels(const CRect& plot)
{
    const int w = plot.Width();
    const int y = plot.bottom;
    // shift moves the text left of its column, so that it sits about centred under the grid line.
    auto at = [w](double f, int shift) { return GraphFreqColumn(f, w) - shift; };
    return {{
        {"20", 30, y},
        {"50", at(50, 8), y},
        {"100", at(100, 10), y},
        {"200", at(200, 10), y},
        {"500", at(500, 10), y},
        {"1K", at(1000, 8), y},
        {"2K", at(2000, 8), y},
        {"5K", at(5000, 8), y},
        {"10K", at(10000, 10), y},
        {"20K", at(20000, 15), y},
    }};
}

MarkerAlign GraphMarkerAlign(const CRect& handle, const CRect& plot, int frequency)
{
    // Tested before the frequency, so a handle touching the right edge gets Left at any frequency.
    if (handle.right == plot.right)
        return MarkerAlign::Left;
    if (frequency <= 20)
        return MarkerAlign::Right;
    if (frequency < 20000)
        return MarkerAlign::Centre;
    return MarkerAlign::Left;
}

std::string GraphMarkerText(int type, int index)
{
    if (type == kFilterHighPass)
        return "H";
    if (type == kFilterLowPass)
        return "L";
    return std::to_string(index + 1);
}
