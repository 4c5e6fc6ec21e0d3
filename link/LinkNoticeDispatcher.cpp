#include "link/LinkNoticeDispatcher.h"

#include <utility>

#include <QMetaObject>
#include <QTimer>

CLinkNoticeDispatcher::CLinkNoticeDispatcher(Handler handler, QObject* parent)
    : QObject(parent), m_handler(std::move(handler))
{
}

void CLinkNoticeDispatcher::PostLinkNotice(const LinkNotice& notice)
{
    QMetaObject::invokeMethod(
        this, [this, notice] {
            if (m_handler)
                m_handler(notice);
        },
        Qt::QueuedConnection);
}

void CLinkNoticeDispatcher::PostLinkNoticeAfter(int ms, const LinkNotice& notice)
{
    QTimer::singleShot(ms, this, [this, notice] {
        if (m_handler)
            m_handler(notice);
    });
}
