/*
 * Holds posted notices in m_queue under m_lock and hands them to m_handler in posting order, on
 * the thread whose event loop runs the notifier. A post writes the eventfd only when no wake is
 * pending, so notices that arrive before Drain has emptied the queue share one wake.
 */
#include "link/LinkNoticeDispatcher.h"

#include <cstdint>
#include <utility>

#include <QSocketNotifier>
#include <QTimer>

#include <sys/eventfd.h>
#include <unistd.h>

CLinkNoticeDispatcher::CLinkNoticeDispatcher(Handler handler, QObject* parent)
    : QObject(parent), m_handler(std::move(handler)), m_wakeFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    if (m_wakeFd < 0)
        return;
    m_wake = new QSocketNotifier(m_wakeFd, QSocketNotifier::Read, this);
    connect(m_wake, &QSocketNotifier::activated, this, [this] {
        // Reading sets the eventfd counter back to 0; left unread, the descriptor stays readable
        // and the notifier keeps firing.
        uint64_t count = 0;
        (void)!::read(m_wakeFd, &count, sizeof count);
        Drain();
    });
}

CLinkNoticeDispatcher::~CLinkNoticeDispatcher()
{
    delete m_wake;
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void CLinkNoticeDispatcher::PostLinkNotice(const LinkNotice& notice)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_queue.push_back(notice);
        if (std::exchange(m_bWakePending, true))
            return; // the Drain on its way takes this one too
    }
    const uint64_t one = 1;
    (void)!::write(m_wakeFd, &one, sizeof one);
}

void CLinkNoticeDispatcher::PostLinkNoticeAfter(int ms, const LinkNotice& notice)
{
    // With this as the timer's context, a delayed notice is dropped if the dispatcher is destroyed
    // first.
    QTimer::singleShot(ms, this, [this, notice] { PostLinkNotice(notice); });
}

void CLinkNoticeDispatcher::Drain()
{
    // One at a time: a notice a handler posts goes behind the ones already queued.
    for (;;) {
        LinkNotice notice;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_queue.empty()) {
                // Cleared under the same lock as the empty test: a notice queued between the two
                // would find the flag still set, write no wake and stay undelivered.
                m_bWakePending = false;
                return;
            }
            notice = std::move(m_queue.front());
            m_queue.pop_front();
        }
        if (m_handler)
            m_handler(notice);
    }
}
