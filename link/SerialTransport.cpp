#include "link/SerialTransport.h"

#include "model/SendData.h"

#include "link/PollWait.h"
#include "link/PortList.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

speed_t BaudConstant(int baudRate)
{
    switch (baudRate) {
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
    }
}

} // namespace

TransportStatus CSerialTransport::SendFrame(const uint8_t* frame, size_t length)
{
    Purge();
    return Write(frame, length, Policy().writeTimeoutMs);
}

int CSerialTransport::ReplyWaitMs(const CSendData& head, bool firmwareMode) const
{
    if (firmwareMode)
        return Policy().replyWaitFirmwareMs;
    const bool endsBatch = head.GetReadEnd(TRANSPORT_COM_PORT) || head.GetWriteEnd(TRANSPORT_COM_PORT);
    return endsBatch ? Policy().replyWaitLongMs : Policy().replyWaitMs;
}

std::string SerialDevicePath(const std::string& portName)
{
    std::string name = portName;
    const std::string windowsPrefix = "\\\\.\\";
    if (name.rfind(windowsPrefix, 0) == 0)
        name.erase(0, windowsPrefix.size());
    if (name.empty() || name == "NULL")
        return {};
    if (name[0] == '/')
        return name;
    name = PortNameFromFriendlyName(name);
    if (name.empty() || name == "NULL")
        return {};
    if (name[0] == '/')
        return name;
    return "/dev/" + name;
}

bool IsSerialPortFree(const std::string& portName)
{
    const std::string path = SerialDevicePath(portName);
    if (path.empty())
        return false;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false; // held exclusively (EBUSY), missing, or not ours to open
    // The lock is what our own open takes besides TIOCEXCL; closing drops it.
    const bool free = ::isatty(fd) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

CSerialTransport::CSerialTransport(std::string portName, int baudRate)
    : m_strPortName(std::move(portName)), m_nBaudRate(baudRate)
{
}

CSerialTransport::~CSerialTransport()
{
    Close();
}

TransportStatus CSerialTransport::Open()
{
    Close();
    const std::string path = SerialDevicePath(m_strPortName);
    const speed_t speed = BaudConstant(m_nBaudRate);
    if (path.empty())
        return TransportStatus::NotFound;
    if (speed == B0)
        return TransportStatus::Error;

    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == EBUSY)
            return TransportStatus::Busy;
        return errno == ENOENT || errno == ENXIO || errno == ENODEV ? TransportStatus::NotFound
                                                                    : TransportStatus::Error;
    }
    auto fail = [fd](TransportStatus status) {
        ::close(fd);
        return status;
    };
    if (!::isatty(fd))
        return fail(TransportStatus::Error);
    // TIOCEXCL alone does not keep out a privileged opener; the lock does.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return fail(errno == EWOULDBLOCK ? TransportStatus::Busy : TransportStatus::Error);
    if (::ioctl(fd, TIOCEXCL) != 0)
        return fail(TransportStatus::Error);

    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        return fail(TransportStatus::Error);
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0 || ::tcsetattr(fd, TCSANOW, &tio) != 0)
        return fail(TransportStatus::Error);
    ::tcflush(fd, TCIOFLUSH);
    m_fd = fd;
    return TransportStatus::Ok;
}

void CSerialTransport::Close()
{
    const int fd = m_fd.exchange(-1);
    if (fd >= 0) {
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
    }
}

void CSerialTransport::Purge()
{
    const int fd = m_fd.load();
    if (fd >= 0)
        ::tcflush(fd, TCIOFLUSH);
}

TransportStatus CSerialTransport::Write(const uint8_t* data, size_t length, int timeoutMs)
{
    const int fd = m_fd.load();
    if (fd < 0)
        return TransportStatus::NotOpen;
    if (data == nullptr && length > 0)
        return TransportStatus::Error;
    const PollClock::time_point deadline = PollDeadline(timeoutMs);
    size_t done = 0;
    while (done < length) {
        const ssize_t n = ::write(fd, data + done, length - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return errno == EIO || errno == ENXIO || errno == ENODEV ? TransportStatus::Gone : TransportStatus::Error;
        short revents = 0;
        const TransportStatus wait = WaitWritable(fd, deadline, revents);
        if (wait != TransportStatus::Ok)
            return wait;
        if ((revents & (POLLHUP | POLLERR | POLLNVAL)) && !(revents & POLLOUT))
            return TransportStatus::Gone;
    }
    return TransportStatus::Ok;
}

TransportStatus CSerialTransport::Read(uint8_t* buffer, size_t capacity, size_t& received, int timeoutMs)
{
    received = 0;
    const int fd = m_fd.load();
    if (fd < 0)
        return TransportStatus::NotOpen;
    if (buffer == nullptr || capacity == 0)
        return TransportStatus::Error;
    const PollClock::time_point deadline = PollDeadline(timeoutMs);
    for (;;) {
        short revents = 0;
        const TransportStatus wait = WaitReadable(fd, deadline, revents);
        if (wait != TransportStatus::Ok)
            return wait;
        if (revents & POLLNVAL)
            return TransportStatus::Gone;
        const ssize_t n = ::read(fd, buffer, capacity);
        if (n > 0) {
            received = static_cast<size_t>(n);
            return TransportStatus::Ok;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            if (RemainingMs(deadline) == 0)
                return TransportStatus::Timeout;
            continue;
        }
        // Readable but nothing to read, or an I/O error: the line hung up
        // (an adapter pulled out, the other end of a pseudo-terminal closed).
        return TransportStatus::Gone;
    }
}
