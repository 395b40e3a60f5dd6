#pragma once

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace glimplet::test {

// A folder whose writes fail as on a full disk, for checking that a failed write keeps what was stored
// and is reported. Two ways to get there:
// - tmpfs: a small tmpfs is mounted over the folder and `makeFull` fills what is left of it, so writes
//   fail with ENOSPC exactly as on a full disk. Mounting needs the right to (root, as in CI); without it
//   the disk is unavailable and says why. The mount is undone by the destructor.
// - fileSizeLimit: `makeFull` lowers this process's file size limit (RLIMIT_FSIZE) to nothing with
//   SIGXFSZ ignored, so every write to a regular file fails with EFBIG. Needs no rights, but holds for
//   the whole process until `makeRoom`.
// Files put into the folder before `makeFull` stay readable, renamable and removable.
class FullDisk {
public:
    enum class Kind { tmpfs, fileSizeLimit };

    static std::vector<Kind> kinds() { return { Kind::tmpfs, Kind::fileSizeLimit }; }
    static std::string name(Kind kind) { return kind == Kind::tmpfs ? "tmpfs" : "fileSizeLimit"; }
    static std::string testName(const ::testing::TestParamInfo<Kind>& info) { return name(info.param); }
    friend void PrintTo(Kind kind, std::ostream* out) { *out << name(kind); }

    explicit FullDisk(Kind kind);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool isAvailable() const { return m_unavailableReason.isEmpty(); }
    QString unavailableReason() const { return m_unavailableReason; }
    // The folder to put the test's files in.
    QString path() const;
    QString filePath(const QString& name) const;

    // Takes away all the space; returns false (with a test failure) when writes still succeed.
    bool makeFull();
    // Gives the space back.
    void makeRoom();
    bool isFull() const { return m_full; }

private:
    Kind m_kind;
    QTemporaryDir m_folder;
    QString m_unavailableReason;
    bool m_mounted = false;
    bool m_full = false;
    rlimit m_previousLimit {};
    void (*m_previousHandler)(int) = nullptr;
};

// A test that runs once on each kind of full disk (instantiate it with FullDisk::kinds() and
// FullDisk::testName), and skips, saying why, where that kind cannot be had.
class FullDiskTest : public ::testing::TestWithParam<FullDisk::Kind> {
protected:
    void SetUp() override
    {
        if (!disk.isAvailable())
            GTEST_SKIP() << disk.unavailableReason().toStdString();
    }

    FullDisk disk { GetParam() };
};

} // namespace glimplet::test
