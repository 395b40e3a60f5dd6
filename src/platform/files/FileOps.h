#pragma once

#include <QByteArray>
#include <QString>
#include <expected>
#include <sys/types.h>

namespace glimplet {

// What went wrong with a file operation, with a message fit for the log.
struct FileError {
    enum class Kind { Exists, NotFound, Permission, CrossDevice, Io, Invalid };
    Kind kind = Kind::Io;
    QString message;
    friend bool operator==(const FileError&, const FileError&) = default;
};

template <typename T> using FileResult = std::expected<T, FileError>;

// Every file the program writes goes through here.
namespace FileOps {

// Writes the whole of `data` to `path` atomically: readers see the old file or the new one, never a mix.
// `mode` is applied to the new file (0 keeps the process default). The folder must exist.
FileResult<void> writeAtomically(const QString& path, const QByteArray& data, mode_t mode = 0);

// Creates `path` with `data`, failing with Kind::Exists when the name is taken (O_EXCL, no link
// followed).
FileResult<void> createNew(const QString& path, const QByteArray& data, mode_t mode = 0644);

// Moves `from` to `to`, failing with Kind::Exists when `to` is taken. Works across file systems
// (copies into the target folder first, then renames there without replacing).
FileResult<void> moveNoReplace(const QString& from, const QString& to);

// The two fallbacks of moveNoReplace, callable on their own so that each can be checked on any file
// system: a rename that never replaces for file systems without RENAME_NOREPLACE (link + unlink, or an
// exclusive placeholder where hard links are refused), and the move between file systems (a staged copy
// in the target folder renamed into place, then the original removed; files only).
FileResult<void> renameNoReplaceWithoutKernelSupport(const QString& from, const QString& to);
FileResult<void> moveAcrossFileSystems(const QString& from, const QString& to, bool replace);

// Moves `from` to `to`, replacing `to` atomically. Works across file systems.
FileResult<void> moveReplacing(const QString& from, const QString& to);

// Copies `from` onto `to` atomically, replacing `to`. A copy onto itself does nothing.
FileResult<void> copyReplacing(const QString& from, const QString& to);

// Creates the folder and its parents; a folder that is created gets `mode` (e.g. 0700).
FileResult<void> makeFolder(const QString& path, mode_t mode = 0755);

// Moves the file to the desktop's Trash and returns where it went.
FileResult<QString> moveToTrash(const QString& path);

// "name.png" → "name 2.png", " 3", … : the first of `path`, then the numbered names, that is free.
QString firstFreeName(const QString& path);

// Moves `from` to `to`, or when that is taken to the first free numbered name (see firstFreeName); never
// replaces anything. Returns the name used.
FileResult<QString> moveToFreeName(const QString& from, const QString& to);

// The error for a failed system call: `error` is its errno, `what` says what was being done.
FileError errorFromErrno(int error, const QString& what);

// Keeps a damaged file aside before it is overwritten: moves it to `path` + ".damaged" (replacing an
// older aside copy) and returns the aside path.
FileResult<QString> keepAside(const QString& path);

} // namespace FileOps

// A file written in steps: it is created as "<target>.partial" with mode 0600 and O_EXCL, and only
// `commit()` moves it into place (never replacing an existing target unless asked). Destroying it without
// a commit removes the staging file.
class PartialFile {
public:
    explicit PartialFile(QString targetPath);
    ~PartialFile();
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    FileResult<void> open();
    int descriptor() const { return m_fd; }
    QString stagingPath() const { return m_stagingPath; }
    QString targetPath() const { return m_targetPath; }
    FileResult<void> write(const char* data, qint64 size);
    FileResult<void> write(const QByteArray& data) { return write(data.constData(), data.size()); }
    // Closes and moves into place. With `replace` false a taken target fails with Kind::Exists and the
    // staging file stays for the caller to commit under another name.
    FileResult<void> commit(bool replace = false);
    // Commits under `targetPath`, or the first free numbered name; returns the name used.
    FileResult<QString> commitUnderFreeName();
    void discard();

private:
    FileResult<void> closeStaging();

    QString m_targetPath;
    QString m_stagingPath;
    int m_fd = -1;
    bool m_staged = false; // the staging file exists and is ours to remove
};

} // namespace glimplet
