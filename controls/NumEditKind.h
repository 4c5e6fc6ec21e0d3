#pragma once
// Display kinds of the numeric edit: how an integer value in device units becomes text,
// how typed text is committed when the box loses the focus, and how typed text is read
// when a spin or an owner asks for the value (the spin-path parse). A pure table, free of
// any window library, so that every rule is tested on its own.

#include <optional>
#include <string>
#include <string_view>

using NumEditKind = int; // 0..31

inline constexpr int kNumEditKinds = 32;
inline constexpr int kDefaultTemperatureCode = 75; // 25 degrees C plus 50

// What a rule needs besides the value and the text.
struct NumKindParams {
    int minimum = 0;
    int maximum = 0;
    double scale = 0.0;
    double offset = 0.0;
    std::string unit;        // per-instance unit text (every window leaves it empty)
    int temperatureCode = kDefaultTemperatureCode;
    bool chinese = false;    // message-language flag: picks the off text and unit words
};

// "关闭" in Chinese, "OFF" otherwise.
std::string_view NumKindOffText(bool chinese);
// The box shows an off text in either language.
bool IsNumKindOffText(std::string_view text);
// Kinds whose spin steps along the frequency grid.
constexpr bool IsFrequencyKind(int kind) { return kind == 4 || kind == 8 || kind == 9; }

// Leading-number conversions of typed text: white space skipped, then the longest prefix
// that forms a number; text that does not begin with one reads as 0.
double LeadingNumber(std::string_view text);
int LeadingInteger(std::string_view text);

// Text of the value. std::nullopt: the kind leaves the text unchanged (kind 6).
// Kind 26 first clamps value into the range (the caller stores it back).
std::optional<std::string> NumKindText(int kind, int& value, const NumKindParams& p);

// Outcome of the commit on focus loss.
struct NumKindCommit {
    bool store = false;  // value is to be stored
    int value = 0;       // the value after the commit (the old one when nothing changed)
    bool finish = false; // re-format the text, set it and send the command notification
};
NumKindCommit NumKindCommitText(int kind, std::string_view text, int value, bool modified,
                                const NumKindParams& p);

// Spin-path parse: the value the typed text stands for, or the old value when the number
// lies outside the kind's accepted band.
int NumKindParse(int kind, std::string_view text, int value, const NumKindParams& p);
