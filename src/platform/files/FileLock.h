#pragma once

#include "platform/files/FileOps.h"

#include <QString>

namespace glimplet {

// An exclusive advisory lock (flock) on a lock file, held until the object is destroyed or the process
// ends, however it ends. Two programs that both take the lock before they write a file never write it
// at once. The lock file is made owner-only when missing and is never reached through a link.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock on `path` without waiting. Fails with Kind::Exists while another holder has it
    // (another process, or another open of the same file in this one).
    static FileResult<FileLock> tryLock(const QString& path);

    bool isHeld() const { return m_fd >= 0; }

private:
    explicit FileLock(int fd)
        : m_fd(fd)
    { }
    int m_fd = -1;
};

} // namespace glimplet
