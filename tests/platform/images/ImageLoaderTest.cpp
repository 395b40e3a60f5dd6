/*
 * Checks ImageLoader, which reads images from files or bytes into a QImage, can turn them upright
 * and bound their size, and reports header properties without decoding. Test images have a red
 * half and a blue half, so where each colour lands after scaling or turning shows what happened,
 * and isRed and isBlue allow for the colour drift of lossy formats. The cases cover the size
 * bound, format detection by content, EXIF orientations, images past Qt's default allocation
 * limit, refusal of oversized images from the header alone, and refusal of anything not a regular
 * file. They also cover the error kinds and HEIC decoding through libheif.
 */
#include "platform/images/ImageLoader.h"

#include "support/FifoTrap.h"
#include "support/OrientedJpeg.h"
#include "support/SparsePNG.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libheif/heif.h>

namespace glimplet {

namespace {

// Left half red, right half blue: after a turn, where red ends up tells which way the image went.
QImage halves(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    // width / 2 and width − width / 2 split an odd width without a gap.
    painter.fillRect(0, 0, width / 2, height, Qt::red);
    painter.fillRect(width / 2, 0, width - width / 2, height, Qt::blue);
    return image;
}

bool isRed(QRgb c)
{
    // Loose bounds still accept red after JPEG or WebP compression and scaling have blurred the
    // colour.
    return qRed(c) > 180 && qBlue(c) < 90 && qGreen(c) < 90;
}
bool isBlue(QRgb c)
{
    return qBlue(c) > 180 && qRed(c) < 90 && qGreen(c) < 90;
}

} // namespace

TEST(ImageLoader, BoundedSizeKeepsAspectAndNeverEnlarges)
{
    struct Case {
        QSize size;
        int max;
        QSize expected;
    };
    // The long side shrinks to max and the short side follows: 400×100 at 100 becomes 100×25, and
    // 2880×1800 at 640 becomes 640 × 1800 / 2880 = 400. A max of 0 means no bound, and a bound
    // above the size never enlarges. 3000×1 at 300 would give a height of 0.1, which is kept at 1.
    const Case cases[] = {
        { { 400, 100 }, 100, { 100, 25 } },
        { { 100, 400 }, 100, { 25, 100 } },
        { { 400, 100 }, 1000, { 400, 100 } },
        { { 400, 100 }, 0, { 400, 100 } },
        { { 3000, 1 }, 300, { 300, 1 } }, // a sliver keeps at least one pixel
        { { 2880, 1800 }, 640, { 640, 400 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageLoader::boundedSize(c.size, c.max), c.expected)
            << c.size.width() << "×" << c.size.height();
}

TEST(ImageLoader, ScaledDecodeStaysWithinTheBoundForEveryFormat)
{
    const QImage source = halves(2000, 1000);
    // Each format must decode both in full and scaled, with red still on the left and blue on the
    // right, so the bounded path keeps the content in place.
    for (const char* format : { "png", "jpeg", "tiff", "webp" }) {
        const QByteArray bytes = encodeImage(source, format);
        const auto full = ImageLoader::loadData(bytes);
        ASSERT_TRUE(full.has_value()) << format;
        EXPECT_EQ(full->size(), QSize(2000, 1000)) << format;

        // 2000×1000 bounded to 300 is 300×150, where x 20 falls in the red half and x 280 in the
        // blue.
        const auto small = ImageLoader::loadData(bytes, { .maxPixelSize = 300 });
        ASSERT_TRUE(small.has_value()) << format;
        EXPECT_EQ(small->size(), QSize(300, 150)) << format;
        EXPECT_TRUE(isRed(small->pixel(20, 75))) << format;
        EXPECT_TRUE(isBlue(small->pixel(280, 75))) << format;
    }
}

TEST(ImageLoader, FormatComesFromTheContentNotTheName)
{
    QTemporaryDir dir;
    // PNG bytes under a .jpg name show that the loader goes by the content.
    const QString path
        = writeTestFile(dir, QStringLiteral("really-a-png.jpg"), encodeImage(halves(40, 20), "png"));
    const auto image = ImageLoader::load(path);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), QSize(40, 20));
    EXPECT_EQ(ImageLoader::properties(path)->format, QByteArray("png"));
}

TEST(ImageLoader, ExifOrientationTurnsTheImageUpright)
{
    // The stored image is 80×40, red on the left. Each orientation says where the stored left edge belongs.
    struct Case {
        int orientation;
        QSize upright;
        QPoint redProbe;
        QPoint blueProbe;
    };
    // With the 80×40 source red on the left, a mirror or a half turn moves red to the right.
    // Orientation 6 gives a 40×80 image with red on top, and 8 gives 40×80 with red at the bottom.
    const Case cases[] = {
        { 1, { 80, 40 }, { 5, 20 }, { 75, 20 } }, { 2, { 80, 40 }, { 75, 20 }, { 5, 20 } }, // mirrored
        { 3, { 80, 40 }, { 75, 20 }, { 5, 20 } }, // half turn
        { 6, { 40, 80 }, { 20, 5 }, { 20, 75 } }, // stored left edge goes to the top
        { 8, { 40, 80 }, { 20, 75 }, { 20, 5 } }, // stored left edge goes to the bottom
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString path = writeTestFile(dir, QStringLiteral("o%1.jpg").arg(c.orientation),
            jpegWithOrientation(halves(80, 40), c.orientation));

        const auto properties = ImageLoader::properties(path);
        ASSERT_TRUE(properties.has_value());
        EXPECT_EQ(properties->orientation, c.orientation);
        EXPECT_EQ(properties->storedSize, QSize(80, 40));
        EXPECT_EQ(properties->uprightSize(), c.upright);

        const auto upright = ImageLoader::load(path);
        ASSERT_TRUE(upright.has_value());
        EXPECT_EQ(upright->size(), c.upright) << c.orientation;
        EXPECT_TRUE(isRed(upright->pixel(c.redProbe))) << c.orientation;
        EXPECT_TRUE(isBlue(upright->pixel(c.blueProbe))) << c.orientation;

        // With applyOrientation false the stored pixels come back unturned, red at the left, for
        // every orientation.
        const auto asStored = ImageLoader::load(path, { .applyOrientation = false });
        ASSERT_TRUE(asStored.has_value());
        EXPECT_EQ(asStored->size(), QSize(80, 40));
        EXPECT_TRUE(isRed(asStored->pixel(5, 20))) << c.orientation;

        // The bound applies to the upright result as well.
        const auto bounded = ImageLoader::load(path, { .maxPixelSize = 20 });
        ASSERT_TRUE(bounded.has_value());
        // A bound of 20 on an 80-pixel long side divides both upright sides by 4, giving 20×10 or
        // 10×20.
        EXPECT_EQ(bounded->size(), c.upright / 4) << c.orientation;
    }
}

TEST(ImageLoader, TallCaptureBeyondQtsDefaultAllocationLimit)
{
    // 1000×40000 at 4 bytes a pixel is 160 MB, past the 128 MB that QImageReader refuses by default.
    QByteArray png;
    {
        // A 10-row red band at the very bottom proves the decode reached the last rows.
        QImage tall(1000, 40000, QImage::Format_RGB32);
        tall.fill(Qt::white);
        QPainter painter(&tall);
        painter.fillRect(0, 39990, 1000, 10, Qt::red);
        // The painter must finish before the image is encoded.
        painter.end();
        png = encodeImage(tall, "png");
    }
    {
        // Qt's limit is process-wide and the loader may have raised it already: show the plain reader
        // failing under Qt's default, then put back whatever was set.
        const int before = QImageReader::allocationLimit();
        // The limit is given in megabytes.
        QImageReader::setAllocationLimit(128);
        QBuffer buffer(&png);
        buffer.open(QIODevice::ReadOnly);
        QImageReader plain(&buffer);
        EXPECT_TRUE(plain.read().isNull());
        QImageReader::setAllocationLimit(before);
    }
    // ImageLoader must still load the image, so it cannot depend on Qt's default limit.
    const auto image = ImageLoader::loadData(png);
    ASSERT_TRUE(image.has_value()) << image.error().message.toStdString();
    EXPECT_EQ(image->size(), QSize(1000, 40000));
    EXPECT_EQ(image->pixel(500, 39995), qRgb(255, 0, 0));
    EXPECT_EQ(image->pixel(500, 100), qRgb(255, 255, 255));
}

TEST(ImageLoader, HugeImagesAreRefusedFromTheirHeaderAndTallCapturesStillOpen)
{
    QTemporaryDir dir;
    struct Case {
        QSize size;
        bool opens;
    };
    // Pixel counts: 610 × 20000 = 12.2 million and 100000 × 4 = 400 thousand open. 65536 × 2049 =
    // 134,283,264 is refused, one 65536-pixel row above 65536 × 2048 = 134,217,728.
    const Case cases[] = {
        { { 610, 20000 }, true }, // a tall scrolling capture
        { { 100000, 4 }, true }, { { 12000, 12000 }, false }, // 144 million pixels, 576 MB decoded
        { { 30000, 30000 }, false }, { { 65536, 2049 }, false }, // one row past the budget
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << " x " << c.size.height());
        const QByteArray png = sparsePNG(c.size);
        // The crafted PNG stays under 200 KiB whatever size it claims, so a refusal must come from
        // the header.
        ASSERT_LT(png.size(), 200 * 1024);
        const QString path = writeTestFile(dir, QStringLiteral("bomb.png"), png);
        // The header alone still tells the size.
        const auto properties = ImageLoader::properties(path);
        ASSERT_TRUE(properties.has_value());
        EXPECT_EQ(properties->storedSize, c.size);

        // The file path, the in-memory path and the bounded path must all agree: a pixel bound
        // does not turn a refused image into an accepted one.
        for (const auto& image : { ImageLoader::load(path), ImageLoader::loadData(png),
                 ImageLoader::load(path, { .maxPixelSize = 300 }) }) {
            if (c.opens) {
                ASSERT_TRUE(image.has_value()) << image.error().message.toStdString();
                continue;
            }
            ASSERT_FALSE(image.has_value());
            EXPECT_EQ(image.error().kind, ImageError::Kind::TooLarge);
            // The message carries the width as the current locale formats it, so digit grouping
            // matches what the user sees.
            EXPECT_TRUE(image.error().message.contains(QLocale().toString(c.size.width())))
                << image.error().message.toStdString();
        }
    }
}

TEST(ImageLoader, OnlyRegularFilesAreOpenedAndAFifoNeverWaits)
{
    QTemporaryDir dir;
    // A named pipe whose reader would wait. readerWasBlocked later tells whether anything tried to
    // read it.
    FifoTrap fifo(dir.filePath(QStringLiteral("pipe.png")));
    QDir(dir.path()).mkdir(QStringLiteral("folder.png"));
    // A pipe, a directory and a device each carry a path that can be opened by name, but none is a
    // regular file, so load, properties and readFile must all refuse them.
    const QString others[]
        = { fifo.path(), dir.filePath(QStringLiteral("folder.png")), QStringLiteral("/dev/zero") };
    for (const QString& path : others) {
        SCOPED_TRACE(path.toStdString());
        const auto image = ImageLoader::load(path);
        ASSERT_FALSE(image.has_value());
        EXPECT_EQ(image.error().kind, ImageError::Kind::NotAFile);
        EXPECT_FALSE(ImageLoader::properties(path).has_value());
        const auto bytes = ImageLoader::readFile(path);
        ASSERT_FALSE(bytes.has_value());
        EXPECT_EQ(bytes.error().kind, ImageError::Kind::NotAFile);
    }
    EXPECT_FALSE(fifo.readerWasBlocked());

    // A regular file reached through a link is fine.
    const QString real = writeTestFile(dir, QStringLiteral("real.png"), encodeImage(halves(4, 2), "png"));
    // Links are followed: a link to a regular file loads, and readFile returns the target's bytes
    // exactly.
    ASSERT_TRUE(QFile::link(real, dir.filePath(QStringLiteral("link.png"))));
    EXPECT_TRUE(ImageLoader::load(dir.filePath(QStringLiteral("link.png"))).has_value());
    EXPECT_EQ(
        ImageLoader::readFile(dir.filePath(QStringLiteral("link.png"))), encodeImage(halves(4, 2), "png"));
}

// Each failure has its own kind: a missing file is Unreadable, bytes matching no format are
// Unsupported, and a PNG cut off in its pixel data is Decode.
TEST(ImageLoader, FailuresSayWhatWentWrong)
{
    QTemporaryDir dir;
    const auto missing = ImageLoader::load(dir.filePath(QStringLiteral("none.png")));
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().kind, ImageError::Kind::Unreadable);

    const auto garbage = ImageLoader::loadData(QByteArray("this is not an image at all"));
    ASSERT_FALSE(garbage.has_value());
    EXPECT_EQ(garbage.error().kind, ImageError::Kind::Unsupported);
    EXPECT_FALSE(ImageLoader::propertiesOfData(QByteArray("this is not an image at all")).has_value());

    // A PNG cut off in its pixel data.
    const QByteArray png = encodeImage(halves(200, 200), "png");
    const auto truncated = ImageLoader::loadData(png.left(png.size() / 2));
    ASSERT_FALSE(truncated.has_value());
    EXPECT_EQ(truncated.error().kind, ImageError::Kind::Decode);
}

namespace {

// A heif_writer callback: libheif passes the encoded file in, and it is appended to the QByteArray
// given as userdata. Returning an Ok error lets the write carry on.
heif_error appendToByteArray(heif_context*, const void* data, size_t size, void* userdata)
{
    static_cast<QByteArray*>(userdata)->append(static_cast<const char*>(data), qsizetype(size));
    return heif_error { heif_error_Ok, heif_suberror_Unspecified, "" };
}

// A HEIC made with libheif's own HEVC encoder, marked to be shown turned by `orientation`.
QByteArray makeHeic(const QImage& source, heif_orientation orientation)
{
    // RGB888 stores 3 bytes a pixel in R, G, B order, matching the interleaved RGB chroma the heif
    // image is created with.
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
    heif_encoder_set_lossy_quality(encoder, 95);
    heif_image* image = nullptr;
    heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    // Rows are copied one at a time because the plane's stride can differ from width × 3 and from
    // the QImage's line length.
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(plane + y * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);
    heif_encoding_options* options = heif_encoding_options_alloc();
    options->image_orientation = orientation;
    const heif_error encoded = heif_context_encode_image(context, image, encoder, options, nullptr);
    EXPECT_EQ(encoded.code, heif_error_Ok) << encoded.message;
    QByteArray bytes;
    heif_writer writer { 1, &appendToByteArray };
    heif_context_write(context, &writer, &bytes);
    // Everything allocated is freed only after heif_context_write has produced the bytes.
    heif_encoding_options_free(options);
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return bytes;
}

} // namespace

TEST(ImageLoader, HeicThroughLibheifWithItsRotation)
{
    // Some libheif builds lack HEVC support, so the test skips instead of failing.
    if (!heif_have_encoder_for_format(heif_compression_HEVC)
        || !heif_have_decoder_for_format(heif_compression_HEVC))
        GTEST_SKIP() << "the installed libheif cannot encode and decode HEVC";

    QTemporaryDir dir;
    const QString path = writeTestFile(
        dir, QStringLiteral("photo.heic"), makeHeic(halves(128, 64), heif_orientation_rotate_90_cw));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // isHeif needs only the first bytes of the file, here 64.
    EXPECT_TRUE(ImageLoader::isHeif(file.read(64)));

    const auto properties = ImageLoader::properties(path);
    ASSERT_TRUE(properties.has_value());
    EXPECT_EQ(properties->format, QByteArray("heif"));
    // A 90° clockwise turn makes 128×64 into 64×128 and sends the stored left edge, which is red,
    // to the top.
    EXPECT_EQ(properties->uprightSize(), QSize(64, 128));

    const auto upright = ImageLoader::load(path);
    ASSERT_TRUE(upright.has_value()) << upright.error().message.toStdString();
    EXPECT_EQ(upright->size(), QSize(64, 128));
    EXPECT_TRUE(isRed(upright->pixel(32, 10)));
    EXPECT_TRUE(isBlue(upright->pixel(32, 118)));

    const auto asStored = ImageLoader::load(path, { .applyOrientation = false });
    ASSERT_TRUE(asStored.has_value());
    EXPECT_EQ(asStored->size(), QSize(128, 64));
    EXPECT_TRUE(isRed(asStored->pixel(10, 32)));

    // The bound of 32 applies to the upright 64×128 image: 128 / 32 = 4 divides both sides, giving
    // 16×32.
    const auto small = ImageLoader::load(path, { .maxPixelSize = 32 });
    ASSERT_TRUE(small.has_value());
    EXPECT_EQ(small->size(), QSize(16, 32));
}

} // namespace glimplet
