/*
 * Tests the still-capture output path: file names built from a capture time, the banded
 * CapturePNGEncoder, writePNG with its density, permissions and name-collision handling, and
 * newest-first sorting of capture items. PNG output is checked two ways. It is decoded back
 * through Qt and compared pixel by pixel, and it is split with readPngChunks so the IDAT stream
 * and IHDR fields can be inspected directly. busyPicture supplies screen-like content that
 * compresses in varied ways, and randomTexture supplies noise.
 */
#include "capture/encoding/CaptureFile.h"

#include "CaptureTestImages.h"
#include "capture/encoding/CapturePNGEncoder.h"
#include "platform/images/ImageDensity.h"
#include "support/QtPrinters.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glimplet {

namespace {

using testing::randomTexture;
using testing::readPngChunks;
using testing::samePixels;

QImage decode(const QByteArray& png)
{
    QImage image;
    // A failed decode leaves a null image, which samePixels then rejects because the sizes differ.
    image.loadFromData(png, "PNG");
    return image;
}

// The zlib stream that the IDAT chunks make together, inflated: nothing when it does not hold together, its
// checksum is wrong or it holds more than `expected` bytes.
std::optional<QByteArray> inflatePixels(const QByteArray& png, qsizetype expected)
{
    const auto chunks = readPngChunks(png);
    if (!chunks)
        return std::nullopt;
    QByteArray stream;
    // IDAT payloads are joined in file order because together they form one zlib stream; a bad CRC
    // on any chunk rejects the file.
    for (const auto& c : *chunks) {
        if (!c.crcMatches)
            return std::nullopt;
        if (c.type == "IDAT")
            stream += c.data;
    }
    // One byte beyond expected is reserved, so a stream exactly one byte too long still inflates
    // and the caller's size check reports it. Anything longer makes uncompress fail for lack of
    // room.
    QByteArray raw(expected + 1, Qt::Uninitialized);
    uLongf length = uLongf(raw.size());
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &length,
            reinterpret_cast<const Bytef*>(stream.constData()), uLong(stream.size()))
        != Z_OK)
        return std::nullopt;
    raw.truncate(qsizetype(length));
    return raw;
}

// A screen-like picture: text, gradients and a noisy photo-like patch.
QImage busyPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(20, 40, 160));
    gradient.setColorAt(1, QColor(240, 130, 30));
    // The gradient fills the top third. Text lines every 14 rows fill the rest, and a noise patch
    // a third of each side is drawn from the centre.
    painter.fillRect(QRect(0, 0, width, height / 3), gradient);
    painter.setPen(Qt::black);
    for (int y = height / 3; y < height; y += 14)
        painter.drawText(4, y, QStringLiteral("The quick brown fox jumps over the lazy dog %1").arg(y));
    painter.drawImage(width / 2, height / 2, testing::randomTexture(width / 3, height / 3, 7));
    return image;
}

TEST(CaptureFileNameTest, IsTheLocalTimeInTheGivenForm)
{
    // A QDateTime built without a time zone is local time, so the name shows these same clock
    // fields.
    const QDateTime at(QDate(2025, 3, 7), QTime(14, 5, 9));
    EXPECT_EQ(captureFileName(at), QStringLiteral("Screenshot 2025-03-07 14.05.09.png"));
    // A time given in UTC is named by the local clock.
    const QDateTime utc = at.toUTC();
    // The UTC value is the same instant, and the expected name is unchanged, so the name must come
    // from the local clock reading rather than the UTC fields.
    EXPECT_EQ(captureFileName(utc), QStringLiteral("Screenshot 2025-03-07 14.05.09.png"));
}

TEST(CaptureFileNameTest, RepeatedShotsOfOneSecondDifferInAnUpperCaseSuffix)
{
    const QDateTime at(QDate(2025, 3, 7), QTime(14, 5, 9));
    const QUuid id(QStringLiteral("{3f2504e0-4f89-11d3-9a0c-0305e82c3301}"));
    // The suffix is the first group of the UUID, in upper case.
    EXPECT_EQ(repeatedCaptureFileName(at, id), QStringLiteral("Screenshot 2025-03-07 14.05.09-3F2504E0.png"));
    // Called without an id, two names for the same second must still differ.
    EXPECT_NE(repeatedCaptureFileName(at), repeatedCaptureFileName(at));
}

TEST(CapturePNGEncoderTest, DecodesToTheSamePixelsWhateverTheBands)
{
    struct Case {
        QSize size;
        int threads;
    };
    // The thread counts include 0 and 1, more threads than a short image has rows for, and a
    // height that three bands cannot split evenly.
    const Case cases[] = {
        { QSize(1, 1), 0 },
        { QSize(1, 1000), 4 },
        { QSize(333, 33), 8 }, // fewer rows than two bands need: one band
        { QSize(640, 480), 1 },
        { QSize(640, 481), 3 }, // bands of unequal height
        { QSize(1920, 1080), 16 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.size.width() << "×" << c.size.height() << " on " << c.threads);
        const QImage image = busyPicture(c.size.width(), c.size.height());
        const auto png = CapturePNGEncoder::encode(image, 1, c.threads);
        ASSERT_TRUE(png.has_value());
        EXPECT_TRUE(samePixels(decode(*png), image));
        // The bands join into one valid zlib stream: one filter byte and three bytes per pixel in each row.
        const qsizetype rows = qsizetype(c.size.height()) * (1 + 3 * c.size.width());
        // For 640 × 480 that is 480 × (1 + 1920) = 922080 bytes, and the inflated stream must be
        // exactly that long.
        const auto raw = inflatePixels(*png, rows);
        ASSERT_TRUE(raw.has_value());
        EXPECT_EQ(raw->size(), rows);
    }
}

TEST(CapturePNGEncoderTest, HelperThreadsKeptBetweenImagesEncodeEachAsThreadsOfItsOwnWould)
{
    QThreadPool helpers;
    // One pool, capped at three helper threads, is reused for every image below.
    helpers.setMaxThreadCount(3);
    // Sizes change from image to image, and one has fewer rows than four bands need.
    const QSize sizes[] = { { 640, 481 }, { 1920, 1080 }, { 333, 33 }, { 17, 4000 }, { 640, 481 } };
    quint32 seed = 1;
    for (const QSize size : sizes) {
        SCOPED_TRACE(::testing::Message() << size.width() << "×" << size.height());
        const QImage image = randomTexture(size.width(), size.height(), seed++);
        const auto pooled = CapturePNGEncoder::encode(image, 2, helpers);
        ASSERT_TRUE(pooled.has_value());
        // Reusing the pool across images of different sizes must leave no trace in the bytes
        // written.
        EXPECT_EQ(*pooled, *CapturePNGEncoder::encode(image, 2, 4)) << "the same four bands, byte for byte";
        EXPECT_TRUE(samePixels(decode(*pooled), image));
    }
}

TEST(CapturePNGEncoderTest, KeepsTranslucencyAsStraightAlpha)
{
    // The input is premultiplied, with a half-transparent rectangle. Decoding and converting both
    // sides to ARGB32 must give equal values, so the file has to hold straight alpha.
    QImage image(64, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRect(8, 8, 30, 20), QColor(200, 100, 50, 128));
    painter.fillRect(QRect(30, 10, 30, 25), QColor(10, 20, 250));
    painter.end();
    const auto png = CapturePNGEncoder::encode(image);
    ASSERT_TRUE(png.has_value());
    const auto chunks = readPngChunks(*png);
    ASSERT_TRUE(chunks.has_value());
    // The first chunk is IHDR, whose tenth data byte is the PNG colour type.
    EXPECT_EQ(chunks->front().data.at(9), 6); // RGBA
    const QImage decoded = decode(*png).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(decoded, image.convertToFormat(QImage::Format_ARGB32));

    // An alpha channel that is opaque everywhere is left out.
    QImage opaque(16, 16, QImage::Format_ARGB32);
    opaque.fill(QColor(1, 2, 3));
    // Colour type 2 is plain RGB: an ARGB32 image whose pixels are all opaque is written without
    // alpha.
    EXPECT_EQ(readPngChunks(*CapturePNGEncoder::encode(opaque))->front().data.at(9), 2);
}

TEST(CapturePNGEncoderTest, StaysNearTheSizeOfAThoroughEncoder)
{
    const QImage image = busyPicture(1280, 720);
    const auto ours = CapturePNGEncoder::encode(image);
    ASSERT_TRUE(ours.has_value());
    QByteArray thorough;
    QBuffer buffer(&thorough);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    // The result may be at most 11/10 of the byte count from Qt's own PNG writer on the same
    // picture, in integer arithmetic.
    EXPECT_LE(ours->size(), thorough.size() * 11 / 10);
}

TEST(CapturePNGEncoderTest, RefusesANullImage)
{
    // A null QImage yields no value at all.
    EXPECT_FALSE(CapturePNGEncoder::encode(QImage()).has_value());
}

class WritePNGTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return folder.filePath(name); }
    QStringList files() const
    {
        // Hidden files are listed too, so a leftover temporary file from writePNG would show up.
        return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir folder;
};

TEST_F(WritePNGTest, WritesThePixelsWithTheDensityOfTheScale)
{
    const QImage image = busyPicture(300, 200);
    // The density is 72 dpi times the scale, and the point size is the pixel size divided by it:
    // at scale 2 that is 144 dpi and 150 × 100 points.
    for (const qreal scale : { 1.0, 2.0 }) {
        const QString destination = path(QStringLiteral("Screenshot %1.png").arg(scale));
        const auto written = writePNG(image, destination, scale);
        ASSERT_TRUE(written.has_value());
        EXPECT_EQ(*written, destination);
        EXPECT_TRUE(samePixels(QImage(destination), image));
        const Dpi dpi = ImageDensity::densityOfFile(destination);
        EXPECT_DOUBLE_EQ(dpi.x, 72 * scale);
        EXPECT_DOUBLE_EQ(dpi.y, 72 * scale);
        EXPECT_EQ(ImageDensity::pointSizeOfFile(destination), QSizeF(300 / scale, 200 / scale));
        struct stat info { };
        ASSERT_EQ(::stat(QFile::encodeName(destination).constData(), &info), 0);
        // The permission bits must read exactly 0644.
        EXPECT_EQ(info.st_mode & 0777, 0644u);
    }
    // Nothing else is left in the folder.
    EXPECT_EQ(
        files(), QStringList({ QStringLiteral("Screenshot 1.png"), QStringLiteral("Screenshot 2.png") }));
}

TEST_F(WritePNGTest, TwoCapturesOfOneSecondGiveTwoFilesAndNoneIsReplaced)
{
    const QDateTime second(QDate(2025, 3, 7), QTime(14, 5, 9));
    const QString destination = path(captureFileName(second));
    const QImage first = busyPicture(120, 80);
    QImage later = first;
    later.fill(Qt::red);

    // Each write to a taken name takes the next free one, numbered " 2" and then " 3" before the
    // extension, and none of the earlier files is overwritten.
    const auto a = writePNG(first, destination);
    const auto b = writePNG(later, destination);
    const auto c = writePNG(later, destination);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(*a, path(QStringLiteral("Screenshot 2025-03-07 14.05.09.png")));
    EXPECT_EQ(*b, path(QStringLiteral("Screenshot 2025-03-07 14.05.09 2.png")));
    EXPECT_EQ(*c, path(QStringLiteral("Screenshot 2025-03-07 14.05.09 3.png")));
    EXPECT_TRUE(samePixels(QImage(*a), first));
    EXPECT_TRUE(samePixels(QImage(*b), later));
    EXPECT_EQ(files().size(), 3);
}

TEST_F(WritePNGTest, FailuresWriteNothing)
{
    // A null image fails at encoding, with the encoding error rather than a file error.
    const auto encoding = writePNG(QImage(), path(QStringLiteral("empty.png")));
    ASSERT_FALSE(encoding.has_value());
    EXPECT_EQ(encoding.error(), CaptureError::imageEncodingFailed());

    const auto missing = writePNG(busyPicture(10, 10), path(QStringLiteral("no such folder/capture.png")));
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().kind(), CaptureError::Kind::failed);
    EXPECT_FALSE(missing.error().message().isEmpty());

    // With only owner read and execute, the folder can be listed but not written.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const auto readOnly = writePNG(busyPicture(10, 10), path(QStringLiteral("capture.png")));
    // Write permission is restored before any assertion, so an early return still lets the
    // temporary folder be removed.
    QFile::setPermissions(
        folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // As superuser the write may succeed, so the failure is only asserted for other users.
    if (::geteuid() != 0) { // the superuser writes anywhere
        ASSERT_FALSE(readOnly.has_value());
        EXPECT_EQ(readOnly.error().kind(), CaptureError::Kind::failed);
    }
    // None of the three failures leaves anything behind, except possibly when running as
    // superuser.
    EXPECT_TRUE(::geteuid() == 0 || files().isEmpty());
}

TEST(SortCapturesNewestFirst, OrdersByDateAndKeepsTheOrderOfEqualDates)
{
    // The five items alternate between two instants one second apart.
    const QDateTime early(QDate(2026, 3, 1), QTime(9, 0), QTimeZone::utc());
    const QDateTime late = early.addSecs(1);
    auto item = [](const char* name, const QDateTime& at) {
        return CaptureItem { QUuid::createUuid(), QUrl::fromLocalFile(QString::fromUtf8(name)), at };
    };
    QList<CaptureItem> items { item("a", early), item("b", late), item("c", early), item("d", late),
        item("e", early) };
    // The later date comes first, and items with equal dates keep their input order, giving b, d,
    // then a, c, e.
    sortCapturesNewestFirst(items);
    QStringList names;
    for (const CaptureItem& captured : items)
        names << captured.url.toLocalFile();
    EXPECT_EQ(names, QStringList({ "b", "d", "a", "c", "e" }));
}

} // namespace

} // namespace glimplet
