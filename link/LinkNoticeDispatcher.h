#pragma once
// Delivers the link's notices on the thread that owns this object (the GUI thread),
// as queued calls through its event loop. Any thread may post; the poster never
// waits. Notices still queued when the object goes are dropped with it.
//
//   CLinkNoticeDispatcher notices([&](const LinkNotice& n) {
//       link.HandleNotice(n);   // the link's part
//       view.OnLinkNotice(n);   // the windows' part
//   });
//   link.SetNotify(&notices);

#include <functional>

#include <QObject>

#include "link/LinkNotify.h"

class CLinkNoticeDispatcher : public QObject, public ILinkNotify {
public:
    using Handler = std::function<void(const LinkNotice&)>;

    explicit CLinkNoticeDispatcher(Handler handler, QObject* parent = nullptr);

    void PostLinkNotice(const LinkNotice& notice) override;
    void PostLinkNoticeAfter(int ms, const LinkNotice& notice) override;

private:
    Handler m_handler;
};
