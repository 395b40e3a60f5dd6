// The desktop wallpapers offered as backdrops: which files are listed, in what order, and their thumbnails.
#include "editor/panels/backdrop/SystemWallpapers.h"
#include "editor/panels/backdrop/WallpaperGrid.h"
#include "editor/panels/backdrop/WallpaperThumbnail.h"
#include "editor/panels/sections/BackgroundSection.h"
#include "support/OrientedJpeg.h"
#include "support/PanelHarness.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <algorithm>
#include <ctime>
#include <gtest/gtest.h>
#include <iostream>

namespace glimplet {
namespace {

// Keeps only the last path component, so results compare without the temporary folder's path.
QStringList namesOf(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths)
        names.append(QDir(path).dirName());
    return names;
}

// Creates the entries under `folder`: a trailing "/" makes a folder, anything else a small file.
void createEntries(const QString& folder, const QStringList& entries)
{
    // Creates the folder first so a missing folder can be filled. An entry like "inner/Deep.png"
    // needs "inner/" to appear earlier in the list.
    QDir().mkpath(folder);
    for (const QString& entry : entries) {
        if (entry.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(folder + QLatin1Char('/') + entry);
            continue;
        }
        QFile file(folder + QLatin1Char('/') + entry);
        // ASSERT in a void helper only returns from the helper; the test goes on and fails later
        // on its expected list.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
}

TEST(SystemWallpapers, ListsDirectPictureFilesOfEveryFolderInFileNameOrder)
{
    struct Case {
        const char* what;
        QStringList first;
        QStringList second;
        QStringList expected;
    };
    // Each case fills the first and second folder and lists the names expected back, in order,
    // across both folders.
    const Case cases[] = {
        { "neither folder exists", {}, {}, {} },
        { "upper-case extensions count, other kinds do not",
            { "Beach.HEIC", "Dune.JPG", "Lake.jpeg", "Hill.png", "Clip.mov", "notes.txt", "noextension" }, {},
            { "Beach.HEIC", "Dune.JPG", "Hill.png", "Lake.jpeg" } },
        { "hidden entries are skipped", { ".DS_Store", ".hidden.png", "Shown.png" }, {}, { "Shown.png" } },
        { "sub-folders are not entered, but one named like a picture is listed",
            { "inner/", "inner/Deep.png", "Album.png/", "Top.jpg" }, {}, { "Album.png", "Top.jpg" } },
        { "digits compare by value, case is ignored", { "Picture 10.png", "picture 2.png", "Picture 1.png" },
            {}, { "Picture 1.png", "picture 2.png", "Picture 10.png" } },
        { "leading zeros and longer names", { "b01.png", "a.png", "b1x.png", "B1.png", "a1.png" }, {},
            { "a.png", "a1.png", "b01.png", "B1.png", "b1x.png" } },
        { "the same name in both folders is listed twice, the first folder's first", { "Same.png", "B.png" },
            { "A.png", "Same.png" }, { "A.png", "B.png", "Same.png", "Same.png" } },
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("first"));
        const QString second = dir.filePath(QStringLiteral("second"));
        // An empty list leaves its folder uncreated, which is how the case with no folders is
        // built.
        if (!c.first.isEmpty())
            createEntries(first, c.first);
        if (!c.second.isEmpty())
            createEntries(second, c.second);
        const QStringList files = SystemWallpapers::list({ first, second });
        EXPECT_EQ(namesOf(files), c.expected) << c.what;
        // In the duplicate case, the third listed file must be the first folder's copy of
        // Same.png.
        if (c.first.contains(QStringLiteral("Same.png")))
            EXPECT_TRUE(files.value(2).startsWith(first)) << c.what;
    }
}

TEST(SystemWallpapers, IsReadOnceAndKeptForTheRun)
{
    QTemporaryDir dir;
    createEntries(dir.path(), { "One.png" });
    SystemWallpapers wallpapers({ dir.path() });
    EXPECT_EQ(namesOf(wallpapers.files()), QStringList { QStringLiteral("One.png") });
    // A file added after the first read is not picked up; files() keeps returning the list read
    // when the object was built.
    createEntries(dir.path(), { "Two.png" });
    EXPECT_EQ(wallpapers.files().size(), 1);
    EXPECT_EQ(SystemWallpapers::defaultFolders().first(), QStringLiteral("/usr/share/backgrounds"));
}

QImage picture(int width, int height)
{
    // Left half red, right half blue; `width - width / 2` covers odd widths. The orientation check
    // reads these colours back.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, Qt::red);
    painter.fillRect(width / 2, 0, width - width / 2, height, Qt::blue);
    return image;
}

// Lets every started decode finish and deliver.
void settleDecodes()
{
    // Waits until every decode in the thread pool has finished. The processEvents calls then
    // deliver the results to the thumbnails on the main thread.
    WallpaperThumbnail::decoders().waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

TEST(WallpaperThumbnail, DecodesAtMost180PixelsUprightOffTheMainThreadAndKeepsThePlaceholderOnFailure)
{
    QTemporaryDir dir;
    struct Case {
        const char* what;
        QString name;
        QByteArray bytes;
        QSize expected; // empty: stays the placeholder
    };
    // The longer side is bounded to 180. 1800 × 1200 scales by 0.1 to 180 × 120, and 400 × 600 by
    // 0.3 to 120 × 180. 90 × 60 is already within the bound and is kept. The orientation-6 JPEG is
    // 240 × 360 when upright and scales by 0.5 to 120 × 180. The damaged file leaves the
    // placeholder.
    const Case cases[] = {
        { "landscape", QStringLiteral("wide.png"), encodeImage(picture(1800, 1200), "png"), QSize(180, 120) },
        { "portrait", QStringLiteral("tall.png"), encodeImage(picture(400, 600), "png"), QSize(120, 180) },
        { "smaller than the bound", QStringLiteral("small.png"), encodeImage(picture(90, 60), "png"),
            QSize(90, 60) },
        // Stored 360 × 240, to be shown turned a quarter: upright it is 120 × 180.
        { "EXIF orientation 6", QStringLiteral("turned.jpg"), jpegWithOrientation(picture(360, 240), 6),
            QSize(120, 180) },
        { "damaged", QStringLiteral("broken.png"), QByteArray("\x89PNG\r\n\x1a\nnot really", 18), QSize() },
    };
    for (const Case& c : cases) {
        WallpaperThumbnail thumbnail(writeTestFile(dir, c.name, c.bytes), QSize(24, 24), 5);
        EXPECT_FALSE(thumbnail.isLoaded()) << c.what; // nothing is decoded before it shows
        thumbnail.show();
        EXPECT_FALSE(thumbnail.isLoaded()) << c.what; // the decode runs off the main thread
        settleDecodes();
        EXPECT_EQ(thumbnail.isLoaded(), !c.expected.isEmpty()) << c.what;
        if (!c.expected.isEmpty())
            EXPECT_EQ(thumbnail.image().size(), c.expected) << c.what;
    }
    // Turned upright, the stored left (red) half is on top.
    WallpaperThumbnail turned(dir.filePath(QStringLiteral("turned.jpg")), QSize(24, 24), 5);
    turned.show();
    settleDecodes();
    ASSERT_TRUE(turned.isLoaded());
    // In the upright 120 × 180 thumbnail, (60, 20) lies in the top half and (60, 160) in the
    // bottom half.
    EXPECT_GT(qRed(turned.image().pixel(60, 20)), 200);
    EXPECT_GT(qBlue(turned.image().pixel(60, 160)), 200);
}

TEST(WallpaperGrid, OpensWithin100MillisecondsWith200PicturesAndFillsInAfterwards)
{
    QTemporaryDir dir;
    const QByteArray bytes = encodeImage(picture(1200, 800), "png");
    for (int i = 0; i < 200; ++i)
        writeTestFile(dir, QStringLiteral("Wallpaper %1.png").arg(i), bytes);

    PanelHarness panel;
    panel.sidebar.reset();
    panel.document.setBackgroundMode(BackgroundMode::wallpaper);
    // Replaces the harness's wallpaper list with the 200 files just written, before the sidebar is
    // built.
    panel.wallpapers = SystemWallpapers({ dir.path() });

    // The main thread's own time, so that other work on a loaded machine (the whole suite runs in parallel)
    // does not count; the decoders run on other threads and do not count either.
    const auto mainThreadMs = [] {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
    };
    const qint64 start = mainThreadMs();
    // Open: listed, built, laid out, painted and back to an idle event loop, with placeholders where the
    // thumbnails will be (their decoding has started).
    auto sidebar = std::make_unique<InspectorSidebar>(*panel.model);
    sidebar->resize(272, 700);
    sidebar->show();
    sidebar->repaint();
    QCoreApplication::processEvents();
    const qint64 elapsed = mainThreadMs() - start;
    auto* opened = qobject_cast<BackgroundSection*>(sidebar->section());
    ASSERT_TRUE(opened);
    // The grid did not wait for the pictures: they are still being decoded.
    const QList<WallpaperSwatch*> shown = opened->wallpaperGrid()->swatches();
    // Fewer loaded thumbnails than swatches shows that opening did not wait for the decodes.
    EXPECT_LT(std::count_if(shown.begin(), shown.end(),
                  [](WallpaperSwatch* swatch) { return swatch->thumbnail()->isLoaded(); }),
        shown.size());
    std::cout << "wallpaper grid with 200 pictures opened in " << elapsed << " ms of the main thread\n";
    EXPECT_LE(elapsed, 100);

    auto* section = qobject_cast<BackgroundSection*>(sidebar->section());
    ASSERT_TRUE(section);
    const QList<WallpaperSwatch*> swatches = section->wallpaperGrid()->swatches();
    // Only 20 swatches are built from the 200 files. Because digits compare by value, they are
    // Wallpaper 0 to Wallpaper 19, and the tooltip drops the extension.
    ASSERT_EQ(swatches.size(), 20);
    EXPECT_EQ(swatches.first()->objectName(), QStringLiteral("Wallpaper 0.png"));
    EXPECT_EQ(swatches.last()->objectName(), QStringLiteral("Wallpaper 19.png"));
    EXPECT_EQ(swatches.first()->toolTip(), QStringLiteral("Wallpaper 0"));
    // Once the decodes are delivered, every one of the 20 built swatches has its thumbnail.
    settleDecodes();
    for (WallpaperSwatch* swatch : swatches)
        EXPECT_TRUE(swatch->thumbnail()->isLoaded()) << swatch->objectName().toStdString();
}

} // namespace
} // namespace glimplet
