#pragma once
// Delivers the link's events on the thread that owns this object (the GUI thread),
// through its event loop. Any thread may post; the poster never waits. Events still
// queued when the object goes are dropped with it.
//
//   CLinkNoticeDispatcher notices([&](const LinkNotice& n) {
//       link.HandleNotice(n);   // the link's part
//       ...                     // then the session's signals
//   });
//   link.SetNotify(&notices);
//
// The notices wait in a queue of this object's own, under its own lock; the event loop
// is woken through an eventfd to drain it. So nothing the poster wrote is read on the
// other side without that lock between them, and the poster allocates nothing that
// the event loop frees.

#include <deque>
#include <functional>
#include <mutex>

#include <QObject>

class QSocketNotifier;

#include "link/LinkNotify.h"

class CLinkNoticeDispatcher : public QObject, public ILinkNotify {
    Q_OBJECT
public:
    using Handler = std::function<void(const LinkNotice&)>;

    explicit CLinkNoticeDispatcher(Handler handler, QObject* parent = nullptr);
    ~CLinkNoticeDispatcher() override;

    void PostLinkNotice(const LinkNotice& notice) override;
    // GUI thread: a timer of the owner's event loop.
    void PostLinkNoticeAfter(int ms, const LinkNotice& notice) override;

private:
    void Drain();

    Handler m_handler;
    int m_wakeFd = -1;
    QSocketNotifier* m_wake = nullptr;
    std::mutex m_lock;
    std::deque<LinkNotice> m_queue; // under m_lock
    bool m_bWakePending = false;    // under m_lock: a Drain is on its way
};
