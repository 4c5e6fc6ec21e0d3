// Layout numbers of the response graph, worked out by hand from the axis rules:
// plot = client inset (35, 10, 10, 20); column(f) = trunc(log10(f / 20) * (width div 3)) + 35.
#include <gtest/gtest.h>

#include "controls/GraphLayout.h"

namespace {

const CRect kClient700x300(0, 0, 700, 300);

TEST(GraphLayout, PlotAndGridColumnsOfA700x300Graph)
{
    const CGraphLayout l = ComputeGraphLayout(kClient700x300);
    EXPECT_EQ(l.plot, CRect(35, 10, 690, 280));
    EXPECT_EQ(l.plot.Width(), 655);
    EXPECT_EQ(l.plot.Height(), 270);
    // width div 3 = 218: 20 Hz on the left edge, 1 kHz at trunc(1.69897 * 218) + 35,
    // 10 kHz at trunc(2.69897 * 218) + 35, 100 Hz at trunc(0.69897 * 218) + 35.
    EXPECT_EQ(l.gridX[0], 35);
    EXPECT_EQ(l.gridX[8], 187);
    EXPECT_EQ(l.gridX[17], 405);
    EXPECT_EQ(l.gridX[26], 623);
    EXPECT_EQ(g_GraphGridFreq[1], 30);
    EXPECT_EQ(g_GraphGridFreq[9], 200);
    EXPECT_EQ(g_GraphGridFreq[18], 2000);
}

TEST(GraphLayout, GainLabelsSitAboveTheirGridRows)
{
    const CRect plot = GraphPlotRect(kClient700x300);
    const auto labels = GraphGainLabels(kClient700x300, plot);
    // (270 div 8) = 33: labels at 5, 69, 135, 201 and the plot height 270.
    const int expectedY[] = {5, 69, 135, 201, 270};
    const char* expectedText[] = {"+20", "+10", "0dB", "-10", "-20"};
    for (int i = 0; i < kGainLabels; ++i) {
        EXPECT_STREQ(labels[i].text, expectedText[i]);
        EXPECT_EQ(labels[i].x, 6);
        EXPECT_EQ(labels[i].y, expectedY[i]) << labels[i].text;
    }
    // Grid rows: 10 + trunc(270 / 8 * i); the 0 dB line (i = 4) lies 10 pixels below its text.
    EXPECT_EQ(GraphGridRow(plot, 4), 145);
    EXPECT_EQ(GraphGridRow(plot, 1), 43);
    EXPECT_EQ(GraphGridRow(plot, 8), 280);
}

TEST(GraphLayout, FrequencyLabelsAreShiftedLeftOfTheirColumns)
{
    const CRect plot = GraphPlotRect(kClient700x300);
    const auto labels = GraphFreqLabels(plot);
    struct Case {
        const char* text;
        int x;
    };
    // 50 Hz: trunc(0.39794 * 218) = 86; 1 kHz: 370; 20 kHz: trunc(3 * 218) = 654.
    const Case cases[] = {{"20", 30}, {"50", 86 + 35 - 8}, {"1K", 370 + 35 - 8},
                          {"10K", 588 + 35 - 10}, {"20K", 654 + 35 - 15}};
    for (const Case& c : cases) {
        bool found = false;
        for (const CAxisLabel& l : labels) {
            if (std::string(l.text) != c.text)
                continue;
            found = true;
            EXPECT_EQ(l.x, c.x) << c.text;
            EXPECT_EQ(l.y, 280) << c.text;
        }
        EXPECT_TRUE(found) << c.text;
    }
}

TEST(GraphLayout, MarkerTextPlacement)
{
    const CRect plot(35, 10, 690, 280);
    struct Case {
        CRect handle;
        int frequency;
        MarkerAlign align;
    };
    const Case cases[] = {
        {CRect(674, 100, 690, 116), 20000, MarkerAlign::Left}, // touches the right edge
        {CRect(660, 100, 676, 116), 19000, MarkerAlign::Centre},
        {CRect(27, 100, 43, 116), 20, MarkerAlign::Right},     // at 20 Hz
        {CRect(400, 100, 416, 116), 1000, MarkerAlign::Centre},
        {CRect(670, 100, 686, 116), 20000, MarkerAlign::Left},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GraphMarkerAlign(c.handle, plot, c.frequency), c.align) << c.frequency;
    EXPECT_EQ(GraphMarkerText(kFilterHighPass, 31), "H");
    EXPECT_EQ(GraphMarkerText(kFilterLowPass, 32), "L");
    EXPECT_EQ(GraphMarkerText(kFilterPeaking, 0), "1");
    EXPECT_EQ(GraphMarkerText(kFilterHighShelf, 30), "31");
    EXPECT_EQ(GraphObjectCode(kObjectKindOutput, 5), 773);
    EXPECT_EQ(GraphObjectCode(kObjectKindMusic, 0), 512);
}

} // namespace
