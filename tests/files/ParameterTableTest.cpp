// The parameter table of the report: its labels in both languages and each value in
// the row of its label.
#include <gtest/gtest.h>

#include <memory>

#include "files/ParameterTable.h"
#include "model/Bytes.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"

namespace {

// Formatter handed to BuildParameterTable for the delay row. It prints the raw step count, so a
// test can compute the expected cell without converting units.
std::string StepsText(int steps) { return "steps " + std::to_string(steps); }

// Holds a model loaded from g_DeviceImage after InitDefaultData has run. The tests change that
// model or the global tables and then build the report table from both.
class ParameterTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The language flag is global and outlives the fixture, so it is saved here and put back
        // in TearDown for the tests that follow.
        m_savedChinese = g_bChinese;
        InitDefaultData();
        m_model = std::make_unique<CKTV_Data>();
        m_model->LoadFromImage(g_DeviceImage, -1);
    }
    void TearDown() override
    {
        g_bChinese = m_savedChinese;
    }
    // The index counts from zero, so Out(2) is the channel that failure messages print as CH3.
    CKTV_OutData& Out(int c) { return *m_model->GetOutput(c); }

    std::unique_ptr<CKTV_Data> m_model;
    int m_savedChinese = 0;
};

TEST_F(ParameterTableTest, LabelsOfBothLanguagesStandInTheirRows)
{
    struct Case {
        int row;
        const char* english;
        const char* chinese;
    };
    // Each band takes five rows: type, gain, frequency, Q and a blank. Band n therefore starts at
    // row 5 * (n - 1): EQ15 at 70, EQ29 at 140, and EQ31's frequency at 150 + 2 = 152. The 31
    // bands end at row 154, which puts HPF_Type at 155.
    const Case cases[] = {
        {0, "EQ1 Type", "均衡1类型"},    {1, "EQ1 Gain", "均衡1增益"},    {2, "EQ1 Freq", "均衡1频率"},
        {3, "EQ1 Q", "均衡1Q值"},        {4, "", ""},                     {70, "EQ15 Type", "均衡15类型"},
        {71, "EQ15Gain", "均衡15增益"},  {72, "EQ15req", "均衡15频率"},   {73, "EQ15Q", "均衡15Q值"},
        {140, "EQ29 Type", "均衡29类型"}, {143, "EQ29 Q", "均衡29Q值"},    {146, "EQ30Gain", "均衡30增益"},
        {152, "EQ31req", "均衡31频率"},  {153, "EQ31Q", "均衡31Q值"},     {155, "HPF_Type", "低切类型"},
        {157, "HPF_Oct", "低切斜率"},    {158, "", ""},                   {159, "LPF_Type", "高切类型"},
        {163, "POL", "相  位"},          {164, "Delay", "延  时"},        {165, "Gain", "增益"},
        {166, "Mute", "静  音"},         {167, "", ""},                   {168, "Threshold", "限幅电平"},
        {169, "Attach", "响应时间"},     {170, "Release", "释放时间"},    {171, "", ""},
    };
    const auto english = ReportRowLabels(FALSE);
    const auto chinese = ReportRowLabels(TRUE);
    // Both sizes are asserted before the loop, because it indexes rows up to 171 and a shorter
    // list would be read past its end.
    ASSERT_EQ(english.size(), static_cast<std::size_t>(kReportRows));
    ASSERT_EQ(chinese.size(), static_cast<std::size_t>(kReportRows));
    for (const Case& c : cases) {
        EXPECT_EQ(english[c.row], c.english) << "row " << c.row;
        EXPECT_EQ(chinese[c.row], c.chinese) << "row " << c.row;
    }
    // The label column comes first, so channel c stands in column c + 1 in all the value checks
    // below.
    EXPECT_EQ(ReportColumnHeads(FALSE),
              (CReportRow{"Args", "Front.Left", "Front.Right", "Rear.Left", "Rear.Right", "Center", "Sub"}));
    EXPECT_EQ(ReportColumnHeads(TRUE), (CReportRow{"参数", "前左", "前右", "后左", "后右", "中置", "超低"}));
}

TEST_F(ParameterTableTest, EveryBandValueStandsInTheRowOfItsLabel)
{
    // A gain of its own for every band of every channel, and CH3's odd bands as shelves.
    for (int c = 0; c < kOutputChannels; ++c) {
        for (int b = 0; b < kReportBands; ++b) {
            // Neighbouring bands differ by one index and neighbouring channels by ten, so a value
            // that slipped one row group or one column does not match its own band.
            Out(c).GetBand(b)->SetGainIndex(20 + 10 * c + b);
            if (c == 2 && b % 2 == 1) {
                Out(c).GetBand(b)->SetType(CFilter::kHighShelf);
                Out(c).GetBand(b)->SetSlope(1, FALSE);
            }
        }
    }
    g_bChinese = FALSE;
    const CParameterTable table = BuildParameterTable(*m_model, StepsText);
    ASSERT_EQ(table.rows.size(), static_cast<std::size_t>(kReportRows));
    for (int c = 0; c < kOutputChannels; ++c) {
        for (int b = 0; b < kReportBands; ++b) {
            const CFilter& band = *Out(c).GetBand(b);
            const int row = kReportRowsPerBand * b;
            EXPECT_EQ(table.rows[row][c + 1], band.FormatType()) << "CH" << c + 1 << " band " << b + 1;
            EXPECT_EQ(table.rows[row + 1][c + 1], band.FormatGain()) << "CH" << c + 1 << " band " << b + 1;
            EXPECT_EQ(table.rows[row + 2][c + 1], band.FormatFrequency()) << "CH" << c + 1 << " band " << b + 1;
            EXPECT_EQ(table.rows[row + 4][c + 1], "");
        }
    }
    // A peaking band shows its Q, a shelf its slope.
    EXPECT_EQ(table.rows[3][3], Out(2).GetBand(0)->FormatQ());
    // Row 8 is 5 * 1 + 3, the Q row of the second band, and column 3 is channel index 2. That band
    // was made a shelf above, so the slope set by SetSlope(1, FALSE) takes the place of the Q.
    EXPECT_EQ(table.rows[8][3], "12dB/Oct");
    EXPECT_EQ(table.rows[5][3], "Hi_Shf");
}

// A shelf must fill as many rows as a peaking band. If it took fewer, the high-pass rows would
// move up from 155 and the fixed row numbers here would no longer match.
TEST_F(ParameterTableTest, ChannelRowsFollowTheBandsEvenWhenEveryBandIsAShelf)
{
    for (int b = 0; b < kReportBands; ++b)
        Out(5).GetBand(b)->SetType(CFilter::kLowShelf);
    Out(5).SetPhase(1);
    Out(5).SetOutputOn(0);
    // English is set before the build because literal texts such as "HPF_Type" are compared below.
    g_bChinese = FALSE;
    const CParameterTable table = BuildParameterTable(*m_model, StepsText);
    // The crossover filters are reached through GetBand too, at indices the channel itself
    // supplies.
    const CFilter& hp = *Out(5).GetBand(Out(5).GetHighPassIndex());
    const CFilter& lp = *Out(5).GetBand(Out(5).GetLowPassIndex());
    EXPECT_EQ(table.rows[155][6], hp.FormatCrossoverType());
    EXPECT_EQ(table.rows[156][6], hp.FormatFrequency());
    EXPECT_EQ(table.rows[157][6], hp.FormatCrossoverSlope());
    EXPECT_EQ(table.rows[160][6], lp.FormatFrequency());
    EXPECT_EQ(table.rows[163][6], "Pol-");
    EXPECT_EQ(table.rows[165][6], Out(5).FormatGain());
    EXPECT_EQ(table.rows[166][6], "OFF");
    EXPECT_EQ(table.rows[168][6], Out(5).FormatLimiterThreshold());
    EXPECT_EQ(table.rows[170][6], Out(5).FormatLimiterRelease());
    EXPECT_EQ(table.rows[155][0], "HPF_Type");
}

// The delays are written to g_DelayField after the model was loaded, so the row must be read from
// that table when the report is built, not from the model.
TEST_F(ParameterTableTest, DelayComesFromTheCurrentListeningPosition)
{
    for (int p = 0; p < kListenPositions; ++p) {
        for (int c = 0; c < kOutputChannels; ++c)
            PutI16(g_DelayField + DelayOffset(p, c), 96 * p + c);
    }
    // With 96 * p + c in each cell, position 2 gives 192 to 197 across the channels. Any other
    // position would give a different number.
    g_DelayField[kDelayCurrentPosition] = 2;
    CParameterTable table = BuildParameterTable(*m_model, StepsText);
    for (int c = 0; c < kOutputChannels; ++c)
        EXPECT_EQ(table.rows[164][c + 1], "steps " + std::to_string(192 + c));

    // A position the table has no row for reads the last row, inside the table.
    g_DelayField[kDelayCurrentPosition] = 9;
    // The table is a snapshot, so it has to be built again to see the new position. The last row
    // is position 3, and 96 * 3 + 0 gives 288.
    table = BuildParameterTable(*m_model, StepsText);
    EXPECT_EQ(table.rows[164][1], "steps 288");
}

} // namespace
