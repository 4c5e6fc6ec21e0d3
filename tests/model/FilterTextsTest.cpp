// CFilter: texts and the graph's label, in both languages.

#include <gtest/gtest.h>

#include "model/Filter.h"
#include "model/Globals.h"
#include "tests/model/FilterTestSupport.h"

// ---------------------------------------------------------------- texts

TEST_F(Filter, Labels)
{
    // PEQ and GEQ differ only in the graphic flag, which MakePeaking leaves FALSE by default.
    CFilter peq = MakePeaking(1000, 230);
    peq.SetBandwidthIndex(95);
    EXPECT_EQ(peq.UpdateLabel(), "PEQ 1000Hz 1.414Q 3.0dB");
    CFilter geq = MakePeaking(63, 150, TRUE);
    EXPECT_EQ(geq.UpdateLabel(), "GEQ 63Hz 7.208Q -5.0dB");
    geq.SetBandwidthIndex(0);
    // Bypass shows 0.0dB in the label although the gain of -5.0 dB is still held.
    geq.SetBypass(TRUE);
    EXPECT_EQ(geq.UpdateLabel(), "GEQ 63Hz 28.85Q 0.0dB");

    CFilter shelf;
    shelf.SetType(CFilter::kLowShelf);
    // The same index reads differently by use: slope 0 is 6dB/Oct for a shelf but 12dB/Oct for a
    // crossover.
    shelf.SetSlope(0, FALSE);
    shelf.SetFrequency(40, FALSE);
    shelf.SetGainIndex(260);
    EXPECT_EQ(shelf.UpdateLabel(), "Lo 40Hz 6dB/Oct 6.0dB");
    shelf.SetType(CFilter::kHighShelf);
    shelf.SetSlope(1, FALSE);
    EXPECT_EQ(shelf.UpdateLabel(), "Hi 40Hz 12dB/Oct 6.0dB");

    CFilter xo = MakeCrossover(CFilter::kHighPass, 80, CFilter::kRoleFrontLeft);
    // A crossover's label is the frequency alone, and the trailing space is part of it.
    EXPECT_EQ(xo.UpdateLabel(), "80Hz ");
}

TEST_F(Filter, FormattersInBothLanguages)
{
    CFilter f;
    EXPECT_EQ(f.FormatFrequency(), "1000Hz");
    EXPECT_EQ(f.FormatGain(), "0.0dB");
    f.SetGainIndex(165);
    EXPECT_EQ(f.FormatGain(), "-3.5dB");

    struct Row {
        int crossoverType;
        const char* english;
        const char* chinese;
    };
    for (Row r : {Row{0, "Link_Ril", "宁克"}, Row{1, "Bessel", "贝塞尔"}, Row{2, "Butter_W", "巴特沃斯"},
                  Row{3, "", ""}}) {
        f.SetCrossoverType(r.crossoverType, FALSE);
        // The language is read at each call, so switching g_bChinese changes the text without
        // touching the filter. Type 3 is one past the last name and gives an empty text in both
        // languages.
        g_bChinese = 0;
        EXPECT_EQ(f.FormatCrossoverType(), r.english);
        g_bChinese = 1;
        EXPECT_EQ(f.FormatCrossoverType(), r.chinese);
    }
    g_bChinese = 0;

    // Slopes 0 to 6 read 12 + 6 * index, so index 2 is 24dB/Oct. Index 7 is OFF and 8 is past the
    // end.
    const char* allSlopes[] = {"12dB/Oct", "18dB/Oct", "24dB/Oct", "30dB/Oct",
                               "36dB/Oct", "42dB/Oct", "48dB/Oct", "OFF", ""};
    for (int s = 0; s <= 8; ++s) {
        f.SetSlope(s, FALSE);
        EXPECT_EQ(f.FormatCrossoverSlope(), allSlopes[s]) << s;
    }
    // In slope set 1 index 1 means 24dB/Oct instead of 18, so an index has a meaning only together
    // with its set.
    f.SetSlopeSet(1);
    const char* twoSlopes[] = {"12dB/Oct", "24dB/Oct", ""};
    for (int s = 0; s <= 2; ++s) {
        f.SetSlope(s, FALSE);
        EXPECT_EQ(f.FormatCrossoverSlope(), twoSlopes[s]) << s;
    }
    const char* shelfSlopes[] = {"6dB/Oct", "12dB/Oct", ""};
    for (int s = 0; s <= 2; ++s) {
        f.SetSlope(s, FALSE);
        EXPECT_EQ(f.FormatShelfSlope(), shelfSlopes[s]) << s;
    }

    struct TypeRow {
        int type;
        BOOL graphic;
        const char* english;
        const char* chinese;
    };
    // The graphic flag decides the text for type 0; the shelves keep their names even with it
    // TRUE.
    for (TypeRow r : {TypeRow{0, TRUE, "GEQ", "图示均衡"}, TypeRow{0, FALSE, "PEQ", "参量均衡"},
                      TypeRow{1, TRUE, "Lo_Shf", "低架"}, TypeRow{2, TRUE, "Hi_Shf", "高架"},
                      TypeRow{3, TRUE, "", ""}, TypeRow{4, TRUE, "", ""}}) {
        CFilter t;
        t.SetType(r.type);
        t.SetGraphic(r.graphic);
        g_bChinese = 0;
        EXPECT_EQ(t.FormatType(), r.english);
        g_bChinese = 1;
        EXPECT_EQ(t.FormatType(), r.chinese);
    }
}

TEST_F(Filter, LabelOfATypeWithoutTextStaysAsItWas)
{
    CFilter f = MakePeaking(250, 230);
    ASSERT_EQ(f.UpdateLabel(), "PEQ 250Hz 7.208Q 3.0dB");
    // The label is kept in the filter and rewritten only for types that have one, so an unknown
    // type returns the previous text, while FormatType returns an empty one.
    f.SetType(9);
    EXPECT_EQ(f.UpdateLabel(), "PEQ 250Hz 7.208Q 3.0dB");
    EXPECT_EQ(f.FormatType(), "");
    // Switched off, a band shows 0.0 dB in its texts but keeps its gain.
    f.SetType(CFilter::kLowShelf);
    // The constructed slope 2 has no shelf text, so a slope within the shelf's range is set first.
    f.SetSlope(1, FALSE);
    f.SetOff(TRUE);
    EXPECT_EQ(f.UpdateLabel(), "Lo 250Hz 12dB/Oct 0.0dB");
    EXPECT_EQ(f.FormatGain(), "0.0dB");
    f.SetOff(FALSE);
    EXPECT_EQ(f.UpdateLabel(), "Lo 250Hz 12dB/Oct 3.0dB");
}
