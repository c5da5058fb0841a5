#include "platform/core/ReplacementLock.h"

#include "platform/core/SiblingFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Often enough that a waiter finds the gap between two saves of another console in a row.
constexpr std::chrono::milliseconds kRetryAfter(2);

// An open-file-description lock: two threads of one process exclude each other too.
bool LockExclusively(int fd)
{
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// False once the holder before us removed the file we locked.
bool StillNamedBy(int fd, const std::string& path)
{
    struct stat held;
    struct stat named;
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino;
}

} // namespace

CReplacementLock::~CReplacementLock()
{
    Release();
}

bool CReplacementLock::Acquire(const std::string& folder, const std::string& tag, const FileAttributes& attributes,
                               std::chrono::milliseconds waitLimit)
{
    m_path = folder + "." + tag + ".lock";
    const auto deadline = std::chrono::steady_clock::now() + waitLimit;
    for (;;) {
        // Not following a link: the lock file is only ever a file of its own.
        const int fd = ::open(m_path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        const Outcome outcome = fd >= 0 ? TryOpened(fd)
            : errno == ENOENT           ? TryCreate(folder, tag, attributes)
                                        : Outcome::Unavailable;
        switch (outcome) {
        case Outcome::Held:
        case Outcome::Unavailable: return true;
        case Outcome::Retry: continue;
        case Outcome::Busy:
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(kRetryAfter);
        }
    }
}

CReplacementLock::Outcome CReplacementLock::TryOpened(int fd)
{
    struct stat st;
    // Anything but an empty file was put there by someone else, and is not ours to lock.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0) {
        ::close(fd);
        return Outcome::Unavailable;
    }
    if (LockExclusively(fd)) {
        if (StillNamedBy(fd, m_path)) {
            m_fd = fd;
            return Outcome::Held;
        }
        ::close(fd);
        return Outcome::Retry;
    }
    const int error = errno;
    ::close(fd);
    return error == EAGAIN || error == EACCES ? Outcome::Busy : Outcome::Unavailable;
}

CReplacementLock::Outcome CReplacementLock::TryCreate(const std::string& folder, const std::string& tag,
                                                      const FileAttributes& attributes)
{
    std::string temp;
    const int fd = CreateSiblingTemp(folder, tag, temp);
    // A folder we may not write in: the replacement's own temporary file fails there too.
    if (fd < 0)
        return Outcome::Unavailable;
    GiveAttributes(fd, attributes);
    if (!LockExclusively(fd)) {
        ::unlink(temp.c_str());
        ::close(fd);
        return Outcome::Unavailable;
    }
    // The name appears at once with its lock and attributes; where another got there first,
    // theirs is the one to wait for.
    const bool linked = ::link(temp.c_str(), m_path.c_str()) == 0;
    const int error = errno;
    ::unlink(temp.c_str());
    if (linked) {
        m_fd = fd;
        return Outcome::Held;
    }
    ::close(fd);
    // Gone before it got the name: the holder that removes what killed replacements left took
    // it for one, so there is a holder to wait for.
    return error == EEXIST || error == ENOENT ? Outcome::Retry : Outcome::Unavailable;
}

void CReplacementLock::Release()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so that nobody takes a lock on it that no longer excludes.
    ::unlink(m_path.c_str());
    ::close(m_fd);
    m_fd = -1;
}
