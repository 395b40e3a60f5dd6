/*
 * Provides file operations on POSIX calls that report failures as FileError values whose Kind is
 * derived from errno. Writes and cross-device moves fill a uniquely named staging file beside the
 * target, sync it, then rename it into place, so the target holds either the old contents or the
 * whole new file. Moves try a rename first and fall back to copying when the kernel reports
 * another file system. PartialFile streams into "<target>.partial" over several writes, then
 * commits through the move operations. Its staging file is removed on discard or destruction
 * unless it was committed.
 */
#include "platform/files/FileOps.h"

#include "platform/log/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace glimplet {

// Codes not listed become Io. The message appends the strerror text: ENOENT with "Cannot create
// /x" gives NotFound and "Cannot create /x: " followed by that text.
FileError FileOps::errorFromErrno(int error, const QString& what)
{
    FileError::Kind kind = FileError::Kind::Io;
    switch (error) {
    case EEXIST:
    case ENOTEMPTY:
        kind = FileError::Kind::Exists;
        break;
    case ENOENT:
    case ENOTDIR:
        kind = FileError::Kind::NotFound;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        kind = FileError::Kind::Permission;
        break;
    case EXDEV:
        kind = FileError::Kind::CrossDevice;
        break;
    case ELOOP:
    case EINVAL:
    case EISDIR:
        kind = FileError::Kind::Invalid;
        break;
    default:
        break;
    }
    return FileError { kind, what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)) };
}

namespace {

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

std::unexpected<FileError> failure(int error, const QString& what)
{
    return std::unexpected(FileOps::errorFromErrno(error, what));
}

std::unexpected<FileError> failure(FileError::Kind kind, const QString& message)
{
    return std::unexpected(FileError { kind, message });
}

// Only EINTR is retried. Any other failure returns -1 with errno left for the caller to read.
int openRetrying(const QByteArray& path, int flags, mode_t mode)
{
    int fd;
    do {
        fd = ::open(path.constData(), flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

void closeQuietly(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

// Loops over partial writes until every byte is out. A size of zero returns true without calling
// write, and false leaves errno set by the failing write.
bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// Copies the bytes of `fromFd` into `toFd`; errno tells what failed.
bool copyContents(int fromFd, int toFd)
{
    // Copies in 64 KiB chunks through a stack buffer until read reports end of file.
    char buffer[1 << 16];
    for (;;) {
        const ssize_t count = ::read(fromFd, buffer, sizeof buffer);
        if (count == 0)
            return true;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (!writeAll(toFd, buffer, count))
            return false;
    }
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

// A name in the folder of `target` that nothing else uses, for staging a copy before it is renamed.
QString stagingNameBeside(const QString& target)
{
    const QString name = QFileInfo(target).fileName();
    // Example: "/d/a.png" gives "/d/.a.png." plus 12 hex characters plus ".partial". The name is
    // hidden, and it sits in the same folder, so the final rename stays on one file system.
    return folderOf(target) + QStringLiteral("/.") + name + QLatin1Char('.')
        + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".partial");
}

// The file a write to `path` lands in: a link is followed to the file it names, so that it stays a link.
QString followLinks(const QString& path)
{
    QFileInfo info(path);
    // Follows at most 40 links. A chain that is still a link after that, such as a loop, gives
    // back the original path.
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

// Renames without replacing. Falls back to link + unlink on file systems without RENAME_NOREPLACE,
// and to claiming the name with an exclusive create where hard links are refused too.
FileResult<void> renameNoReplace(const QString& from, const QString& to)
{
    const QByteArray fromPath = nativePath(from);
    const QByteArray toPath = nativePath(to);
    // RENAME_NOREPLACE makes the kernel fail with EEXIST instead of replacing, in one step.
    if (::renameat2(AT_FDCWD, fromPath.constData(), AT_FDCWD, toPath.constData(), RENAME_NOREPLACE) == 0)
        return {};
    const int error = errno;
    // Only these three codes mean the flag is unsupported. EEXIST and EXDEV pass through as Exists
    // and CrossDevice, which the callers act on.
    if (error != EINVAL && error != ENOSYS && error != ENOTSUP)
        return failure(error, QStringLiteral("Cannot move %1 to %2").arg(from, to));
    return FileOps::renameNoReplaceWithoutKernelSupport(from, to);
}

FileResult<void> renameReplacing(const QString& from, const QString& to)
{
    if (::rename(nativePath(from).constData(), nativePath(to).constData()) == 0)
        return {};
    return failure(errno, QStringLiteral("Cannot move %1 to %2").arg(from, to));
}

// Fills a staging file beside `to` through `fill` (false with errno set when it fails), gives it `mode`
// (nothing: the mode new files get, umask applied), puts it on the disk and renames it into place, so that
// `to` appears whole or not at all. Every byte goes out with a checked system call and is synced before the
// rename: a full disk fails here, never after the old file was replaced by an empty one. The staging file
// never outlives a failure; `what` names the operation in the error.
FileResult<void> placeThroughStaging(const std::function<bool(int)>& fill, std::optional<mode_t> mode,
    const QString& to, bool replace, const QString& what)
{
    const QString staging = stagingNameBeside(to);
    const QByteArray stagingPath = nativePath(staging);
    const int fd
        = openRetrying(stagingPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode ? 0600 : 0666);
    if (fd < 0)
        return failure(errno, what);
    // Short-circuiting skips fchmod and fsync after a failed step, so the errno captured next
    // belongs to the first failure.
    bool written = fill(fd) && (!mode || ::fchmod(fd, *mode) == 0) && ::fsync(fd) == 0;
    int error = errno;
    // A close error is reported only when every earlier step succeeded; otherwise the earlier
    // errno is kept.
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(stagingPath.constData());
        return failure(error, what);
    }
    // A failed rename also removes the staging file.
    auto placed = replace ? renameReplacing(staging, to) : renameNoReplace(staging, to);
    if (!placed)
        ::unlink(stagingPath.constData());
    return placed;
}

// Copies what `source` reads into place at `to` through a staging file (see placeThroughStaging).
FileResult<void> copyThroughStaging(
    int source, mode_t mode, const QString& from, const QString& to, bool replace)
{
    return placeThroughStaging([source](int target) { return copyContents(source, target); }, mode, to,
        replace, QStringLiteral("Cannot copy %1 to %2").arg(from, to));
}

} // namespace

namespace FileOps {

FileResult<void> writeAtomically(const QString& path, const QByteArray& data, mode_t mode)
{
    // The write lands on the file a link names, and the link itself is left in place.
    const QString target = followLinks(path);
    struct stat existing { };
    const bool exists = ::stat(nativePath(target).constData(), &existing) == 0;
    // Folders, devices and other non-regular files are refused with Invalid.
    if (exists && !S_ISREG(existing.st_mode))
        return failure(FileError::Kind::Invalid, QStringLiteral("Cannot write %1: not a file").arg(path));
    // Without a mode of its own the file keeps the old one's, or gets what new files get.
    std::optional<mode_t> finalMode;
    // Example: mode 0 over an existing 0644 file keeps 0644. The 07777 mask also keeps setuid,
    // setgid and sticky bits.
    if (mode != 0)
        finalMode = mode;
    else if (exists)
        finalMode = existing.st_mode & 07777;
    return placeThroughStaging([&data](int fd) { return writeAll(fd, data.constData(), data.size()); },
        finalMode, target, true, QStringLiteral("Cannot write %1").arg(path));
}

FileResult<void> createNew(const QString& path, const QByteArray& data, mode_t mode)
{
    const QByteArray native = nativePath(path);
    // O_EXCL fails with Exists when anything is at the path, including a dangling link. The mode
    // is subject to the umask.
    const int fd = openRetrying(native, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return failure(errno, QStringLiteral("Cannot create %1").arg(path));
    bool written = writeAll(fd, data.constData(), data.size()) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        // The name is ours: a half-written file must not look like a finished one.
        ::unlink(native.constData());
        return failure(error, QStringLiteral("Cannot write %1").arg(path));
    }
    return {};
}

FileResult<void> renameNoReplaceWithoutKernelSupport(const QString& from, const QString& to)
{
    const QByteArray fromPath = nativePath(from);
    const QByteArray toPath = nativePath(to);
    // link fails with EEXIST when the name is taken, so nothing is replaced. Both names refer to
    // the same file until the unlink.
    if (::link(fromPath.constData(), toPath.constData()) == 0) {
        if (::unlink(fromPath.constData()) != 0)
            qCWarning(logPlatform) << "Moved" << from << "to" << to << "but could not remove the original";
        return {};
    }
    const int linkError = errno;
    // These codes mean the file system refuses hard links. Every other error, including EEXIST, is
    // returned as it is.
    if (linkError != EPERM && linkError != ENOTSUP && linkError != EMLINK)
        return failure(linkError, QStringLiteral("Cannot move %1 to %2").arg(from, to));

    // No hard links here (FAT and the like): an exclusive create claims the name, and the rename then
    // replaces only our own placeholder.
    struct stat source { };
    if (::lstat(fromPath.constData(), &source) != 0)
        return failure(errno, QStringLiteral("Cannot move %1").arg(from));
    // A folder cannot replace a placeholder file, so for a folder the name is only checked with
    // lstat before the rename.
    if (S_ISDIR(source.st_mode)) {
        struct stat existing { };
        if (::lstat(toPath.constData(), &existing) == 0)
            return failure(EEXIST, QStringLiteral("Cannot move %1 to %2").arg(from, to));
        return renameReplacing(from, to);
    }
    // The exclusive create claims the name. The rename then replaces only that empty placeholder,
    // which is removed again if the rename fails.
    const int placeholder = openRetrying(toPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (placeholder < 0)
        return failure(errno, QStringLiteral("Cannot move %1 to %2").arg(from, to));
    ::close(placeholder);
    auto moved = renameReplacing(from, to);
    if (!moved)
        ::unlink(toPath.constData());
    return moved;
}

FileResult<void> moveAcrossFileSystems(const QString& from, const QString& to, bool replace)
{
    const QByteArray fromPath = nativePath(from);
    // O_NOFOLLOW makes a link as the source fail, as ELOOP, which maps to Invalid.
    const int source = openRetrying(fromPath, O_RDONLY | O_NOFOLLOW | O_CLOEXEC, 0);
    if (source < 0)
        return failure(errno, QStringLiteral("Cannot move %1").arg(from));
    struct stat info { };
    // Only regular files are copied. A folder gets a CrossDevice error with its own message.
    if (::fstat(source, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = errno;
        ::close(source);
        if (S_ISDIR(info.st_mode))
            return failure(FileError::Kind::CrossDevice,
                QStringLiteral("Cannot move the folder %1 to another file system").arg(from));
        return failure(error, QStringLiteral("Cannot move %1").arg(from));
    }
    struct stat existing { };
    // Without replace, a taken name fails before any copying. The staging rename without replacing
    // still guards against a name taken meanwhile.
    if (!replace && ::lstat(nativePath(to).constData(), &existing) == 0) {
        ::close(source);
        return failure(EEXIST, QStringLiteral("Cannot move %1 to %2").arg(from, to));
    }
    // The copy receives the source's permission bits.
    auto placed = copyThroughStaging(source, info.st_mode & 07777, from, to, replace);
    ::close(source);
    if (!placed)
        return placed;
    // The original is removed only after the copy is in place. A failed unlink leaves both files
    // but still counts as success.
    if (::unlink(fromPath.constData()) != 0)
        qCWarning(logPlatform) << "Copied" << from << "to" << to << "but could not remove the original";
    return {};
}

FileResult<void> moveNoReplace(const QString& from, const QString& to)
{
    auto moved = renameNoReplace(from, to);
    // Only a CrossDevice failure falls back to copying; other errors return unchanged.
    if (!moved && moved.error().kind == FileError::Kind::CrossDevice)
        return moveAcrossFileSystems(from, to, false);
    return moved;
}

FileResult<void> moveReplacing(const QString& from, const QString& to)
{
    auto moved = renameReplacing(from, to);
    if (!moved && moved.error().kind == FileError::Kind::CrossDevice)
        return moveAcrossFileSystems(from, to, true);
    return moved;
}

FileResult<void> copyReplacing(const QString& from, const QString& to)
{
    struct stat source { };
    struct stat target { };
    if (::stat(nativePath(from).constData(), &source) != 0)
        return failure(errno, QStringLiteral("Cannot copy %1").arg(from));
    // The same device and inode means both names are one file, for example through a hard link.
    // That returns success without copying.
    if (::stat(nativePath(to).constData(), &target) == 0 && source.st_dev == target.st_dev
        && source.st_ino == target.st_ino)
        return {};
    if (!S_ISREG(source.st_mode))
        return failure(FileError::Kind::Invalid, QStringLiteral("Cannot copy %1: not a file").arg(from));

    const int input = openRetrying(nativePath(from), O_RDONLY | O_CLOEXEC, 0);
    if (input < 0)
        return failure(errno, QStringLiteral("Cannot copy %1").arg(from));
    auto placed = copyThroughStaging(input, source.st_mode & 0777, from, to, true);
    ::close(input);
    return placed;
}

FileResult<void> makeFolder(const QString& path, mode_t mode)
{
    // Example: "/a/b/../c" is cleaned to "/a/c", then "/a" and "/a/c" are made in turn. Existing
    // folders are passed over, and an existing non-folder fails with Exists. Each new folder gets
    // mode minus the umask.
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current;
    for (const QString& part : parts) {
        current += QLatin1Char('/') + part;
        const QByteArray native = nativePath(current);
        if (::mkdir(native.constData(), mode) == 0)
            continue;
        const int error = errno;
        struct stat info { };
        if (error == EEXIST && ::stat(native.constData(), &info) == 0) {
            if (S_ISDIR(info.st_mode))
                continue;
            return failure(FileError::Kind::Exists, QStringLiteral("%1 is not a folder").arg(current));
        }
        return failure(error, QStringLiteral("Cannot create the folder %1").arg(current));
    }
    return {};
}

FileResult<QString> moveToTrash(const QString& path)
{
    // Both checks are made, so a dangling link, for which exists() is false, can still be trashed.
    if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink())
        return failure(
            FileError::Kind::NotFound, QStringLiteral("Cannot move %1 to the Trash: no such file").arg(path));
    // Qt gives up on the home Trash when the data folder is missing and then puts the file under the
    // current folder; a fresh account (or a test's XDG_DATA_HOME) may not have that folder yet.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The result is ignored, because QFile::moveToTrash reports its own failure below.
    if (!dataHome.isEmpty())
        (void)makeFolder(dataHome, 0700);
    QString whereItWent;
    if (!QFile::moveToTrash(path, &whereItWent))
        return failure(FileError::Kind::Io, QStringLiteral("Cannot move %1 to the Trash").arg(path));
    // A relative result means the Trash was not used. It is made absolute against the current
    // folder so callers get a usable path.
    if (QFileInfo(whereItWent).isRelative()) {
        whereItWent = QDir::current().absoluteFilePath(whereItWent);
        qCWarning(logPlatform) << "The Trash could not be found; the file went to" << whereItWent;
    }
    return whereItWent;
}

// Example: when "/d/a.png" is taken, "/d/a 2.png" is tried, then "/d/a 3.png". lstat counts a
// dangling link as taken. The loop has no upper bound.
QString firstFreeName(const QString& path)
{
    const auto taken = [](const QString& candidate) {
        struct stat info { };
        return ::lstat(nativePath(candidate).constData(), &info) == 0;
    };
    if (!taken(path))
        return path;
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // A leading dot starts a hidden name, not an extension.
    const bool hasExtension = dot > slash + 1;
    const QString stem = hasExtension ? path.left(dot) : path;
    const QString extension = hasExtension ? path.mid(dot) : QString();
    for (int number = 2;; ++number) {
        const QString candidate = stem + QLatin1Char(' ') + QString::number(number) + extension;
        if (!taken(candidate))
            return candidate;
    }
}

FileResult<QString> moveToFreeName(const QString& from, const QString& to)
{
    // Another writer may take a name between the look and the move; then the next free one is tried.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = firstFreeName(to);
        auto moved = moveNoReplace(from, name);
        if (moved)
            return name;
        if (moved.error().kind != FileError::Kind::Exists)
            return std::unexpected(moved.error());
    }
    return failure(FileError::Kind::Exists, QStringLiteral("No free name for %1").arg(to));
}

FileResult<QString> keepAside(const QString& path)
{
    const QString aside = path + QStringLiteral(".damaged");
    // Replacing means an earlier ".damaged" file at that name is overwritten. Both outcomes are
    // logged as warnings.
    auto moved = moveReplacing(path, aside);
    if (!moved) {
        qCWarning(logPlatform).noquote()
            << "Could not keep the damaged file" << path << "aside:" << moved.error().message;
        return std::unexpected(moved.error());
    }
    qCWarning(logPlatform).noquote() << "Kept the damaged file" << path << "aside as" << aside;
    return aside;
}

} // namespace FileOps

PartialFile::PartialFile(QString targetPath)
    : m_targetPath(std::move(targetPath))
    , m_stagingPath(m_targetPath + QStringLiteral(".partial"))
{ }

PartialFile::~PartialFile()
{
    // An uncommitted staging file is removed when the object is destroyed.
    discard();
}

FileResult<void> PartialFile::open()
{
    // open succeeds only once per staging file. It fails while a descriptor is open or a file is
    // staged, until commit or discard.
    if (m_fd >= 0 || m_staged)
        return failure(FileError::Kind::Invalid, QStringLiteral("%1 is already open").arg(m_stagingPath));
    m_fd
        = openRetrying(nativePath(m_stagingPath), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return failure(errno, QStringLiteral("Cannot create %1").arg(m_stagingPath));
    // m_staged marks the staging file as this object's own, to be unlinked on discard.
    m_staged = true;
    return {};
}

FileResult<void> PartialFile::write(const char* data, qint64 size)
{
    if (m_fd < 0)
        return failure(FileError::Kind::Invalid, QStringLiteral("%1 is not open").arg(m_stagingPath));
    // A failed write leaves the file open and staged, so discard or the destructor still removes
    // it.
    if (!writeAll(m_fd, data, size))
        return failure(errno, QStringLiteral("Cannot write %1").arg(m_stagingPath));
    return {};
}

FileResult<void> PartialFile::closeStaging()
{
    if (m_fd < 0)
        return {};
    // m_fd becomes -1 even when fsync or close fails, so a later commit finds it closed and goes
    // straight to the move.
    bool written = ::fsync(m_fd) == 0;
    int error = errno;
    if (::close(m_fd) != 0 && written) {
        written = false;
        error = errno;
    }
    m_fd = -1;
    if (!written)
        return failure(error, QStringLiteral("Cannot write %1").arg(m_stagingPath));
    return {};
}

FileResult<void> PartialFile::commit(bool replace)
{
    if (!m_staged)
        return failure(FileError::Kind::Invalid, QStringLiteral("%1 was never opened").arg(m_stagingPath));
    if (auto closed = closeStaging(); !closed)
        return closed;
    auto moved = replace ? FileOps::moveReplacing(m_stagingPath, m_targetPath)
                         : FileOps::moveNoReplace(m_stagingPath, m_targetPath);
    // After a failed move m_staged stays true, so discard still removes the staging file.
    if (moved)
        m_staged = false;
    return moved;
}

FileResult<QString> PartialFile::commitUnderFreeName()
{
    if (!m_staged)
        return failure(FileError::Kind::Invalid, QStringLiteral("%1 was never opened").arg(m_stagingPath));
    if (auto closed = closeStaging(); !closed)
        return std::unexpected(closed.error());
    // The free name is searched from m_targetPath, for example "<target> 2" when the target is
    // taken.
    auto moved = FileOps::moveToFreeName(m_stagingPath, m_targetPath);
    if (moved)
        m_staged = false;
    return moved;
}

void PartialFile::discard()
{
    // closeQuietly ignores -1, so discard may run more than once. After a commit m_staged is
    // false, so the committed file is never unlinked.
    closeQuietly(m_fd);
    m_fd = -1;
    if (m_staged) {
        ::unlink(nativePath(m_stagingPath).constData());
        m_staged = false;
    }
}

} // namespace glimplet
