#include "files/ParameterTable.h"

#include "model/Bytes.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"

namespace {

constexpr const char* kHeadsEnglish[kReportColumns] = {"Args", "Front.Left", "Front.Right", "Rear.Left",
                                                       "Rear.Right", "Center", "Sub"};
constexpr const char* kHeadsChinese[kReportColumns] = {"参数", "前左", "前右", "后左", "后右", "中置", "超低"};

// The rows after the bands, empty texts marking the end of each group.
constexpr const char* kTailEnglish[] = {"HPF_Type", "HPF_Freq", "HPF_Oct", "",
                                        "LPF_Type", "LPF_Freq", "LPF_Oct", "",
                                        "POL", "Delay", "Gain", "Mute", "",
                                        "Threshold", "Attach", "Release", ""};
constexpr const char* kTailChinese[] = {"低切类型", "低切频率", "低切斜率", "",
                                        "高切类型", "高切频率", "高切斜率", "",
                                        "相  位", "延  时", "增益", "静  音", "",
                                        "限幅电平", "响应时间", "释放时间", ""};
static_assert(std::size(kTailEnglish) == kReportRows - kReportBands * kReportRowsPerBand);
static_assert(std::size(kTailChinese) == std::size(kTailEnglish));

// Bands 15, 30 and 31 have labels of their own in English.
bool HasShortEnglishLabels(int band) { return band == 15 || band == 30 || band == 31; }

void AddBandLabels(std::vector<std::string>& labels, int band, BOOL chinese)
{
    const std::string n = std::to_string(band);
    if (chinese) {
        labels.insert(labels.end(), {"均衡" + n + "类型", "均衡" + n + "增益", "均衡" + n + "频率", "均衡" + n + "Q值", ""});
    } else if (HasShortEnglishLabels(band)) {
        labels.insert(labels.end(), {"EQ" + n + " Type", "EQ" + n + "Gain", "EQ" + n + "req", "EQ" + n + "Q", ""});
    } else {
        labels.insert(labels.end(), {"EQ" + n + " Type", "EQ" + n + " Gain", "EQ" + n + " Freq", "EQ" + n + " Q", ""});
    }
}

int CurrentPositionDelay(int channel)
{
    int position = g_DelayField[kDelayCurrentPosition];
    if (position >= kListenPositions)
        position = kListenPositions - 1;
    return GetI16(g_DelayField + DelayOffset(position, channel));
}

// The values of one channel, top to bottom.
std::vector<std::string> ChannelColumn(const CKTV_OutData& out, int channel, const DelayFormatter& formatDelay)
{
    std::vector<std::string> v;
    v.reserve(kReportRows);
    for (int b = 0; b < kReportBands; ++b) {
        const CFilter& band = *out.GetBand(b);
        v.insert(v.end(), {band.FormatType(), band.FormatGain(), band.FormatFrequency(),
                           band.GetType() == CFilter::kPeaking ? band.FormatQ() : band.FormatShelfSlope(), ""});
    }
    for (const CFilter* xo : {out.GetBand(out.GetHighPassIndex()), out.GetBand(out.GetLowPassIndex())})
        v.insert(v.end(), {xo->FormatCrossoverType(), xo->FormatFrequency(), xo->FormatCrossoverSlope(), ""});
    v.insert(v.end(), {out.FormatPhase(), formatDelay(CurrentPositionDelay(channel)), out.FormatGain(),
                       out.FormatOutputOn(), ""});
    v.insert(v.end(), {out.FormatLimiterThreshold(), out.FormatLimiterAttack(), out.FormatLimiterRelease(), ""});
    return v;
}

} // namespace

CReportRow ReportColumnHeads(BOOL chinese)
{
    CReportRow heads;
    for (int c = 0; c < kReportColumns; ++c)
        heads[c] = chinese ? kHeadsChinese[c] : kHeadsEnglish[c];
    return heads;
}

std::vector<std::string> ReportRowLabels(BOOL chinese)
{
    std::vector<std::string> labels;
    labels.reserve(kReportRows);
    for (int band = 1; band <= kReportBands; ++band)
        AddBandLabels(labels, band, chinese);
    for (std::size_t i = 0; i < std::size(kTailEnglish); ++i)
        labels.emplace_back(chinese ? kTailChinese[i] : kTailEnglish[i]);
    return labels;
}

CParameterTable BuildParameterTable(const CKTV_Data& model, const DelayFormatter& formatDelay)
{
    CParameterTable table;
    table.heads = ReportColumnHeads(g_bChinese);
    const std::vector<std::string> labels = ReportRowLabels(g_bChinese);
    table.rows.resize(kReportRows);
    for (int r = 0; r < kReportRows; ++r)
        table.rows[r][0] = labels[r];
    for (int c = 0; c < kOutputChannels; ++c) {
        const std::vector<std::string> column = ChannelColumn(*model.GetOutput(c), c, formatDelay);
        for (int r = 0; r < kReportRows; ++r)
            table.rows[r][c + 1] = column[r];
    }
    return table;
}
