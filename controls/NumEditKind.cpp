/*
 * Converts between the integer steps a number box stores and the text it shows, with one set of
 * rules per display kind. NumKindText makes the text. NumKindCommitText and NumKindParse read
 * typed text back: the commit pulls most out-of-range entries to the nearest bound, while the
 * parse ignores them and returns the old value. Each kind therefore appears in three switches
 * whose formulas must stay inverse to each other. Nothing is remembered between calls: range,
 * scale, offset, unit and language come in through NumKindParams, and the sample time and the Q
 * table are globals.
 */
#include "controls/NumEditKind.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>

#include "model/Conversions.h"
#include "model/ValueTables.h"

namespace {

// Truncating a quotient that should be a whole number loses a step when the floating
// point result lands just below it ("-19.8" dB gives 1.9999999 steps); this much is
// added before truncating. It is far below one step of any kind.
constexpr double kTruncEpsilon = 1e-6;
// The bandwidth commit keeps its own historic allowance.
constexpr double kBandwidthEpsilon = 1.1e-6;

constexpr double kFeetPerMetre = 3.2808;
// Equals 12 * kFeetPerMetre, the factor NumKindText uses for inches, so change both together.
constexpr double kInchesPerMetreTyped = 39.3696;
constexpr double kLongDelayStepMs = 0.021;
constexpr double kLongDelayFineStepMs = 0.0104;
// 9616 fine steps multiply out to 100.0064 ms, which is why NumKindText gives this step a text of
// its own.
constexpr int kLongDelayKnee = 9616;     // the step that shows exactly 100 ms
constexpr double kLongDelayTopMs = 8400.0;

// Drops the fraction towards zero. Casting a NaN or an out-of-range double to int is undefined in
// C++, so those cases are answered first.
int Trunc(double x)
{
    // Only a NaN differs from itself.
    if (!(x == x))
        return 0;
    if (x >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (x <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(x);
}
int RoundHalfUp(double x) { return Trunc(x + 0.5); }
int TruncEps(double x) { return Trunc(x + kTruncEpsilon); }

std::string Int(int v) { return std::to_string(v); }
std::string Fix(double v, int decimals) { return FormatFixed(v, decimals); }

// The temperature code is degrees Celsius plus 50: code 70 is 20 C, which gives 0.343 m/ms in
// SoundC and 0.3434 in SoundC2.
double TempC(const NumKindParams& p) { return p.temperatureCode - 50; }
// Speed of sound in metres per millisecond, for the display and the spin path of the
// distance kinds, and the slightly different one of their commits.
double SoundC(const NumKindParams& p) { return (331.0 + 0.6 * TempC(p)) / 1000.0; }
double SoundC2(const NumKindParams& p) { return (331.4 + 0.6 * TempC(p)) / 1000.0; }

double DelayTopMs(int kind) { return kind == 19 ? 60.0 : 20.0; }

// The dB numbers at the two ends of the range. With scale 0.5, offset 60 and steps 0 to 120 they
// are -60 and 0.
double LevelLow(const NumKindParams& p) { return p.minimum * p.scale - p.offset; }
double LevelHigh(const NumKindParams& p) { return p.maximum * p.scale - p.offset; }

// The number an off text stands for in the level kinds.
double LevelOffNumber(int kind, const NumKindParams& p)
{
    // Callers clamp the result to the range, so a number beyond the scale lands on its end. With
    // scale 0.5, offset 60 and steps 0 to 120, kind 25 gives -60 and so step 0, and kind 30 gives
    // 0 dB and so step 120: the very steps NumKindText shows as off.
    switch (kind) {
    case 23: return -120.0;
    case 24: return 20.0;
    case 25: return -60.0;
    case 30: return 0.0;
    default: return LevelLow(p);
    }
}

int LevelSteps(double x, const NumKindParams& p)
{
    // Inverse of v * scale - offset. With scale 0.5 and offset 60, -12 dB gives 48 * 10 / 5 = step
    // 96.
    return TruncEps((x + p.offset) * 10.0 / (p.scale * 10.0));
}

// Long-delay entry, chosen to invert its two-segment display: fine steps below 100 ms,
// coarse steps from 100 ms on.
int LongDelaySteps(double x)
{
    // Anything below 100 rounds to step 9615 at most, so the fine part cannot run into the knee.
    // "50" gives 4807.7, so step 4808, shown as 50.0032.
    if (x < 100.0)
        return RoundHalfUp(x / kLongDelayFineStepMs);
    // 100 gives the knee itself and 100.021 the step after it.
    return kLongDelayKnee + RoundHalfUp((x - 100.0) / kLongDelayStepMs);
}

// Unlike std::clamp, this is defined even when lo exceeds hi; the result is then hi.
double Clamp(double x, double lo, double hi) { return std::min(std::max(x, lo), hi); }
int ClampI(int x, int lo, int hi) { return std::min(std::max(x, lo), hi); }

// The box shows value as the number x (a typed copy of its own text).
bool ShowsNumber(int kind, int value, double x, const NumKindParams& p)
{
    // Callers probe neighbours such as v + 1, which may lie past the end of the range.
    if (value < p.minimum || value > p.maximum)
        return false;
    // NumKindText may rewrite its argument, which here is only the local copy. The exact
    // comparison works because equal digits parse to equal doubles.
    const std::optional<std::string> t = NumKindText(kind, value, p);
    return t && LeadingNumber(*t) == x;
}

// Q entry of a typed bandwidth. The table has three decimals but shows two above 10, and
// a shown text may be rounded below its entry; a text the box shows for an entry stands
// for that entry, any other number for the first entry at or below it.
int TypedQIndex(double x, const NumKindParams& p)
{
    // The table falls with the index, so i - 1 is the next larger Q. If that entry were 12.344 it
    // would show as 12.34; typing 12.34 finds the entry below it, and the check leads back to i -
    // 1.
    const int i = QToIndex(x);
    return i > 0 && ShowsNumber(11, i - 1, x, p) ? i - 1 : i;
}

} // namespace

std::string_view NumKindOffText(bool chinese)
{
    return chinese ? std::string_view("关闭") : std::string_view("OFF");
}

bool IsNumKindOffText(std::string_view text)
{
    // Both languages count whatever the current one is, so a text shown before a language switch
    // is still understood. The match is exact: "off" is no off text and reads as the number 0.
    return text == "OFF" || text == "关闭";
}

// Reads the number at the start of a text and ignores what follows, so units need no stripping:
// "-3.5dB" gives -3.5. Text without a leading number, the empty one included, gives 0.
double LeadingNumber(std::string_view text)
{
    size_t i = 0;
    // The cast matters: the bytes of a Chinese unit may be negative as plain char, which the
    // cctype functions do not accept.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    const size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // Counts digits on both sides of the point, so ".5" is a number but "." or "-" alone is not.
    size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    // An exponent counts only when digits follow it.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // Looks ahead with j and moves i only once a digit is found, so "5e" or "5e+" still reads
        // as 5.
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
                ++j;
            i = j;
        }
    }
    std::string prefix(text.substr(start, i - start));
    // "12." is handed on as "12".
    if (!prefix.empty() && prefix.back() == '.')
        prefix.pop_back();
    const std::optional<double> v = ParseNumber(prefix);
    if (!v || !std::isfinite(*v))
        return 0.0;
    return *v;
}

// Reads whole digits only: "12.7Hz" gives 12, and text without leading digits gives 0.
int LeadingInteger(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long v = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        // The cap, applied at every digit, keeps a long run of digits from overflowing; it lies
        // far above INT_MAX, so the final clamp still yields the int limit.
        v = std::min<long long>(v * 10 + (text[i] - '0'), 1LL << 40);
        ++i;
    }
    if (negative)
        v = -v;
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Returns the text of a step. No result means the box keeps its present text, while an empty
// string clears it. The value is passed by reference because kind 26 corrects it, and
// CNumEdit::UpdateText stores it back.
std::optional<std::string> NumKindText(int kind, int& value, const NumKindParams& p)
{
    const int v = value;
    const bool unit = !p.unit.empty();
    const std::string off(NumKindOffText(p.chinese));
    switch (kind) {
    case 0:
    case 19: {
        // The last step shows the round top, 20.000 or 60.000, whatever the product would come to.
        const double ms = v == p.maximum ? DelayTopMs(kind) : v * g_SampleTimeMs;
        if (!unit)
            return Fix(ms, 3);
        return Fix(ms, 3) + (p.chinese ? "毫秒" : "MS");
    }
    case 1:
    case 2: {
        const double ms = v == p.maximum ? 20.0 : v * g_SampleTimeMs;
        // Distance is delay times speed of sound: 10 ms at 20 C is 3.43 m, shown as 343 cm.
        const double metres = SoundC(p) * ms;
        const double shown = kind == 1 ? metres * 100.0 : metres * kFeetPerMetre * 12.0;
        if (!unit)
            return Fix(shown, 0);
        const char* word = kind == 1 ? (p.chinese ? "厘米" : "CM") : (p.chinese ? "英寸" : "INCH");
        return Fix(shown, v == p.maximum ? 2 : 0) + word;
    }
    // Zero sits at maximum / 2 in integer division. With maximum 24 and scale 0.5, step 0 shows
    // -12.0 and step 12 shows 0.0.
    case 3: return Fix((v - p.maximum / 2) * p.scale, 1);
    case 4: return Int(v);
    case 5:
        // Two segments: steps 0 to 6 are 0.3 to 0.9 ms in tenths, and from step 7 (1 ms) on each
        // step is a whole millisecond.
        if (v > 6)
            return Int(v - 6) + "ms";
        return Fix((v + 3) * 0.1, 1) + "ms";
    case 6: return std::nullopt;
    case 7: return Fix(v * p.scale + 0.05, 2);
    case 8: return Int(v) + "Hz";
    case 9: return v == p.maximum ? std::string("20000Hz") : Int(v) + "Hz";
    case 10: return Fix(v * p.scale - p.offset, 1);
    case 11: {
        const double q = g_QTable[ClampI(v, 0, kQTableSize - 1)];
        return Fix(q, q > 10 ? 2 : 3);
    }
    // Code 70 shows as "20C(68F)".
    case 12: return Int(v - 50) + "C(" + Int(RoundHalfUp((v - 50) * 1.8 + 32)) + "F)";
    case 13: return Int(Trunc(v * p.scale)) + "%" + p.unit;
    case 14: return Fix(v * 0.01, 2) + p.unit;
    case 15: return Int(std::min(v, p.maximum)) + p.unit;
    case 16:
        if (v <= 0)
            return Fix(0.0, 4);
        // Four decimals below the knee and three above it hold the 0.0104 and 0.021 steps without
        // loss, so a shown text leads back to its step.
        if (v < kLongDelayKnee)
            return Fix(v * kLongDelayFineStepMs, 4);
        if (v == kLongDelayKnee)
            return Fix(100.0, 3);
        return Fix(100.0 + (v - kLongDelayKnee) * kLongDelayStepMs, 3);
    case 17: return Fix(v * kLongDelayStepMs * SoundC2(p) * 100.0, 3);
    case 18: return Fix(v * kLongDelayStepMs * SoundC2(p) * kFeetPerMetre, 3);
    case 20: return Int(Trunc(v * p.scale)) + p.unit;
    case 21: return Fix(v * 0.1, 1) + p.unit;
    // The box shows twice the stored value; both readers halve it again.
    case 22: return Int(2 * std::min(v, p.maximum)) + p.unit;
    case 23:
        // Off is step 0 here, the minimum in kind 25 and the maximum in kind 30.
        if (v == 0)
            return off;
        return Fix(v * p.scale - p.offset, 0) + "dBu";
    case 24: return Fix(v * p.scale - p.offset, 1) + "dBu";
    case 25:
        if (v == p.minimum)
            return off;
        return Fix(v * p.scale - p.offset, 0) + "dB";
    case 26:
        // The one kind that writes back: an out-of-range value is corrected in the caller as well
        // as in the text.
        value = ClampI(v, p.minimum, p.maximum);
        return Fix(value * p.scale - p.offset, 0) + "dB";
    case 27: return Int(Trunc(v * p.scale)) + "dB" + p.unit;
    case 28:
        if (v == p.minimum)
            return std::string("20Hz");
        if (v == p.maximum)
            return std::string("1000Hz");
        return Int(v) + "Hz";
    case 29:
        if (v == p.minimum)
            return std::string("5000Hz");
        if (v == p.maximum)
            return std::string("20000Hz");
        return Int(v) + "Hz";
    case 30:
        if (v == p.maximum)
            return off;
        return Fix(v * p.scale - p.offset, 1) + "dB";
    case 31:
        // Step 0 is "R_100%", 99 is "R_1%", 100 is the middle and 101 is "L_1%".
        if (v <= 99)
            return "R_" + Int(100 - v) + "%";
        if (v == 100)
            return std::string("OFF");
        if (v <= p.maximum)
            return "L_" + Int(v - 100) + "%";
        return std::string();
    default: return std::nullopt;
    }
}

// Decides what leaving the box does with its text. In the result, store tells CNumEdit::Commit to
// take the value; finish makes it rewrite the text, clear the modified mark and notify the parent
// if the value changed.
NumKindCommit NumKindCommitText(int kind, std::string_view text, int value, bool modified,
                                const NumKindParams& p)
{
    const NumKindCommit unchanged{false, value, false};
    // A commit never stores a value outside the range the owner gave.
    const auto done = [&p](int v) { return NumKindCommit{true, ClampI(v, p.minimum, p.maximum), true}; };
    const double T = TempC(p);
    double x = LeadingNumber(text);
    // The modified test cannot move ahead of the switch, since the integer kinds also store
    // unmodified text. Elsewhere it keeps a merely shown, rounded text from shifting the value.
    switch (kind) {
    case 0:
    case 19:
        if (!modified)
            return unchanged;
        if (x < 0)
            return done(p.minimum);
        if (x >= DelayTopMs(kind))
            return done(p.maximum);
        {
            // Typed milliseconds are truncated to whole steps, but a copy of the shown
            // text (three decimals, rounded) stands for the step it shows: "0.104" is
            // step 5 (0.10417 ms), not 4.
            const int v = Trunc(x * 48.0);
            return done(ShowsNumber(kind, v + 1, x, p) ? v + 1 : v);
        }
    case 1:
    case 2: {
        if (!modified)
            return unchanged;
        double m;
        if (kind == 1) {
            m = Clamp(x / 100.0, 0.0, SoundC2(p) * 20.0);
        } else {
            x = Clamp(x, 0.0, SoundC2(p) * 20.0 * kFeetPerMetre * 12.0);
            m = x / kInchesPerMetreTyped;
        }
        // "500" cm at 20 C is 5000 / 343.4 = 14.56 ms, or 698.9 steps, stored as 699.
        const double ms = m * 1000.0 / (331.4 + 0.6 * T);
        return done(ms >= 20.0 ? p.maximum : RoundHalfUp(ms * 48.0));
    }
    case 3:
        x = Clamp(x, (p.minimum - p.maximum / 2) * p.scale, (p.maximum / 2) * p.scale);
        if (!modified)
            return unchanged;
        return done(Trunc(p.maximum / 2 + x / p.scale));
    case 4:
    case 8:
    case 9:
    case 28:
    case 29: {
        // Without this, "OFF" would read as 0 and replace the stored value.
        if ((kind == 4 || kind == 8 || kind == 9) && text == "OFF")
            return unchanged;
        // The integer is stored even when nothing was typed; only a typed text goes on.
        const int a = ClampI(LeadingInteger(text), p.minimum, p.maximum);
        return NumKindCommit{true, a, modified};
    }
    case 5: {
        if (x < 0.3)
            x = 0.3;
        // The top is maximum - 6 ms, as whole milliseconds sit six steps up: maximum 112 allows
        // 106 ms.
        if (x + 6 > p.maximum)
            x = p.maximum - 6;
        if (!modified)
            return unchanged;
        // An entry between the segments, such as 0.95, matches neither branch: the old value stays
        // and its text is shown again.
        int v = value;
        if (x >= 0.3 && x <= 0.9)
            v = TruncEps((x - 0.3) / 0.1);
        else if (x >= 1 && x <= 106)
            v = Trunc(x) + 6;
        return done(v);
    }
    case 7:
        x = Clamp(x, 0.05, 3.0);
        if (!modified)
            return unchanged;
        // Inverse of v * scale + 0.05. With scale 0.01, "1.00" gives step 95.
        return done(Trunc((x - 0.05 + kBandwidthEpsilon) * (10.0 / p.scale) / 10.0));
    case 10:
    case 23:
    case 24:
    case 25:
    case 26:
    case 30:
        if (IsNumKindOffText(text))
            x = LevelOffNumber(kind, p);
        x = Clamp(x, LevelLow(p), LevelHigh(p));
        if (!modified)
            return unchanged;
        return done(LevelSteps(x, p));
    case 11:
        // The table runs from largest to smallest, so its last entry is the lower bound.
        x = Clamp(x, g_QTable[kQTableSize - 1], g_QTable[0]);
        if (!modified)
            return unchanged;
        return done(TypedQIndex(x, p));
    case 13:
    case 20:
    case 27:
        x = Clamp(x, p.minimum * p.scale, p.maximum * p.scale);
        if (!modified)
            return unchanged;
        return done(TruncEps(x / p.scale));
    case 14:
    case 21: {
        const double f = kind == 14 ? 0.01 : 0.1;
        x = Clamp(x, p.minimum * f, p.maximum * f);
        if (!modified)
            return unchanged;
        // 0.29 * 100 comes to 28.999999999999996 in floating point; TruncEps makes it 29.
        return done(TruncEps(x * (kind == 14 ? 100.0 : 10.0)));
    }
    case 15:
    case 22:
        // Halved before the clamp, because the range is in stored units. "7" becomes 3.5, is
        // stored as 3 and shows as 6.
        if (kind == 22)
            x /= 2;
        x = Clamp(x, p.minimum, p.maximum);
        if (!modified)
            return unchanged;
        return done(Trunc(x));
    case 16:
        if (!modified)
            return unchanged;
        if (x < 0)
            return done(p.minimum);
        if (x > kLongDelayTopMs)
            return done(p.maximum);
        // The top entry, 8400 ms, is step 9616 + 395238 = 404854 before the range limits it.
        return done(ClampI(LongDelaySteps(x), p.minimum, p.maximum));
    case 17:
    case 18: {
        if (!modified)
            return unchanged;
        double m;
        if (kind == 17) {
            m = Clamp(x / 100.0, 0.0, SoundC2(p) * kLongDelayTopMs);
        } else {
            x = Clamp(x, 0.0, SoundC2(p) * kLongDelayTopMs * kFeetPerMetre);
            m = x / kFeetPerMetre;
        }
        // "100" cm at 20 C is 2.912 ms, or 138.7 steps, stored as 139 and shown as 100.238.
        return done(RoundHalfUp(m * 1000.0 / (331.4 + 0.6 * T) / kLongDelayStepMs));
    }
    default: // 6, 12, 31: no commit, the typed text stays
        return unchanged;
    }
}

// Reads typed text while the box may still be in use, for CNumEdit::GetValue. With a range of 0 to
// 100 in kind 15, "150" leaves the old value here, where the commit would store 100.
int NumKindParse(int kind, std::string_view text, int value, const NumKindParams& p)
{
    const double T = TempC(p);
    double x = LeadingNumber(text);
    std::optional<int> v;
    switch (kind) {
    case 0:
    case 19: {
        const double top = DelayTopMs(kind);
        // Rounds where the commit truncates: "0.1" is 4.8 steps, so 5 here.
        if (x >= 0 && x <= top)
            v = x == top ? p.maximum : RoundHalfUp(x * 48.0);
        break;
    }
    case 1:
    case 2: {
        double m;
        bool accepted;
        if (kind == 1) {
            m = x / 100.0;
            accepted = m >= 0 && m <= SoundC(p) * 20.0;
        } else {
            accepted = x >= 0 && x <= SoundC(p) * 20.0 * kFeetPerMetre * 12.0;
            m = x / kInchesPerMetreTyped;
        }
        if (accepted) {
            // Uses the display's speed of sound, 331.0 based: "343" cm at 20 C is exactly 10 ms,
            // step 480.
            const double ms = m * 1000.0 / (331.0 + 0.6 * T);
            v = ms >= 20.0 ? p.maximum : RoundHalfUp(ms * 48.0);
        }
        break;
    }
    case 3:
        if (x >= (p.minimum - p.maximum / 2) * p.scale && x <= (p.maximum / 2) * p.scale)
            v = Trunc(p.maximum / 2 + x / p.scale);
        break;
    case 4:
    case 8:
    case 9:
    case 28:
    case 29: {
        const int a = LeadingInteger(text);
        if (a >= p.minimum && a <= p.maximum)
            v = a;
        break;
    }
    case 5:
        if (x >= 0.3 && x <= 0.9)
            v = TruncEps((x - 0.3) / 0.1);
        else if (x >= 1 && x <= 106)
            v = Trunc(x) + 6;
        break;
    case 7:
        if (x >= 0.05 && x <= 3)
            v = Trunc((x - 0.05 + kBandwidthEpsilon) * (10.0 / p.scale) / 10.0);
        break;
    case 10:
    case 23:
    case 24:
    case 25:
    case 26:
    case 30:
        // An off text means what the commit makes of it, so that a step after "OFF"
        // starts from the off value and not from 0 dB.
        if (IsNumKindOffText(text))
            x = Clamp(LevelOffNumber(kind, p), LevelLow(p), LevelHigh(p));
        // An off number has been clamped already and falls inside these bounds; a typed level
        // outside them leaves v empty.
        if (x >= LevelLow(p) && x <= LevelHigh(p))
            v = LevelSteps(x, p);
        break;
    case 11:
        if (x >= g_QTable[kQTableSize - 1] && x <= g_QTable[0])
            v = TypedQIndex(x, p);
        break;
    case 13:
    case 20:
    case 27:
        if (x >= p.minimum * p.scale && x <= p.maximum * p.scale)
            v = TruncEps(x / p.scale);
        break;
    case 14:
    case 21: {
        const double f = kind == 14 ? 0.01 : 0.1;
        if (x >= p.minimum * f && x <= p.maximum * f)
            v = TruncEps(x * (kind == 14 ? 100.0 : 10.0));
        break;
    }
    case 15:
    case 22:
        if (kind == 22)
            x /= 2;
        if (x >= p.minimum && x <= p.maximum)
            v = Trunc(x);
        break;
    case 16:
        // A negative entry or one above 8400 ms keeps the old value instead of going to an end.
        if (x >= 0 && x <= kLongDelayTopMs)
            v = LongDelaySteps(x);
        break;
    case 17: {
        const double m = x / 100.0;
        if (m >= 0 && m <= SoundC2(p) * kLongDelayTopMs)
            v = RoundHalfUp(m * 1000.0 / (331.4 + 0.6 * T) / kLongDelayStepMs);
        break;
    }
    case 18:
        if (x >= 0 && x <= SoundC2(p) * kLongDelayTopMs * kFeetPerMetre)
            v = RoundHalfUp((x / kFeetPerMetre) * 1000.0 / (331.4 + 0.6 * T) / kLongDelayStepMs);
        break;
    default: // 6, 12, 31: no parse
        break;
    }
    // The old value goes back as it came, without a clamp.
    if (!v)
        return value;
    // An accepted number may still lie beyond the range (attack 106 ms reads as step 112);
    // the value never leaves the range the owner gave.
    return ClampI(*v, p.minimum, p.maximum);
}
