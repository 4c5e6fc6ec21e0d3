/*
 * Checks the conversions between frequency, gain or Q and grid indexes or plot pixels, then the
 * reading, writing and comparing of fixed-size text fields and the formatting and parsing of
 * numbers. Most tests walk a table of inputs and expected results, with values at the rounding
 * borders and outside the valid range. Some touch process-wide state, namely the message handler,
 * the message language, the group names and the locale, and put it back or reset it before they
 * end.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "model/Conversions.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/ModelNotify.h"

namespace {

TEST(GridSearch, FreqToIndexFindsTheNearestPointTiesGoUp)
{
    struct Case { double f; int index; };
    // Grid points 136 and 137 meet halfway at 1015 Hz, which goes up while 1014 goes down.
    // Frequencies outside the grid give its ends, 0 and 240, zero and negative ones included.
    const Case cases[] = {
        {1000, 136}, {1015, 137}, {1014, 136}, {10, 0}, {19.7, 0}, {0, 0}, {-5, 0},
        {25000, 240}, {20000, 240}, {19793, 240}, {19792, 239}, {19.9, 0}, {20.1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FreqToIndex(c.f), c.index) << "f = " << c.f;
}

TEST(QSearch, QToIndexTakesTheWidestStepNotAboveQ)
{
    struct Case { double q; int index; };
    // Q falls as the index rises. Step 95 stands for 1.414, so 1.42 still gives 95, and 94 is
    // taken only once its own Q is reached. Values beyond either end are held at 0 and 295.
    const Case cases[] = {{1.414, 95}, {1.42, 95}, {1.429, 94}, {100, 0}, {28.852, 0},
                          {28.0, 1}, {0.1, 295}, {0.405, 295}, {0.406, 294}};
    for (const auto& c : cases)
        EXPECT_EQ(QToIndex(c.q), c.index) << "q = " << c.q;
}

TEST(PixelConversions, GainRows)
{
    struct Case { double dB; int height; int row; };
    // The height spans 40 dB with +20 at row 0: +6 dB at height 400 is (20 - 6) * 10 = 140. Rows
    // are rounded, so 0.12 dB (198.8) becomes 199.
    const Case cases[] = {{0, 400, 200}, {20, 400, 0}, {-20, 400, 400}, {6, 400, 140},
                          {-0.1, 400, 201}, {0.12, 400, 199}, {3, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GainToPos(c.dB, c.height), c.row) << c.dB << " dB, height " << c.height;
    EXPECT_DOUBLE_EQ(GainToPosF(0.1, 400), 199.0);
    // The floating-point variant neither rounds nor limits, so a gain below -20 dB lies under the
    // last row.
    EXPECT_DOUBLE_EQ(GainToPosF(-20.05, 400), 400.5);
}

TEST(PixelConversions, RowToGainMovesHalfADecibelAwayFromZero)
{
    struct Case { int row; int height; double dB; };
    // Row 170 is +3 dB by position and is returned as 3.5. The 0 dB row counts as negative and
    // gives -0.5, so this function never returns the exact gain of a row. A height of zero or less
    // gives 0.
    const Case cases[] = {{200, 400, -0.5}, {100, 400, 10.5}, {170, 400, 3.5}, {0, 400, 20.5},
                          {400, 400, -20.5}, {50, 0, 0.0}, {50, -4, 0.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(PosToGain(c.row, c.height), c.dB) << "row " << c.row << " height " << c.height;
}

TEST(PixelConversions, FrequencyColumns)
{
    struct Case { double f; int width; int column; };
    // A decade takes width / 3 columns in whole numbers, so 901 behaves like 900 and a width of 2
    // leaves none. 1000 Hz is 300 * log10(50) = 509.69, cut to 509.
    const Case cases[] = {{20, 900, 0}, {200, 900, 300}, {2000, 900, 600}, {20000, 900, 900},
                          {1000, 900, 509}, {1000, 901, 509}, {1000, 0, 0}, {1000, 2, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(FreqToPos(c.f, c.width), c.column) << c.f << " Hz, width " << c.width;
    // Below 20 Hz the column is negative and truncates toward zero.
    EXPECT_EQ(FreqToPos(19.7, 900), -1);
    EXPECT_NEAR(FreqToPosF(19.7, 900), 300 * std::log10(19.7 / 20), 1e-12);
}

TEST(PixelConversions, ZeroOrNegativeFrequencyNeverReachesTheLogarithm)
{
    // Whatever is not at least 1 Hz counts as 1 Hz. NaN is in the list because it fails every
    // comparison, so a plain "f < 1" test would let it through.
    for (double f : {0.0, -1.0, 0.5, std::nan("")}) {
        const double x = FreqToPosF(f, 900);
        EXPECT_TRUE(std::isfinite(x)) << f;
        EXPECT_DOUBLE_EQ(x, 300 * std::log10(1.0 / 20)) << f;
    }
}

TEST(PixelConversions, ColumnToFrequency)
{
    struct Case { int column; int width; int hz; };
    // Columns outside the plot are held at 20 and 20000 Hz. Going there and back is not exact:
    // 1000 Hz sits in column 509, and column 509 gives 994 Hz.
    const Case cases[] = {{0, 900, 20}, {300, 900, 200}, {600, 900, 2000}, {950, 900, 20000},
                          {-100, 900, 20}, {509, 900, 994}, {100, 0, 20}, {100, 2, 20}};
    for (const auto& c : cases)
        EXPECT_EQ(PosToFreq(c.column, c.width), c.hz) << "column " << c.column << " width " << c.width;
}

struct MessageCatcher {
    std::vector<std::string> texts;
    MessageCatcher()
    {
        SetModelMessageHandler([this](const std::string& t) { texts.push_back(t); });
    }
    // The handler holds a pointer to this object and must be gone before the object is. An empty
    // handler is installed, not the previous one, so two catchers cannot be nested.
    ~MessageCatcher() { SetModelMessageHandler({}); }
};

TEST(FixedFields, StringToFixedPadsWithZerosAndRefusesFullLength)
{
    MessageCatcher messages;
    uint8_t field[8];
    // The filler shows that the bytes after the text are really set to zero.
    std::memset(field, 0xEE, sizeof field);
    EXPECT_EQ(StringToFixed(field, 8, "Front"), FixedTextStatus::Ok);
    const uint8_t front[8] = {'F', 'r', 'o', 'n', 't', 0, 0, 0};
    EXPECT_EQ(std::memcmp(field, front, 8), 0);
    EXPECT_TRUE(messages.texts.empty());

    g_bChineseMsg = 0;
    // Eight characters do not fit in eight bytes here, because this variant keeps the last byte
    // for the closing zero. The refusal also sends a message in the language chosen by
    // g_bChineseMsg.
    EXPECT_EQ(StringToFixed(field, 8, "Subwoofe"), FixedTextStatus::TooLong);
    EXPECT_EQ(std::memcmp(field, front, 8), 0) << "a refused text changes nothing";
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "char Len error!");
    g_bChineseMsg = 1;
    StringToFixed(field, 8, "123456789");
    EXPECT_EQ(messages.texts.back(), "字符长度错误!");
    g_bChineseMsg = 0;
}

TEST(FixedFields, EveryNameTheNReaderKeepsCanBeStoredBack)
{
    MessageCatcher messages;
    const uint8_t full[8] = {'S', 'u', 'b', 'w', 'o', 'o', 'f', 'e'};
    // The N variants use the whole field without a closing zero, so a name of eight characters
    // survives reading and storing; nine are refused and leave the field as it was.
    const std::string name = FixedToStringN(full, 8);
    ASSERT_EQ(name, "Subwoofe");
    uint8_t field[8] = {};
    EXPECT_EQ(StringToFixedN(field, 8, name), FixedTextStatus::Ok);
    EXPECT_EQ(std::memcmp(field, full, 8), 0);
    EXPECT_EQ(FixedToStringN(field, 8), name);
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(StringToFixedN(field, 8, "Subwoofer"), FixedTextStatus::TooLong);
    EXPECT_EQ(std::memcmp(field, full, 8), 0);
    EXPECT_EQ(StringToFixedN(field, 8, "FL"), FixedTextStatus::Ok);
    const uint8_t fl[8] = {'F', 'L', 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(field, fl, 8), 0);
}

TEST(FixedFields, ReadersStopAtZeroLimitAndTrim)
{
    uint8_t spaces[16];
    std::memset(spaces, ' ', 15);
    spaces[15] = 0;
    EXPECT_EQ(FixedToString(spaces, 16), "");

    const uint8_t full[8] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
    // The last byte is taken as the terminator's place and not read, which loses the H that
    // FixedToStringN keeps.
    EXPECT_EQ(FixedToString(full, 8), "ABCDEFG");
    EXPECT_EQ(FixedToStringN(full, 8), "ABCDEFGH");

    // Reading stops at the first zero, so the z bytes are dropped. After that only the outer
    // spaces go and the one between x and y stays.
    const uint8_t padded[8] = {' ', 'x', ' ', 'y', ' ', 0, 'z', 'z'};
    EXPECT_EQ(FixedToStringN(padded, 8), "x y");
    // GBK bytes are kept as they are, never taken for white space.
    const uint8_t gbk[8] = {0xD6, 0xD0, 0xD2, 0xF4, 0, 0, 0, 0};
    EXPECT_EQ(FixedToStringN(gbk, 8), std::string("\xD6\xD0\xD2\xF4"));
}

TEST(Texts, IsBlank)
{
    EXPECT_TRUE(IsBlank(""));
    EXPECT_TRUE(IsBlank("  \t "));
    EXPECT_FALSE(IsBlank(" a "));
}

TEST(Texts, IsNameUsedSkipsItsOwnSlot)
{
    InitDefaultData();
    uint8_t name[16] = {};
    std::memcpy(name, "Party", 5);
    // The first argument of IsNameUsed counts from 0 like the array: own slot 2 is group 3.
    std::memcpy(g_GroupImages[2] + kOffName, name, 16); // group 3
    EXPECT_TRUE(IsNameUsed(0, name, TRUE, 13));
    EXPECT_FALSE(IsNameUsed(2, name, TRUE, 13)) << "group own + 1 is its own";
    std::memcpy(g_GroupImages[14] + kOffName, name, 16); // group 15 is outside 1..10
    EXPECT_FALSE(IsNameUsed(2, name, TRUE, 13));

    std::memcpy(g_EffectGroups[4], name, 16);
    EXPECT_TRUE(IsNameUsed(0, name, FALSE, 13));
    EXPECT_FALSE(IsNameUsed(4, name, FALSE, 13));
    // With no bytes to compare, nothing counts as a match.
    EXPECT_FALSE(IsNameUsed(0, name, FALSE, 0));
    InitDefaultData();
}

// A name read from the device is padded with spaces, a typed one with zero bytes; only
// the compared bytes count, and a leading space makes another name.
TEST(Texts, IsNameUsedTakesTrailingSpacesAndZerosAlike)
{
    using namespace std::string_view_literals;
    // The row with embedded zeros needs the sv suffix, since a view made from a plain literal ends
    // at the first zero.
    struct Case {
        std::string_view stored; // group 5's name, zero-padded after it
        std::string_view typed;
        bool used;
    } cases[] = {
        {"Bass         ", "Bass", true},
        {"Bass", "Bass   ", true},
        {"Bass\0\0  "sv, "Bass", true},
        {"Bass", " Bass", false},
        {" Bass", "Bass", false},
        {"Bass", "Bas", false},
        {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLM", true}, // the bytes after the 13th are not compared
        {"ABCDEFGHIJKL", "ABCDEFGHIJKLM", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " / " + std::string(c.typed));
        InitDefaultData();
        // Default names consist of spaces, so the field is cleared first to get the zero padding
        // the table speaks of.
        std::memset(g_GroupImages[4] + kOffName, 0, kNameSize);
        std::memcpy(g_GroupImages[4] + kOffName, c.stored.data(), c.stored.size());
        uint8_t name[16] = {};
        std::memcpy(name, c.typed.data(), c.typed.size());
        EXPECT_EQ(IsNameUsed(2, name, TRUE, 13) == TRUE, c.used);
        EXPECT_FALSE(IsNameUsed(4, name, TRUE, 13)) << "the group's own name";
    }
    InitDefaultData();
}

TEST(NumberTexts, FormattingIgnoresTheProcessLocale)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // A copy is needed, because a later setlocale call may overwrite the string the first one
    // returned.
    const std::string saved = previous ? previous : "C";
    // German writes a decimal comma, which would show up in the texts below if the process locale
    // were used.
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    EXPECT_EQ(FormatFixed(0.9, 1) + "ms", "0.9ms");
    EXPECT_EQ(FormatFixed(-12.25, 2), "-12.25");
    EXPECT_EQ(FormatFixed(1000, 0), "1000");
    EXPECT_EQ(FormatFixed(0.020833333333333332 * 3, 3), "0.062");
    EXPECT_EQ(ParseNumber(" 3.5 "), 3.5);
    EXPECT_EQ(ParseNumber("+2"), 2.0);
    EXPECT_EQ(ParseNumber("-0.25"), -0.25);
    EXPECT_FALSE(ParseNumber("3,5").has_value());
    EXPECT_FALSE(ParseNumber("").has_value());
    EXPECT_FALSE(ParseNumber("+-1").has_value());
    EXPECT_FALSE(ParseNumber("12abc").has_value());
    // These are forms the C library's number parser takes, or overflows on, and they must give no
    // value here.
    for (const char* notANumber : {"inf", "-inf", "nan", "infinity", "NAN", "1e999"})
        EXPECT_FALSE(ParseNumber(notANumber).has_value()) << notANumber;
    EXPECT_EQ(ParseNumber("1e3"), 1000.0);
    // The locale belongs to the whole process. The checks above are EXPECT ones, which do not
    // leave the test, so this line is reached even after a failure.
    std::setlocale(LC_ALL, saved.c_str());
    if (!german)
        GTEST_LOG_(INFO) << "de_DE.UTF-8 not installed; checked under the current locale";
}

} // namespace
