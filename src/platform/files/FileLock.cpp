/*
 * Implements the move-only FileLock. tryLock opens the lock file, creating it when needed, and
 * takes a non-blocking exclusive flock on it. The object then owns the descriptor and closes it on
 * destruction or move-assignment, which releases the lock.
 */
#include "platform/files/FileLock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace glimplet {

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing the only descriptor releases the lock
}

FileLock::FileLock(FileLock&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{ }

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        // The moved-from object gets -1, so it reports not held and its destructor closes nothing.
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

FileResult<FileLock> FileLock::tryLock(const QString& path)
{
    const int fd
        = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return std::unexpected(
            FileOps::errorFromErrno(errno, QStringLiteral("Cannot open the lock file %1").arg(path)));
    int locked;
    do {
        // A signal interrupting flock retries it. A held lock fails at once because of LOCK_NB.
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        ::close(fd);
        // The descriptor is already closed here. Contention maps to Exists, and any other error
        // goes through errorFromErrno.
        if (error == EWOULDBLOCK)
            return std::unexpected(FileError {
                FileError::Kind::Exists, QStringLiteral("%1 is held by another process.").arg(path) });
        return std::unexpected(FileOps::errorFromErrno(error, QStringLiteral("Cannot lock %1").arg(path)));
    }
    return FileLock(fd);
}

} // namespace glimplet
