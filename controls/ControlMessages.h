#pragma once
// Notification numbers of the skinned controls. Parents and the device link rely on the
// numbers, so they stay as they were in the window-message range (WM_USER = 0x0400).
// A control "posts" a notice by emitting its Posted signal from the event loop (queued),
// and sends its command notice (Command) synchronously, as the edit and spin always did.

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>

inline constexpr unsigned WM_USER_BASE = 0x0400;

inline constexpr unsigned WM_GRAPH_CHANGED = WM_USER_BASE + 100;
inline constexpr unsigned WM_SLIDER_FOCUS = WM_USER_BASE + 201;      // 1225
inline constexpr unsigned WM_SLIDER_MOVING = WM_USER_BASE + 9425;    // 10449
inline constexpr unsigned WM_SLIDER_MOVED = WM_USER_BASE + 9426;     // 10450
inline constexpr unsigned WM_BUTTON_REPEAT = WM_USER_BASE + 301;     // 1325
inline constexpr unsigned WM_DROPLIST_SELECT = WM_USER_BASE + 802;   // 1826
inline constexpr unsigned WM_SKINBUTTON_UNCHECK = WM_USER_BASE + 16; // 1040
inline constexpr unsigned WM_SKINBUTTON_REPEAT = WM_USER_BASE + 300; // 1324

// The id that the dialog template gave a control (wParam of its notices, the id of its
// command notice). Kept as a property so that every control class shares one rule.
void SetCtrlId(QWidget* w, int id);
int CtrlId(const QWidget* w);

// Queues fn on the receiver's event loop, as a posted message is delivered after the
// current handler has returned.
template <typename Fn>
void PostToLoop(QObject* receiver, Fn&& fn)
{
    QMetaObject::invokeMethod(receiver, std::forward<Fn>(fn), Qt::QueuedConnection);
}

// Where the controls' own message boxes go (the spin's position error, the label's font
// error). The program shows a message box; tests collect the texts instead.
using ControlMessageSink = std::function<void(QWidget* parent, const QString& text)>;
void SetControlMessageSink(ControlMessageSink sink); // empty: the message box again
void ShowControlMessage(QWidget* parent, const QString& text);
