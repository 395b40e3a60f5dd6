#include "app/shell/CaptureLibraryGrid.h"
#include "app/shell/CaptureThumbnailCache.h"

#include "support/QtPrinters.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace glimplet;

namespace {

TEST(CaptureGridGeometry, adaptiveColumnsStayBetween190And240PointsAndStartAtTheLeadingEdge)
{
    struct Case {
        int width;
        int columns;
        int cellWidth;
    };
    // The window's own minimum (620) fits two columns at their widest; wider windows add columns once a
    // further 190 points and a gap fit.
    for (const Case& c : { Case { 620, 2, 240 }, Case { 660, 3, 197 }, Case { 1000, 4, 229 },
             Case { 250, 1, 210 }, Case { 100, 1, 190 } }) {
        const CaptureGridGeometry grid = CaptureGridGeometry::make(c.width, 7);
        EXPECT_EQ(grid.columns, c.columns) << c.width;
        EXPECT_EQ(grid.cellWidth, c.cellWidth) << c.width;
        EXPECT_EQ(grid.cellRect(0).topLeft(), QPoint(20, 20));
    }
    const CaptureGridGeometry grid = CaptureGridGeometry::make(1000, 7);
    EXPECT_EQ(grid.cellRect(5), QRect(20 + 229 + 14, 20 + 223 + 14, 229, 223));
    EXPECT_EQ(grid.contentHeight(), 20 + 223 + 14 + 223 + 20);
    EXPECT_EQ(CaptureGridGeometry::make(1000, 0).contentHeight(), 40);
}

TEST(CaptureGridGeometry, findsTheCellsOfAScrolledBand)
{
    const CaptureGridGeometry grid = CaptureGridGeometry::make(1000, 30); // 4 columns, 8 rows
    EXPECT_EQ(grid.indexesBetween(0, 100), std::make_pair(0, 4));
    EXPECT_EQ(grid.indexesBetween(-500, 10), std::make_pair(0, 0));
    // Rows start at 20 + r·237; a band from row 2's top into row 3 takes both rows.
    EXPECT_EQ(grid.indexesBetween(20 + 2 * 237, 20 + 3 * 237 + 1), std::make_pair(8, 16));
    EXPECT_EQ(grid.indexesBetween(0, 100000), std::make_pair(0, 30));
}

TEST(CaptureThumbnailCache, fillShowsTheCentreOfThePictureAtEveryCardWidth)
{
    EXPECT_EQ(CaptureThumbnailCache::fillSourceRect({ 400, 100 }, { 200, 100 }), QRectF(100, 0, 200, 100));
    EXPECT_EQ(CaptureThumbnailCache::fillSourceRect({ 100, 400 }, { 200, 100 }), QRectF(0, 175, 100, 50));
    EXPECT_EQ(CaptureThumbnailCache::fillSourceRect({ 0, 400 }, { 200, 100 }), QRectF());

    // A tall scrolling capture: the narrowest card shows the most height, the widest sets the scale.
    QImage tall(1000, 20000, QImage::Format_RGB32);
    tall.fill(Qt::white);
    const QImage thumbnail = CaptureThumbnailCache::fillThumbnail(tall, 2);
    const double scale = 2 * 222.0 / 1000;
    EXPECT_EQ(thumbnail.width(), qRound(1000 * scale));
    EXPECT_NEAR(thumbnail.height(), 1000 * 140.0 / 172 * scale, 2);
    // Filling either card from the thumbnail shows the same share of the picture as filling it from the
    // picture itself: the thumbnail keeps the full width and the narrow card's height.
    const double keptShare = (1000 * 140.0 / 172) / 20000;
    for (const QSizeF area : { QSizeF(172, 140), QSizeF(222, 140) }) {
        const QRectF fromPicture = CaptureThumbnailCache::fillSourceRect(tall.size(), area);
        const QRectF fromThumbnail = CaptureThumbnailCache::fillSourceRect(thumbnail.size(), area);
        EXPECT_NEAR(fromThumbnail.width() / thumbnail.width(), fromPicture.width() / 1000, 0.01);
        EXPECT_NEAR(fromThumbnail.height() / thumbnail.height() * keptShare, fromPicture.height() / 20000, 0.001);
    }
    // A small picture is never enlarged.
    QImage small(50, 20, QImage::Format_RGB32);
    small.fill(Qt::red);
    const QSize smallThumbnail = CaptureThumbnailCache::fillThumbnail(small, 2).size();
    EXPECT_EQ(smallThumbnail.height(), 20);
    EXPECT_LE(smallThumbnail.width(), 50);
}

TEST(CaptureThumbnailCache, decodesOffTheMainThreadAndKnowsUnreadableFiles)
{
    QTemporaryDir folder;
    const QString picture = folder.filePath("p.png");
    const QString broken = folder.filePath("broken.png");
    QImage image(1400, 700, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an image");
    file.close();

    CaptureThumbnailCache cache;
    QSignalSpy ready(&cache, &CaptureThumbnailCache::thumbnailReady);
    EXPECT_EQ(cache.cached(picture), std::nullopt);
    cache.request(picture, 1);
    cache.request(picture, 1); // one decode per file at a time
    cache.request(broken, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready.size() == 2; }, 5000));
    QTest::qWait(20);
    EXPECT_EQ(ready.size(), 2);
    ASSERT_TRUE(cache.cached(picture).has_value());
    // Decoded at the size the fill needs (280 × 140), then kept to what the widest card shows.
    EXPECT_EQ(cache.cached(picture)->size(), QSize(222, 140));
    EXPECT_EQ(cache.cached(picture)->pixelColor(10, 10), QColor(Qt::blue));
    ASSERT_TRUE(cache.cached(broken).has_value());
    EXPECT_TRUE(cache.cached(broken)->isNull());

    // A rewritten file is decoded again.
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(picture));
    QFile(picture).setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    EXPECT_EQ(cache.cached(picture), std::nullopt);
}

TEST(CaptureThumbnailCache, storedPreviewsServeTheNextOpenAndAreNeverStale)
{
    QTemporaryDir folder;
    const QString picture = folder.filePath("p.png");
    const QString store = folder.filePath("thumbnails");
    QImage image(1400, 700, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture));
    const auto previewOf = [&](const QString& storeFolder) {
        CaptureThumbnailCache cache({ .folder = storeFolder });
        QSignalSpy ready(&cache, &CaptureThumbnailCache::thumbnailReady);
        cache.request(picture, 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return ready.size() == 1; }, 5000));
        return cache.cached(picture).value_or(QImage());
    };
    EXPECT_EQ(previewOf(store).pixelColor(10, 10), QColor(Qt::blue));

    // The capture's bytes are replaced by garbage of the same length and time: a later open shows the stored
    // preview without decoding the capture.
    const auto setModified = [&](const QDateTime& time) {
        QFile file(picture);
        return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
    };
    const QDateTime modified = QFileInfo(picture).lastModified();
    QFile file(picture);
    const qint64 size = file.size();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
    file.close();
    ASSERT_TRUE(setModified(modified));
    EXPECT_EQ(previewOf(store).pixelColor(10, 10), QColor(Qt::blue));

    // A rewritten capture (new time) is decoded again, not served from the store.
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(picture));
    ASSERT_TRUE(setModified(modified.addSecs(5)));
    EXPECT_EQ(previewOf(store).pixelColor(10, 10), QColor(Qt::green));

    // A store that cannot be written still gives the preview.
    QFile blocker(folder.filePath("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(previewOf(blocker.fileName() + "/thumbnails").pixelColor(10, 10), QColor(Qt::green));
}

TEST(CaptureThumbnailCache, keepsWithinItsMemoryBudgetDroppingTheLeastRecentlyUsed)
{
    QTemporaryDir folder;
    QStringList pictures;
    for (int i = 0; i < 6; ++i) {
        QImage image(1400, 700, QImage::Format_RGB32);
        image.fill(QColor(i * 40, 0, 0));
        pictures.append(folder.filePath(QStringLiteral("p%1.png").arg(i)));
        ASSERT_TRUE(image.save(pictures.last()));
    }
    const qint64 onePreview = 222 * 140 * 4;
    CaptureThumbnailCache cache({ .memoryBudget = 3 * onePreview });
    QSignalSpy ready(&cache, &CaptureThumbnailCache::thumbnailReady);
    for (int i = 0; i < 6; ++i) {
        cache.request(pictures[i], 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ready.size() == i + 1; }, 5000));
        if (i == 2)
            EXPECT_TRUE(cache.cached(pictures[0])); // used again: the second picture goes first
        EXPECT_LE(cache.memoryInUse(), 3 * onePreview);
    }
    EXPECT_TRUE(cache.cached(pictures[5]));
    EXPECT_FALSE(cache.cached(pictures[1]));
    EXPECT_EQ(cache.memoryInUse(), 3 * onePreview);
    // A dropped preview comes back on request.
    cache.request(pictures[1], 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cache.cached(pictures[1]).has_value(); }, 5000));
}

} // namespace
