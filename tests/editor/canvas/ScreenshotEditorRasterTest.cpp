/*
 * Exercises ScreenshotEditorRaster. makeRasterTiles cuts an image into tiles of at most 2048
 * pixels that point into the whole image's pixels and outlive it, leaves images that need no
 * tiling untiled, and returns nothing when stopped before tiling. loadRaster reads a file, turns
 * it by its EXIF orientation, and gives nothing for missing, non-image or truncated files. Helper
 * functions build JPEGs with a chosen orientation and write bytes into a temporary folder.
 */
#include "editor/canvas/render/ScreenshotEditorRaster.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

// One byte a pixel keeps the big cases small; the tiles must share whatever format the image has. Tiling
// never reads the pixels, so they are left as they come.
QImage grey(int width, int height)
{
    return QImage(width, height, QImage::Format_Grayscale8);
}

// expected and indices pair up by position, so expected[i] is the rect of tile indices[i].
struct TileCase {
    QSize size;
    int count;
    QList<QRect> expected; // the tiles checked by position in the list (index, rect)
    QList<int> indices;
};

class RasterTiles : public ::testing::TestWithParam<TileCase> { };

TEST_P(RasterTiles, CutsTheImageIntoTheExpectedTiles)
{
    const TileCase& c = GetParam();
    const QImage image = grey(c.size.width(), c.size.height());
    const std::optional<ScreenshotEditorRaster> raster = ScreenshotEditorRaster::makeRasterTiles(image);
    ASSERT_TRUE(raster);
    EXPECT_EQ(raster->image.size(), c.size);
    ASSERT_EQ(raster->tiles.size(), c.count);
    // Only the listed tiles are checked by rect; the loop below checks every tile's invariants.
    for (qsizetype i = 0; i < c.indices.size(); ++i)
        EXPECT_EQ(raster->tiles[c.indices[i]].pixelRect, c.expected[i]) << "tile " << c.indices[i];

    // Row by row, each tile at a multiple of 2048, covering the image exactly once.
    qint64 area = 0;
    for (qsizetype i = 0; i < raster->tiles.size(); ++i) {
        const ScreenshotEditorRaster::Tile& tile = raster->tiles[i];
        EXPECT_EQ(tile.pixelRect.x() % 2048, 0);
        EXPECT_EQ(tile.pixelRect.y() % 2048, 0);
        EXPECT_EQ(tile.image.size(), tile.pixelRect.size());
        EXPECT_TRUE(QRect(QPoint(0, 0), c.size).contains(tile.pixelRect));
        if (i > 0) {
            const QRect previous = raster->tiles[i - 1].pixelRect;
            EXPECT_TRUE(previous.y() < tile.pixelRect.y()
                || (previous.y() == tile.pixelRect.y() && previous.x() < tile.pixelRect.x()));
        }
        area += qint64(tile.pixelRect.width()) * tile.pixelRect.height();
    }
    // The area check runs only when there are tiles, since an untiled raster covers nothing.
    if (c.count > 0) {
        EXPECT_EQ(area, qint64(c.size.width()) * c.size.height());
    }
}

// In these cases tiles appear only once a side passes 8192: 8192 × 8192 gets none, 8193 × 10 gets
// 4 full columns and one 1-pixel column. 10000 × 3000 gets 5 columns (4 × 2048 = 8192, then 1808)
// by 2 rows (2048, then 952). 1200 × 20000 gets one column of 10 rows, the last from 9 × 2048 =
// 18432 with 1568 left.
INSTANTIATE_TEST_SUITE_P(TileTable, RasterTiles,
    ::testing::Values(TileCase { { 8192, 8192 }, 0, {}, {} }, TileCase { { 8192, 100 }, 0, {}, {} },
        TileCase { { 8193, 10 }, 5,
            { QRect(0, 0, 2048, 10), QRect(6144, 0, 2048, 10), QRect(8192, 0, 1, 10) }, { 0, 3, 4 } },
        TileCase { { 10000, 3000 }, 10,
            { QRect(0, 0, 2048, 2048), QRect(8192, 0, 1808, 2048), QRect(0, 2048, 2048, 952),
                QRect(8192, 2048, 1808, 952) },
            { 0, 4, 5, 9 } },
        TileCase {
            { 1200, 20000 }, 10, { QRect(0, 0, 1200, 2048), QRect(0, 18432, 1200, 1568) }, { 0, 9 } }));

TEST(ScreenshotEditorRaster, TilesSharePixelsWithTheWholeImageAndKeepThemAlive)
{
    QImage image(9000, 40, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    // The red pixel lies in the fifth tile, which starts at x 8192, so in that tile it sits at
    // 8500 − 8192 = 308.
    image.setPixelColor(8500, 20, Qt::red);
    std::optional<ScreenshotEditorRaster> raster = ScreenshotEditorRaster::makeRasterTiles(image);
    ASSERT_TRUE(raster);
    ASSERT_EQ(raster->tiles.size(), 5);
    const QImage& whole = raster->image;
    const uchar* begin = whole.constBits();
    const uchar* end = begin + whole.sizeInBytes();
    for (const ScreenshotEditorRaster::Tile& tile : raster->tiles) {
        // Each tile's first byte lies inside the whole image's buffer, so tiles reuse those
        // pixels.
        EXPECT_GE(tile.image.constBits(), begin);
        EXPECT_LT(tile.image.constBits(), end);
    }
    // A tile handed on outlives the raster and the image it was cut from.
    QImage last = raster->tiles[4].image;
    // Dropping both the raster and the source image leaves the copied tile as the only holder of
    // the pixels.
    raster.reset();
    image = QImage();
    EXPECT_EQ(last.pixelColor(8500 - 8192, 20), QColor(Qt::red));
    EXPECT_EQ(last.pixelColor(0, 0), QColor(Qt::blue));
}

TEST(ScreenshotEditorRaster, CancellationGivesNoPartialRasterButSmallImagesStillLoad)
{
    std::stop_source stop;
    stop.request_stop();
    // An already-stopped token makes the large image, which would be tiled, give no raster at all.
    // The 1920 × 1080 image still loads because it needs no tiles.
    EXPECT_FALSE(ScreenshotEditorRaster::makeRasterTiles(grey(10000, 3000), stop.get_token()));
    const auto small = ScreenshotEditorRaster::makeRasterTiles(grey(1920, 1080), stop.get_token());
    ASSERT_TRUE(small);
    EXPECT_TRUE(small->tiles.isEmpty());
}

QByteArray encodeJpeg(const QImage& image)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    EXPECT_TRUE(writer.write(image));
    return jpeg;
}

// The JPEG with an EXIF block that records `orientation`, or as it is when that is 0.
QByteArray withOrientation(const QByteArray& jpeg, int orientation)
{
    // Orientation 0 means no EXIF block at all, not one that records 0.
    if (orientation == 0)
        return jpeg;
    // Big-endian TIFF header, one IFD entry: Orientation (0x0112), SHORT, count 1.
    QByteArray tiff = QByteArray::fromHex("4d4d002a00000008"
                                          "0001"
                                          "011200030000000100000000"
                                          "00000000");
    // The offset skips the 8-byte header, the 2-byte entry count, and the tag, type and count of
    // the entry, landing on its value, which is written big-endian.
    tiff[8 + 2 + 8] = char(orientation >> 8);
    tiff[8 + 2 + 9] = char(orientation & 0xff);
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // The segment length counts its own two length bytes as well as the payload.
    const int length = int(payload.size()) + 2;
    QByteArray segment = QByteArray::fromHex("ffe1");
    segment.append(char(length >> 8));
    segment.append(char(length & 0xff));
    segment.append(payload);
    // The APP1 segment goes right after the 2-byte start-of-image marker.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

class RasterFiles : public ::testing::Test {
protected:
    // Returns the path even when opening fails; that failure shows only as a test failure.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir folder;
};

TEST_F(RasterFiles, HonoursTheRecordedOrientation)
{
    // Stored 4000 × 3000 with a red block at its top-left corner; orientation 6 turns it a quarter to the
    // right, so the block ends at the top-right corner of a 3000 × 4000 image.
    QImage stored(4000, 3000, QImage::Format_RGB32);
    // Orientation 6 maps stored (x, y) to (2999 − y, x), so the red 400-pixel block lands at x
    // 2600 to 2999 of the turned image. The checks allow for JPEG colour loss.
    stored.fill(Qt::white);
    QPainter(&stored).fillRect(0, 0, 400, 400, Qt::red);
    const QByteArray jpeg = encodeJpeg(stored);

    const auto turned
        = ScreenshotEditorRaster::loadRaster(write(QStringLiteral("six.jpg"), withOrientation(jpeg, 6)));
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->image.size(), QSize(3000, 4000));
    EXPECT_GT(turned->image.pixelColor(2800, 200).red(), 200);
    EXPECT_LT(turned->image.pixelColor(2800, 200).green(), 80);
    EXPECT_GT(turned->image.pixelColor(200, 200).green(), 200);

    // Orientation 1 and no EXIF block both load unturned at 4000 × 3000.
    for (const int orientation : { 1, 0 }) {
        const auto asStored = ScreenshotEditorRaster::loadRaster(
            write(QStringLiteral("plain%1.jpg").arg(orientation), withOrientation(jpeg, orientation)));
        ASSERT_TRUE(asStored) << orientation;
        EXPECT_EQ(asStored->image.size(), QSize(4000, 3000)) << orientation;
        EXPECT_GT(asStored->image.pixelColor(200, 200).red(), 200) << orientation;
    }
}

TEST_F(RasterFiles, UnreadableFilesGiveNoRaster)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    for (int y = 0; y < 200; y += 3)
        QPainter(&image).drawLine(0, y, 300, 200 - y);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");

    // A missing file, text bytes, half of the PNG and its first 40 bytes all give no raster, and
    // only the complete PNG loads.
    EXPECT_FALSE(ScreenshotEditorRaster::loadRaster(folder.filePath(QStringLiteral("missing.png"))));
    EXPECT_FALSE(
        ScreenshotEditorRaster::loadRaster(write(QStringLiteral("text.png"), "not an image at all")));
    EXPECT_FALSE(
        ScreenshotEditorRaster::loadRaster(write(QStringLiteral("cut.png"), png.left(png.size() / 2))));
    EXPECT_FALSE(ScreenshotEditorRaster::loadRaster(write(QStringLiteral("header.png"), png.left(40))));
    ASSERT_TRUE(ScreenshotEditorRaster::loadRaster(write(QStringLiteral("whole.png"), png)));
}

} // namespace
} // namespace glimplet
