/*
 * Holds the main form's geometry, skins and captions as constant tables and expands them into the
 * lists that the accessors return. The channel strip is described once, relative to its own
 * corner; BuildLayout and BuildLabels place a copy for each channel by shifting it, and the
 * remaining controls and labels follow or precede these in form coordinates. The lists are built
 * on first use and kept, and FindLayout searches the expanded one, so it takes final ids, not
 * strip bases with relative positions.
 */
#include "view/MainLayout.h"

#include "view/MainIds.h"

namespace {

using R = CtrlRole;

// Skin sets of the XP buttons (checked faces first).
constexpr std::array<unsigned, 6> kNoSkins{};
// CH1's numbers; strip c adds c to each. CH3 (c = 2) shows 325 when checked, 305 when unchecked
// and 315 when unchecked under the mouse or pressed.
constexpr std::array<unsigned, 6> kChannelEn{323, 323, 323, 303, 313, 313};
constexpr std::array<unsigned, 6> kLabelFaces{8950, 8950, 8950, 8930, 8940, 8940};
// Shared by the six strips as it stands, since the mute entry has skinPerChannel false: 235
// checked, 234 checked with hover or press, 236 for the three unchecked faces.
constexpr std::array<unsigned, 6> kMuteFaces{235, 234, 234, 236, 236, 236};
constexpr std::array<unsigned, 6> kPhaseEn{3320, 3323, 3323, 3322, 3321, 3321};
// Only the checked half is filled. The zeros mean no skin and must survive the per-channel shift:
// CH2 gets 9021, 9031, 9031, 0, 0, 0.
constexpr std::array<unsigned, 6> kUpFaces{9020, 9030, 9030, 0, 0, 0};
constexpr std::array<unsigned, 6> kDownFaces{9000, 9010, 9010, 0, 0, 0};
// Slider order, not button order: track, active track, thumb, active thumb, with the last two
// slots unused.
constexpr std::array<unsigned, 6> kChannelTrack{281, 283, 358, 282, 0, 0};
constexpr std::array<unsigned, 6> kInputTrack{357, 357, 358, 282, 0, 0};
constexpr std::array<unsigned, 6> kCrossoverDrop{240, 241, 0, 0, 0, 0};
constexpr std::array<unsigned, 6> kUnitDrop{449, 448, 0, 0, 0, 0};
// Normal, hover, down. The cm and inch keys use this set; the ms key's entry in kForm swaps the
// first and last numbers, so its normal face, 461, is the one these two show when down.
constexpr std::array<unsigned, 6> kUnitKeyOff{460, 462, 461, 0, 0, 0};
constexpr std::array<unsigned, 6> kUnitKeyHidden{449, 448, 450, 450, 450, 0};
constexpr std::array<unsigned, 6> kPositionFaces{9042, 9042, 9042, 9040, 9041, 9041};
// Used by the CH1/CH2 button. The CH5/CH6 entry in kForm spells out the same six numbers, so a
// change here does not reach it.
constexpr std::array<unsigned, 6> kLinkEn{3330, 3330, 3330, 3331, 3331, 3331};
constexpr std::array<unsigned, 6> kLinkRearEn{3332, 3332, 3332, 3333, 3333, 3333};
constexpr std::array<unsigned, 6> kLinkAllEn{3336, 3336, 3336, 3337, 3337, 3337};

// One strip, relative to its left edge and kStripTop. Skins that differ by channel are
// given for CH1; the channel index is added.
struct StripEntry {
    // The id is the CH1 id and the rectangle is relative, so an entry is not usable until
    // BuildLayout has shifted it.
    LayoutEntry entry;
    // True adds the channel index to the non-zero skins; false gives the six strips identical
    // faces.
    bool skinPerChannel;
};

// Fields are positional, so an entry that sets the hidden flag must first write out range and
// kind, which is why the defaults 0, 0, -1 recur. The gain edit of CH3 becomes id 8632 at x = 348
// + 6 = 354, y = 454 + 194 = 648. Each base id needs six free numbers after it: the delay edits
// take 2300 to 2305, right up against IDC_EQ_MODE at 2306.
const StripEntry kStrip[] = {
    {{IDC_CH_SELECT, R::XPButton, {6, 28, 64, 24}, kChannelEn}, true},
    {{IDC_CH_GAIN_SLIDER, R::Slider, {6, 60, 58, 130}, kChannelTrack, 0, 60, -1, false, {32, 5, 1, 1}}, false},
    {{IDC_CH_GAIN_EDIT, R::NumEdit, {6, 194, 58, 18}, kNoSkins, 0, 60, 25}, false},
    {{IDC_CH_GAIN_SPIN, R::NumSpin, {64, 194, 10, 18}, kNoSkins, 0, 60, -1, true}, false},
    {{IDC_CH_MUTE, R::XPButton, {78, 64, 44, 20}, kMuteFaces}, false},
    {{IDC_CH_PHASE, R::XPButton, {78, 90, 48, 20}, kPhaseEn}, false},
    {{IDC_CH_LABEL, R::XPButton, {78, 146, 48, 20}, kLabelFaces}, true},
    {{IDC_DELAY_EDIT, R::NumEdit, {78, 172, 78, 18}, kNoSkins, 0, 960, 0}, false},
    {{IDC_DELAY_SPIN, R::NumSpin, {156, 172, 8, 18}, kNoSkins, 0, 960, -1, true}, false},
    {{IDC_DELAY_LABEL, R::FontStatic, {78, 194, 78, 16}, kNoSkins, 0, 0, -1, true}, false},
    {{IDC_DELAY_UP, R::XPButton, {130, 146, 18, 14}, kUpFaces, 0, 0, -1, true}, true},
    {{IDC_DELAY_DOWN, R::XPButton, {148, 146, 18, 14}, kDownFaces, 0, 0, -1, true}, true},
    {{IDC_CH_CURVE, R::XPButton, {130, 64, 20, 20}, kNoSkins, 0, 0, -1, true}, false},
    {{IDC_CH_LINK_COMBO, R::Combo, {78, 116, 64, 20}, kNoSkins, 0, 0, -1, true}, false},
    {{IDC_CH_LAMP, R::Lamp, {150, 60, 8, 130}, kNoSkins, 0, 0, -1, true}, false},
};

// The pair link button sits in the top row of the pair's first strip, between the two
// channel buttons.
constexpr int kPairLinkX = 96;
// For the first pair the button spans x 110 to 174, between CH1's button ending at 84 and CH2's
// starting at 187. One pixel below the channel buttons' top and two pixels lower in height, it is
// centred on them.
constexpr int kPairLinkY = 29;

// Crossover column beside the graph.
constexpr int kXoLeft = 1032;
// Left edge of the input fields. A drop list is 92 wide; an edit of 76, a gap of 2 and a spin of
// 14 add up to the same, so the right edges line up at 1188.
constexpr int kXoField = 1096;

// Controls that exist once, with final ids and form coordinates. The edit, spin and slider of one
// value each repeat its range, as the input gain does with 0 to 66, so a new range has to be
// entered in each of them.
const LayoutEntry kForm[] = {
    // Title bar: toolbar, Connect, window buttons.
    {IDC_TOOL_LANGUAGE, R::XPButton, {600, 8, 72, 24}, {8700, 8710, 8710, 8720, 8730, 8730}, 0, 0, -1, true},
    {IDC_TOOL_REPORT, R::XPButton, {676, 8, 72, 24}, {8723, 8733, 8733, 8723, 8733, 8733}, 0, 0, -1, true},
    {IDC_TOOL_PROGRAM, R::XPButton, {756, 8, 72, 24}, {8721, 8731, 8731, 8721, 8731, 8731}},
    {IDC_TOOL_SYSTEM, R::XPButton, {832, 8, 72, 24}, {8722, 8732, 8732, 8722, 8732, 8732}},
    {IDC_TOOL_ABOUT, R::XPButton, {908, 8, 72, 24}, {8724, 8734, 8734, 8724, 8734, 8734}},
    {IDC_CONNECT, R::XPButton, {1000, 6, 96, 28}, {8753, 8742, 8742, 0, 0, 0}},
    {IDC_MINIMISE, R::XPButton, {1140, 9, 24, 22}, {444, 445, 445, 0, 0, 0}},
    {IDC_CLOSE, R::XPButton, {1168, 9, 24, 22}, {446, 447, 447, 0, 0, 0}},
    {IDC_PROGRESS, R::Progress, {380, 14, 200, 12}, kNoSkins, 0, 0, -1, true},
    {IDC_TITLE, R::TransparentStatic, {240, 10, 300, 20}, kNoSkins, 0, 0, -1, true},
    {IDC_PRESET_NAME, R::TextEdit, {240, 10, 120, 20}, kNoSkins, 0, 0, -1, true},
    {IDC_PRESET_CAPTION, R::TransparentStatic, {180, 10, 60, 20}, kNoSkins, 0, 0, -1, true},
    {IDC_WINDOW_CAPTION, R::FontStatic, {16, 10, 160, 20}, kNoSkins, 0, 0, -1, true},

    // The graph and, under it, the tab that holds the output page.
    {IDC_GRAPH, R::Graph, {14, 70, 1006, 216}},
    {IDC_PAGE_TAB, R::Tab, {8, 298, 1018, 150}},

    // Crossover of the current channel, named at the foot of its panel.
    {IDC_XO_CHANNEL, R::FontStatic, {kXoLeft + 10, 412, 144, 22}},
    {IDC_HP_TYPE, R::DropList, {kXoField, 96, 92, 20}, kCrossoverDrop},
    {IDC_HP_SLOPE, R::DropList, {kXoField, 122, 92, 20}, kCrossoverDrop},
    {IDC_HP_FREQ_EDIT, R::NumEdit, {kXoField, 149, 76, 18}, kNoSkins, 20, 20000, 8},
    {IDC_HP_FREQ_SPIN, R::NumSpin, {kXoField + 78, 149, 14, 18}, kNoSkins, 20, 20000, -1, true},
    {IDC_LP_TYPE, R::DropList, {kXoField, 200, 92, 20}, kCrossoverDrop},
    {IDC_LP_SLOPE, R::DropList, {kXoField, 226, 92, 20}, kCrossoverDrop},
    {IDC_LP_FREQ_EDIT, R::NumEdit, {kXoField, 253, 76, 18}, kNoSkins, 20, 20000, 8},
    {IDC_LP_FREQ_SPIN, R::NumSpin, {kXoField + 78, 253, 14, 18}, kNoSkins, 20, 20000, -1, true},

    // Equaliser commands of the current channel.
    {IDC_EQ_MODE, R::XPButton, {kXoLeft + 10, 330, 58, 20}, {3312, 3313, 3311, 3310, 3311, 3311}},
    {IDC_ALL_BYPASS, R::XPButton, {kXoLeft + 74, 330, 58, 20}, {8822, 8823, 8823, 8820, 8821, 8821}},
    {IDC_EQ_RESET, R::XPButton, {kXoLeft + 10, 356, 58, 20}, {3300, 3301, 3301, 3300, 3301, 3301}},
    {IDC_DELAY_MANAGER, R::XPButton, {kXoLeft + 10, 384, 72, 22}, {3350, 3351, 3351, 3350, 3351, 3351}, 0, 0, -1, true},
    {IDC_LINK_ALL, R::XPButton, {kXoLeft + 88, 384, 64, 22}, kLinkAllEn, 0, 0, -1, true},

    // Pair links in the strips' top row.
    {IDC_LINK_FRONT, R::XPButton, {StripX(0) + kPairLinkX, kStripTop + kPairLinkY, 64, 22}, kLinkEn},
    {IDC_LINK_REAR, R::XPButton, {StripX(2) + kPairLinkX, kStripTop + kPairLinkY, 64, 22}, kLinkRearEn},
    {IDC_LINK_SUB, R::XPButton, {StripX(4) + kPairLinkX, kStripTop + kPairLinkY, 64, 22},
     {3330, 3330, 3330, 3331, 3331, 3331}},

    // Input gain.
    {IDC_INPUT_SLIDER, R::Slider, {1038, 478, 82, 160}, kInputTrack, 0, 66, -1, false, {37, 12, 1, 12}},
    {IDC_INPUT_EDIT, R::NumEdit, {1048, 644, 62, 18}, kNoSkins, 0, 66, 25},
    {IDC_INPUT_SPIN, R::NumSpin, {1110, 644, 10, 18}, kNoSkins, 0, 66, -1, true},
    {IDC_INPUT_SWITCH, R::XPButton, {1130, 620, 48, 20}, {238, 237, 237, 239, 239, 239}, 0, 0, -1, true},

    // Delay unit keys (and the hidden second set and list).
    {IDC_UNIT_MS, R::BitButton, {1132, 500, 52, 22}, {461, 462, 460, 0, 0, 0}},
    {IDC_UNIT_CM, R::BitButton, {1132, 528, 52, 22}, kUnitKeyOff},
    {IDC_UNIT_INCH, R::BitButton, {1132, 556, 52, 22}, kUnitKeyOff},
    {IDC_UNIT2_MS, R::BitButton, {1132, 590, 40, 20}, kUnitKeyHidden, 0, 0, -1, true},
    {IDC_UNIT2_CM, R::BitButton, {1132, 590, 40, 20}, kUnitKeyHidden, 0, 0, -1, true},
    {IDC_UNIT2_INCH, R::BitButton, {1132, 590, 40, 20}, kUnitKeyHidden, 0, 0, -1, true},
    {IDC_UNIT_LIST, R::DropList, {1124, 590, 62, 20}, kUnitDrop, 0, 0, -1, true},

    // Listening positions and the mode file (hidden).
    {IDC_POSITION + 0, R::XPButton, {1124, 420, 16, 16}, kPositionFaces, 0, 0, -1, true},
    {IDC_POSITION + 1, R::XPButton, {1144, 420, 16, 16}, kPositionFaces, 0, 0, -1, true},
    {IDC_POSITION + 2, R::XPButton, {1164, 420, 16, 16}, kPositionFaces, 0, 0, -1, true},
    {IDC_POSITION + 3, R::XPButton, {1184, 420, 16, 16}, kPositionFaces, 0, 0, -1, true},
    {IDC_MODE_OPEN, R::XPButton, {1040, 440, 64, 22}, {3362, 3361, 3360, 0, 0, 0}, 0, 0, -1, true},
    {IDC_MODE_SAVE, R::XPButton, {1110, 440, 64, 22}, {3365, 3364, 3363, 0, 0, 0}, 0, 0, -1, true},
    {IDC_POSITION_CAPTION, R::FontStatic, {1040, 400, 150, 18}, kNoSkins, 0, 0, -1, true},
};

// The output panel's top and left are literals: moving kStripTop or kStripLeft shifts the strips
// but not the panel behind them. At present the six strips span x 14 to 1016 within a panel from 8
// to 1026.
const LayoutPanel kPanels[] = {
    {{8, 46, 1018, 246}, "Response", "频响曲线"},
    {{1032, 46, 164, 402}, "Crossover", "分频器"},
    {{8, 454, 1018, 219}, "Output channels", "输出通道"},
    {{1032, 454, 164, 219}, "Input", "输入"},
};

// Field labels of the crossover column and the input panel.
const LayoutLabel kFormLabels[] = {
    {{kXoLeft + 10, 74, 140, 16}, "High-pass", "高通", LabelAlign::Left, true},
    {{kXoLeft + 10, 98, 56, 16}, "Type", "类型"},
    {{kXoLeft + 10, 124, 56, 16}, "Slope", "斜率"},
    {{kXoLeft + 10, 150, 56, 16}, "Freq", "频率"},
    {{kXoLeft + 10, 178, 140, 16}, "Low-pass", "低通", LabelAlign::Left, true},
    {{kXoLeft + 10, 202, 56, 16}, "Type", "类型"},
    {{kXoLeft + 10, 228, 56, 16}, "Slope", "斜率"},
    {{kXoLeft + 10, 254, 56, 16}, "Freq", "频率"},
    {{kXoLeft + 10, 308, 140, 16}, "Equaliser", "均衡器", LabelAlign::Left, true},
    {{1124, 478, 66, 16}, "Unit", "单位", LabelAlign::Left, true},
};

// Labels of one strip, relative to its left edge.
const LayoutLabel kStripLabels[] = {
    {{78, 128, 80, 14}, "Delay", "延时"},
};

std::vector<LayoutEntry> BuildLayout()
{
    std::vector<LayoutEntry> all;
    for (int c = 0; c < kStripChannels; ++c) {
        for (const StripEntry& s : kStrip) {
            // The shifts are applied to a copy, so each channel starts again from the relative
            // description.
            LayoutEntry e = s.entry;
            e.id += c;
            e.rect.x += StripX(c);
            e.rect.y += kStripTop;
            // Zero slots are passed over; otherwise an empty face on CH4 would become skin 3.
            if (s.skinPerChannel)
                for (unsigned& id : e.skins)
                    if (id)
                        id += static_cast<unsigned>(c);
            all.push_back(e);
        }
    }
    // Strips come first, so if an id were ever used twice, FindLayout would return the strip's
    // control.
    all.insert(all.end(), std::begin(kForm), std::end(kForm));
    return all;
}

std::vector<LayoutLabel> BuildLabels()
{
    std::vector<LayoutLabel> all;
    all.insert(all.end(), std::begin(kFormLabels), std::end(kFormLabels));
    for (int c = 0; c < kStripChannels; ++c)
        for (LayoutLabel l : kStripLabels) {
            // The shift matches the one for controls, which keeps a label with its field: CH2's
            // Delay label lands at x = 181 + 78 = 259, y = 454 + 128 = 582.
            l.rect.x += StripX(c);
            l.rect.y += kStripTop;
            all.push_back(l);
        }
    return all;
}

} // namespace

const std::vector<LayoutEntry>& MainLayout()
{
    // Built once, on the first call; the returned reference stays good until the program's statics
    // are destroyed, and C++ makes this initialisation thread-safe.
    static const std::vector<LayoutEntry> layout = BuildLayout();
    return layout;
}

// A linear search that returns a copy, so changing the result leaves the shared table alone. Check
// for nullopt before using it.
std::optional<LayoutEntry> FindLayout(int id)
{
    for (const LayoutEntry& e : MainLayout())
        if (e.id == id)
            return e;
    return std::nullopt;
}

const std::vector<LayoutPanel>& MainPanels()
{
    static const std::vector<LayoutPanel> panels(std::begin(kPanels), std::end(kPanels));
    return panels;
}

const std::vector<LayoutLabel>& MainLabels()
{
    static const std::vector<LayoutLabel> labels = BuildLabels();
    return labels;
}
