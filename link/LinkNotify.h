#pragma once
// What the link reports, as typed values: one small struct per kind of event, with its
// data, crossing from the worker (or the GUI thread's own connection routines) to the
// GUI thread through ILinkNotify. The worker thread never touches a window and never
// waits for the GUI thread: it posts, and the GUI's implementation delivers on the GUI
// thread. The link session (LinkSession.h) is the only code that sees these; the
// windows get its signals.
//
// The window-message numbers of the link (WM_USER + n) stay as labels of the kinds,
// for logs and tests (LinkMessageOf).

#include <string>
#include <variant>

#include "link/LinkEvents.h"

inline constexpr int kWmUser = 0x0400;

enum LinkMessage : int {
    WM_DEVICE_IMAGE_READ = kWmUser + 110,
    WM_DEVICE_GROUPS_READ = kWmUser + 111,
    WM_DEVICE_POSITIONS_READ = kWmUser + 112,
    WM_DEVICE_LEVELS = kWmUser + 113,
    WM_DEVICE_ID_TABLE_FULL = kWmUser + 114,
    WM_DEVICE_EFFECT_GROUP = kWmUser + 119,
    WM_DEVICE_EFFECT_GROUPS_DONE = kWmUser + 120,
    WM_DEVICE_VIEW_MODE = kWmUser + 122,
    WM_DEVICE_BATCH_DONE = kWmUser + 150,
    WM_DEVICE_FIRMWARE_STEP = kWmUser + 151,
    WM_DEVICE_NET_TIMEOUT = kWmUser + 153,
    WM_DEVICE_FAILURE = kWmUser + 154,
    WM_DEVICE_NEEDS_FIRMWARE = kWmUser + 160,
    WM_DEVICE_ID_READ = kWmUser + 161,
    WM_DEVICE_LINK_STATUS = kWmUser + 600, // the displays the link drives (progress, status, boxes)
    WM_LINK_TIMER = kWmUser + 601,         // a delayed step of the link itself
    WM_LINK_OPENED = kWmUser + 602,        // a transport opened on a helper thread is ready (or not)
    WM_DEVICECHANGE = 0x0219,
};

// The link's own waits, run as events posted with a delay (PostLinkNoticeAfter), so
// that no wait holds the GUI thread.
enum LinkTimer : int {
    LINK_TIMER_CONNECT = 1,            // the disconnect pause is over: connect
    LINK_TIMER_FIRMWARE_RECONNECT = 2, // the firmware update looks for the USB device again
};

namespace LinkEvent {

// ---- Replies placed by the parser ---------------------------------------------------
struct ImageRead { int group; };        // the live image (0) or a stored group was read
struct GroupsRead { int lastGroup; };   // the reads of all stored groups arrived (10)
struct PositionsRead {};                // items 51 and 64: listening positions
struct LevelsRead {};                   // item 3: the level table is filled
struct IdTableFull {};                  // item 21 value 250 (second target only)
struct EffectGroupRead { int group; };  // the live effect area was replaced
struct EffectGroupsRead { int lastGroup; };
struct ViewModeRead { int mode; };      // item 52
struct IdentificationRead {};           // item 4 (or a wrong answer to it): check it
struct NeedsFirmware {};                // an empty data reply: no valid firmware

// ---- Batches and the firmware update ------------------------------------------------
struct BatchRange { int maximum; };     // the transfer progress bar's range
struct BatchProgress { int position; };
struct BatchDone { bool writeEnd; };    // false: a read end or an end notify
struct TransferNotice { int owner; };   // show "Data transmission"; owner 0 main view, 1 group dialog
struct FirmwareRange { int maximum; };
struct FirmwareProgress { int position; };
struct FirmwareStatus { FirmwareStatusText text; };
struct FirmwareStepDone { int step; };  // the device took the step (57: the update is complete)

// ---- The connection -----------------------------------------------------------------
struct Connection { bool connected; };  // the Connect button's look (false also resets the displays)
struct NetTimeout { int reconnects; };  // a missing reply over the network; the worker reconnects
struct ConnectionLost {                 // the worker gave the connection up
    int transport;                      // TransportKind
    int reconnects;                     // network: reconnects made before giving up
};
struct DeviceChanged {                  // our USB device arrived or left
    bool arrival;
    std::string path;                   // the device node
    int firmwareStep;                   // the firmware step being sent then (0 outside an update)
};
struct Alert { LinkAlert alert; };      // something the user must be told
struct Timer {
    LinkTimer timer;
    int generation;                     // tells a stale timer from the current one
};
struct Opened { int generation; };      // the helper thread's open has ended

} // namespace LinkEvent

using LinkNotice = std::variant<LinkEvent::ImageRead, LinkEvent::GroupsRead, LinkEvent::PositionsRead,
                                LinkEvent::LevelsRead, LinkEvent::IdTableFull, LinkEvent::EffectGroupRead,
                                LinkEvent::EffectGroupsRead, LinkEvent::ViewModeRead, LinkEvent::IdentificationRead,
                                LinkEvent::NeedsFirmware, LinkEvent::BatchRange, LinkEvent::BatchProgress,
                                LinkEvent::BatchDone, LinkEvent::TransferNotice, LinkEvent::FirmwareRange,
                                LinkEvent::FirmwareProgress, LinkEvent::FirmwareStatus, LinkEvent::FirmwareStepDone,
                                LinkEvent::Connection, LinkEvent::NetTimeout, LinkEvent::ConnectionLost,
                                LinkEvent::DeviceChanged, LinkEvent::Alert, LinkEvent::Timer, LinkEvent::Opened>;

// Overloaded lambdas for std::visit over the events.
template <class... Fs>
struct LinkVisitor : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
LinkVisitor(Fs...) -> LinkVisitor<Fs...>;

// The window-message number that labels the event's kind.
int LinkMessageOf(const LinkNotice& notice);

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

// Short form for the callers; a null target drops the event.
inline void PostLink(ILinkNotify* target, const LinkNotice& notice)
{
    if (target)
        target->PostLinkNotice(notice);
}

inline void PostLinkTimer(ILinkNotify* target, int ms, LinkTimer timer, int generation)
{
    if (target)
        target->PostLinkNoticeAfter(ms, LinkEvent::Timer{timer, generation});
}
