#include "link/DeviceMonitorNotifier.h"

#include <QSocketNotifier>

CDeviceMonitorNotifier::CDeviceMonitorNotifier(std::shared_ptr<CHidDeviceAccess> access, CDeviceChangeSink* sink,
                                               QObject* parent)
    : QObject(parent), m_access(std::move(access))
{
    m_access->SetChangeSink(sink);
    const int fd = m_access->ChangeFd();
    if (fd < 0)
        return;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { m_access->PollChanges(); });
}

CDeviceMonitorNotifier::~CDeviceMonitorNotifier()
{
    if (m_notifier)
        m_notifier->setEnabled(false);
    m_access->SetChangeSink(nullptr);
}
