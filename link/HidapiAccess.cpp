/*
 * Reaches HID devices through hidapi and lets one holder at a time open a device, by an advisory
 * lock on its node. Enumerate copies hidapi's list into plain entries; a path from there goes to
 * Open, which takes the lock first and opens the device second. The handle it returns owns both
 * and gives them up in reverse order. hidapi is initialised on first use.
 */
#include "link/HidapiAccess.h"

#include <cerrno>
#include <fcntl.h>
#include <hidapi/hidapi.h>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

namespace {

// A failed hid_init is remembered and not tried again: from then on Enumerate returns an empty
// list and Open returns null.
std::once_flag g_hidInitOnce;
bool g_bHidInitOk = false;

bool EnsureHidInit()
{
    std::call_once(g_hidInitOnce, [] { g_bHidInitOk = hid_init() == 0; });
    return g_bHidInitOk;
}

class CHidapiHandle : public CHidDeviceHandle {
public:
    CHidapiHandle(hid_device* device, int lockFd) : m_device(device), m_lockFd(lockFd) {}
    ~CHidapiHandle() override
    {
        // The lock goes last, so another opener cannot get it while this handle still has the
        // device open.
        hid_close(m_device);
        if (m_lockFd >= 0)
            ::close(m_lockFd);
    }
    // hidapi reports a signal that interrupts its write or its wait as -1, the
    // same as a vanished device. Only a real error may count as the device
    // gone: an interrupted write is made again, an interrupted wait is a
    // time-out after which the caller reads again.
    int Write(const uint8_t* report, size_t length) override
    {
        for (int attempt = 0;; ++attempt) {
            errno = 0;
            const int written = hid_write(m_device, report, length);
            // At most four writes: the first and three repeats.
            if (written >= 0 || errno != EINTR || attempt == kInterruptedRetries)
                return written;
        }
    }
    int ReadTimeout(uint8_t* data, size_t length, int timeoutMs) override
    {
        errno = 0;
        const int count = hid_read_timeout(m_device, data, length, timeoutMs);
        return count < 0 && errno == EINTR ? 0 : count;
    }

private:
    static constexpr int kInterruptedRetries = 3;
    hid_device* m_device;
    int m_lockFd;
};

} // namespace

CHidapiAccess::CHidapiAccess() = default;

CHidapiAccess::~CHidapiAccess() = default;

std::vector<HidDeviceInfo> CHidapiAccess::Enumerate(uint16_t vendorId, uint16_t productId)
{
    std::vector<HidDeviceInfo> result;
    if (!EnsureHidInit())
        return result;
    hid_device_info* list = hid_enumerate(vendorId, productId);
    for (const hid_device_info* info = list; info; info = info->next) {
        HidDeviceInfo entry;
        entry.path = info->path ? info->path : "";
        entry.vendorId = info->vendor_id;
        entry.productId = info->product_id;
        entry.releaseNumber = info->release_number;
        result.push_back(std::move(entry));
    }
    hid_free_enumeration(list);
    return result;
}

std::unique_ptr<CHidDeviceHandle> CHidapiAccess::Open(const std::string& path, bool& busy)
{
    busy = false;
    if (path.empty() || !EnsureHidInit())
        return nullptr;
    // This descriptor only carries the lock; reports go through hidapi's own. O_CLOEXEC keeps a
    // started program from inheriting it and holding the lock on.
    const int lockFd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (lockFd < 0) {
        busy = errno == EBUSY;
        return nullptr;
    }
    if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close can change it.
        busy = errno == EWOULDBLOCK;
        ::close(lockFd);
        return nullptr;
    }
    hid_device* device = hid_open_path(path.c_str());
    if (!device) {
        ::close(lockFd);
        return nullptr;
    }
    return std::make_unique<CHidapiHandle>(device, lockFd);
}

void CHidapiAccess::SetChangeSink(CDeviceChangeSink* sink)
{
    m_sink = sink;
    if (sink)
        m_monitor.Start();
    else
        m_monitor.Stop();
}
