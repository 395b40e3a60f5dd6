/*
 * Checks CaptureService against a temporary data home and fake capture environment: where its
 * captures folder lives and how it is created, which files recentCaptures lists and in what order,
 * and how makeDemoCapture draws, replaces and fails to write the demo image. Birth times are
 * injected through setBirthTimeReader, so orderings don't depend on the file system, except in the
 * one test that reads the real clock. A separate parameterised fixture repeats the demo write and
 * a PNG write on each kind of full disk. It checks that both fail without disturbing what is
 * already stored.
 */
#include "capture/service/CaptureService.h"

#include "capture/encoding/CaptureFile.h"
#include "core/AppSettings.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/images/ImageDensity.h"
#include "support/FakeCaptureEnvironment.h"
#include "support/FullDisk.h"
#include "support/QtPrinters.h"
#include "support/TemporaryDataHome.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace glimplet;

namespace {

class CaptureServiceTest : public ::testing::Test {
protected:
    // Only joins the folder and the name; it creates nothing, so the folder may still be missing.
    QString capturePath(const QString& name) const { return home.capturesFolder() + QLatin1Char('/') + name; }

    void makeFile(const QString& name, const QByteArray& bytes = "x")
    {
        // The folder must be made here because asking the service for its path does not create it.
        QDir().mkpath(home.capturesFolder());
        QFile file(capturePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Reduces items to bare file names, so orderings can be compared as plain string lists.
    static QStringList namesOf(const QList<CaptureItem>& items)
    {
        QStringList names;
        for (const CaptureItem& item : items)
            names.append(QFileInfo(item.url.toLocalFile()).fileName());
        return names;
    }

    // Members initialise in declaration order: settings reads defaults, and service needs settings
    // and the fakes, so these lines must keep this order.
    TemporaryDataHome home;
    UserDefaults defaults { QString() };
    AppSettings settings { defaults };
    FakeCaptureEnvironment fakes;
    CaptureService service { settings, fakes.environment(), fakes.overlays };
};

// Fixed UTC date and hour with only the minute varying, so a larger argument is always a later
// time.
QDateTime at(int minute) { return QDateTime(QDate(2025, 3, 7), QTime(14, minute), Qt::UTC); }

} // namespace

TEST_F(CaptureServiceTest, capturesFolderIsUnderTheDataHomeUnlessReplaced)
{
    EXPECT_EQ(service.capturesDirectory(), home.capturesFolder());
    CaptureService replaced(
        settings, fakes.environment(), fakes.overlays, home.root() + QStringLiteral("/elsewhere"));
    EXPECT_EQ(replaced.capturesDirectory(), home.root() + QStringLiteral("/elsewhere"));
    EXPECT_FALSE(QFileInfo::exists(home.capturesFolder())) << "asking for the folder must not create it";

    // The made folder must carry permission bits 0700, owner access only; masking with 0777 drops
    // the file-type bits from st_mode.
    const auto made = service.makeCapturesDirectory();
    ASSERT_TRUE(made.has_value());
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(*made).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(CaptureServiceTest, listsOnlyVisibleImagesOfTheLibraryExtensionsNewestFirst)
{
    // Each name is kept or dropped for one reason: hidden names, .txt, no extension and .tif are
    // left out, while mixed-case Upper.PNG and .tiff stay; a folder named folder.png is also
    // excluded.
    const QStringList names { "Upper.PNG", "old.tif", ".hidden.png", ".Upper.glimplet.json", "anim.gif",
        "photo.jpeg", "notes.txt", "shot.webp", "scan.tiff", "pic.heic", "x.jpg", "noextension" };
    for (const QString& name : names)
        makeFile(name);
    QDir(home.capturesFolder()).mkdir(QStringLiteral("folder.png"));
    const QMap<QString, QDateTime> born { { "Upper.PNG", at(3) }, { "anim.gif", at(9) }, { "photo.jpeg", at(1) },
        { "shot.webp", at(5) }, { "scan.tiff", at(7) }, { "pic.heic", at(2) }, { "x.jpg", at(4) } };
    // Names missing from the map get an invalid QDateTime, as a file system without birth times
    // would give.
    service.setBirthTimeReader([&](const QFileInfo& info) { return born.value(info.fileName()); });

    const QList<CaptureItem> all = service.recentCaptures();
    // Newest first by injected birth time: minutes 9, 7, 5, 4, 3, 2, 1.
    EXPECT_EQ(namesOf(all),
        QStringList({ "anim.gif", "scan.tiff", "shot.webp", "x.jpg", "Upper.PNG", "pic.heic", "photo.jpeg" }));
    for (const CaptureItem& item : all) {
        EXPECT_FALSE(item.id.isNull());
        EXPECT_TRUE(item.url.isLocalFile());
        EXPECT_EQ(item.createdAt, born.value(QFileInfo(item.url.toLocalFile()).fileName()));
    }
    // The argument caps the count after sorting; 0 yields an empty list.
    EXPECT_EQ(namesOf(service.recentCaptures(2)), QStringList({ "anim.gif", "scan.tiff" }));
    EXPECT_TRUE(service.recentCaptures(0).isEmpty());
    // Every listing makes new items.
    EXPECT_NE(service.recentCaptures(1).first().id, all.first().id);
}

// a.png has a birth time at minute 30, so it leads; the rest fall back to modification times 8, 8
// and 5, and the tie between b and c keeps name order.
TEST_F(CaptureServiceTest, withoutBirthTimesTheModificationTimeOrdersAndEqualDatesKeepNameOrder)
{
    for (const char* name : { "a.png", "b.png", "c.png", "d.png" })
        makeFile(name);
    const QMap<QString, QDateTime> modified { { "a.png", at(1) }, { "b.png", at(8) }, { "c.png", at(8) },
        { "d.png", at(5) } };
    // setFileTime works only on an open file, hence ReadWrite.
    for (auto it = modified.begin(); it != modified.end(); ++it) {
        QFile file(capturePath(it.key()));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(it.value(), QFileDevice::FileModificationTime));
    }
    // A file system that keeps no birth times for some files.
    service.setBirthTimeReader([](const QFileInfo& info) {
        return info.fileName() == QStringLiteral("a.png") ? at(30) : QDateTime();
    });
    const QList<CaptureItem> items = service.recentCaptures();
    EXPECT_EQ(namesOf(items), QStringList({ "a.png", "b.png", "c.png", "d.png" }));
    // createdAt itself falls back to the modification time when no birth time is reported.
    EXPECT_EQ(items[1].createdAt, at(8));
}

TEST_F(CaptureServiceTest, usesTheFileSystemsBirthTimeWhereItHasOne)
{
    makeFile(QStringLiteral("first.png"));
    // Without real birth times the ordering below could not be checked, so the test is skipped.
    if (!QFileInfo(capturePath(QStringLiteral("first.png"))).birthTime().isValid())
        GTEST_SKIP() << "this file system keeps no birth times";
    // Birth times come from the kernel's coarse clock; a short pause puts the second file in a later tick.
    QThread::msleep(20);
    makeFile(QStringLiteral("second.png"));
    // Modification times say the opposite of the birth times.
    QFile first(capturePath(QStringLiteral("first.png")));
    ASSERT_TRUE(first.open(QIODevice::ReadWrite));
    // Moving first.png's modification time a day ahead would put it first if modification times
    // decided; expecting second.png first shows birth time wins.
    ASSERT_TRUE(first.setFileTime(QDateTime::currentDateTimeUtc().addDays(1), QFileDevice::FileModificationTime));
    EXPECT_EQ(namesOf(service.recentCaptures()), QStringList({ "second.png", "first.png" }));
}

// The fixture never creates the captures folder, so listing it must return nothing.
TEST_F(CaptureServiceTest, anUnreadableFolderListsNothing)
{
    EXPECT_TRUE(service.recentCaptures().isEmpty());
}

TEST_F(CaptureServiceTest, demoCaptureDrawsTheCardAndReplacesAnEarlierOne)
{
    // The old content is not an image, so a decodable 1280 by 800 result proves the file was
    // replaced.
    makeFile(QStringLiteral("Glimplet Demo.png"), "an older demo");
    const auto url = service.makeDemoCapture();
    ASSERT_TRUE(url.has_value()) << message(url.error()).toStdString();
    EXPECT_EQ(url->toLocalFile(), capturePath(QStringLiteral("Glimplet Demo.png")));

    const QImage image(url->toLocalFile());
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.size(), QSize(1280, 800));
    EXPECT_EQ(ImageDensity::densityOfFile(url->toLocalFile()).x, 72);
    // Probes in the card's own bottom-left coordinates, turned into image rows.
    auto pixel = [&](int x, int y) { return image.pixel(x, 799 - y); };
    // Converts float components to QRgb the same way the drawing colours are given.
    auto rgb = [](float r, float g, float b) { return QColor::fromRgbF(r, g, b).rgb(); };
    EXPECT_EQ(pixel(20, 20), rgb(0.95f, 0.96f, 0.98f));
    EXPECT_EQ(pixel(700, 150), qRgb(255, 255, 255)); // the card
    EXPECT_EQ(pixel(200, 300), rgb(0.92f, 0.93f, 0.95f)); // the sidebar
    EXPECT_EQ(pixel(1157, 644), rgb(0.16f, 0.16f, 0.16f)); // the header's squared-off foot
    EXPECT_EQ(pixel(125, 700), rgb(0.95f, 0.96f, 0.98f)); // outside the header's round corner
    EXPECT_EQ(pixel(440, 320), rgb(0.47f, 0.35f, 0.92f)); // first button
    EXPECT_EQ(pixel(1000, 200), rgb(0.47f, 0.35f, 0.92f)); // second button
}

TEST_F(CaptureServiceTest, demoCapturePassesOnTheFileSystemsError)
{
    // A plain file named blocker stands where a folder would have to be created, so the write must
    // fail with a FileError.
    makeFile(QStringLiteral("blocker"));
    CaptureService blocked(settings, fakes.environment(), fakes.overlays,
        capturePath(QStringLiteral("blocker")) + QStringLiteral("/inside"));
    const auto url = blocked.makeDemoCapture();
    ASSERT_FALSE(url.has_value());
    EXPECT_TRUE(std::holds_alternative<FileError>(url.error()));
    EXPECT_FALSE(message(url.error()).isEmpty());
}

// On a full disk a capture reports the file system's error and replaces nothing: the earlier demo stays byte
// for byte and no half-written capture appears.
class CaptureServiceFullDiskTest : public test::FullDiskTest {
protected:
    // No service member here: each parameter supplies its own disk, and the service's folder is
    // placed on it.
    TemporaryDataHome home;
    UserDefaults defaults { QString() };
    AppSettings settings { defaults };
    FakeCaptureEnvironment fakes;
};

TEST_P(CaptureServiceFullDiskTest, CapturesFailAndReplaceNothing)
{
    const QString folder = disk.filePath(QStringLiteral("Captures"));
    CaptureService service(settings, fakes.environment(), fakes.overlays, folder);
    const auto first = service.makeDemoCapture();
    ASSERT_TRUE(first.has_value());
    QFile demo(first->toLocalFile());
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
    const QByteArray stored = demo.readAll();
    demo.close();

    QImage shot(64, 48, QImage::Format_RGB32);
    shot.fill(Qt::darkCyan);
    // Both writes happen while the disk is full; room is made again before any ASSERT, which would
    // otherwise leave the test early with the disk still full.
    ASSERT_TRUE(disk.makeFull());
    const auto again = service.makeDemoCapture();
    const auto captured = writePNG(shot, folder + QStringLiteral("/Screenshot.png"));
    disk.makeRoom();
    ASSERT_FALSE(again.has_value());
    EXPECT_TRUE(std::holds_alternative<FileError>(again.error()));
    EXPECT_FALSE(message(again.error()).isEmpty());
    ASSERT_FALSE(captured.has_value());
    EXPECT_EQ(captured.error().kind(), CaptureError::Kind::failed);
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
    EXPECT_EQ(demo.readAll(), stored);
    // Listing with Hidden also catches leftover temporary or partial files, so only the first demo
    // may remain.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList { "Glimplet Demo.png" });
}

// One instance per full-disk kind, each named by testName.
INSTANTIATE_TEST_SUITE_P(
    Disks, CaptureServiceFullDiskTest, ::testing::ValuesIn(test::FullDisk::kinds()), test::FullDisk::testName);
