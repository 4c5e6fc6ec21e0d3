/*
 * Runs a serial line through POSIX termios. Open resolves the port name, takes the port
 * exclusively, sets raw 8N1 mode and only then stores the descriptor in m_fd, where -1 means
 * closed. Write and Read hand that descriptor to shared helpers together with a table of serial
 * calls and failure mappings. SendFrame discards pending bytes before it writes, and ReplyWaitMs
 * picks the wait that follows from the policy.
 */
#include "link/SerialTransport.h"

#include "model/SendData.h"

#include "link/PollWait.h"
#include "link/SerialPortName.h"

#include <cerrno>
#include <fcntl.h>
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
    // B0 marks a rate that is not in the list. Open must turn it away, because termios takes B0 as
    // an order to hang up the line.
    default: return B0;
    }
}

// Readable but nothing to read, or an I/O error: the line hung up (an adapter
// pulled out, the other end of a pseudo-terminal closed).
TransportStatus SerialReadFailure(ssize_t, int) { return TransportStatus::Gone; }

TransportStatus SerialWriteFailure(int error)
{
    // These three codes mean that the device behind the descriptor has vanished; other write
    // errors leave the link counted as present.
    return error == EIO || error == ENXIO || error == ENODEV ? TransportStatus::Gone : TransportStatus::Error;
}

constexpr DescriptorCalls kSerialCalls{
    [](int fd, uint8_t* buffer, size_t capacity) { return ::read(fd, buffer, capacity); },
    [](int fd, const uint8_t* data, size_t length) { return ::write(fd, data, length); },
    SerialReadFailure,
    SerialWriteFailure,
};

} // namespace

TransportStatus CSerialTransport::SendFrame(const uint8_t* frame, size_t length)
{
    Purge();
    return Write(frame, length, Policy().writeTimeoutMs);
}

int CSerialTransport::ReplyWaitMs(const CSendData& head, bool firmwareMode) const
{
    // Firmware mode is decided first, so a frame that ends a batch gets the firmware wait too
    // during an update.
    if (firmwareMode)
        return Policy().replyWaitFirmwareMs;
    const bool endsBatch = head.GetReadEnd(TRANSPORT_COM_PORT) || head.GetWriteEnd(TRANSPORT_COM_PORT);
    return endsBatch ? Policy().replyWaitLongMs : Policy().replyWaitMs;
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
    // Dropping an earlier descriptor first keeps a repeated Open from leaking it, and from meeting
    // its own lock.
    Close();
    const std::string path = SerialDevicePath(m_strPortName);
    const speed_t speed = BaudConstant(m_nBaudRate);
    if (path.empty())
        return TransportStatus::NotFound;
    if (speed == B0)
        return TransportStatus::Error;

    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // EBUSY is what an ordinary opener gets when another program has set TIOCEXCL on the port.
        if (errno == EBUSY)
            return TransportStatus::Busy;
        return errno == ENOENT || errno == ENXIO || errno == ENODEV ? TransportStatus::NotFound
                                                                    : TransportStatus::Error;
    }
    // Closes the half-prepared port on a failure. The status argument is worked out before the
    // call, so the close cannot disturb the errno that the lock step looks at.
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
    // CLOCAL ignores the modem control lines, so an adapter without carrier still works; CREAD
    // turns the receiver on.
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    // With VMIN and VTIME both 0, a read returns at once with what is there, or 0 bytes, and the
    // terminal driver adds no wait of its own.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0 || ::tcsetattr(fd, TCSANOW, &tio) != 0)
        return fail(TransportStatus::Error);
    ::tcflush(fd, TCIOFLUSH);
    // Stored last, so IsOpen turns true only for a port that is locked and fully set up.
    m_fd = fd;
    return TransportStatus::Ok;
}

void CSerialTransport::Close()
{
    // The exchange takes the descriptor out in one step, so a second Close finds -1 and does
    // nothing.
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
    return WriteDescriptor(m_fd.load(), kSerialCalls, data, length, timeoutMs);
}

TransportStatus CSerialTransport::Read(uint8_t* buffer, size_t capacity, size_t& received, int timeoutMs)
{
    return ReadDescriptor(m_fd.load(), kSerialCalls, buffer, capacity, received, timeoutMs);
}
