#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

namespace glimplet::test {

namespace {

// Small enough to fill in an instant, large enough for the files a test stores before filling it.
constexpr const char* kTmpfsOptions = "size=1m,mode=0700";

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// Whether one more byte can be written to a new file in `folder`.
bool acceptsAByte(const QString& folder)
{
    const QByteArray probe = native(folder + QStringLiteral("/.full-disk-probe"));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, "x", 1) == 1;
    ::close(fd);
    ::unlink(probe.constData());
    return written;
}

} // namespace

// The tmpfs is mounted on the temporary folder itself; the test's files live in "files" below it, so the
// filler beside them never shows in a listing of the test's folder.
FullDisk::FullDisk(Kind kind)
    : m_kind(kind)
{
    if (!m_folder.isValid()) {
        m_unavailableReason = QStringLiteral("no temporary folder");
        return;
    }
    if (m_kind == Kind::tmpfs) {
        const QByteArray root = native(m_folder.path());
        if (::mount("tmpfs", root.constData(), "tmpfs", MS_NOSUID | MS_NODEV, kTmpfsOptions) != 0) {
            m_unavailableReason = QStringLiteral("cannot mount a tmpfs here (%1); it needs the right to mount")
                                      .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_mounted = true;
    }
    QDir(m_folder.path()).mkdir(QStringLiteral("files"));
}

FullDisk::~FullDisk()
{
    makeRoom();
    if (m_mounted)
        ::umount2(native(m_folder.path()).constData(), MNT_DETACH);
}

QString FullDisk::path() const
{
    return m_folder.filePath(QStringLiteral("files"));
}

QString FullDisk::filePath(const QString& name) const
{
    return path() + QLatin1Char('/') + name;
}

bool FullDisk::makeFull()
{
    if (!isAvailable() || m_full)
        return m_full;
    if (m_kind == Kind::fileSizeLimit) {
        ::getrlimit(RLIMIT_FSIZE, &m_previousLimit);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = m_previousLimit;
        none.rlim_cur = 0;
        if (::setrlimit(RLIMIT_FSIZE, &none) != 0) {
            std::signal(SIGXFSZ, m_previousHandler);
            ADD_FAILURE() << "setrlimit(RLIMIT_FSIZE): " << std::strerror(errno);
            return false;
        }
    } else {
        const QByteArray filler = native(m_folder.filePath(QStringLiteral(".filler")));
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) {
            ADD_FAILURE() << "cannot create the filler: " << std::strerror(errno);
            return false;
        }
        // Large pieces first, then single bytes for the last page.
        static const char block[64 * 1024] = {};
        for (size_t piece : { sizeof block, size_t(4096), size_t(1) }) {
            while (::write(fd, block, piece) > 0) { }
        }
        ::close(fd);
    }
    m_full = true;
    if (acceptsAByte(path())) {
        ADD_FAILURE() << "the disk still takes writes after it was filled";
        makeRoom();
        return false;
    }
    return true;
}

void FullDisk::makeRoom()
{
    if (!m_full)
        return;
    m_full = false;
    if (m_kind == Kind::fileSizeLimit) {
        ::setrlimit(RLIMIT_FSIZE, &m_previousLimit);
        std::signal(SIGXFSZ, m_previousHandler);
    } else {
        ::unlink(native(m_folder.filePath(QStringLiteral(".filler"))).constData());
    }
}

} // namespace glimplet::test
