// CFilter: handle geometry and dragging.

#include <gtest/gtest.h>

#include <vector>

#include "model/Conversions.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "tests/model/FilterTestSupport.h"

// ---------------------------------------------------------------- geometry

TEST_F(Filter, BandHandleGeometry)
{
    struct Row {
        const char* name;
        int frequency;
        int gainIndex;
        int slot;
        CRect handle;
    };
    // A handle is 16 x 16 around (35 + column, 10 + row). 1000 Hz is column 509 and index 260 is
    // 260 * 0.1 - 20 = +6 dB, row 140, so the centre is (544, 150) and the rectangle starts at
    // (536, 142). Handles that would cross the top, bottom or right edge are pushed inside. At the
    // left edge this depends on the slot: up to 8 the handle may hang half outside, from 9 on it
    // starts at the edge.
    const Row rows[] = {
        {"1000 Hz +6 dB", 1000, 260, 17, CRect(536, 142, 552, 158)},
        {"bypassed sits on the 0 dB row", 1000, 200, 17, CRect(536, 202, 552, 218)},
        {"20000 Hz is pushed inside the right edge", 20000, 260, 30, CRect(919, 142, 935, 158)},
        {"+20 dB is pinned to the top", 1000, 400, 17, CRect(536, 10, 552, 26)},
        {"-20 dB is pinned to the bottom", 1000, 0, 17, CRect(536, 394, 552, 410)},
        {"20 Hz in a low slot sits half outside", 20, 260, 0, CRect(27, 142, 43, 158)},
        {"20 Hz in a slot above 8 starts at column 0", 20, 260, 9, CRect(35, 142, 51, 158)},
    };
    for (const Row& r : rows) {
        CFilter f;
        f.SetSlot(r.slot);
        f.SetFrequency(r.frequency, FALSE);
        f.SetGainIndex(r.gainIndex);
        f.SetPlotSize(kPlot);
        EXPECT_EQ(f.GetHandleRect(), r.handle) << r.name;
    }

    CFilter f = MakePeaking(1000, 260);
    // The label starts level with the handle's left side, 25 below its top.
    EXPECT_EQ(f.GetLabelRect(), CRect(536, 167, 762, 183));
    // Bandwidth handles are 8 x 8, with their centres 10 pixels below the band's own centre as
    // long as the gain is not negative.
    EXPECT_EQ(f.GetHighBandwidthRect(), CRect(568, 156, 576, 164));
    EXPECT_EQ(f.GetLowBandwidthRect(), CRect(512, 156, 520, 164));
    f.SetGainIndex(140); // below 0 dB the bandwidth handles go above the centre row
    EXPECT_EQ(f.GetHighBandwidthRect().CenterPoint().y, f.GetHandleRect().CenterPoint().y - 10);
    f.SetFrequency(16000, FALSE); // near the right edge the label ends at the edge
    EXPECT_EQ(f.GetLabelRect().right, 935);
    EXPECT_EQ(f.GetLabelRect().left, 735);
    f.SetGainIndex(0); // at the bottom the label moves above the handle
    EXPECT_EQ(f.GetLabelRect().top, f.GetHandleRect().top - 25);
}

TEST_F(Filter, CrossoverHandleGeometry)
{
    // Crossovers have no gain, so their handles stand in fixed rows, the high-pass centre at 338
    // and the low-pass centre at 368. Both filters share the column for 1000 Hz and do not cover
    // each other.
    CFilter hp = MakeCrossover(CFilter::kHighPass, 1000, CFilter::kRoleFrontLeft);
    EXPECT_EQ(hp.GetHandleRect(), CRect(536, 330, 552, 346));
    EXPECT_EQ(hp.GetLabelRect(), CRect(536, 345, 602, 371));
    CFilter lp = MakeCrossover(CFilter::kLowPass, 1000, CFilter::kRoleFrontLeft);
    EXPECT_EQ(lp.GetHandleRect(), CRect(536, 360, 552, 376));
    EXPECT_EQ(lp.GetLabelRect(), CRect(536, 345, 602, 396));
    CFilter hp20 = MakeCrossover(CFilter::kHighPass, 20, CFilter::kRoleFrontLeft);
    EXPECT_EQ(hp20.GetHandleRect(), CRect(27, 330, 43, 346));
    // Unlike a band, a crossover at 20000 Hz keeps its centre on the right edge and hangs half
    // outside. Its label still ends at the edge.
    CFilter lp20k = MakeCrossover(CFilter::kLowPass, 20000, CFilter::kRoleFrontLeft);
    EXPECT_EQ(lp20k.GetHandleRect(), CRect(927, 360, 943, 376));
    EXPECT_EQ(lp20k.GetLabelRect(), CRect(869, 345, 935, 396));
}

TEST_F(Filter, PolygonFollowsTheResponse)
{
    CFilter f = MakePeaking(1000, 260);
    const CPoint* p = f.GetPolygon();
    // The first and last points close the shape on the 0 dB row at both plot edges. Response point
    // i is therefore polygon point i + 1.
    EXPECT_EQ(p[0], CPoint(35, 210));
    EXPECT_EQ(p[CFilter::kPolygonPoints - 1], CPoint(935, 210));
    EXPECT_EQ(p[1].x, 35 - 1);      // 19.7 Hz: column -1.97, truncated toward zero
    EXPECT_EQ(p[241].x, 935);       // 20000 Hz
    EXPECT_EQ(p[137].x, 35 + 509);  // grid index 136, 1000 Hz
    // About +6 dB at the centre: row (20 - 6) * 10 + 10.
    EXPECT_EQ(p[137].y, 150);
    EXPECT_EQ(p[1].y, 210);
    f.SetBypass(TRUE);
    // A bypassed band must draw as a straight 0 dB line, whatever its stored gain is.
    for (int i = 1; i <= kGridPoints; ++i)
        ASSERT_EQ(f.GetPolygon()[i].y, 210) << i;

    // Every row is GainToPos of the response, for shapes that cross many rows.
    CFilter hp = MakeCrossover(CFilter::kHighPass, 2000, CFilter::kRoleFrontLeft);
    hp.SetSlope(6, FALSE);
    CFilter peak = MakePeaking(300, 0);
    peak.SetBandwidthIndex(250);
    // The + 10 below is the top margin of the plot, which GainToPos knows nothing about.
    for (const CFilter* g : {&hp, &peak}) {
        for (int i = 0; i < kGridPoints; ++i)
            ASSERT_EQ(g->GetPolygon()[i + 1].y, GainToPos(g->GetResponse()[i], 400) + 10) << i;
    }
}

TEST_F(Filter, NothingDividesOrLogsBeforeThePlotSizeIsKnown)
{
    CFilter f; // plot 0 x 0
    // A parametric band is used because its drag would also have to turn a column into a
    // frequency. With no plot size both drags must refuse and leave frequency and gain alone.
    f.SetGraphic(FALSE);
    f.SetFrequency(0, TRUE);
    f.SetGainIndex(260);
    EXPECT_EQ(f.GetPlotWidth(), 0);
    EXPECT_FALSE(f.DragBand(CPoint(100, 100)));
    EXPECT_FALSE(f.DragBandwidth(CPoint(100, 100)));
    EXPECT_EQ(f.GetFrequency(), 0);
    EXPECT_EQ(f.GetDeviceGain(), 260);
    CFilter xo = MakeCrossover(CFilter::kHighPass, 100, CFilter::kRoleGeneric);
    // A width of 2 is not zero, but a third of it in whole numbers is, so there are no columns per
    // decade to divide by and the drag has to refuse.
    xo.SetPlotSize(CRect(0, 0, 2, 0));
    EXPECT_FALSE(xo.DragCrossover(CPoint(500, 0), 20000));
    EXPECT_EQ(xo.GetFrequency(), 100);
}

// ---------------------------------------------------------------- dragging

TEST_F(FilterDrag, PressWithoutMovementChangesNothing)
{
    OnlineGuard online(1);
    // The offsets stay inside the 16 x 16 handle. A press away from the centre must not make the
    // band jump to the pointer.
    for (CPoint offset : {CPoint(0, 0), CPoint(3, -2), CPoint(-7, 7)}) {
        CFilter f = MakePeaking(1000, 200); // 1000 Hz, 0 dB, bypassed
        f.SetChanged(FALSE);
        // The start value -1 cannot be a gain index, so the later 200 proves that the slider is
        // told the position even though the drag returns FALSE.
        int sliderValue = -1;
        f.SetSlider([&](int v) { sliderValue = v; });
        const CPoint press = f.GetHandleRect().CenterPoint() + offset;
        // BeginDrag notes where the press was, and later points count relative to it. It therefore
        // has to come before DragBand, with the point that was really pressed.
        f.BeginDrag(press);
        EXPECT_FALSE(f.DragBand(press));
        EXPECT_EQ(f.GetFrequency(), 1000);
        EXPECT_EQ(f.GetDeviceGain(), 200);
        EXPECT_TRUE(f.IsBypassed());
        EXPECT_FALSE(f.IsChanged());
        EXPECT_EQ(sliderValue, 200);
    }
    // A band at the top row does not count as changed when it was pressed there.
    CFilter top = MakePeaking(1000, 400);
    top.SetChanged(FALSE);
    const CPoint press = top.GetHandleRect().CenterPoint();
    top.BeginDrag(press);
    EXPECT_FALSE(top.DragBand(press));
    EXPECT_FALSE(top.IsChanged());
}

TEST_F(FilterDrag, GainRoundsToTheNearestTenthAndZeroBypasses)
{
    struct Row {
        int row; // plot row the handle centre is dragged to
        int deviceGain;
        BOOL bypassed;
    };
    // At height 400 a row is 0.1 dB and the index is (gain + 20) * 10: row 185 is 20 - 18.5 = +1.5
    // dB, index 215. Landing on exactly 0 dB also switches the bypass on.
    const Row rows[] = {
        {200, 200, TRUE},   // the 0 dB row: exactly 0 dB
        {170, 230, FALSE},  // +3 dB, not +3.5
        {185, 215, FALSE},  // +1.5 dB
        {201, 199, FALSE},  // -0.1 dB
        {0, 400, FALSE},    // +20 dB
        {400, 0, FALSE},    // -20 dB
        {-50, 400, FALSE},  // above the plot: held at +20 dB
    };
    for (const Row& r : rows) {
        // The start at +6 dB is row 140, which is not in the table, so each row is a real
        // movement.
        CFilter f = MakePeaking(1000, 260);
        const CPoint centre = f.GetHandleRect().CenterPoint();
        f.BeginDrag(centre);
        EXPECT_TRUE(f.DragBand(CPoint(centre.x, r.row + CFilter::kPlotTop))) << r.row;
        EXPECT_EQ(f.GetDeviceGain(), r.deviceGain) << r.row;
        EXPECT_EQ(f.IsBypassed(), r.bypassed) << r.row;
        EXPECT_EQ(f.GetFrequency(), 1000) << "a vertical drag keeps the frequency";
    }
}

TEST_F(FilterDrag, ParametricBandFollowsThePointerGraphicBandKeepsItsFrequency)
{
    OnlineGuard online(1);
    CFilter f = MakePeaking(1000, 260);
    int sliderValue = -1;
    f.SetSlider([&](int v) { sliderValue = v; });
    const CPoint centre = f.GetHandleRect().CenterPoint();
    // The press is 2 right of and 1 below the centre. The same offset is added to the target, so
    // it is the handle's centre that reaches the column for 2000 Hz.
    f.BeginDrag(centre + CPoint(2, 1));
    EXPECT_TRUE(f.DragBand(CPoint(35 + 600, centre.y) + CPoint(2, 1))); // the 2000 Hz column
    EXPECT_EQ(f.GetFrequency(), 2000);
    EXPECT_EQ(f.GetSentFrequency(), 1000); // an octave up: stepped by the scan
    EXPECT_EQ(f.GetDeviceGain(), 260);     // the row did not move
    EXPECT_TRUE(f.IsChanged());
    EXPECT_EQ(sliderValue, 260);
    EXPECT_EQ(f.GetHandleRect().CenterPoint().x, 35 + 600);
    // Back where the press began: the starting values return.
    EXPECT_TRUE(f.DragBand(centre + CPoint(2, 1)));
    EXPECT_EQ(f.GetFrequency(), 1000);

    // For a graphic band the sideways part of the drag is ignored, and 30 rows down takes 3 dB
    // off: 260 becomes 230.
    CFilter g = MakePeaking(1000, 260, TRUE);
    const CPoint gc = g.GetHandleRect().CenterPoint();
    g.BeginDrag(gc);
    EXPECT_TRUE(g.DragBand(CPoint(35 + 600, gc.y + 30)));
    EXPECT_EQ(g.GetFrequency(), 1000);
    EXPECT_EQ(g.GetDeviceGain(), 230);
}

TEST_F(FilterDrag, ShelvesStayOnTheirSideOfTwoKilohertz)
{
    struct Row {
        int type;
        int startHz;
        int column;
        int expectedHz;
    };
    // Column 720 is 20 * 10^(720 / 300), about 5024 Hz, too high for a low shelf and held at 2000.
    // Column 419 is 498 Hz, which a low shelf may take but which lifts a high shelf to 2000.
    const Row rows[] = {
        {CFilter::kLowShelf, 100, 720, 2000},  // dragged to about 5000 Hz
        {CFilter::kHighShelf, 10000, 419, 2000}, // dragged to about 500 Hz
        {CFilter::kLowShelf, 100, 419, 498},
    };
    for (const Row& r : rows) {
        CFilter f;
        f.SetGraphic(FALSE);
        f.SetType(r.type);
        f.SetSlope(0, FALSE);
        f.SetFrequency(r.startHz, FALSE);
        f.SetGainIndex(260);
        f.SetPlotSize(kPlot);
        const CPoint c = f.GetHandleRect().CenterPoint();
        f.BeginDrag(c);
        EXPECT_TRUE(f.DragBand(CPoint(35 + r.column, c.y)));
        EXPECT_EQ(f.GetFrequency(), r.expectedHz);
    }
}

TEST_F(FilterDrag, BandwidthHandles)
{
    OnlineGuard online(1);
    CFilter f = MakePeaking(1000, 260);
    // The mark tells DragBandwidth which of the two handles is being moved, so it has to be set
    // before the drag.
    f.Marks().bLowDrag = TRUE;
    const CPoint press = f.GetLowBandwidthRect().CenterPoint();
    // The counterpart of BeginDrag for the bandwidth handles: it keeps the distance between
    // pointer and handle, so a click without movement leaves index 15 in place.
    f.SetBandwidthDragDelta(press);
    f.SetChanged(FALSE);
    EXPECT_FALSE(f.DragBandwidth(press)); // no movement
    EXPECT_EQ(f.GetBandwidthIndex(), 15);
    EXPECT_FALSE(f.IsChanged());

    EXPECT_TRUE(f.DragBandwidth(CPoint(35 + 419, press.y))); // the column of 500 Hz
    EXPECT_EQ(f.GetBandwidthIndex(), 95);
    EXPECT_EQ(f.FormatQ(), "1.414");
    EXPECT_TRUE(f.IsChanged());
    // Pulling the low handle across the centre does not turn the band over; it stays at the
    // narrowest step, 0. The far left gives the widest, 295.
    EXPECT_TRUE(f.DragBandwidth(CPoint(35 + 700, press.y))); // right of the centre
    EXPECT_EQ(f.GetBandwidthIndex(), 0);
    EXPECT_TRUE(f.DragBandwidth(CPoint(0, press.y))); // far left: the widest band
    EXPECT_EQ(f.GetBandwidthIndex(), 295);

    CFilter h = MakePeaking(1000, 260);
    h.Marks().bHighDrag = TRUE;
    h.SetBandwidthDragDelta(h.GetHighBandwidthRect().CenterPoint());
    // 2000 Hz lies as far above the centre as 500 Hz lies below it, so the index is 95 again. The
    // pointer's row is 0 here and plays no part.
    EXPECT_TRUE(h.DragBandwidth(CPoint(35 + 600, 0))); // the column of 2000 Hz
    EXPECT_EQ(h.GetBandwidthIndex(), 95);
}

TEST_F(FilterDrag, CrossoverLimitsByRole)
{
    struct Row {
        const char* name;
        int type;
        int role;
        int startHz;
        int column; // plot column of the pointer
        int partnerHz;
        int expectedHz;
    };
    // Each case has the pointer's frequency limited by the partner, by the role or by the plot's
    // end. Column 800 is 20 * 10^(800 / 300) = 9283 Hz, so with a partner at 5000 the CH1
    // high-pass stops there. Column 950 is past the plot, and then the same filter goes to 20000
    // in spite of the partner, while CH2 is still held at 5000. The effect role has its own
    // borders, at most 1000 for the high-pass and at least 5000 for the low-pass, and the
    // partner's limit comes on top: column 300 is 200 Hz, held at 150.
    const Row rows[] = {
        {"CH1 high-pass reaches 20000 past the low-pass", 3, 9, 1000, 950, 5000, 20000},
        {"CH1 high-pass stops at the low-pass below the end", 3, 9, 1000, 800, 5000, 5000},
        {"CH2 high-pass stops at the low-pass", 3, 8, 1000, 950, 5000, 5000},
        {"CH3 low-pass stops at the high-pass", 4, 7, 5000, 300, 1000, 1000},
        {"generic high-pass at the left edge goes flat", 3, 0, 1000, -20, 20000, 20},
        {"generic low-pass at the left edge meets the high-pass", 4, 0, 5000, -20, 100, 100},
        {"CH2 high-pass at the left edge: column 0", 3, 8, 1000, -20, 20000, 20},
        {"effect high-pass never above 1000", 3, 6, 100, 600, 20000, 1000},
        {"effect high-pass past a low partner", 3, 6, 100, 300, 150, 150},
        {"effect low-pass never below 5000", 4, 6, 20000, 600, 20, 5000},
        {"effect low-pass above 5000 follows", 4, 6, 20000, 800, 20, 9283},
    };
    for (const Row& r : rows) {
        CFilter f = MakeCrossover(r.type, r.startHz, r.role);
        const CPoint c = f.GetHandleRect().CenterPoint();
        f.BeginDrag(c);
        // The filter does not know its partner, so the caller passes the partner's frequency with
        // each move.
        EXPECT_TRUE(f.DragCrossover(CPoint(35 + r.column, c.y), r.partnerHz)) << r.name;
        EXPECT_EQ(f.GetFrequency(), r.expectedHz) << r.name;
    }
}

TEST_F(FilterDrag, CrossoverPressWithoutMovementAndBandsAreNoCrossovers)
{
    OnlineGuard online(1);
    // The filters stand at 20 Hz, on the left edge, where a press without movement must not be
    // taken for a drag to the end of the plot.
    for (int role : {0, 6, 7, 8, 9}) {
        CFilter f = MakeCrossover(CFilter::kHighPass, 20, role);
        f.SetChanged(FALSE);
        const CPoint c = f.GetHandleRect().CenterPoint();
        f.BeginDrag(c);
        EXPECT_FALSE(f.DragCrossover(c, 20000)) << role;
        EXPECT_FALSE(f.IsChanged()) << role;
        EXPECT_EQ(f.GetFrequency(), 20);
    }
    CFilter band = MakePeaking(1000, 260);
    band.BeginDrag(band.GetHandleRect().CenterPoint());
    // Each drag function serves its own kind of filter and refuses the other. A caller can read
    // FALSE as "nothing moved" in both cases.
    EXPECT_FALSE(band.DragCrossover(CPoint(700, 100), 20000));
    CFilter xo = MakeCrossover(CFilter::kLowPass, 1000, CFilter::kRoleFrontLeft);
    xo.BeginDrag(xo.GetHandleRect().CenterPoint());
    EXPECT_FALSE(xo.DragBand(CPoint(700, 100)));
    EXPECT_EQ(xo.GetFrequency(), 1000);
}

// ---------------------------------------------------------------- geometry (more)

TEST_F(Filter, LabelAndHandleRectanglesAtTheEdges)
{
    struct Row {
        const char* name;
        int type;
        int frequency;
        int slot;
        CRect handle;
        CRect label;
    };
    // The label normally begins at the handle's left side. When it would cross the right edge it
    // is set to end at 935 instead, and its width there differs: 116 for a shelf and 200 for a
    // peaking band, against 106 and 226 with room to spare. 10 Hz lies left of the plot and is
    // drawn at column 0, with slots 8 and 9 on the two sides of the left-edge rule.
    const Row rows[] = {
        // 1000 Hz: column 509; 10000 Hz: column 809; +6 dB: row 140.
        {"low shelf, room on the right", CFilter::kLowShelf, 1000, 0, CRect(536, 142, 552, 158), CRect(536, 167, 642, 183)},
        {"high shelf near the edge", CFilter::kHighShelf, 10000, 8, CRect(836, 142, 852, 158), CRect(819, 167, 935, 183)},
        {"peaking near the edge", CFilter::kPeaking, 10000, 27, CRect(836, 142, 852, 158), CRect(735, 167, 935, 183)},
        {"10 Hz in slot 8 stays half outside", CFilter::kPeaking, 10, 8, CRect(27, 142, 43, 158), CRect(27, 167, 253, 183)},
        {"10 Hz in slot 9 starts at column 0", CFilter::kPeaking, 10, 9, CRect(35, 142, 51, 158), CRect(35, 167, 261, 183)},
    };
    for (const Row& r : rows) {
        CFilter f;
        f.SetType(r.type);
        f.SetSlot(r.slot);
        f.SetFrequency(r.frequency, FALSE);
        f.SetGainIndex(260);
        f.SetPlotSize(kPlot);
        EXPECT_EQ(f.GetHandleRect(), r.handle) << r.name;
        EXPECT_EQ(f.GetLabelRect(), r.label) << r.name;
    }

    // Bandwidth handles of one octave at 1000 Hz: columns 600 + 10 and 419 - 10 (truncated
    // from 419.38), on the row 10 below the centre.
    CFilter oct = MakePeaking(1000, 260);
    oct.SetBandwidthIndex(95);
    // The centres are x = 35 + 610 = 645 and 35 + 409 = 444, each with 4 pixels to either side.
    EXPECT_EQ(oct.GetHighBandwidthRect(), CRect(641, 156, 649, 164));
    EXPECT_EQ(oct.GetLowBandwidthRect(), CRect(440, 156, 448, 164));
    // A bypassed band keeps its gain's sign for the row of its bandwidth handles.
    oct.SetGainIndex(150);
    // The order matters: index 150 (-5 dB) is set first, then the bypass moves the main handle to
    // the 0 dB row at y 210. The small handles stay above it, at y 200, because the stored gain is
    // still negative.
    oct.SetBypass(TRUE);
    EXPECT_EQ(oct.GetHandleRect(), CRect(536, 202, 552, 218));
    EXPECT_EQ(oct.GetLowBandwidthRect(), CRect(440, 196, 448, 204));

    // A crossover above the plot's end (an unchecked 30000 Hz) stops 8 past the right edge.
    CFilter hp = MakeCrossover(CFilter::kHighPass, 30000, CFilter::kRoleFrontLeft);
    EXPECT_EQ(hp.GetHandleRect(), CRect(927, 330, 943, 346));
    EXPECT_EQ(hp.GetLabelRect(), CRect(869, 345, 935, 371));
    // 19 Hz would be column -6, but the handle stops with its centre on the left edge.
    CFilter hp19 = MakeCrossover(CFilter::kHighPass, 19, CFilter::kRoleFrontLeft);
    EXPECT_EQ(hp19.GetHandleRect(), CRect(27, 330, 43, 346));
}

// ---------------------------------------------------------------- dragging (more)

// The graph of the main window: 844 x 294 pixels, plot 799 x 264.
const CRect kMainPlot(35, 10, 834, 274);

// Runs through slots, gains, types and plot sizes, because pixels are coarser than the values
// behind them. In the main plot a row is 40 / 264, about 0.15 dB, so an index such as 201 cannot
// be got back from its row and has to come from what the drag remembered at its start.
TEST_F(FilterDrag, NoPlainClickMovesAnyBandOrCrossover)
{
    OnlineGuard online(1);
    const int gains[] = {0, 1, 150, 199, 200, 201, 260, 399, 400};
    for (const CRect& plot : {kPlot, kMainPlot}) {
        for (int slot = 0; slot < kOutputBands; ++slot) {
            for (int gain : gains) {
                for (BOOL graphic : {TRUE, FALSE}) {
                    for (int type : {CFilter::kPeaking, CFilter::kLowShelf, CFilter::kHighShelf}) {
                        CFilter f;
                        f.SetType(type);
                        f.SetGraphic(graphic);
                        f.SetSlot(slot);
                        f.SetFrequency(g_IsoFreq[slot], FALSE);
                        f.SetGainIndex(gain);
                        f.SetPlotSize(plot);
                        f.SetChanged(FALSE);
                        const CRect handle = f.GetHandleRect();
                        // The right and bottom sides of a CRect lie outside it, so the last pixel
                        // that can be hit is one less in both directions.
                        for (CPoint press : {handle.CenterPoint(), handle.TopLeft(),
                                             CPoint(handle.right - 1, handle.bottom - 1)}) {
                            f.BeginDrag(press);
                            EXPECT_FALSE(f.DragBand(press));
                            ASSERT_EQ(f.GetFrequency(), g_IsoFreq[slot]) << slot << " gain " << gain;
                            ASSERT_EQ(f.GetSentFrequency(), g_IsoFreq[slot]);
                            ASSERT_EQ(f.GetDeviceGain(), gain) << slot << " gain " << gain;
                            ASSERT_EQ(f.GetGain(), gain * 0.1 - 20);
                            ASSERT_FALSE(f.IsChanged()) << slot << " gain " << gain;
                            // A shelf on the wrong side of 2000 Hz is pulled there by
                            // any drag that changes it.
                            const int hz = g_IsoFreq[slot];
                            // The limit of 2000 Hz is applied as soon as a drag changes such a
                            // shelf, so coming back would not restore its frequency. Exactly 2000
                            // Hz is allowed for both types and stays in the test.
                            if ((type == CFilter::kLowShelf && hz > 2000) ||
                                (type == CFilter::kHighShelf && hz < 2000))
                                continue;
                            // Away and back again: the values the drag began with.
                            f.DragBand(press + CPoint(40, 40));
                            f.DragBand(press);
                            ASSERT_EQ(f.GetFrequency(), g_IsoFreq[slot]);
                            ASSERT_EQ(f.GetGain(), gain * 0.1 - 20);
                            ASSERT_EQ(f.GetDeviceGain(), gain);
                            // The way out and back may have set the mark, and the next press in
                            // this loop expects it to be clear.
                            f.SetChanged(FALSE);
                        }
                    }
                }
            }
        }
        // Bandwidth handles.
        for (int bw : {0, 15, 95, 295}) {
            CFilter f;
            f.SetGraphic(FALSE);
            f.SetGainIndex(260);
            f.SetBandwidthIndex(bw);
            f.SetPlotSize(plot);
            f.SetChanged(FALSE);
            for (int side = 0; side < 2; ++side) {
                // One mark is on at a time, so each handle is tested alone on the same filter.
                f.Marks().bLowDrag = side == 0;
                f.Marks().bHighDrag = side == 1;
                const CPoint press = (side == 0 ? f.GetLowBandwidthRect() : f.GetHighBandwidthRect()).CenterPoint();
                f.SetBandwidthDragDelta(press);
                EXPECT_FALSE(f.DragBandwidth(press));
                f.DragBandwidth(press + CPoint(30, 0));
                f.DragBandwidth(press);
                EXPECT_EQ(f.GetBandwidthIndex(), bw) << bw << " side " << side;
            }
        }
        // Crossovers of every role, wherever they stand.
        for (int role : {0, 6, 7, 8, 9}) {
            for (int type : {CFilter::kHighPass, CFilter::kLowPass}) {
                for (int hz : {20, 21, 80, 1000, 5000, 19999, 20000}) {
                    CFilter f = MakeCrossover(type, hz, role);
                    f.SetPlotSize(plot);
                    f.SetChanged(FALSE);
                    const CPoint press = f.GetHandleRect().CenterPoint();
                    f.BeginDrag(press);
                    // The partner is placed at the far end of the range, so that its limit cannot
                    // be what holds the filter in place.
                    EXPECT_FALSE(f.DragCrossover(press, type == CFilter::kHighPass ? 20000 : 20));
                    EXPECT_EQ(f.GetFrequency(), hz) << role << " " << type << " " << hz;
                    EXPECT_FALSE(f.IsChanged());
                }
            }
        }
    }
}

// Every plot height has a row that gives exactly 0 dB, and that row bypasses the band;
// every other row gives a gain on the 0.1 dB grid, falling from +20 at the top.
TEST_F(FilterDrag, ZeroDecibelsIsReachableInEveryPlot)
{
    // Odd heights are the hard ones: at 201 the middle falls between rows 100 and 101, so no row
    // is 0 dB by arithmetic and one must still give it.
    std::vector<int> heights;
    for (int h = 20; h <= 64; ++h)
        heights.push_back(h);
    for (int h : {199, 200, 201, 263, 264, 265, 299, 300, 301, 399, 400, 401, 402, 599, 600, 601})
        heights.push_back(h);
    for (int h : heights) {
        const CRect plot(35, 10, 35 + 900, 10 + h);
        CFilter f;
        f.SetGraphic(FALSE);
        f.SetGainIndex(260);
        f.SetPlotSize(plot);
        int zeroRows = 0;
        // Starts one above the highest index, so the first row always passes and each later one
        // may only stay equal or fall.
        int last = CFilter::kDeviceGainMax + 1;
        for (int row = 0; row <= h; ++row) {
            // The handle has moved with the drag before, so its centre is read again for each row.
            const CPoint c = f.GetHandleRect().CenterPoint();
            if (row + CFilter::kPlotTop == c.y)
                continue; // the press row itself keeps the starting gain
            f.BeginDrag(c);
            f.DragBand(CPoint(c.x, row + CFilter::kPlotTop));
            const int dg = f.GetDeviceGain();
            ASSERT_LE(dg, last) << "height " << h << " row " << row;
            last = dg;
            ASSERT_EQ(f.GetGain(), dg * 0.1 - 20);
            ASSERT_EQ(f.IsBypassed() != 0, dg == 200) << "height " << h << " row " << row;
            // The tolerance is 0.05 dB for rounding to a tenth plus half a row, 20 / h, for the
            // row drawn to 0 dB.
            ASSERT_NEAR(f.GetGain(), 20 - row * 40.0 / h, 0.05 + 20.0 / h) << "height " << h << " row " << row;
            if (dg == 200) {
                ++zeroRows;
                ASSERT_EQ(f.GetGain(), 0.0);
            }
        }
        EXPECT_GE(zeroRows, 1) << "height " << h;
        // The bottom row must reach the lowest index, 0, and not stop just above it.
        EXPECT_EQ(last, 0) << "height " << h;
    }
    // The main window's plot: row 132 is the 0 dB row, 119 gives +2.0 dB, 145 -2.0 dB.
    struct Row {
        int row;
        int deviceGain;
    };
    // A row here is 40 / 264 dB. Row 119 is 20 - 18.03 = 1.97, rounded to +2.0 dB or index 220.
    // Row 131 is 0.15 dB and becomes 0.2, index 202, so the row next to the middle is not drawn to
    // 0 dB.
    for (Row r : {Row{132, 200}, Row{119, 220}, Row{145, 180}, Row{0, 400}, Row{264, 0}, Row{131, 202}}) {
        CFilter f;
        f.SetGainIndex(330);
        f.SetPlotSize(kMainPlot);
        const CPoint c = f.GetHandleRect().CenterPoint();
        f.BeginDrag(c);
        EXPECT_TRUE(f.DragBand(CPoint(c.x, r.row + CFilter::kPlotTop))) << r.row;
        EXPECT_EQ(f.GetDeviceGain(), r.deviceGain) << r.row;
    }
}

TEST_F(FilterDrag, TopRowAlwaysCountsAsChanged)
{
    // A band already at +20 dB dragged to the top row from below it: nothing differs, and
    // still the drag reports a change, so that the graph tells the page.
    CFilter f = MakePeaking(1000, 400, TRUE);
    const CPoint c = f.GetHandleRect().CenterPoint();
    // The press is 5 pixels below the centre, so this is a real movement, unlike the click on a
    // top band in PressWithoutMovementChangesNothing, which reports no change.
    f.BeginDrag(c + CPoint(0, 5)); // pressed low in the handle
    EXPECT_TRUE(f.DragBand(CPoint(c.x, 0)));
    EXPECT_EQ(f.GetDeviceGain(), 400);
    // One row lower is +19.9 dB.
    EXPECT_TRUE(f.DragBand(CPoint(c.x, 1 + CFilter::kPlotTop + 5)));
    EXPECT_EQ(f.GetDeviceGain(), 399);
}
