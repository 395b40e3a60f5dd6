/*
 * Owns one POSIX descriptor on a file made for a capture and unlinks that file unless it was moved
 * into place. `create` makes and opens the file; `write`, `seek` and `lockExclusively` act on the
 * open descriptor; `close` syncs and closes; `moveToFreeName` closes if needed and renames.
 * `remove` and the destructor close and unlink whatever is still owned, with `m_exists` recording
 * whether the path is still this object's to unlink.
 */
#include "capture/encoding/StagingFile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace glimplet {

FileResult<StagingFile> StagingFile::create(const QString& path)
{
    if (auto created = FileOps::createNew(path, {}, 0600); !created)
        return std::unexpected(created.error());
    StagingFile file;
    file.m_path = path;
    file.m_exists = true;
    const QByteArray native = QFile::encodeName(path);
    // The file is opened again by name after it is created: O_NOFOLLOW refuses a symbolic link at
    // the path, and EINTR retries the call.
    do {
        file.m_fd = ::open(native.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    } while (file.m_fd < 0 && errno == EINTR);
    if (file.m_fd < 0)
        return std::unexpected(FileOps::errorFromErrno(errno, QStringLiteral("Cannot open %1").arg(path)));
    return file;
}

StagingFile::~StagingFile()
{
    remove();
}

// The moved-from object is left with no path, fd −1 and no file, so its destructor touches
// nothing.
StagingFile::StagingFile(StagingFile&& other) noexcept
    : m_path(std::exchange(other.m_path, {}))
    , m_fd(std::exchange(other.m_fd, -1))
    , m_exists(std::exchange(other.m_exists, false))
{ }

StagingFile& StagingFile::operator=(StagingFile&& other) noexcept
{
    if (this != &other) {
        // The file this object held is closed and removed before it takes over the other's.
        remove();
        m_path = std::exchange(other.m_path, {});
        m_fd = std::exchange(other.m_fd, -1);
        m_exists = std::exchange(other.m_exists, false);
    }
    return *this;
}

FileResult<void> StagingFile::write(std::initializer_list<iovec> pieces)
{
    if (m_fd < 0)
        return std::unexpected(FileError {
            FileError::Kind::Invalid, QStringLiteral("Cannot write %1: it is closed").arg(m_path) });
    std::vector<iovec> remaining(pieces);
    size_t first = 0;
    while (first < remaining.size()) {
        const ssize_t written
            = ::writev(m_fd, remaining.data() + first, static_cast<int>(remaining.size() - first));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return std::unexpected(
                FileOps::errorFromErrno(errno, QStringLiteral("Cannot write %1").arg(m_path)));
        }
        // Partial writes advance through the pieces: with pieces of 8 and 100 bytes and 50
        // written, the first is skipped and the second resumes 42 bytes in with 58 left.
        auto left = static_cast<size_t>(written);
        while (first < remaining.size() && left >= remaining[first].iov_len) {
            left -= remaining[first].iov_len;
            ++first;
        }
        if (first < remaining.size()) {
            remaining[first].iov_base = static_cast<char*>(remaining[first].iov_base) + left;
            remaining[first].iov_len -= left;
        }
    }
    return {};
}

FileResult<void> StagingFile::lockExclusively()
{
    // LOCK_NB makes a lock already held elsewhere fail at once instead of waiting.
    if (m_fd < 0 || ::flock(m_fd, LOCK_EX | LOCK_NB) != 0)
        return std::unexpected(FileOps::errorFromErrno(
            m_fd < 0 ? EBADF : errno, QStringLiteral("Cannot lock %1").arg(m_path)));
    return {};
}

FileResult<void> StagingFile::seek(off_t offset)
{
    if (m_fd < 0 || ::lseek(m_fd, offset, SEEK_SET) != offset)
        return std::unexpected(FileOps::errorFromErrno(
            m_fd < 0 ? EBADF : errno, QStringLiteral("Cannot seek in %1").arg(m_path)));
    return {};
}

FileResult<void> StagingFile::close()
{
    if (m_fd < 0)
        return {};
    // A finished capture must survive a crash right after it is announced.
    int error = ::fsync(m_fd) == 0 ? 0 : errno;
    // The first error, from fsync or close, is reported; the descriptor is dropped either way, so
    // it is never closed twice.
    if (::close(m_fd) != 0 && error == 0)
        error = errno;
    m_fd = -1;
    if (error != 0)
        return std::unexpected(FileOps::errorFromErrno(error, QStringLiteral("Cannot write %1").arg(m_path)));
    return {};
}

FileResult<QString> StagingFile::moveToFreeName(const QString& destination)
{
    if (m_fd >= 0) {
        if (auto closed = close(); !closed)
            return std::unexpected(closed.error());
    }
    auto moved = FileOps::moveToFreeName(m_path, destination);
    // After a failed move the staging file is still owned, so the destructor removes it.
    if (moved)
        m_exists = false;
    return moved;
}

void StagingFile::remove()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_exists) {
        ::unlink(QFile::encodeName(m_path).constData());
        m_exists = false;
    }
}

} // namespace glimplet
