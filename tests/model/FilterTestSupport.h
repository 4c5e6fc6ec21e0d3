#pragma once
// What the CFilter tests share: the plot they place filters in, filter makers and the
// fixtures that reset the program-wide flags the filter reads.

#include <gtest/gtest.h>

#include "model/Filter.h"
#include "model/Globals.h"

// Plot of 900 x 400 pixels (300 columns a decade, 10 rows a decibel) at the graph's
// margins.
inline const CRect kPlot(35, 10, 935, 410);

inline CFilter MakePeaking(int f, int gainIndex, BOOL graphic = FALSE)
{
    CFilter filter;
    filter.SetGraphic(graphic);
    filter.SetFrequency(f, FALSE);
    filter.SetGainIndex(gainIndex);
    filter.SetPlotSize(kPlot);
    return filter;
}

inline CFilter MakeCrossover(int type, int f, int role)
{
    CFilter filter;
    filter.SetType(type);
    filter.SetIsBand(FALSE);
    filter.SetRole(role);
    filter.SetFrequency(f, FALSE);
    filter.SetPlotSize(kPlot);
    return filter;
}

class OnlineGuard {
public:
    explicit OnlineGuard(int online) { g_bOnline = online; }
    ~OnlineGuard() { g_bOnline = 0; }
};

class Filter : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_bOnline = 0;
        g_bChinese = 0;
    }
    void TearDown() override
    {
        g_bOnline = 0;
        g_bChinese = 0;
    }
};

class FilterDrag : public Filter {};
