#pragma once
// The parameter table of the report: 172 rows of seven texts, the row label and the
// values of CH1..CH6. Five rows per equaliser band (type, gain, frequency, Q or shelf
// slope, empty), then the high-pass and low-pass filters, the channel's phase, delay,
// gain and mute, and its limiter, each group ending with an empty row. Texts are UTF-8
// in the window language (g_bChinese), as the value formatters of the model give them.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/Types.h"

class CKTV_Data;

inline constexpr int kReportColumns = 7; // the label and six channels
inline constexpr int kReportRows = 172;
inline constexpr int kReportRowsPerBand = 5;
inline constexpr int kReportBands = 31;

using CReportRow = std::array<std::string, kReportColumns>;

struct CParameterTable {
    CReportRow heads;
    std::vector<CReportRow> rows;
};

// The text of a delay (in samples), as the main form shows it in its delay unit.
using DelayFormatter = std::function<std::string(int steps)>;

CReportRow ReportColumnHeads(BOOL chinese);
std::vector<std::string> ReportRowLabels(BOOL chinese);

// The whole table in the window language. The delay comes from the current
// listening position's row of the delay table, as `formatDelay` writes it.
CParameterTable BuildParameterTable(const CKTV_Data& model, const DelayFormatter& formatDelay);
