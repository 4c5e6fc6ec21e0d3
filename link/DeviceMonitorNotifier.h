#pragma once
// Watches the HID device access for arrivals and removals on the GUI thread's
// event loop: a QSocketNotifier on its change descriptor calls PollChanges,
// which tells the sink. Accesses that deliver their changes by themselves
// (the simulator) need no notifier; the sink is still installed.

#include "link/Transport.h"

#include <QObject>

class QSocketNotifier;

class CDeviceMonitorNotifier : public QObject {
    Q_OBJECT
public:
    // Installs `sink` on `access` (both must outlive this object).
    CDeviceMonitorNotifier(std::shared_ptr<CHidDeviceAccess> access, CDeviceChangeSink* sink,
                           QObject* parent = nullptr);
    ~CDeviceMonitorNotifier() override;

    bool IsWatching() const { return m_notifier != nullptr; }

private:
    std::shared_ptr<CHidDeviceAccess> m_access;
    QSocketNotifier* m_notifier = nullptr;
};
