#pragma once
// Control ids of the main form. Channel-indexed controls are base + channel (0..5).

// Channel strip.
inline constexpr int IDC_CH_SELECT = 6703;   // channel select buttons CH1..CH6
inline constexpr int IDC_CH_LABEL = 8900;    // channel label buttons beside the delay edits
inline constexpr int IDC_CH_MUTE = 6052;     // output switch
inline constexpr int IDC_CH_PHASE = 1944;
inline constexpr int IDC_CH_GAIN_EDIT = 8630;
inline constexpr int IDC_CH_GAIN_SPIN = 8640;
inline constexpr int IDC_CH_GAIN_SLIDER = 8650;
inline constexpr int IDC_CH_CURVE = 2103;    // hidden
inline constexpr int IDC_CH_CURVE_ALT = 6063; // curve visibility ids without a control
inline constexpr int IDC_CH_LINK_COMBO = 8600; // hidden
inline constexpr int IDC_CH_LAMP = 1404;     // hidden

// Delay.
inline constexpr int IDC_DELAY_EDIT = 2300;
inline constexpr int IDC_DELAY_SPIN = 2310;
inline constexpr int IDC_DELAY_LABEL = 8960; // hidden
inline constexpr int IDC_DELAY_UP = 8910;    // hidden
inline constexpr int IDC_DELAY_DOWN = 8920;  // hidden
inline constexpr int IDC_UNIT_MS = 2307;
inline constexpr int IDC_UNIT_CM = 2308;
inline constexpr int IDC_UNIT_INCH = 2309;
inline constexpr int IDC_UNIT2_MS = 2285;    // hidden second set
inline constexpr int IDC_UNIT2_CM = 2286;
inline constexpr int IDC_UNIT2_INCH = 2287;
inline constexpr int IDC_UNIT_LIST = 2064;   // hidden
inline constexpr int IDC_UNIT_LIST_ID = 2060;
inline constexpr int IDC_POSITION = 2066;    // 2066..2069, hidden
inline constexpr int IDC_MODE_OPEN = 2070;   // hidden
inline constexpr int IDC_MODE_SAVE = 2071;   // hidden
inline constexpr int IDC_POSITION_CAPTION = 2072; // hidden

// Crossover.
inline constexpr int IDC_HP_TYPE = 5510;
inline constexpr int IDC_HP_SLOPE = 5511;
inline constexpr int IDC_LP_TYPE = 5512;
inline constexpr int IDC_LP_SLOPE = 5513;
inline constexpr int IDC_HP_TYPE_LIST = 5514;
inline constexpr int IDC_HP_SLOPE_LIST = 5515;
inline constexpr int IDC_LP_TYPE_LIST = 5516;
inline constexpr int IDC_LP_SLOPE_LIST = 5517;
inline constexpr int IDC_HP_FREQ_EDIT = 5500;
inline constexpr int IDC_HP_FREQ_SPIN = 5501;
inline constexpr int IDC_LP_FREQ_EDIT = 5502;
inline constexpr int IDC_LP_FREQ_SPIN = 5503;
inline constexpr int IDC_XO_CHANNEL = 9101; // the crossover panel's caption names its channel

// Equaliser commands and links.
inline constexpr int IDC_EQ_RESET = 2228;
inline constexpr int IDC_ALL_BYPASS = 2299;
inline constexpr int IDC_EQ_MODE = 2306;
inline constexpr int IDC_DELAY_MANAGER = 2246; // hidden
inline constexpr int IDC_LINK_FRONT = 2247;    // CH1/CH2
inline constexpr int IDC_LINK_REAR = 2248;     // CH3/CH4
inline constexpr int IDC_LINK_SUB = 2249;      // CH5/CH6
inline constexpr int IDC_LINK_ALL = 2250;      // hidden

// Input.
inline constexpr int IDC_INPUT_EDIT = 2225;
inline constexpr int IDC_INPUT_SPIN = 2226;
inline constexpr int IDC_INPUT_SLIDER = 2227;
inline constexpr int IDC_INPUT_SWITCH = 2280; // hidden

// Toolbar and window.
inline constexpr int IDC_TOOL_LANGUAGE = 8800; // hidden
inline constexpr int IDC_TOOL_PROGRAM = 8801;
inline constexpr int IDC_TOOL_SYSTEM = 8802;
inline constexpr int IDC_TOOL_REPORT = 8803;   // hidden
inline constexpr int IDC_TOOL_ABOUT = 8804;
inline constexpr int IDC_CONNECT = 1413;
inline constexpr int IDC_PROGRESS = 1414;      // hidden
inline constexpr int IDC_CLOSE = 2281;
inline constexpr int IDC_MINIMISE = 2282;
inline constexpr int IDC_TITLE = 2284;         // hidden
inline constexpr int IDC_PRESET_NAME = 1002;   // hidden
inline constexpr int IDC_PRESET_CAPTION = 1483; // hidden
inline constexpr int IDC_WINDOW_CAPTION = 1873; // hidden
inline constexpr int IDC_PAGE_TAB = 1368;
inline constexpr int IDC_GRAPH = 1000;
