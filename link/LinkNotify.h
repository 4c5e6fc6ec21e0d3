#pragma once
// What the link tells the main view. The worker thread never touches a window and
// never waits for the GUI thread: every notification is posted here, and the GUI's
// implementation delivers it on the GUI thread as a queued call. The connection and
// bulk-transfer routines on the GUI thread post the same way, so the view has one
// road for everything the link reports.
//
// The message numbers keep the window-message numbers of the link (WM_USER + n), so
// logs and the view's handler table read the same as before.

#include <cstdint>
#include <string>
#include <utility>

#include "link/LinkEvents.h"

inline constexpr int kWmUser = 0x0400;

enum LinkMessage : int {
    WM_DEVICE_IMAGE_READ = kWmUser + 110,         // wParam group: the live image has been read
    WM_DEVICE_GROUPS_READ = kWmUser + 111,        // wParam 10: the reads of all groups arrived
    WM_DEVICE_POSITIONS_READ = kWmUser + 112,     // items 51 and 64: listening positions read
    WM_DEVICE_LEVELS = kWmUser + 113,             // item 3: level table filled
    WM_DEVICE_ID_TABLE_FULL = kWmUser + 114,      // item 21 value 250 (second notify target only)
    WM_DEVICE_EFFECT_GROUP = kWmUser + 119,       // wParam group: live effect area replaced
    WM_DEVICE_EFFECT_GROUPS_DONE = kWmUser + 120, // wParam 40
    WM_DEVICE_VIEW_MODE = kWmUser + 122,          // wParam mode (item 52)
    WM_DEVICE_BATCH_DONE = kWmUser + 150,         // lParam 1 write end, 0 read end or end notify
    WM_DEVICE_FIRMWARE_STEP = kWmUser + 151,      // lParam step (57: the update is complete)
    WM_DEVICE_NET_TIMEOUT = kWmUser + 153,        // lParam retry count
    WM_DEVICE_FAILURE = kWmUser + 154,            // lParam 0 USB, 2 COM; network: reconnects made (0..2)
    WM_AUTO_CONNECT = kWmUser + 156,
    WM_DEVICE_NEEDS_FIRMWARE = kWmUser + 160,     // an empty data reply: no valid firmware
    WM_DEVICE_ID_READ = kWmUser + 161,            // item 4: identification text stored
    WM_DEVICE_LINK_STATUS = kWmUser + 600,        // wParam LinkStatus: displays the link drives
    WM_LINK_TIMER = kWmUser + 601,                // wParam LinkTimer, lParam its generation: a delayed step
};

// wParam of WM_LINK_TIMER: the link's own waits, run as notices posted with a delay
// (PostLinkNoticeAfter), so that no wait holds the GUI thread.
enum LinkTimer : int {
    LINK_TIMER_CONNECT = 1,            // the disconnect pause is over: connect
    LINK_TIMER_FIRMWARE_RECONNECT = 2, // the firmware update looks for the USB device again
};

// wParam of WM_DEVICE_LINK_STATUS: what the view should show. These replace the
// direct writes into progress bars, status lines and message boxes.
enum LinkStatus : int {
    LINK_STATUS_TRANSFER_RANGE = 1,     // lParam: maximum of the main form's transfer progress bar
    LINK_STATUS_TRANSFER_PROGRESS = 2,  // lParam: its position
    LINK_STATUS_FIRMWARE_RANGE = 3,     // lParam: maximum of the firmware progress bar
    LINK_STATUS_FIRMWARE_PROGRESS = 4,  // lParam: its position
    LINK_STATUS_FIRMWARE_TEXT = 5,      // lParam FirmwareStatusText: the firmware dialog's status line
    LINK_STATUS_ALERT = 6,              // alert: something the user must be told (the view words it)
    LINK_STATUS_CONNECTION = 8,         // lParam 1 connected, 0 disconnected (Connect button look;
                                        // on 0 also lamps, preset name, title and notice reset)
    LINK_STATUS_TRANSFER_NOTICE = 9,    // lParam owner argument: show the "Data transmission" notice
};

struct LinkNotice {
    int message = 0;    // LinkMessage
    intptr_t wParam = 0;
    intptr_t lParam = 0;
    std::string text;   // the device path of a device change
    LinkAlert alert;    // LINK_STATUS_ALERT
};

class ILinkNotify {
public:
    virtual ~ILinkNotify() = default;
    // Called on any thread, often the worker's, sometimes while the link holds
    // g_csSendQueue. Must return at once: no waiting for the GUI thread, no call back
    // into the link.
    virtual void PostLinkNotice(const LinkNotice& notice) = 0;
    // The same, delivered once `ms` have passed (the GUI thread's timers). Called on
    // the GUI thread only. A target without a clock delivers at once.
    virtual void PostLinkNoticeAfter(int ms, const LinkNotice& notice) { PostLinkNotice(notice); }
};

inline void PostLinkTimer(ILinkNotify* target, int ms, LinkTimer timer, int generation)
{
    if (target)
        target->PostLinkNoticeAfter(ms, LinkNotice{WM_LINK_TIMER, timer, generation, {}, {}});
}

// Short forms for the callers; a null target drops the notice.
inline void PostLinkMessage(ILinkNotify* target, int message, intptr_t wParam = 0, intptr_t lParam = 0)
{
    if (target)
        target->PostLinkNotice(LinkNotice{message, wParam, lParam, {}, {}});
}

inline void PostLinkStatus(ILinkNotify* target, LinkStatus what, intptr_t value)
{
    if (target)
        target->PostLinkNotice(LinkNotice{WM_DEVICE_LINK_STATUS, what, value, {}, {}});
}

inline void PostLinkAlert(ILinkNotify* target, const LinkAlert& alert)
{
    if (target)
        target->PostLinkNotice(LinkNotice{WM_DEVICE_LINK_STATUS, LINK_STATUS_ALERT, 0, {}, alert});
}

inline void PostFirmwareStatus(ILinkNotify* target, FirmwareStatusText text)
{
    PostLinkStatus(target, LINK_STATUS_FIRMWARE_TEXT, static_cast<intptr_t>(text));
}
