#pragma once

#include "platform/files/FileOps.h"

#include <QString>
#include <initializer_list>
#include <sys/types.h>
#include <sys/uio.h>

namespace glimplet {

// A private file that a capture is written into in steps and that only appears under its final name when
// it is complete. It is created empty with mode 0600 under a name nobody else holds, and removed on every
// way out unless it was moved into place.
class StagingFile {
public:
    // Creates `path` (which must not exist) and opens it for writing.
    static FileResult<StagingFile> create(const QString& path);

    StagingFile() = default;
    ~StagingFile();
    StagingFile(StagingFile&& other) noexcept;
    StagingFile& operator=(StagingFile&& other) noexcept;
    StagingFile(const StagingFile&) = delete;
    StagingFile& operator=(const StagingFile&) = delete;

    QString path() const { return m_path; }
    bool isOpen() const { return m_fd >= 0; }

    // Appends the pieces with one system call (more only when the kernel writes part of them).
    FileResult<void> write(std::initializer_list<iovec> pieces);
    FileResult<void> write(const void* data, size_t size)
    {
        return write({ iovec { const_cast<void*>(data), size } });
    }
    // Takes an exclusive lock (flock) on the open file, held until it is closed, so that a sweep for files
    // left behind by crashed runs can tell a live one.
    FileResult<void> lockExclusively();
    // Moves the write position, as for rewriting a header in place.
    FileResult<void> seek(off_t offset);
    // Flushes to the disk and closes; the file stays until it is moved or this object goes.
    FileResult<void> close();
    // Moves the closed file to `destination`, or, when that name is taken, to the first free numbered name
    // beside it (" 2", " 3", … before the extension); never replaces a file. Returns the name used.
    FileResult<QString> moveToFreeName(const QString& destination);
    // Closes and removes the file, ignoring errors.
    void remove();

private:
    QString m_path;
    int m_fd = -1;
    bool m_exists = false;
};

} // namespace glimplet
