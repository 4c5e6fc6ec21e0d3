#include "platform/SafeFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>

#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kNewFileMode = 0666; // narrowed by the umask, as for any new file
constexpr int kTempNameAttempts = 100;
constexpr std::size_t kTempNameStemLength = 64;
constexpr int kMaxLinkHops = 40; // as the kernel's own limit on a chain of links

class CFd {
public:
    explicit CFd(int fd) : m_fd(fd) {}
    ~CFd() { Close(); }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    int Get() const { return m_fd; }
    bool Close()
    {
        if (m_fd < 0)
            return true;
        const int rc = ::close(m_fd);
        m_fd = -1;
        return rc == 0;
    }

private:
    int m_fd;
};

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A hidden name next to the target, unique within this process and across processes.
// Only the start of the target's name goes into it, so that a target whose name is
// near the longest a folder allows still gets a temporary name that fits.
std::string TempNameFor(const std::string& path, int attempt)
{
    static std::atomic<unsigned> counter{0};
    const std::string folder = FolderOf(path);
    std::string name = folder == "/" ? "/" : folder + "/";
    name += "." + NameOf(path).substr(0, kTempNameStemLength) + ".tmp" + std::to_string(::getpid()) + "-"
        + std::to_string(counter.fetch_add(1)) + "-" + std::to_string(attempt);
    return name;
}

bool WriteAll(int fd, const uint8_t* p, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be flushed is no failure of
// the save, since the new file is already complete under its name.
void SyncFolder(const std::string& path)
{
    CFd dir(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0)
        ::fsync(dir.Get());
}

// The file a save must replace: a symbolic link is followed to its target (through a
// chain of links), so that the link stays and its target gets the new contents. A
// link to a missing file names the file to create. Empty when the chain does not end.
std::string SaveTarget(const std::string& path)
{
    std::string target = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return target;
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size())
            return {};
        link.resize(static_cast<std::size_t>(n));
        if (link.empty())
            return {};
        target = link.front() == '/' ? link : FolderOf(target) + "/" + link;
    }
    return {};
}

} // namespace

SafeFileError ReadWholeFile(const std::string& path, std::size_t maxSize, std::vector<uint8_t>& out)
{
    // Non-blocking, so that a named pipe in place of a file is refused, not waited on.
    CFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0)
        return SafeFileError::CannotOpen;
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return SafeFileError::CannotRead;
    // A regular file is read as any file is, whatever its file system does with the flag.
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return SafeFileError::CannotRead;
    if (static_cast<unsigned long long>(st.st_size) > maxSize)
        return SafeFileError::TooLarge;

    // Read up to one byte past the cap, so a file that grows meanwhile is still refused.
    std::vector<uint8_t> data(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t have = 0;
    for (;;) {
        if (have == data.size()) {
            if (have > maxSize)
                return SafeFileError::TooLarge;
            data.resize(std::min(data.size() * 2, maxSize + 1));
        }
        const ssize_t n = ::read(fd.Get(), data.data() + have, data.size() - have);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return SafeFileError::CannotRead;
        }
        if (n == 0)
            break;
        have += static_cast<std::size_t>(n);
    }
    if (have > maxSize)
        return SafeFileError::TooLarge;
    data.resize(have);
    out = std::move(data);
    return SafeFileError::None;
}

SafeFileError WriteFileSafely(const std::string& requested, const void* data, std::size_t size)
{
    const std::string path = SaveTarget(requested);
    if (path.empty())
        return SafeFileError::CannotReplace;
    std::string tempName;
    int raw = -1;
    for (int attempt = 0; attempt < kTempNameAttempts && raw < 0; ++attempt) {
        tempName = TempNameFor(path, attempt);
        raw = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (raw < 0 && errno != EEXIST)
            return SafeFileError::CannotCreate;
    }
    if (raw < 0)
        return SafeFileError::CannotCreate;
    CFd fd(raw);
    auto fail = [&](SafeFileError error) {
        fd.Close();
        ::unlink(tempName.c_str());
        return error;
    };

    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode))
            return fail(SafeFileError::CannotReplace);
        ::fchmod(fd.Get(), old.st_mode & 07777);
    }
    if (!WriteAll(fd.Get(), static_cast<const uint8_t*>(data), size))
        return fail(SafeFileError::CannotWrite);
    if (::fsync(fd.Get()) != 0)
        return fail(SafeFileError::CannotWrite);
    if (!fd.Close()) {
        ::unlink(tempName.c_str());
        return SafeFileError::CannotWrite;
    }
    if (::rename(tempName.c_str(), path.c_str()) != 0) {
        ::unlink(tempName.c_str());
        return SafeFileError::CannotReplace;
    }
    SyncFolder(path);
    return SafeFileError::None;
}
