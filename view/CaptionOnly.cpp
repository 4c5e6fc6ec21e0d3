/*
 * Reduces a top-level window's frame to a border and a title. ShowCaptionOnly first sets the Qt
 * window flags and then, in builds with XCB running on X11, replaces the window's _MOTIF_WM_HINTS
 * property; elsewhere the flags alone do the work.
 */
#include "view/CaptionOnly.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#ifdef R4M_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include <cstring>

Qt::WindowFlags CaptionOnlyFlags(Qt::WindowType type)
{
    // CustomizeWindowHint drops the default frame hints, so the title has to be asked for again.
    return type | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

CFrameHints CaptionOnlyHints()
{
    return {kHintFunctions | kHintDecorations, kFunctionMove, kDecorBorder | kDecorTitle, 0, 0};
}

namespace {

#ifdef R4M_HAVE_XCB
xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}
#endif

// The toolkit writes its own hints when it makes the native window; ours replace them.
void WriteFrameHints(QWidget* window)
{
#ifdef R4M_HAVE_XCB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    const xcb_atom_t hintsAtom = Atom(connection, "_MOTIF_WM_HINTS");
    if (hintsAtom == XCB_ATOM_NONE)
        return;
    const CFrameHints hints = CaptionOnlyHints();
    // Format 32 with 5 items matches the five 32-bit fields of CFrameHints; a field added there
    // needs a new count here.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), hintsAtom,
                        hintsAtom, 32, 5, &hints);
    xcb_flush(connection);
#else
    (void)window;
#endif
}

} // namespace

void ShowCaptionOnly(QWidget* window)
{
    // The flags come first: winId() in WriteFrameHints creates a missing native window, which has
    // to be made with the new flags.
    window->setWindowFlags(CaptionOnlyFlags(window->windowType()));
    WriteFrameHints(window);
}
