/*
 * Checks that PNGs written by ImageEncoder carry their scale as a pHYs density, and that
 * ImageDensity reads it back as a DPI and a point size. The helpers parse the PNG chunk list on
 * their own and verify each chunk's CRC with zlib, so they can find, drop or rewrite the pHYs
 * chunk to build unusual inputs. A missing or unusable density counts as 72 DPI, and formats
 * without pHYs give one point per pixel. The encoder's file writes must also honour the replace
 * choice and, on a full disk, keep the old file and leave nothing new.
 */
#include "platform/images/ImageDensity.h"

#include "platform/images/ImageEncoder.h"
#include "platform/images/ImageLoader.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <zlib.h>

namespace glimplet {

namespace {

// One chunk as it sits in the file. The offset points at the length field, so a chunk can be
// removed or patched by position.
struct Chunk {
    QByteArray type;
    QByteArray body;
    qsizetype offset = 0; // of the length field
};

// Walks every chunk of a PNG and checks its CRC, independently of the code under test.
std::vector<Chunk> chunks(const QByteArray& png)
{
    std::vector<Chunk> result;
    EXPECT_TRUE(png.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)));
    qsizetype at = 8;
    // Each chunk is 4 bytes of length, 4 of type, the body and a 4-byte CRC, which is 12 bytes
    // plus the body. The loop stops once fewer than 12 bytes remain.
    while (at + 12 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        Chunk chunk { png.mid(at + 4, 4), png.mid(at + 8, length), at };
        const quint32 crc = qFromBigEndian<quint32>(png.constData() + at + 8 + length);
        // The CRC covers the type and body but not the length field.
        const QByteArray covered = png.mid(at + 4, 4 + length);
        EXPECT_EQ(
            crc, quint32(crc32(0, reinterpret_cast<const Bytef*>(covered.constData()), uInt(covered.size()))))
            << chunk.type.toStdString();
        result.push_back(chunk);
        at += 12 + length;
    }
    // Landing exactly on the end shows that the chunk lengths tile the file with no stray bytes.
    EXPECT_EQ(at, png.size());
    return result;
}

const Chunk* find(const std::vector<Chunk>& all, const char* type)
{
    for (const Chunk& c : all) {
        if (c.type == type)
            return &c;
    }
    return nullptr;
}

QByteArray withoutChunk(const QByteArray& png, const char* type)
{
    const auto all = chunks(png);
    const Chunk* c = find(all, type);
    if (!c)
        return png;
    QByteArray copy = png;
    // Removes the whole chunk, from length to CRC. The other chunks stay valid because each CRC
    // covers only its own chunk.
    copy.remove(c->offset, 12 + c->body.size());
    return copy;
}

// Rewrites the pHYs body (and its CRC) in place.
QByteArray withPhys(const QByteArray& png, quint32 x, quint32 y, char unit)
{
    const auto all = chunks(png);
    const Chunk* c = find(all, "pHYs");
    EXPECT_NE(c, nullptr);
    QByteArray copy = png;
    // A pHYs body is 9 bytes: pixels per unit across and pixels per unit down, each a big-endian
    // 32-bit value, then the unit byte, where 1 means metre.
    QByteArray body(9, '\0');
    qToBigEndian(x, body.data());
    qToBigEndian(y, body.data() + 4);
    body[8] = unit;
    // The body starts 8 bytes past the length field, and the replacement keeps its 9-byte length,
    // so no other chunk moves.
    copy.replace(c->offset + 8, 9, body);
    // The new CRC spans the 4-byte type plus the 9-byte body, and it goes right after the body at
    // 8 + 9 = 17 bytes past the length field.
    const QByteArray covered = copy.mid(c->offset + 4, 13);
    QByteArray crc(4, '\0');
    qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(covered.constData()), 13)), crc.data());
    copy.replace(c->offset + 17, 4, crc);
    return copy;
}

QImage solid(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    // A half-transparent colour, so the round trip also shows that alpha is kept.
    image.fill(qRgba(10, 200, 30, 128));
    return image;
}

} // namespace

TEST(ImageDensity, PngPhysSaysSeventyTwoTimesTheScale)
{
    struct Case {
        qreal scale;
        quint32 dotsPerMeter;
        qreal dpi;
    };
    // Dots per metre are the DPI divided by 0.0254 and rounded: 72 / 0.0254 ≈ 2834.6 gives 2835,
    // and 108 / 0.0254 ≈ 4252.0 gives 4252. Reading back must give the whole DPI exactly, although
    // 2835 × 0.0254 ≈ 72.009.
    const Case cases[] = { { 1, 2835, 72 }, { 2, 5669, 144 }, { 3, 8504, 216 }, { 1.5, 4252, 108 } };
    for (const Case& c : cases) {
        const auto png = ImageEncoder::png(solid(300, 200), c.scale);
        ASSERT_TRUE(png.has_value());
        const auto all = chunks(*png);
        const Chunk* phys = find(all, "pHYs");
        ASSERT_NE(phys, nullptr) << c.scale;
        ASSERT_EQ(phys->body.size(), 9);
        EXPECT_EQ(qFromBigEndian<quint32>(phys->body.constData()), c.dotsPerMeter) << c.scale;
        EXPECT_EQ(qFromBigEndian<quint32>(phys->body.constData() + 4), c.dotsPerMeter) << c.scale;
        EXPECT_EQ(phys->body.at(8), 1) << "unit: metre";
        // pHYs precedes the pixel data, as readers expect.
        EXPECT_LT(phys->offset, find(all, "IDAT")->offset);

        EXPECT_EQ(ImageDensity::densityOfData(*png), (Dpi { c.dpi, c.dpi })) << c.scale;
        // Point size is pixels divided by the scale, so 300×200 at scale 1.5 is 200 × 133.33.
        EXPECT_EQ(ImageDensity::pointSizeOfData(*png), QSizeF(300 / c.scale, 200 / c.scale)) << c.scale;
        // The pixels survive the trip.
        const auto decoded = ImageLoader::loadData(*png);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->pixel(150, 100), qRgba(10, 200, 30, 128));
    }
}

TEST(ImageDensity, PointSizeOfARetinaCapture)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Screenshot.png"));
    ASSERT_TRUE(ImageEncoder::writePng(path, solid(2880, 1800), 2, ImageEncoder::Replace::No).has_value());
    EXPECT_EQ(ImageDensity::densityOfFile(path), (Dpi { 144, 144 }));
    // 2880×1800 pixels at 144 DPI are 1440×900 points.
    EXPECT_EQ(ImageDensity::pointSizeOfFile(path), QSizeF(1440, 900));
}

TEST(ImageDensity, MissingOrUnusablePhysCountsAsSeventyTwo)
{
    const QByteArray png = *ImageEncoder::png(solid(300, 200), 2);
    struct Case {
        const char* name;
        QByteArray bytes;
        QSizeF points;
    };
    // With x at 5669 (144 DPI) and y at 2835 (72 DPI), each axis uses its own density: 300 / 2 =
    // 150 across and 200 down. At 4000 dots per metre, 4000 × 0.0254 = 101.6 DPI is not snapped to
    // a whole number, so 300 pixels become about 212.6 points. An unknown unit, or a zero density
    // on one axis, drops the density for both axes.
    const Case cases[] = {
        { "no pHYs", withoutChunk(png, "pHYs"), { 300, 200 } },
        { "unit unknown", withPhys(png, 5669, 5669, 0), { 300, 200 } },
        { "zero density", withPhys(png, 0, 5669, 1), { 300, 200 } },
        { "different across and down", withPhys(png, 5669, 2835, 1), { 150, 200 } },
        { "not a whole DPI", withPhys(png, 4000, 4000, 1),
            { 300 * 72 / (4000 * 0.0254), 200 * 72 / (4000 * 0.0254) } },
    };
    for (const Case& c : cases) {
        // Each altered file must still decode, so a density result cannot come from a broken PNG.
        ASSERT_TRUE(ImageLoader::loadData(c.bytes).has_value()) << c.name;
        const auto points = ImageDensity::pointSizeOfData(c.bytes);
        ASSERT_TRUE(points.has_value()) << c.name;
        EXPECT_NEAR(points->width(), c.points.width(), 1e-9) << c.name;
        EXPECT_NEAR(points->height(), c.points.height(), 1e-9) << c.name;
    }
    // Other formats carry no pHYs: one pixel is one point.
    const auto tiff = ImageEncoder::tiff(solid(30, 20), 2);
    ASSERT_TRUE(tiff.has_value());
    EXPECT_EQ(ImageDensity::pointSizeOfData(*tiff), QSizeF(30, 20));
    // Bytes that are no image give no size, and a bare signature with no chunks gives no density.
    EXPECT_FALSE(ImageDensity::pointSizeOfData(QByteArray("nothing")).has_value());
    EXPECT_FALSE(ImageDensity::pngDensity(QByteArray("\x89PNG\r\n\x1a\n", 8)).has_value());
}

TEST(ImageEncoder, WritingRespectsTheReplaceChoice)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.png"));
    // Replace::No refuses an existing path with an Exists error and leaves the first image's 10×10
    // pixels in place.
    ASSERT_TRUE(ImageEncoder::writePng(path, solid(10, 10), 1, ImageEncoder::Replace::No).has_value());
    const auto taken = ImageEncoder::writePng(path, solid(20, 20), 1, ImageEncoder::Replace::No);
    ASSERT_FALSE(taken.has_value());
    EXPECT_EQ(taken.error().kind, FileError::Kind::Exists);
    EXPECT_EQ(ImageLoader::properties(path)->storedSize, QSize(10, 10));

    // 20×20 pixels written at scale 2 read back as 10×10 points.
    ASSERT_TRUE(ImageEncoder::writePng(path, solid(20, 20), 2, ImageEncoder::Replace::Yes).has_value());
    EXPECT_EQ(ImageDensity::pointSizeOfFile(path), QSizeF(10, 10));

    // A null image fails without creating any file.
    const auto null = ImageEncoder::writePng(
        dir.filePath(QStringLiteral("b.png")), QImage(), 1, ImageEncoder::Replace::No);
    ASSERT_FALSE(null.has_value());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("b.png"))));
}

// On a full disk writing a capture's PNG fails: a replaced file stays byte for byte, a new one never appears.
class ImageEncoderFullDiskTest : public test::FullDiskTest { };

TEST_P(ImageEncoderFullDiskTest, AFailedWriteKeepsTheOldImageAndLeavesNothingNew)
{
    const QString path = disk.filePath(QStringLiteral("a.png"));
    ASSERT_TRUE(ImageEncoder::writePng(path, solid(10, 10), 1, ImageEncoder::Replace::No).has_value());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    file.close();

    // Both writes happen while the disk is full: one replaces a.png and one creates b.png.
    ASSERT_TRUE(disk.makeFull());
    const auto replaced = ImageEncoder::writePng(path, solid(20, 20), 2, ImageEncoder::Replace::Yes);
    const auto created
        = ImageEncoder::writePng(disk.filePath(QStringLiteral("b.png")), solid(20, 20), 1, ImageEncoder::Replace::No);
    // Room is made before the assertions, because a failing ASSERT returns from the test at once
    // and would leave the disk full.
    disk.makeRoom();
    ASSERT_FALSE(replaced.has_value());
    ASSERT_FALSE(created.has_value());
    EXPECT_FALSE(replaced.error().message.isEmpty());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), stored);
    // Listing hidden entries too shows that no other file, hidden or not, is left beside a.png.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "a.png" });
}

// Runs the full-disk test once for each kind that FullDisk::kinds() offers, named by
// FullDisk::testName.
INSTANTIATE_TEST_SUITE_P(
    Disks, ImageEncoderFullDiskTest, ::testing::ValuesIn(test::FullDisk::kinds()), test::FullDisk::testName);

} // namespace glimplet
