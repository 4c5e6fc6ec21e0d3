#pragma once
// The main form's layout as data: every control with its id, rectangle, skins, range,
// display kind and whether it stays hidden; the panels and the static labels that the
// skin generator draws into the two background bitmaps. The form (SetupControls), the
// skin generator and the gallery all read this one table. Free of any window library.
//
// The six channel strips are one description placed six times; their controls keep the
// ids base + channel, so a control is still found by its id.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

enum class CtrlRole : uint8_t {
    XPButton,     // skins: checked normal, hover, pressed, then unchecked normal, hover, pressed
    BitButton,    // skins: normal, hover, down; the caption comes from the texts table
    NumEdit,
    NumSpin,      // buddy of the edit whose id is one less, except where the table says
    Slider,       // skins: track, active track, thumb, active thumb
    DropList,     // skins: normal face, hover face
    FontStatic,
    TransparentStatic,
    Lamp,
    Combo,        // plain combo box (the hidden link-group choosers)
    Progress,
    Tab,          // holds the output page
    Graph,
    TextEdit,
};

struct LayoutRect {
    int x, y, w, h;
    constexpr bool operator==(const LayoutRect&) const = default;
};

struct LayoutEntry {
    int id;
    CtrlRole role;
    LayoutRect rect;
    std::array<unsigned, 6> skins{};
    int lo = 0, hi = 0;         // range of edits, spins and sliders
    int kind = -1;              // numeric display kind of an edit
    bool hidden = false;
    std::array<int, 4> margins{}; // slider margins: left, top, right, bottom
};

// A panel of the background with its caption, and a static label drawn into it.
struct LayoutPanel {
    LayoutRect rect;
    const char* english;
    const char* chinese;
};
enum class LabelAlign : uint8_t { Left, Centre, Right };
struct LayoutLabel {
    LayoutRect rect;
    const char* english;
    const char* chinese;
    LabelAlign align = LabelAlign::Left;
    bool heading = false; // a section heading (accent colour, bold) rather than a field label
};

inline constexpr int kLayoutWidth = 1204;
inline constexpr int kLayoutHeight = 679;
inline constexpr int kTitleBarHeight = 40;

// Channel strips along the bottom.
inline constexpr int kStripChannels = 6;
inline constexpr int kStripLeft = 14;
inline constexpr int kStripTop = 454;
inline constexpr int kStripPitch = 167;
constexpr int StripX(int channel) { return kStripLeft + channel * kStripPitch; }

// Every control, the strips expanded channel by channel.
const std::vector<LayoutEntry>& MainLayout();
// The control with this id; nullopt for an id the form does not have.
std::optional<LayoutEntry> FindLayout(int id);

const std::vector<LayoutPanel>& MainPanels();
const std::vector<LayoutLabel>& MainLabels();
