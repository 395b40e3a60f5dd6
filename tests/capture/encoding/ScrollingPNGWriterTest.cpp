/*
 * Tests ScrollingPNGWriter, which streams strips of one fixed width into a PNG. create() makes a
 * hidden staging file beside the destination holding a provisional header, append() adds strips
 * and tracks the height, and finish() moves the result to a free name and returns that name. The
 * tests read the bytes on disk with readPngChunks and zlib, decode the image with Qt, and run
 * pngcheck when it is installed. Failure cases cover bad widths, wrong strips, a missing folder
 * and a full disk, and require that no staging file remains and existing files are left untouched.
 */
#include "capture/encoding/ScrollingPNGWriter.h"

#include "capture/encoding/CaptureTestImages.h"
#include "support/FullDisk.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace glimplet;
using namespace glimplet::testing;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The decompressed image data of a PNG made of the given chunks.
QByteArray inflateIdat(const std::vector<PngChunk>& chunks)
{
    // IDAT chunks carry one zlib stream split across chunks, so their data is joined in file order
    // before inflating.
    QByteArray compressed;
    for (const PngChunk& chunk : chunks)
        if (chunk.type == "IDAT")
            compressed += chunk.data;
    QByteArray out;
    z_stream stream {};
    inflateInit(&stream);
    stream.next_in = reinterpret_cast<Bytef*>(compressed.data());
    stream.avail_in = uInt(compressed.size());
    char buffer[65536];
    int result = Z_OK;
    // Inflating repeats while zlib reports progress, and each pass drains up to 64 KiB of output
    // into the result.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
    }
    inflateEnd(&stream);
    // Any end other than Z_STREAM_END, such as a truncated or corrupt stream, yields an empty
    // array, so the size checks that follow fail.
    return result == Z_STREAM_END ? out : QByteArray();
}

} // namespace

TEST(ScrollingPNGWriter, StagesAHiddenOwnerOnlyFileWithAPlaceholderHeader)
{
    // The writer lives in an inner scope so that its release can be checked by listing the folder
    // afterwards.
    QTemporaryDir folder;
    const QString destination = folder.filePath("Screenshot.png");
    {
        auto writer = ScrollingPNGWriter::create(640, destination);
        ASSERT_TRUE(writer) << writer.error().message().toStdString();
        // The staging file must sit in the destination's own folder.
        const QFileInfo staging((*writer)->stagingPath());
        EXPECT_EQ(staging.absolutePath(), QFileInfo(destination).absolutePath());
        EXPECT_TRUE(QRegularExpression(
            "^\\.scroll-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.partial$")
                        .match(staging.fileName())
                        .hasMatch())
            << staging.fileName().toStdString();
        struct stat info { };
        ASSERT_EQ(::stat(QFile::encodeName(staging.filePath()).constData(), &info), 0);
        // Only the owner may read or write the staging file.
        EXPECT_EQ(info.st_mode & 0777, 0600u);

        const QByteArray bytes = readAll(staging.filePath());
        // 46 bytes are the 8-byte signature, the IHDR chunk (4 length + 4 type + 13 data + 4 CRC =
        // 25) and the sRGB chunk (4 + 4 + 1 + 4 = 13), with no IDAT yet.
        ASSERT_EQ(bytes.size(), 46);
        const auto chunks = readPngChunks(bytes);
        ASSERT_TRUE(chunks);
        ASSERT_EQ(chunks->size(), 2u);
        EXPECT_EQ((*chunks)[0].type, "IHDR");
        // The IHDR data is width 0x280 = 640 and provisional height 1, then bit depth 8, colour
        // type 2 (RGB), and compression, filter and interlace all 0.
        EXPECT_EQ((*chunks)[0].data,
            QByteArray::fromHex("00000280"
                                "00000001"
                                "0802000000"));
        EXPECT_EQ((*chunks)[1].type, "sRGB");
        // Rendering intent 0, perceptual.
        EXPECT_EQ((*chunks)[1].data, QByteArray(1, '\0'));
        EXPECT_TRUE((*chunks)[0].crcMatches && (*chunks)[1].crcMatches);
    }
    // Released without a strip: nothing stays behind.
    EXPECT_EQ(filesIn(folder.path()), QStringList());
}

TEST(ScrollingPNGWriter, WritesAValidPngOfEveryStripWithTheRealHeight)
{
    QTemporaryDir folder;
    const QString destination = folder.filePath("tall.png");
    const QImage top = randomTexture(1000, 800, 1);
    const QImage bottom = randomTexture(1000, 120, 2);
    auto writer = ScrollingPNGWriter::create(1000, destination);
    ASSERT_TRUE(writer);
    ASSERT_TRUE((*writer)->append(top));
    ASSERT_TRUE((*writer)->append(bottom));
    // The height is the sum of the strip heights: 800 + 120 = 920.
    EXPECT_EQ((*writer)->height(), 920);
    auto finished = (*writer)->finish();
    ASSERT_TRUE(finished) << finished.error().message().toStdString();
    EXPECT_EQ(*finished, destination);
    // Releasing the writer after finish() must leave only the destination and no staging file.
    writer->reset();
    EXPECT_EQ(filesIn(folder.path()), QStringList { "tall.png" });

    const QByteArray bytes = readAll(destination);
    const auto chunks = readPngChunks(bytes);
    ASSERT_TRUE(chunks);
    EXPECT_EQ(chunks->front().type, "IHDR");
    // The header is rewritten with the real size: 0x3e8 = 1000 wide and 0x398 = 920 high.
    EXPECT_EQ(chunks->front().data.left(8),
        QByteArray::fromHex("000003e8"
                            "00000398"));
    EXPECT_EQ(chunks->back().type, "IEND");
    // This is the fixed CRC of an empty IEND chunk.
    EXPECT_EQ(chunks->back().storedCrc, 0xAE426082u);
    int idatCount = 0;
    for (const PngChunk& chunk : *chunks) {
        EXPECT_TRUE(chunk.crcMatches) << chunk.type.toStdString();
        if (chunk.type == "IDAT") {
            ++idatCount;
            // Each IDAT holds between 1 byte and 64 KiB, and this image needs more than one, so
            // compressed output is written out in pieces.
            EXPECT_GE(chunk.data.size(), 1);
            EXPECT_LE(chunk.data.size(), 65536);
        }
    }
    EXPECT_GT(idatCount, 1);

    // One zlib stream at the fastest level, every line with the Sub filter.
    const auto firstIdat
        = std::find_if(chunks->begin(), chunks->end(), [](auto& c) { return c.type == "IDAT"; });
    // 0x78 is the zlib header byte for deflate with a 32 KiB window, and the top two bits of the
    // next byte carry the compression level hint.
    EXPECT_EQ(quint8(firstIdat->data[0]), 0x78);
    EXPECT_EQ(quint8(firstIdat->data[1]) >> 6, 0); // FLEVEL 0: fastest
    const QByteArray raw = inflateIdat(*chunks);
    // Each row is one filter-type byte followed by 3 bytes per pixel, giving 920 × (1 + 3000)
    // bytes.
    ASSERT_EQ(raw.size(), 920 * (1 + 3 * 1000));
    // Row y starts at offset y × 3001, and filter type 1 is Sub.
    for (int y = 0; y < 920; ++y)
        ASSERT_EQ(raw[y * 3001], 1) << y;

    QImage decoded = QImageReader(destination).read();
    ASSERT_EQ(decoded.size(), QSize(1000, 920));
    EXPECT_TRUE(samePixels(decoded.copy(0, 0, 1000, 800), top));
    EXPECT_TRUE(samePixels(decoded.copy(0, 800, 1000, 120), bottom));

    // pngcheck is optional, and when it is not on PATH the structural check is skipped.
    const QString pngcheck = QStandardPaths::findExecutable("pngcheck");
    if (!pngcheck.isEmpty()) {
        QProcess check;
        check.start(pngcheck, { destination });
        ASSERT_TRUE(check.waitForFinished(30000));
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
    }
}

TEST(ScrollingPNGWriter, TakesAnyImageFormatAsOpaqueSrgb)
{
    QTemporaryDir folder;
    QImage rgb(3, 2, QImage::Format_RGB888);
    rgb.fill(QColor(10, 200, 30));
    QImage translucent(3, 1, QImage::Format_ARGB32);
    translucent.fill(QColor(255, 255, 255, 0));
    // In this ARGB32 strip, pixel 0 is fully transparent white and pixel 1 is opaque.
    translucent.setPixel(1, 0, qRgba(200, 100, 50, 255));
    auto writer = ScrollingPNGWriter::create(3, folder.filePath("a.png"));
    ASSERT_TRUE(writer);
    ASSERT_TRUE((*writer)->append(rgb));
    ASSERT_TRUE((*writer)->append(translucent));
    ASSERT_TRUE((*writer)->finish());
    const QImage decoded = QImage(folder.filePath("a.png"));
    ASSERT_EQ(decoded.size(), QSize(3, 3));
    EXPECT_FALSE(decoded.hasAlphaChannel());
    EXPECT_EQ(decoded.pixel(2, 1), qRgb(10, 200, 30));
    // The fully transparent white pixel decodes as black, while the opaque one keeps its colour.
    EXPECT_EQ(decoded.pixel(0, 2), qRgb(0, 0, 0));
    EXPECT_EQ(decoded.pixel(1, 2), qRgb(200, 100, 50));
}

TEST(ScrollingPNGWriter, RefusesBadWidthsAndStripsWithoutTouchingTheFile)
{
    QTemporaryDir folder;
    // A width of zero, a negative width and one past INT_MAX are each refused with
    // imageEncodingFailed, and no file is created.
    for (const qint64 width : { qint64(0), qint64(-5), qint64(INT_MAX) + 1 }) {
        auto writer = ScrollingPNGWriter::create(width, folder.filePath("x.png"));
        ASSERT_FALSE(writer);
        EXPECT_EQ(writer.error(), CaptureError::imageEncodingFailed());
    }
    EXPECT_EQ(filesIn(folder.path()), QStringList());

    // A destination whose folder does not exist is reported as a folder that isn't writable.
    auto missing = ScrollingPNGWriter::create(10, folder.filePath("no such folder/x.png"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), QStringLiteral("The capture folder isn’t writable."));

    auto writer = ScrollingPNGWriter::create(100, folder.filePath("x.png"));
    ASSERT_TRUE(writer);
    ASSERT_TRUE((*writer)->append(randomTexture(100, 10, 3)));
    const QByteArray before = readAll((*writer)->stagingPath());
    // A strip one column narrower, one wider, and a null image are each refused without changing
    // the height or the staged bytes, and the writer can still finish afterwards.
    for (const QImage& wrong : { randomTexture(99, 10, 4), randomTexture(101, 10, 4), QImage() }) {
        auto appended = (*writer)->append(wrong);
        ASSERT_FALSE(appended);
        EXPECT_EQ(appended.error().message(),
            QStringLiteral("This capture exceeds the PNG format or available memory."));
    }
    EXPECT_EQ((*writer)->height(), 10);
    EXPECT_EQ(readAll((*writer)->stagingPath()), before);
    ASSERT_TRUE((*writer)->finish());
    EXPECT_EQ(QImage(folder.filePath("x.png")).size(), QSize(100, 10));
}

TEST(ScrollingPNGWriter, ATakenDestinationGetsTheNextFreeNameAndIsKept)
{
    QTemporaryDir folder;
    const QString destination = folder.filePath("Screenshot 2025-03-07 14.05.09.png");
    for (const QString& path : { destination, folder.filePath("Screenshot 2025-03-07 14.05.09 2.png") }) {
        QFile existing(path);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("keep me");
    }
    auto writer = ScrollingPNGWriter::create(20, destination);
    ASSERT_TRUE(writer);
    ASSERT_TRUE((*writer)->append(randomTexture(20, 20, 5)));
    auto finished = (*writer)->finish();
    ASSERT_TRUE(finished);
    // The destination and its " 2" variant both exist, so the writer takes " 3" and both older
    // files keep their contents.
    EXPECT_EQ(*finished, folder.filePath("Screenshot 2025-03-07 14.05.09 3.png"));
    writer->reset();
    EXPECT_EQ(readAll(destination), "keep me");
    EXPECT_EQ(QImage(*finished).size(), QSize(20, 20));
    EXPECT_EQ(filesIn(folder.path()).size(), 3);
}

// On a full disk a scrolling capture fails whether the disk fills before it starts or while it runs, leaves
// no staging file, and never touches a file that holds its name.
class ScrollingPNGWriterFullDiskTest : public test::FullDiskTest { };

TEST_P(ScrollingPNGWriterFullDiskTest, FailsAndLeavesNothingBehind)
{
    const QString destination = disk.filePath(QStringLiteral("Scroll.png"));
    QFile existing(destination);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();

    // With the disk full, create() itself must fail with kind failed, and only the existing file
    // may remain.
    ASSERT_TRUE(disk.makeFull());
    auto refused = ScrollingPNGWriter::create(20, destination);
    // Room is made before asserting because a failing ASSERT returns at once and would otherwise
    // leave the disk full.
    disk.makeRoom();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), CaptureError::Kind::failed);
    EXPECT_EQ(filesIn(disk.path()), QStringList { "Scroll.png" });

    auto writer = ScrollingPNGWriter::create(64, destination);
    ASSERT_TRUE(writer);
    ASSERT_TRUE(disk.makeFull());
    // Up to 20 strips of 64×64 are appended and then finish() runs, and the lambda returns the
    // first error from either step.
    const auto finished = [&]() -> std::expected<QString, CaptureError> {
        for (int strip = 0; strip < 20; ++strip) {
            if (auto appended = (*writer)->append(randomTexture(64, 64, strip)); !appended)
                return std::unexpected(appended.error());
        }
        return (*writer)->finish();
    }();
    disk.makeRoom();
    ASSERT_FALSE(finished);
    EXPECT_EQ(finished.error().kind(), CaptureError::Kind::failed);
    // Once the writer is released, the staging file must be gone and the existing destination
    // unchanged.
    writer->reset();
    EXPECT_EQ(readAll(destination), "keep me");
    EXPECT_EQ(filesIn(disk.path()), QStringList { "Scroll.png" });
}

INSTANTIATE_TEST_SUITE_P(
    Disks, ScrollingPNGWriterFullDiskTest, ::testing::ValuesIn(test::FullDisk::kinds()), test::FullDisk::testName);

// A field of /proc/self/status in KiB, or -1.
static long statusKiB(const char* field)
{
    // The status file exists only on Linux, and elsewhere the function returns -1.
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').first().toLong();
    return -1;
}

TEST(ScrollingPNGWriter, MemoryStaysFlatFor50000RowsOf1920Pixels)
{
    QTemporaryDir folder;
    // Strips of real screenshot height; the texture repeats so the file stays small on disk.
    QImage strip(1920, 1000, QImage::Format_RGB32);
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
            strip.setPixel(x, y, qRgb((x * 7) & 255, (y * 3) & 255, ((x ^ y) * 5) & 255));
    auto writer = ScrollingPNGWriter::create(1920, folder.filePath("long.png"));
    ASSERT_TRUE(writer);
    // Resetting the peak makes it the current resident size; where the kernel cannot, there is no figure.
    QFile clear("/proc/self/clear_refs");
    // Writing "5" to clear_refs resets the peak resident size, VmHWM, to the current resident
    // size.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    clear.close();
    const long before = statusKiB("VmHWM:");
    // A peak still more than 1024 KiB above the current resident size means the reset did not take
    // effect, so the test is skipped.
    if (before < 0 || before - statusKiB("VmRSS:") > 1024)
        GTEST_SKIP() << "the peak resident size cannot be reset here";
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE((*writer)->append(strip));
    ASSERT_TRUE((*writer)->finish());
    // 50 strips of 1000 rows make 50,000 rows, and growth is how far the peak rose while appending
    // and finishing.
    const long growth = statusKiB("VmHWM:") - before;
    std::printf("peak resident growth while writing 50,000 rows of 1920 pixels: %ld KiB\n", growth);
    // The image is 288 MB of pixels; the writer holds one line, 64 KiB of output and the compressor.
    EXPECT_LT(growth, 8 * 1024);
    QImageReader reader(folder.filePath("long.png"));
    EXPECT_EQ(reader.size(), QSize(1920, 50000));
}
