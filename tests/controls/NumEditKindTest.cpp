/*
 * Checks how a number box turns a stored step count into text and how typed text becomes a step
 * count again. NumKindText makes the text, NumKindCommitText clamps a typed number to the range,
 * and NumKindParse, the spin path, keeps the old value when the number lies outside. Tables of
 * cases run through the helpers Text and Commit, which turn an absent or stopped result into a
 * marker value. The round trips then tie both directions together: a shown text must read back as
 * the step it came from.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/NumEditKind.h"

namespace {

// Scale and offset stay 0 for kinds that are tested without them, such as the delay in kind 0. For
// the level kinds the shown number is value * scale - offset: 232 with 0.1 and 20 reads 23.2 - 20
// = 3.2. The unit is not set here; a test that wants one adds it afterwards.
NumKindParams Range(int lo, int hi, double scale = 0.0, double offset = 0.0, bool chinese = false)
{
    NumKindParams p;
    p.minimum = lo;
    p.maximum = hi;
    p.scale = scale;
    p.offset = offset;
    p.chinese = chinese;
    return p;
}

// The value comes in by copy, so a clamped value that NumKindText writes back, as for kind 26,
// does not reach the caller. A kind that yields no text, such as 6, gives the marker instead of
// throwing on an empty optional.
std::string Text(int kind, int v, const NumKindParams& p)
{
    return NumKindText(kind, v, p).value_or("<unchanged>");
}

// A typed commit (mark up): the stored value, or -99999 when the commit stopped.
int Commit(int kind, const std::string& typed, int old, const NumKindParams& p)
{
    const NumKindCommit c = NumKindCommitText(kind, typed, old, true, p);
    // The marker -99999 lies outside every range used here, so it cannot pass for a committed
    // step. The test is on finish and not on store, because an integer kind can store a value
    // without finishing.
    if (!c.finish)
        return -99999;
    return c.value;
}

// The value is the stored step, not the number on show: 480 steps of kind 0 read 10.000, at 48
// steps per millisecond.
struct TextCase {
    int kind;
    int value;
    NumKindParams p;
    const char* text;
};

TEST(NumEditKindText, ShowsEveryKindAsThePanelsExpect)
{
    // One delay is shown in several ways: 960 steps are 20 ms, which at 34.6 cm per ms is 692 cm,
    // and 692 / 2.54 gives 272.44 inches.
    const NumKindParams delay = Range(0, 960);
    NumKindParams withUnit = delay;
    withUnit.unit = "x";
    NumKindParams withUnitZh = withUnit;
    withUnitZh.chinese = true;
    // The edges matter most. Kind 5 changes its step size after value 6: 0.3 + 6 * 0.1 = 0.9, then
    // value - 6, so 7 reads 1 and 106 reads 100. Kind 16 changes at 9616, which reads 100.000; the
    // next step adds 1/48. Off sits at the bottom for kinds 23 and 25, at the top for 30 and in
    // the middle for 31, where 90 and 130 show their distance from 100. In kinds 15 and 22 a value
    // of 120 is cut to the maximum 100, which 22 then doubles.
    const TextCase cases[] = {
        {0, 960, delay, "20.000"},
        {0, 480, delay, "10.000"},
        {0, 1, withUnit, "0.021MS"},
        {0, 1, withUnitZh, "0.021毫秒"},
        {19, 960, delay, "60.000"},
        {1, 960, delay, "692"},
        {1, 960, withUnit, "692.00CM"},
        {1, 139, delay, "100"},
        {2, 960, withUnitZh, "272.44英寸"},
        {3, 60, Range(0, 100, 0.5), "5.0"},
        {4, 1000, Range(20, 20000), "1000"},
        {5, 0, Range(0, 106), "0.3ms"},
        {5, 6, Range(0, 106), "0.9ms"},
        {5, 7, Range(0, 106), "1ms"},
        {5, 106, Range(0, 106), "100ms"},
        {6, 5, Range(0, 10), "<unchanged>"},
        {7, 95, Range(0, 295, 0.01), "1.00"},
        {8, 1000, Range(20, 20000), "1000Hz"},
        {9, 20000, Range(20, 20000), "20000Hz"},
        {9, 19999, Range(20, 20001), "19999Hz"},
        {10, 232, Range(0, 400, 0.1, 20), "3.2"},
        {10, 0, Range(0, 400, 0.1, 20), "-20.0"},
        {11, 0, Range(0, 295), "28.85"},
        {11, 95, Range(0, 295), "1.414"},
        {12, 75, Range(0, 100), "25C(77F)"},
        {12, 0, Range(0, 100), "-50C(-57F)"},
        {13, 50, Range(0, 100, 2.0), "100%"},
        {14, 150, Range(0, 1000), "1.50"},
        {15, 120, Range(0, 100), "100"},
        {16, 0, Range(0, 500000), "0.0000"},
        {16, 100, Range(0, 500000), "1.0400"},
        {16, 9616, Range(0, 500000), "100.000"},
        {16, 9617, Range(0, 500000), "100.021"},
        {20, 7, Range(0, 100, 1.5), "10"},
        {21, 15, Range(0, 100), "1.5"},
        {22, 120, Range(0, 100), "200"},
        {23, 0, Range(0, 200, 1, 100), "OFF"},
        {23, 150, Range(0, 200, 1, 100), "50dBu"},
        {24, 360, Range(0, 360, 0.1, 30), "6.0dBu"},
        {24, 0, Range(0, 360, 0.1, 30), "-30.0dBu"},
        {25, 0, Range(0, 60, 1, 60), "OFF"},
        {25, 0, Range(0, 60, 1, 60, true), "关闭"},
        {25, 56, Range(0, 60, 1, 60), "-4dB"},
        {25, 60, Range(0, 60, 1, 60), "0dB"},
        {27, 3, Range(0, 10, 2.0), "6dB"},
        {28, 20, Range(20, 1000), "20Hz"},
        {28, 1000, Range(20, 1000), "1000Hz"},
        {29, 5000, Range(5000, 20000), "5000Hz"},
        {30, 10, Range(0, 10, 1, 5), "OFF"},
        {31, 100, Range(0, 200, 0, 0, true), "OFF"},
        {31, 90, Range(0, 200), "R_10%"},
        {31, 130, Range(0, 200), "L_30%"},
        {31, 201, Range(0, 200), ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Text(c.kind, c.value, c.p), c.text) << "kind " << c.kind << " value " << c.value;
}

TEST(NumEditKindText, Kind26ClampsItsValue)
{
    // The variable is passed by reference: 99 is cut to the maximum 60 and written back, and the
    // text comes from the cut value, 60 - 60 = 0 dB. A caller that still needs its own number must
    // pass a copy.
    int v = 99;
    EXPECT_EQ(NumKindText(26, v, Range(0, 60, 1, 60)).value(), "0dB");
    EXPECT_EQ(v, 60);
}

struct CommitCase {
    int kind;
    const char* typed;
    // What remains when the text names no step: 0.95 in kind 5 falls between 0.9 and 1 and leaves
    // 50. Such a commit still finishes, unlike one that stops.
    int old;
    NumKindParams p;
    int committed; // -99999: the commit changed nothing and sends nothing
};

TEST(NumEditKindCommit, TypedTextIsClampedAndConverted)
{
    const NumKindParams delay = Range(0, 960);
    const NumKindParams gain = Range(0, 60, 1, 60);
    const NumKindParams band = Range(0, 400, 0.1, 20);
    const NumKindParams threshold = Range(0, 360, 0.1, 30);
    const NumKindParams attack = Range(0, 106);
    const NumKindParams freq = Range(20, 20000);
    // Numbers beyond the range go to its nearer end, so 25 ms gives 960. Fractions of a step are
    // cut: -3.5 + 60 = 56.5 gives 56. An off word means step 0 for kinds 10 and 25 but the top
    // step, 360, for kind 24; kind 8 has no off and stops. Kind 11 runs backwards: 50 is above its
    // highest number, 28.85, and gives step 0, while 0.01 gives 295.
    const CommitCase cases[] = {
        {0, "25", 0, delay, 960},
        {0, "-1", 5, delay, 0},
        {0, "10.01", 0, delay, 480},
        {0, "12.34567", 0, delay, 592},
        {1, "100", 0, delay, 139},
        {1, "5000", 0, delay, 960},
        {2, "0", 9, delay, 0},
        {25, "OFF", 30, gain, 0},
        {25, "关闭", 30, gain, 0},
        {25, "-3.5", 0, gain, 56},
        {25, "12", 0, gain, 60},
        {10, "3.2", 0, band, 232},
        {10, "25", 0, band, 400},
        {10, "OFF", 200, band, 0},
        {24, "OFF", 0, threshold, 360},
        {24, "-40", 100, threshold, 0},
        {5, "150", 0, attack, 106},
        {5, "0.1", 50, attack, 0},
        {5, "0.95", 50, attack, 50},
        {8, "1000Hz", 0, freq, 1000},
        {8, "5", 0, freq, 20},
        {8, "OFF", 777, freq, -99999},
        {11, "50", 100, Range(0, 295), 0},
        {11, "1", 0, Range(0, 295), 134},
        {11, "0.01", 0, Range(0, 295), 295},
        {7, "1.00", 0, Range(0, 295, 0.01), 95},
        {13, "55", 0, Range(0, 100, 2.0), 27},
        {21, "1.57", 0, Range(0, 100), 15},
        {22, "50", 0, Range(0, 100), 25},
        {16, "-3", 7, Range(0, 500000), 0},
        {16, "1.04", 0, Range(0, 500000), 100},
        {16, "100.021", 0, Range(0, 500000), 9617},
        {16, "9000", 0, Range(0, 500000), 500000},
        {17, "0", 3, Range(0, 500000), 0},
        {6, "5", 3, Range(0, 10), -99999},
        {12, "5", 3, Range(0, 100), -99999},
        {31, "5", 3, Range(0, 200), -99999},
    };
    for (const CommitCase& c : cases)
        EXPECT_EQ(Commit(c.kind, c.typed, c.old, c.p), c.committed) << "kind " << c.kind << " typed " << c.typed;
}

// Exactly typed levels and attack times must not lose a step to floating point.
TEST(NumEditKindCommit, ExactDecimalsKeepTheirStep)
{
    const NumKindParams band = Range(0, 400, 0.1, 20);
    const NumKindParams threshold = Range(0, 360, 0.1, 30);
    const NumKindParams attack = Range(0, 106);
    // In binary, -19.8 + 20 comes out slightly below 0.2, so dividing by 0.1 and truncating would
    // give 1 instead of 2.
    EXPECT_EQ(Commit(10, "-19.8", 0, band), 2);
    EXPECT_EQ(Commit(24, "-29.7", 0, threshold), 3);
    EXPECT_EQ(Commit(5, "0.6", 0, attack), 3);
    EXPECT_EQ(Commit(5, "0.9", 0, attack), 6);
    // Every shown level text commits back to its own value.
    for (int v = 0; v <= 400; ++v) {
        // NumKindText may write to its argument, so it gets a copy and v stays right for the
        // comparison and the loop.
        int shown = v;
        const std::string t = *NumKindText(10, shown, band);
        // The old value -1 is no valid step, so a commit that merely kept the old value would fail
        // here.
        ASSERT_EQ(Commit(10, t, -1, band), v) << t;
    }
    for (int v = 0; v <= 360; ++v) {
        int shown = v;
        const std::string t = *NumKindText(24, shown, threshold);
        ASSERT_EQ(Commit(24, t, -1, threshold), v) << t;
    }
    for (int v = 0; v <= 106; ++v) {
        int shown = v;
        const std::string t = *NumKindText(5, shown, attack);
        ASSERT_EQ(Commit(5, t, -1, attack), v) << t;
    }
}

// Whenever the display is at least as fine as one step, typing back what a box shows
// must keep its value, both through the commit and through the spin path.
TEST(NumEditKindCommit, EveryShownTextCommitsBackToItsValue)
{
    // A kind belongs in this list only if no two steps in its range show the same text. Kind 1
    // without a unit could not join: its 961 steps show whole centimetres up to 692, so some of
    // them must share a text.
    struct RoundTrip {
        int kind;
        NumKindParams p;
    };
    const RoundTrip kinds[] = {
        {0, Range(0, 960)},            // channel delay, ms
        {19, Range(0, 2880)},          // long delay, ms
        {11, Range(0, 295)},           // band Q
        {7, Range(0, 295, 0.01)},      // bandwidth
        {14, Range(0, 1000)},          // hundredths
        {21, Range(0, 1000)},          // tenths
        {13, Range(0, 100, 2.0)},      // percent
        {3, Range(0, 100, 0.1)},       // centred
        {16, Range(0, 20000)},         // long delay, two segments
        {17, Range(0, 1000)},          // distance, cm
        {18, Range(0, 1000)},          // distance, feet
        {30, Range(0, 200, 0.1, 20)},  // level, tenths
    };
    for (const RoundTrip& k : kinds) {
        for (int v = k.p.minimum; v <= k.p.maximum; ++v) {
            int shown = v;
            const std::string t = *NumKindText(k.kind, shown, k.p);
            // Kind 30 shows OFF at the top of its range. That is no number, so the step is left
            // out of the round trip.
            if (t == "OFF")
                continue;
            // In kind 14 the text 0.29 times 100 is 28.999999999999996 as a double, so plain
            // truncation would lose step 29.
            ASSERT_EQ(Commit(k.kind, t, -1, k.p), v) << "kind " << k.kind << " text " << t;
            ASSERT_EQ(NumKindParse(k.kind, t, -1, k.p), v) << "kind " << k.kind << " text " << t;
        }
    }
}

TEST(NumEditKindCommit, ShownTextRuleKeepsTheTruncatingExamples)
{
    const NumKindParams delay = Range(0, 960);
    // A text that some step shows gives that step, and only other text is truncated. 19.979 * 48 =
    // 958.99 would be cut to 958, yet 959 steps show exactly this text, so 959 is expected.
    const CommitCase cases[] = {
        {0, "0.104", 0, delay, 5},     // shown for 5 steps (0.10417 ms)
        {0, "0.1", 0, delay, 4},       // 4.8 steps, not a shown text: truncated
        {0, "10.01", 0, delay, 480},
        {0, "12.34567", 0, delay, 592},
        {0, "19.999", 0, delay, 959},  // 959 steps show 19.979: truncated
        {0, "19.979", 0, delay, 959},
        {11, "28.85", 7, Range(0, 295), 0},
        {11, "10.30", 0, Range(0, 295), 9},
        {11, "1", 0, Range(0, 295), 134},
        {11, "1.007", 0, Range(0, 295), 133},
        {14, "0.29", 0, Range(0, 1000), 29},
        {17, "99999", 0, Range(0, 1000), 1000}, // beyond the range: the top
    };
    for (const CommitCase& c : cases)
        EXPECT_EQ(Commit(c.kind, c.typed, c.old, c.p), c.committed) << "kind " << c.kind << " typed " << c.typed;
}

TEST(NumEditKindCommit, WithoutTypingNothingIsStoredExceptTheIntegerKinds)
{
    // Without the typed flag kind 25 ignores its text altogether. Kind 8 clamps 30000 to 20000 and
    // stores it but does not finish, so the two flags have to be looked at separately.
    const NumKindCommit gain = NumKindCommitText(25, "-3", 10, false, Range(0, 60, 1, 60));
    EXPECT_FALSE(gain.store);
    EXPECT_FALSE(gain.finish);
    const NumKindCommit freq = NumKindCommitText(8, "30000Hz", 100, false, Range(20, 20000));
    EXPECT_TRUE(freq.store);
    EXPECT_EQ(freq.value, 20000);
    EXPECT_FALSE(freq.finish);
}

// The parse has no stopped state as a commit has. A refusal shows only as old coming back, also
// for a kind that reads no text, such as 12.
struct ParseCase {
    int kind;
    const char* typed;
    int old;
    NumKindParams p;
    int value;
};

TEST(NumEditKindParse, SpinPathAcceptsOnlyItsBand)
{
    const NumKindParams delay = Range(0, 960);
    const NumKindParams gain = Range(0, 60, 1, 60);
    const NumKindParams threshold = Range(0, 360, 0.1, 30);
    // A number outside the range is refused, not clamped: 30 ms leaves 7 here, where a commit
    // would give 960. Fractions differ as well: 10.02 * 48 = 480.96 gives 481, while the commit
    // cuts 19.999, which is 959.95 steps, to 959.
    const ParseCase cases[] = {
        {0, "10.01", 0, delay, 480},
        {0, "10.02", 0, delay, 481},
        {0, "30", 7, delay, 7},
        {0, "20", 7, delay, 960},
        {1, "100", 0, delay, 139},
        {8, "1234", 0, Range(20, 20000), 1234},
        {8, "OFF", 500, Range(20, 20000), 500},
        {8, "30000", 500, Range(20, 20000), 500},
        {25, "-3.5", 0, gain, 56},
        {25, "7", 30, gain, 30},
        {10, "-19.8", 0, Range(0, 400, 0.1, 20), 2},
        {5, "106", 0, Range(0, 106), 106},
        {5, "0.95", 40, Range(0, 106), 40},
        {11, "1.414", 0, Range(0, 295), 95},
        {12, "3", 9, Range(0, 100), 9},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(NumKindParse(c.kind, c.typed, c.old, c.p), c.value) << "kind " << c.kind << " typed " << c.typed;
}

// A step after an off text must start from the off value, not from 0 dB.
TEST(NumEditKindParse, OffTextMeansWhatTheCommitMakesOfIt)
{
    // Read as a number, OFF is 0.0, and 0 dB at offset 60 is step 60, the loudest one. The off
    // word therefore has to be recognised before any number is read. For kind 24 it gives 360, not
    // the 300 that 0.0 dB would mean.
    const NumKindParams gain = Range(0, 60, 1, 60);
    EXPECT_EQ(NumKindParse(25, "OFF", 45, gain), 0);
    EXPECT_EQ(NumKindParse(25, "关闭", 45, gain), 0);
    EXPECT_EQ(NumKindParse(24, "OFF", 45, Range(0, 360, 0.1, 30)), 360);
}

TEST(NumEditKindParse, LeadingNumbers)
{
    // Reading stops where the number can no longer continue: 2e lacks exponent digits and gives 2,
    // and 12.9 as an integer ends at the point. Text without a number gives 0, which looks the
    // same as a typed 0. A too large integer stays at 2147483647 and does not wrap.
    EXPECT_DOUBLE_EQ(LeadingNumber("  -3.5dB"), -3.5);
    EXPECT_DOUBLE_EQ(LeadingNumber("1e3Hz"), 1000.0);
    EXPECT_DOUBLE_EQ(LeadingNumber("2e"), 2.0);
    EXPECT_DOUBLE_EQ(LeadingNumber("5."), 5.0);
    EXPECT_DOUBLE_EQ(LeadingNumber(".5"), 0.5);
    EXPECT_DOUBLE_EQ(LeadingNumber("OFF"), 0.0);
    EXPECT_DOUBLE_EQ(LeadingNumber("-"), 0.0);
    EXPECT_EQ(LeadingInteger(" 1000Hz"), 1000);
    EXPECT_EQ(LeadingInteger("12.9"), 12);
    EXPECT_EQ(LeadingInteger("-7"), -7);
    EXPECT_EQ(LeadingInteger("x1"), 0);
    EXPECT_EQ(LeadingInteger("99999999999999"), 2147483647);
}

} // namespace
