#pragma once
// A window that shows its caption and nothing else: no system menu, no minimise,
// maximise or close button. The window flags say so to every platform; on X11 the
// toolkit leaves the decorations of such a window to the window manager, which then
// draws all its buttons, so the frame's hints are given there explicitly.
//
//   ShowCaptionOnly(notice);   // in the constructor, before the window first shows

#include <Qt>

#include <cstdint>

class QWidget;

// The window flags of a caption-only top-level window of the given type.
Qt::WindowFlags CaptionOnlyFlags(Qt::WindowType type);

// The frame hints an X11 window manager reads (_MOTIF_WM_HINTS), in their order.
struct CFrameHints {
    std::uint32_t flags;       // which of the next fields hold
    std::uint32_t functions;   // what the user may do to the window
    std::uint32_t decorations; // what the frame draws
    std::uint32_t inputMode;
    std::uint32_t status;
};
inline constexpr std::uint32_t kHintFunctions = 1, kHintDecorations = 2;
inline constexpr std::uint32_t kFunctionResize = 2, kFunctionMove = 4, kFunctionMinimize = 8,
                               kFunctionMaximize = 16, kFunctionClose = 32;
inline constexpr std::uint32_t kDecorBorder = 2, kDecorResize = 4, kDecorTitle = 8, kDecorMenu = 16,
                               kDecorMinimize = 32, kDecorMaximize = 64;
// A border and a title; the user may only move the window.
CFrameHints CaptionOnlyHints();

// Sets the flags, and on X11 the frame hints, of a top-level window.
void ShowCaptionOnly(QWidget* window);
