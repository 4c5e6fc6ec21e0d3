#pragma once
// The skin bitmaps of every window, by resource id: file, size, and what the skin
// generator draws for it. The ids are those the windows pass to the controls; the table
// is the one place that knows them. Free of any window library (the generator reads it).

#include <cstdint>

enum class SkinKind : uint8_t {
    Track,        // fader track with its scale, dark groove
    TrackActive,  // the same track with a lit groove (the channel faders show it below the thumb)
    Thumb,        // fader cap; key colour at pixel (0,0)
    ThumbActive,
    MainBack,     // main window background panel
    PageBack,     // output-channel page background
    DialogBack,   // delay manager background
    Picture,      // help dialog picture
    Face,         // labelled push face
    Led,          // round selector
    ArrowUp,
    ArrowDown,
    DropFace,     // face of a drop-down list button (the control draws the text)
    KeyFace,      // light key face of a bit button (the control draws black text)
    Speaker,      // output switch (icon, no language)
    WindowIcon,   // minimise / close
    AppIcon,      // the program's icon (window and task bar)
};

enum class SkinState : uint8_t { Normal, Hover, Pressed, Lit, LitHover };

enum class SkinLang : uint8_t { Any, English, Chinese };

struct SkinInfo {
    int id;
    const char* file; // file name in res/skins
    int width;
    int height;
    SkinKind kind;
    SkinState state;
    SkinLang lang;
    const char* text; // UTF-8 caption drawn into the face, or a variant name
};

const SkinInfo* FindSkin(int id);
const SkinInfo* SkinTableBegin();
const SkinInfo* SkinTableEnd();

// Key colour of the thumbs (read back from pixel (0,0) by the sliders).
inline constexpr uint32_t kSkinKeyColour = 0xFFFF00FF;

// Size of the main window's background bitmaps (the form's layout lives in view/MainLayout).
inline constexpr int kMainWidth = 1204;
inline constexpr int kMainHeight = 679;
