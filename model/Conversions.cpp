/*
 * Maps gains and frequencies to plot pixels and back, finds the table entries for a frequency or
 * Q, and reads, writes and compares fixed-length name fields. The forward and reverse mappings
 * share the same span and decade width, so a change to one must be made in the other. The text
 * functions work on byte counts, not characters, and the number functions use to_chars and
 * from_chars to stay independent of the locale.
 */
#include "model/Conversions.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "model/DeviceImage.h"
#include "model/ModelNotify.h"
#include "model/ValueTables.h"

namespace {

constexpr double kGainSpanDb = 40.0;   // the plot shows +20 .. -20 dB
constexpr double kTopGainDb = 20.0;
constexpr double kLowestPlotHz = 20.0;
constexpr double kHighestPlotHz = 20000.0;
constexpr double kSmallestLogHz = 1.0;
constexpr int kDecadesOnPlot = 3;

bool IsSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string Trim(std::string_view s)
{
    size_t b = 0;
    size_t e = s.size();
    while (b < e && IsSpace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && IsSpace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return std::string(s.substr(b, e - b));
}

// The first zero byte ends the text before trimming, so bytes behind it never show. A null field
// or a limit of zero gives an empty text.
std::string FieldText(const uint8_t* field, int maxBytes)
{
    if (!field || maxBytes <= 0)
        return {};
    int len = 0;
    while (len < maxBytes && field[len] != 0)
        ++len;
    return Trim(std::string_view(reinterpret_cast<const char*>(field), static_cast<size_t>(len)));
}

// maxText must not exceed n, or the padding length would wrap around. For a 16-byte field
// StringToFixed allows 15 bytes and StringToFixedN 16. A field size of zero or less is reported as
// too long as well.
FixedTextStatus WriteField(uint8_t* field, int n, std::string_view text, size_t maxText)
{
    if (n <= 0 || text.size() > maxText) {
        NotifyModelMessage("字符长度错误!", "char Len error!");
        return FixedTextStatus::TooLong;
    }
    std::memcpy(field, text.data(), text.size());
    // Clears what a longer earlier text left behind.
    std::memset(field + text.size(), 0, static_cast<size_t>(n) - text.size());
    return FixedTextStatus::Ok;
}

// NaN needs its own test because it compares false with everything.
double FreqForLog(double f) { return f < kSmallestLogHz || std::isnan(f) ? kSmallestLogHz : f; }

} // namespace

int GainToPos(double dB, int height)
{
    // With height 200 a decibel is 5 rows, so 0 dB gives 100.5, cut to row 100.
    return static_cast<int>((height / kGainSpanDb) * (kTopGainDb - dB) + 0.5);
}

double GainToPosF(double dB, int height) { return (height / kGainSpanDb) * (kTopGainDb - dB); }

int FreqToPos(double f, int width) { return static_cast<int>(FreqToPosF(f, width)); }

double FreqToPosF(double f, int width)
{
    // Integer division, the same as in PosToFreq: widths 600 and 602 both give 200 columns a
    // decade, putting 200 Hz at column 200. Frequencies below 20 Hz give negative columns.
    const int decade = width / kDecadesOnPlot;
    return std::log10(FreqForLog(f) / kLowestPlotHz) * decade;
}

double PosToGain(int row, int height)
{
    if (height <= 0)
        return 0.0;
    const double x = kTopGainDb - row * kGainSpanDb / height;
    // With height 200, row 60 is 8 dB and returns 8.5. Row 100 is exactly 0 and returns -0.5,
    // which still truncates to 0.
    return x > 0 ? x + 0.5 : x - 0.5;
}

int PosToFreq(int column, int width)
{
    const int decade = width / kDecadesOnPlot;
    if (decade <= 0)
        return static_cast<int>(kLowestPlotHz);
    // With width 600, column 200 is one decade up, 200 Hz. The limits below catch columns outside
    // the plot, such as a drag past its edge.
    double x = kLowestPlotHz * std::pow(10.0, static_cast<double>(column) / decade);
    if (x > kHighestPlotHz)
        x = kHighestPlotHz;
    if (x < kLowestPlotHz)
        x = kLowestPlotHz;
    return static_cast<int>(x);
}

int FreqToIndex(double f)
{
    const double* grid = g_FreqTable + 1;
    int i = 0;
    // Needs an ascending grid. The negated test also lets NaN run to the end, which gives the last
    // index.
    while (i < kGridPoints && !(grid[i] >= f))
        ++i;
    if (i == kGridPoints)
        return kGridPoints - 1;
    if (i == 0)
        return 0;
    // The strict comparison sends a tie to the upper point: 105 between 100 and 110 gives the
    // index of 110.
    return f - grid[i - 1] < grid[i] - f ? i - 1 : i;
}

int QToIndex(double q)
{
    // The first hit is the widest step only because Q falls along the table. The last entry is not
    // tested, as it is the fallback.
    for (int i = 0; i < kQTableSize - 1; ++i) {
        if (q >= g_QTable[i])
            return i;
    }
    return kQTableSize - 1;
}

std::string FixedToString(const uint8_t* field, int n) { return FieldText(field, n - 1); }

std::string FixedToStringN(const uint8_t* field, int n) { return FieldText(field, n); }

FixedTextStatus StringToFixed(uint8_t* field, int n, std::string_view text)
{
    // The test on n keeps a zero or negative size from turning into a huge unsigned limit.
    return WriteField(field, n, text, n > 0 ? static_cast<size_t>(n) - 1 : 0);
}

FixedTextStatus StringToFixedN(uint8_t* field, int n, std::string_view text)
{
    return WriteField(field, n, text, n > 0 ? static_cast<size_t>(n) : 0);
}

BOOL IsBlank(std::string_view text) { return Trim(text).empty() ? TRUE : FALSE; }

namespace {

// The compared bytes of a name without the padding after it: a name read from the device
// comes padded with spaces where a typed one has zero bytes.
size_t UnpaddedLength(const uint8_t* name, size_t length)
{
    while (length > 0 && (name[length - 1] == 0 || name[length - 1] == ' '))
        --length;
    return length;
}

bool IsSameName(const uint8_t* name, const uint8_t* other, size_t length)
{
    // Two names that are blank throughout both shrink to length 0 and count as the same.
    const size_t n = UnpaddedLength(name, length);
    return n == UnpaddedLength(other, length) && std::memcmp(name, other, n) == 0;
}

} // namespace

BOOL IsNameUsed(int own, const uint8_t* name, BOOL bGroups, int length)
{
    if (!name || length <= 0)
        return FALSE;
    if (length > kNameSize)
        length = kNameSize;
    const auto len = static_cast<size_t>(length);
    if (bGroups) {
        for (int group = 1; group <= kDeviceGroupCount; ++group) {
            // own counts from 0 while groups count from 1, so own 2 skips group 3. With own -1 no
            // entry is skipped in either branch.
            if (group == own + 1)
                continue;
            if (IsSameName(g_GroupImages[group - 1] + kOffName, name, len))
                return TRUE;
        }
    } else {
        for (int record = 0; record < kEffectGroupCount; ++record) {
            if (record == own)
                continue;
            if (IsSameName(g_EffectGroups[record], name, len))
                return TRUE;
        }
    }
    return FALSE;
}

std::string FormatFixed(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    // Room for the 309 integer digits of the largest double plus sign, point and decimals; a text
    // that still does not fit gives an empty string.
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (ec != std::errc())
        return {};
    return std::string(buf, end);
}

std::optional<double> ParseNumber(std::string_view text)
{
    const std::string t = Trim(text);
    if (t.empty())
        return std::nullopt;
    const char* b = t.data();
    const char* e = t.data() + t.size();
    // from_chars takes no leading plus, so it is skipped here; without the second test "+-5" would
    // pass as -5.
    if (*b == '+') {
        ++b;
        if (b == e || *b == '-')
            return std::nullopt;
    }
    double v = 0;
    auto [ptr, ec] = std::from_chars(b, e, v);
    // from_chars also reads "inf" and "nan": no edit means those, and no caller could
    // take them as a value.
    if (ec != std::errc() || ptr != e || !std::isfinite(v))
        return std::nullopt;
    return v;
}
