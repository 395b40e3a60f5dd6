/*
 * Tests FileOps and PartialFile on real files in a fresh temporary folder per test. The cases
 * cover exclusive create, atomic replace with its mode rules, no-replace moves within and across
 * file systems, free-name numbering, keeping a damaged file aside, the Trash, and staged writes
 * that commit or clean up. The helpers read contents with a visible placeholder for a missing
 * file, read permission bits without following links, and list every entry, hidden ones included,
 * so leftover staging files get caught. A parameterized fixture fills a disk of each kind to check
 * that every writer fails with the system's error text and leaves the stored file unchanged.
 */
#include "platform/files/FileOps.h"

#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace glimplet {
namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    // Returns "<missing>" when the file cannot be opened, so a missing file never compares equal
    // to an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void put(const QString& path, const QByteArray& data)
{
    QFile file(path);
    // A failed ASSERT here ends only this helper, not the calling test. The write's result is not
    // checked.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

mode_t modeOf(const QString& path)
{
    struct stat info { };
    ::lstat(QFile::encodeName(path).constData(), &info);
    // Masking with 07777 drops the file-type bits and keeps the permission, setuid, setgid and
    // sticky bits, so results compare directly with literals such as 0600.
    return info.st_mode & 07777;
}

QStringList entries(const QString& folder)
{
    // Hidden entries are included so that dot-named staging files would show up. Sorting by name
    // lets the expected lists be compared in a fixed order.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class FileOpsTest : public ::testing::Test {
protected:
    // Each test gets its own folder, which is removed along with its contents when the fixture is
    // destroyed.
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(FileOpsTest, CreateNewRefusesATakenNameAndLeavesItAlone)
{
    ASSERT_TRUE(FileOps::createNew(path("a.png"), "first", 0600));
    EXPECT_EQ(modeOf(path("a.png")), 0600u);

    // A second create on the same name fails with Exists and leaves the first contents as they
    // were.
    auto again = FileOps::createNew(path("a.png"), "second");
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().kind, FileError::Kind::Exists);
    EXPECT_EQ(contents(path("a.png")), "first");

    // A link in the way is a taken name too, and is never followed.
    ASSERT_TRUE(QFile::link(path("elsewhere"), path("link.png")));
    // link.png dangles toward "elsewhere"; createNew refuses it, and "elsewhere" is never created,
    // which shows the link was not followed.
    EXPECT_FALSE(FileOps::createNew(path("link.png"), "x"));
    EXPECT_FALSE(QFileInfo::exists(path("elsewhere")));
}

TEST_F(FileOpsTest, WriteAtomicallyReplacesWithTheGivenModeAndLeavesNoStagingFile)
{
    put(path("doc.json"), "old");
    ::chmod(QFile::encodeName(path("doc.json")).constData(), 0644);
    // An explicit mode overrides the file's existing 0644.
    ASSERT_TRUE(FileOps::writeAtomically(path("doc.json"), "new", 0600));
    EXPECT_EQ(contents(path("doc.json")), "new");
    EXPECT_EQ(modeOf(path("doc.json")), 0600u);
    // Only the target remains, so no staging file is left beside it after the replace.
    EXPECT_EQ(entries(dir.path()), QStringList { "doc.json" });

    // A missing parent folder fails with NotFound instead of creating the folders.
    auto missingFolder = FileOps::writeAtomically(path("no/such/doc.json"), "x");
    ASSERT_FALSE(missingFolder);
    EXPECT_EQ(missingFolder.error().kind, FileError::Kind::NotFound);
}

TEST_F(FileOpsTest, WriteAtomicallyKeepsTheOldModeAndLinksAndRefusesAFolder)
{
    put(path("shared.json"), "old");
    ::chmod(QFile::encodeName(path("shared.json")).constData(), 0640);
    // Without a mode, the replaced file keeps its previous 0640.
    ASSERT_TRUE(FileOps::writeAtomically(path("shared.json"), "new"));
    EXPECT_EQ(modeOf(path("shared.json")), 0640u);

    // A new file written without a mode gets its permissions through the umask; with 022 the
    // result is 0644. The previous mask is restored at once so later tests are unaffected.
    const mode_t previousMask = ::umask(022);
    ASSERT_TRUE(FileOps::writeAtomically(path("fresh.json"), "new"));
    ::umask(previousMask);
    EXPECT_EQ(modeOf(path("fresh.json")), 0644u);

    // A link stays a link; the file it names gets the new contents.
    ASSERT_TRUE(QFile::link(path("shared.json"), path("link.json")));
    // Writing through a link updates the file it names and leaves the link in place.
    ASSERT_TRUE(FileOps::writeAtomically(path("link.json"), "through the link"));
    EXPECT_TRUE(QFileInfo(path("link.json")).isSymLink());
    EXPECT_EQ(contents(path("shared.json")), "through the link");

    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    // A folder as the target fails with Invalid. The listing after it shows nothing was staged or
    // left behind.
    EXPECT_EQ(FileOps::writeAtomically(path("folder"), "x").error().kind, FileError::Kind::Invalid);
    EXPECT_EQ(entries(dir.path()), (QStringList { "folder", "fresh.json", "link.json", "shared.json" }));
}

TEST_F(FileOpsTest, MoveNoReplaceRefusesATakenNameAndKeepsBothFiles)
{
    put(path("from"), "moving");
    put(path("to"), "staying");
    // A taken destination fails with Exists, and both files keep their contents.
    auto moved = FileOps::moveNoReplace(path("from"), path("to"));
    ASSERT_FALSE(moved);
    EXPECT_EQ(moved.error().kind, FileError::Kind::Exists);
    EXPECT_EQ(contents(path("from")), "moving");
    EXPECT_EQ(contents(path("to")), "staying");

    ASSERT_TRUE(FileOps::moveNoReplace(path("from"), path("free")));
    EXPECT_EQ(contents(path("free")), "moving");
    EXPECT_FALSE(QFileInfo::exists(path("from")));
}

TEST_F(FileOpsTest, RenameFallbackWithoutKernelSupportNeverReplaces)
{
    put(path("from"), "moving");
    put(path("to"), "staying");
    // The rename path for kernels without a no-replace rename must keep the same contract: refuse
    // a taken name and move to a free one.
    auto refused = FileOps::renameNoReplaceWithoutKernelSupport(path("from"), path("to"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, FileError::Kind::Exists);
    EXPECT_EQ(contents(path("to")), "staying");

    ASSERT_TRUE(FileOps::renameNoReplaceWithoutKernelSupport(path("from"), path("free")));
    EXPECT_EQ(contents(path("free")), "moving");
    EXPECT_FALSE(QFileInfo::exists(path("from")));
}

// The staged copy used between file systems, exercised inside one folder so it runs anywhere.
TEST_F(FileOpsTest, MoveAcrossFileSystemsCopiesModeAndContentsAndCleansUp)
{
    QDir(dir.path()).mkdir("target");
    put(path("from"), "payload");
    ::chmod(QFile::encodeName(path("from")).constData(), 0640);
    put(path("target/taken"), "staying");

    // The third argument false asks for no replacing. A taken target is refused, and the source is
    // still in place afterwards.
    auto refused = FileOps::moveAcrossFileSystems(path("from"), path("target/taken"), false);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, FileError::Kind::Exists);
    EXPECT_EQ(contents(path("target/taken")), "staying");
    EXPECT_TRUE(QFileInfo::exists(path("from")));

    // The copied file gets the source's 0640 mode, and the source is removed once the copy is in
    // place.
    ASSERT_TRUE(FileOps::moveAcrossFileSystems(path("from"), path("target/new"), false));
    EXPECT_EQ(contents(path("target/new")), "payload");
    EXPECT_EQ(modeOf(path("target/new")), 0640u);
    EXPECT_FALSE(QFileInfo::exists(path("from")));
    EXPECT_EQ(entries(path("target")), (QStringList { "new", "taken" }));

    put(path("again"), "replacement");
    // With replacing allowed, the old target is overwritten, and the listing shows no staging file
    // left in the target folder.
    ASSERT_TRUE(FileOps::moveAcrossFileSystems(path("again"), path("target/taken"), true));
    EXPECT_EQ(contents(path("target/taken")), "replacement");
    EXPECT_EQ(entries(path("target")), (QStringList { "new", "taken" }));
}

// A real move to another file system, where this machine has one to offer (/dev/shm is a tmpfs on most).
TEST_F(FileOpsTest, MovesBetweenRealFileSystems)
{
    struct stat here { };
    struct stat shm { };
    // Runs only when /dev/shm exists, is writable and lies on a different device (st_dev) from the
    // test folder.
    if (::stat(QFile::encodeName(dir.path()).constData(), &here) != 0 || ::stat("/dev/shm", &shm) != 0
        || here.st_dev == shm.st_dev || ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second file system to move to";
    // QTemporaryDir replaces the trailing XXXXXX with a unique suffix and removes the folder
    // afterwards.
    QTemporaryDir other(QStringLiteral("/dev/shm/glimplet-test-XXXXXX"));
    ASSERT_TRUE(other.isValid());
    put(path("shot.png"), "pixels");
    put(other.filePath("taken.png"), "staying");

    auto refused = FileOps::moveNoReplace(path("shot.png"), other.filePath("taken.png"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, FileError::Kind::Exists);
    EXPECT_EQ(contents(other.filePath("taken.png")), "staying");

    ASSERT_TRUE(FileOps::moveNoReplace(path("shot.png"), other.filePath("shot.png")));
    EXPECT_EQ(contents(other.filePath("shot.png")), "pixels");
    EXPECT_FALSE(QFileInfo::exists(path("shot.png")));
    EXPECT_EQ(entries(other.path()), (QStringList { "shot.png", "taken.png" }));

    // moveReplacing carries the file back across file systems to a free name in the test folder.
    ASSERT_TRUE(FileOps::moveReplacing(other.filePath("shot.png"), path("back.png")));
    EXPECT_EQ(contents(path("back.png")), "pixels");
}

TEST_F(FileOpsTest, FirstFreeNameNumbersBeforeTheExtension)
{
    // A free name comes back unchanged. A taken one is numbered before its last extension:
    // "a.png", then "a 2.png", then "a 3.png".
    EXPECT_EQ(FileOps::firstFreeName(path("a.png")), path("a.png"));
    put(path("a.png"), "");
    EXPECT_EQ(FileOps::firstFreeName(path("a.png")), path("a 2.png"));
    put(path("a 2.png"), "");
    EXPECT_EQ(FileOps::firstFreeName(path("a.png")), path("a 3.png"));

    put(path(".hidden"), "");
    // A leading dot is not an extension, so ".hidden" becomes ".hidden 2". Only the last suffix
    // counts, so "archive.tar.gz" becomes "archive.tar 2.gz".
    EXPECT_EQ(FileOps::firstFreeName(path(".hidden")), path(".hidden 2"));
    put(path("archive.tar.gz"), "");
    EXPECT_EQ(FileOps::firstFreeName(path("archive.tar.gz")), path("archive.tar 2.gz"));
    // A dangling link still takes its name.
    ASSERT_TRUE(QFile::link(path("nowhere"), path("b.png")));
    EXPECT_EQ(FileOps::firstFreeName(path("b.png")), path("b 2.png"));
}

TEST_F(FileOpsTest, CopyReplacingIsAtomicAndDoesNothingOntoItself)
{
    put(path("src"), "data");
    put(path("dst"), "old");
    // The destination gets the source's data, and the source is left as it was.
    ASSERT_TRUE(FileOps::copyReplacing(path("src"), path("dst")));
    EXPECT_EQ(contents(path("dst")), "data");
    EXPECT_EQ(contents(path("src")), "data");

    ASSERT_TRUE(QFile::link(path("src"), path("alias")));
    // alias links to src, so this copies a file onto itself. It succeeds, src keeps "data", and no
    // staging file remains.
    ASSERT_TRUE(FileOps::copyReplacing(path("src"), path("alias")));
    EXPECT_EQ(contents(path("src")), "data");
    EXPECT_EQ(entries(dir.path()), (QStringList { "alias", "dst", "src" }));
}

TEST_F(FileOpsTest, MakeFolderCreatesParentsWithTheMode)
{
    // Missing parents are created, and the final folder gets 0700. A folder that already exists
    // counts as success, while a path through a regular file fails.
    ASSERT_TRUE(FileOps::makeFolder(path("a/b/c"), 0700));
    EXPECT_TRUE(QFileInfo(path("a/b/c")).isDir());
    EXPECT_EQ(modeOf(path("a/b/c")), 0700u);
    EXPECT_TRUE(FileOps::makeFolder(path("a/b/c"), 0700)); // already there
    put(path("file"), "");
    EXPECT_FALSE(FileOps::makeFolder(path("file/sub")));
}

TEST_F(FileOpsTest, KeepAsideMovesTheDamagedFileNextToIt)
{
    put(path("Recipes.json"), "{broken");
    put(path("Recipes.json.damaged"), "older");
    // The damaged file moves to its name plus ".damaged", replacing the older file already there.
    // The contents read back prove the replacement.
    auto aside = FileOps::keepAside(path("Recipes.json"));
    ASSERT_TRUE(aside);
    EXPECT_EQ(*aside, path("Recipes.json.damaged"));
    EXPECT_EQ(contents(*aside), "{broken");
    EXPECT_FALSE(QFileInfo::exists(path("Recipes.json")));
    // With the original gone, a second keepAside fails.
    EXPECT_FALSE(FileOps::keepAside(path("Recipes.json")));
}

TEST_F(FileOpsTest, MoveToTrashTakesTheFileAway)
{
    // The Trash lives under XDG_DATA_HOME; point it into the test folder.
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    // The environment is restored before any assertion, so a failing ASSERT cannot leave
    // XDG_DATA_HOME pointing into the test folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(path("data")));
    put(path("gone.png"), "bye");
    auto trashed = FileOps::moveToTrash(path("gone.png"));
    if (previous.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", previous);
    ASSERT_TRUE(trashed) << trashed.error().message.toStdString();
    // The trashed copy lands under data/Trash/files/ and keeps its bytes.
    EXPECT_TRUE(trashed->startsWith(path("data/Trash/files/"))) << trashed->toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("gone.png")));
    EXPECT_EQ(contents(*trashed), "bye");
    // Trashing a file that no longer exists fails with NotFound.
    EXPECT_EQ(FileOps::moveToTrash(path("gone.png")).error().kind, FileError::Kind::NotFound);
}

TEST_F(FileOpsTest, PartialFileIsPrivateAndRemovedOnEveryWayOut)
{
    const QString target = path("capture.png");
    {
        PartialFile file(target);
        ASSERT_TRUE(file.open());
        // Staging happens at the target name plus ".partial", created with mode 0600.
        EXPECT_EQ(file.stagingPath(), target + ".partial");
        EXPECT_EQ(modeOf(file.stagingPath()), 0600u);
        ASSERT_TRUE(file.write("half"));
        // A second writer of the same target is refused while the first one stages.
        PartialFile rival(target);
        // The rival's open fails with Exists because the staging name is already taken.
        EXPECT_EQ(rival.open().error().kind, FileError::Kind::Exists);
    }
    // Destroying a PartialFile without committing removes its staging file, and the target is
    // never created.
    EXPECT_TRUE(entries(dir.path()).isEmpty()); // destroyed without commit

    PartialFile discarded(target);
    ASSERT_TRUE(discarded.open());
    // discard removes the staging file just as destruction does.
    discarded.discard();
    EXPECT_TRUE(entries(dir.path()).isEmpty());

    put(target, "existing");
    {
        PartialFile file(target);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write(QByteArray("whole")));
        // A plain commit does not replace an existing target: it fails with Exists and leaves the
        // target alone. The staged data survives, so commitUnderFreeName can still place it at
        // "capture 2.png".
        auto refused = file.commit();
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().kind, FileError::Kind::Exists);
        EXPECT_EQ(contents(target), "existing");
        auto name = file.commitUnderFreeName();
        ASSERT_TRUE(name);
        EXPECT_EQ(*name, path("capture 2.png"));
    }
    EXPECT_EQ(contents(path("capture 2.png")), "whole");
    // After the commit under a free name, only the two finished files remain, with no ".partial"
    // left.
    EXPECT_EQ(entries(dir.path()), (QStringList { "capture 2.png", "capture.png" }));

    PartialFile replacing(target);
    ASSERT_TRUE(replacing.open());
    ASSERT_TRUE(replacing.write("replaced"));
    // commit(true) replaces the existing target.
    ASSERT_TRUE(replacing.commit(true));
    EXPECT_EQ(contents(target), "replaced");
}

// A full disk must fail the write and keep what was stored byte for byte, with nothing half-written left
// behind. The new contents are small enough to wait in a write buffer until the file is closed, which is
// where a buffered writer meets the full disk.
class FileOpsFullDiskTest : public test::FullDiskTest { };

TEST_P(FileOpsFullDiskTest, EveryWriteFailsAndKeepsWhatWasStored)
{
    const QByteArray stored(503, 'o');
    const QByteArray next(1000, 'n');
    const QString target = disk.filePath(QStringLiteral("defaults.json"));
    const QString source = disk.filePath(QStringLiteral("source"));
    struct Case {
        const char* name;
        std::function<FileResult<void>()> write;
    };
    const Case cases[] = {
        { "writeAtomically", [&] { return FileOps::writeAtomically(target, next); } },
        { "writeAtomically with a mode", [&] { return FileOps::writeAtomically(target, next, 0600); } },
        { "copyReplacing", [&] { return FileOps::copyReplacing(source, target); } },
        { "PartialFile replacing",
            [&]() -> FileResult<void> {
                PartialFile file(target);
                if (auto opened = file.open(); !opened)
                    return opened;
                if (auto written = file.write(next); !written)
                    return written;
                return file.commit(true);
            } },
    };
    // The expected message is the system text for ENOSPC on a tmpfs disk and for EFBIG on the
    // other kind.
    const QString diskFull = QString::fromLocal8Bit(
        std::strerror(GetParam() == test::FullDisk::Kind::tmpfs ? ENOSPC : EFBIG));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first rewrites both files while there is room, then fills the disk, runs the
        // write and frees room again before checking. That way reads and the next case run on a
        // disk with room.
        put(target, stored);
        put(source, next);
        ASSERT_TRUE(disk.makeFull());
        const FileResult<void> written = c.write();
        disk.makeRoom();
        ASSERT_FALSE(written);
        EXPECT_TRUE(written.error().message.contains(diskFull)) << written.error().message.toStdString();
        EXPECT_EQ(contents(target), stored);
        // Only the two original files remain, so a failed write leaves no staging file behind.
        EXPECT_EQ(entries(disk.path()), (QStringList { "defaults.json", "source" }));
    }

    ASSERT_TRUE(disk.makeFull());
    // Creating a new file on a full disk fails, and no partly written new.png is left behind.
    const FileResult<void> created = FileOps::createNew(disk.filePath(QStringLiteral("new.png")), next);
    disk.makeRoom();
    ASSERT_FALSE(created);
    EXPECT_EQ(entries(disk.path()), (QStringList { "defaults.json", "source" }));
}

// Runs the suite once for each disk kind that FullDisk::kinds() returns, naming each run with
// testName.
INSTANTIATE_TEST_SUITE_P(
    Disks, FileOpsFullDiskTest, ::testing::ValuesIn(test::FullDisk::kinds()), test::FullDisk::testName);

} // namespace
} // namespace glimplet
