/*
 * Exercises QuickGIFEncoder end to end. An encoder is created with a size, given packed RGB32
 * frames with timestamps in seconds, and finished at an end time into a destination path that
 * decodeGIF then reads back. Each encoder keeps a scratch file in the folder named by TMPDIR.
 * TemporaryFolderForScratch points that at a folder of the test's own, so leftovers can be counted
 * once the encoder is reset. The tests also call the static helpers directly: changedBounds for
 * the box of differing pixels, parseTile for parsing a single-image GIF, and
 * removeStaleScratchFiles for cleaning up after crashed recordings.
 */
#include "capture/encoding/QuickGIFEncoder.h"

#include "capture/encoding/GIFTestDecoder.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace glimplet;
using namespace glimplet::testing;

namespace {

QByteArray pixelsOf(const QImage& image)
{
    // RGB32 rows are always 4 × width bytes, so the result is exactly width × height × 4 bytes
    // with no padding, the size append checks for.
    const QImage packed = image.convertToFormat(QImage::Format_RGB32);
    return QByteArray(reinterpret_cast<const char*>(packed.constBits()), packed.sizeInBytes());
}

QImage solid(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A desktop-like scene: flat panels, a moving square and a line of text.
QImage scene(int step)
{
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(qRgb(236, 236, 236));
    QPainter painter(&image);
    painter.fillRect(0, 0, 320, 24, QColor(40, 44, 52));
    // The square moves 9 pixels right and 3 down per step and the caption changes, so consecutive
    // steps differ in two small regions.
    painter.fillRect(20 + step * 9, 60 + step * 3, 40, 40, QColor(220, 50, 47));
    painter.setPen(Qt::black);
    painter.drawText(QRect(10, 150, 300, 30), Qt::AlignLeft, QStringLiteral("Frame %1").arg(step));
    return image;
}

// Scoped: the encoder's temporary files go into a folder of the test's own.
class TemporaryFolderForScratch {
public:
    // In a fresh folder of its own, or in `folder`.
    explicit TemporaryFolderForScratch(const QString& folder = {})
        : m_path(folder.isEmpty() ? m_folder.path() : folder)
        , m_old(qgetenv("TMPDIR"))
    {
        // m_folder is declared before m_path, so it already exists when m_path's initializer reads
        // its path.
        qputenv("TMPDIR", m_path.toLocal8Bit());
    }
    // The old value is restored in the destructor body, before the owned folder is destroyed.
    ~TemporaryFolderForScratch() { qputenv("TMPDIR", m_old); }
    QString path() const { return m_path; }
    // Hidden files count too, so a dot-named scratch file would also be seen.
    QStringList files() const { return QDir(m_path).entryList(QDir::Files | QDir::Hidden); }

private:
    QTemporaryDir m_folder;
    QString m_path;
    QByteArray m_old;
};

struct TimedFrame {
    double time;
    QRgb colour;
};

// Runs frames of one colour each through an encoder; returns the written delays and the reported length.
std::pair<std::vector<int>, double> delaysOf(const std::vector<TimedFrame>& frames, double finishTime)
{
    TemporaryFolderForScratch scratch;
    QTemporaryDir output;
    // A 4 × 4 size is enough because each frame is one flat colour and only the timing matters
    // here.
    auto encoder = QuickGIFEncoder::create(4, 4);
    EXPECT_TRUE(encoder);
    for (const TimedFrame& frame : frames)
        EXPECT_TRUE((*encoder)->append(pixelsOf(solid(4, 4, frame.colour)), frame.time));
    auto finished = (*encoder)->finish(finishTime, output.filePath("t.gif"));
    EXPECT_TRUE(finished);
    std::vector<int> delays;
    const auto decoded = decodeGIF(finished->path);
    EXPECT_TRUE(decoded);
    for (const auto& frame : decoded->frames)
        delays.push_back(frame.delay);
    // The duration is whatever finish reports, which differs from the finish time minus the first
    // timestamp when the end is extended or capped.
    return { delays, finished->duration };
}

double meanAbsoluteError(const QImage& a, const QImage& b, int* largest)
{
    double sum = 0;
    *largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int d : { qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q) }) {
                sum += std::abs(d);
                *largest = std::max(*largest, std::abs(d));
            }
        }
    // The mean runs over all three channels of every pixel, in 0 to 255 units per channel.
    return sum / (3.0 * a.width() * a.height());
}

} // namespace

TEST(QuickGIFEncoder, WritesALoopingGifThatDecodesToTheRecordedFrames)
{
    TemporaryFolderForScratch scratch;
    QTemporaryDir output;
    auto encoder = QuickGIFEncoder::create(320, 200);
    ASSERT_TRUE(encoder);
    // The kept timestamps are 100.0, 100.1, 100.35 and 100.5, so the delays are 10, 25 and 15
    // centiseconds, then 50 to the finish at 101.0. scene(4) follows scene(2) directly.
    const std::vector<std::pair<QImage, double>> offered {
        { scene(0), 100.0 },
        { scene(1), 100.1 },
        { scene(1), 100.2 }, // unchanged: skipped
        { scene(2), 100.35 },
        { scene(3), 100.36 }, // one centisecond later: skipped
        { scene(4), 100.5 },
    };
    for (const auto& [image, time] : offered)
        ASSERT_TRUE((*encoder)->append(pixelsOf(image), time));
    // Skipped frames are not counted.
    EXPECT_EQ((*encoder)->frameCount(), 4);
    auto finished = (*encoder)->finish(101.0, output.filePath("Quick GIF 1234ABCD.gif"));
    ASSERT_TRUE(finished) << finished.error().message().toStdString();
    EXPECT_EQ(finished->path, output.filePath("Quick GIF 1234ABCD.gif"));
    // The length runs from the first frame at 100.0 to the finish at 101.0.
    EXPECT_DOUBLE_EQ(finished->duration, 1.0);
    // Resetting the encoder after finish must remove its scratch file.
    encoder->reset();
    EXPECT_EQ(scratch.files(), QStringList());

    QFile file(finished->path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The header bytes are read directly rather than through giflib, pinning the exact signature
    // and screen size the encoder writes.
    EXPECT_EQ(bytes.left(10), QByteArray("GIF89a\x40\x01\xC8\x00", 10));
    const int sizeBits = quint8(bytes[10]) & 7;
    EXPECT_EQ(quint8(bytes[10]) & 0xF8, 0xF0);
    // The global table holds 2^(sizeBits + 1) entries of three bytes each, so it ends at byte 13 +
    // 6 · 2^sizeBits; with sizeBits 7 that is byte 781.
    const qsizetype afterTable = 13 + 6 * (1 << sizeBits);
    // The looping application extension must come directly after the global table.
    EXPECT_EQ(bytes.mid(afterTable, 19), QByteArray("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19));
    // The file must end with the GIF trailer byte.
    EXPECT_EQ(bytes.back(), '\x3B');

    const auto decoded = decodeGIF(finished->path);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size, QSize(320, 200));
    EXPECT_EQ(decoded->loopCount, 0);
    ASSERT_EQ(decoded->frames.size(), 4u);
    const std::vector<QImage> expected { scene(0), scene(1), scene(2), scene(4) };
    const std::vector<int> delays { 10, 25, 15, 50 };
    for (size_t i = 0; i < 4; ++i) {
        const auto& frame = decoded->frames[i];
        EXPECT_EQ(frame.delay, delays[i]) << i;
        // Every frame uses "do not dispose", which is what allows later frames to carry only the
        // region that changed.
        EXPECT_EQ(frame.disposal, DISPOSE_DO_NOT) << i;
        // Few colours: the palette holds every one exactly.
        int largest = 0;
        EXPECT_EQ(meanAbsoluteError(frame.screen, expected[i], &largest), 0.0) << i;
        EXPECT_EQ(largest, 0) << i;
    }
    EXPECT_EQ(decoded->frames[0].rect, QRect(0, 0, 320, 200));
    EXPECT_FALSE(decoded->frames[0].localTable);
    EXPECT_FALSE(decoded->frames[0].transparentIndex);
    // Later frames only cover what changed, with the unchanged pixels inside transparent.
    EXPECT_LT(decoded->frames[1].rect.width() * decoded->frames[1].rect.height(), 320 * 200 / 4);
    EXPECT_TRUE(decoded->frames[1].transparentIndex);
}

TEST(QuickGIFEncoder, PhotoLikeFramesStayWithinTheQuantiserTolerance)
{
    TemporaryFolderForScratch scratch;
    QTemporaryDir output;
    // A gradient with noise has more colours than one palette holds, so the checks allow
    // quantisation error: a mean below 6 and no channel off by more than 48.
    QImage photo(256, 128, QImage::Format_RGB32);
    QRandomGenerator random(5);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x)
            photo.setPixel(x, y,
                qRgb(x, (y * 2 + int(random.bounded(16))) & 255, (x + y + int(random.bounded(32))) & 255));
    QImage second = photo;
    QPainter(&second).fillRect(40, 40, 60, 30, QColor(10, 120, 240));
    auto encoder = QuickGIFEncoder::create(256, 128);
    ASSERT_TRUE(encoder);
    ASSERT_TRUE((*encoder)->append(pixelsOf(photo), 0));
    ASSERT_TRUE((*encoder)->append(pixelsOf(second), 0.5));
    auto finished = (*encoder)->finish(1, output.filePath("p.gif"));
    ASSERT_TRUE(finished);
    const auto decoded = decodeGIF(finished->path);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->frames.size(), 2u);
    int largest = 0;
    EXPECT_LT(meanAbsoluteError(decoded->frames[0].screen, photo, &largest), 6.0);
    EXPECT_LE(largest, 48);
    // Only the painted rectangle changed, so the second frame covers exactly that rectangle, and
    // the flat fill inside it comes back exact.
    EXPECT_EQ(decoded->frames[1].rect, QRect(40, 40, 60, 30));
    EXPECT_LT(meanAbsoluteError(decoded->frames[1].screen, second, &largest), 6.0);
    EXPECT_EQ(decoded->frames[1].screen.pixel(50, 50), qRgb(10, 120, 240));
}

TEST(QuickGIFEncoder, TimingFollowsCentisecondTicksWithinSeventySeconds)
{
    const QRgb a = qRgb(255, 0, 0), b = qRgb(0, 255, 0), c = qRgb(0, 0, 255);
    struct Case {
        const char* name;
        std::vector<TimedFrame> frames;
        double finish;
        std::vector<int> delays;
        double duration;
    };
    // Delays are differences between rounded centisecond ticks: 0.125 s rounds to tick 13, so with
    // the finish at tick 100 the delays are 13 and 87. A frame one tick or less after the last
    // kept one, or earlier than it, is dropped, and a frame equal to the previous one merges into
    // it. The last frame lasts at least 2 ticks, so finishing at or before it lengthens the result
    // (1 s plus 2 ticks gives 1.02). Everything ends by tick 7000.
    const std::vector<Case> cases {
        { "one frame, finish at once", { { 3, a } }, 3, { 2 }, 0.02 },
        { "one frame", { { 3, a } }, 4.5, { 150 }, 1.5 },
        { "10 ms later is skipped", { { 0, a }, { 0.01, b } }, 1, { 100 }, 1.0 },
        { "20 ms later is kept", { { 0, a }, { 0.02, b } }, 0.02, { 2, 2 }, 0.04 },
        { "half ticks round away from zero", { { 0, a }, { 0.125, b } }, 1, { 13, 87 }, 1.0 },
        { "tick 6998 kept, 6999 skipped", { { 0, a }, { 69.98, b }, { 69.99, c } }, 90, { 6998, 2 }, 70.0 },
        { "the end is capped at 70 s", { { 0, a }, { 30, b } }, 90, { 3000, 4000 }, 70.0 },
        { "after 70 s nothing is added", { { 0, a }, { 70.5, b } }, 80, { 7000 }, 70.0 },
        { "an earlier timestamp is skipped", { { 5, a }, { 4.5, b } }, 6, { 100 }, 1.0 },
        { "finish before the last frame", { { 0, a }, { 1, b } }, 0.5, { 100, 2 }, 1.02 },
        { "same colour is no change", { { 0, a }, { 1, a }, { 2, b } }, 3, { 200, 100 }, 3.0 },
    };
    for (const Case& c : cases) {
        const auto [delays, duration] = delaysOf(c.frames, c.finish);
        EXPECT_EQ(delays, c.delays) << c.name;
        EXPECT_DOUBLE_EQ(duration, c.duration) << c.name;
    }
}

TEST(QuickGIFEncoder, ChangedBoundsIsTheExactBoxOfDifferingWords)
{
    const int width = 50, height = 40;
    std::vector<std::uint32_t> before(width * height, 0xFF102030);
    // Only the alpha byte is flipped, so the bounds must come from comparing whole 32-bit words,
    // not only the colour channels.
    auto changed = [&](std::initializer_list<QPoint> points) {
        std::vector<std::uint32_t> after = before;
        for (const QPoint& p : points)
            after[size_t(p.y() * width + p.x())] ^= 0x01000000; // only the alpha byte differs
        return QuickGIFEncoder::changedBounds(before.data(), after.data(), width, height);
    };
    // No differing word yields no rectangle at all rather than an empty one.
    EXPECT_EQ(changed({}), std::nullopt);
    EXPECT_EQ(changed({ { 7, 9 } }), QRect(7, 9, 1, 1));
    EXPECT_EQ(changed({ { 0, 0 }, { 49, 39 } }), QRect(0, 0, 50, 40));
    // Points at x 5, 30 and 44 and y 2, 11 and 20 span (5, 2) to (44, 20) inclusive, which is 40
    // wide and 19 high.
    EXPECT_EQ(changed({ { 30, 2 }, { 5, 20 }, { 44, 11 } }), QRect(5, 2, 40, 19));
}

TEST(QuickGIFEncoder, TilesCarryOnlyTheChangeAndReuseTheGlobalTableWhenEqual)
{
    TemporaryFolderForScratch scratch;
    QTemporaryDir output;
    const QRgb left = qRgb(200, 30, 30), right = qRgb(30, 30, 200);
    // Four frames in turn: two halves, the halves swapped, one green pixel added, then two yellow
    // corners added.
    QImage halves(64, 32, QImage::Format_RGB32);
    halves.fill(left);
    QPainter(&halves).fillRect(32, 0, 32, 32, QColor(right));
    QImage swapped(64, 32, QImage::Format_RGB32);
    swapped.fill(right);
    QPainter(&swapped).fillRect(32, 0, 32, 32, QColor(left));
    QImage onePixel = swapped;
    onePixel.setPixel(10, 20, qRgb(0, 255, 0));
    QImage corners = onePixel;
    corners.setPixel(0, 0, qRgb(255, 255, 0));
    corners.setPixel(63, 31, qRgb(255, 255, 0));

    auto encoder = QuickGIFEncoder::create(64, 32);
    ASSERT_TRUE(encoder);
    ASSERT_TRUE((*encoder)->append(pixelsOf(halves), 0));
    ASSERT_TRUE((*encoder)->append(pixelsOf(swapped), 1));
    ASSERT_TRUE((*encoder)->append(pixelsOf(onePixel), 2));
    ASSERT_TRUE((*encoder)->append(pixelsOf(corners), 3));
    auto finished = (*encoder)->finish(4, output.filePath("t.gif"));
    ASSERT_TRUE(finished);
    const auto decoded = decodeGIF(finished->path);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->frames.size(), 4u);

    // Every pixel changed, to the same two colours: the same table, so no local one.
    EXPECT_EQ(decoded->frames[1].rect, QRect(0, 0, 64, 32));
    EXPECT_FALSE(decoded->frames[1].localTable);
    EXPECT_FALSE(decoded->frames[1].transparentIndex);

    // The single new colour needs a palette other than the global one, so the 1 × 1 tile carries a
    // local table.
    EXPECT_EQ(decoded->frames[2].rect, QRect(10, 20, 1, 1));
    EXPECT_TRUE(decoded->frames[2].localTable);

    const auto& spanning = decoded->frames[3];
    // Two opposite corners stretch the box over the whole image, yet only those two pixels are
    // coded; the other 64 × 32 - 2 = 2046 use the transparent index.
    EXPECT_EQ(spanning.rect, QRect(0, 0, 64, 32));
    ASSERT_TRUE(spanning.transparentIndex);
    const auto transparentPixels
        = std::count(spanning.indices.begin(), spanning.indices.end(), *spanning.transparentIndex);
    EXPECT_EQ(transparentPixels, 64 * 32 - 2);
    // The composed screen after each frame must equal its source frame exactly.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(decoded->frames[i].screen, (std::vector<QImage> { halves, swapped, onePixel, corners })[i])
            << i;
}

TEST(QuickGIFEncoder, RefusesBadSizesAndInputAndFinishWithoutFrames)
{
    TemporaryFolderForScratch scratch;
    // Zero, negative and 65536 in either dimension are refused, while 65535 is accepted, as the
    // check below shows.
    for (const QSize size : { QSize(0, 10), QSize(10, 0), QSize(65536, 1), QSize(1, 65536), QSize(-1, 5) }) {
        auto encoder = QuickGIFEncoder::create(size.width(), size.height());
        ASSERT_FALSE(encoder);
        EXPECT_EQ(encoder.error(), CaptureError::imageEncodingFailed());
    }
    EXPECT_TRUE(QuickGIFEncoder::create(65535, 1));
    // Refused creates leave no scratch file. The accepted 65535 × 1 encoder was a temporary and is
    // already destroyed here, so its scratch file must be gone too.
    EXPECT_EQ(scratch.files(), QStringList());

    QTemporaryDir output;
    auto encoder = QuickGIFEncoder::create(8, 8);
    ASSERT_TRUE(encoder);
    const QFileInfo file((*encoder)->scratchPath());
    // The scratch file sits directly in the TMPDIR folder, is empty until the first append, and
    // has mode 0600.
    EXPECT_EQ(file.absolutePath(), QFileInfo(scratch.path()).absoluteFilePath());
    EXPECT_TRUE(QRegularExpression("^Glimplet-[0-9A-F-]{36}\\.partial$").match(file.fileName()).hasMatch());
    EXPECT_EQ(file.size(), 0);
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(file.filePath()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A pixel buffer one byte short of 8 × 8 × 4, and a NaN timestamp, are both refused with
    // imageEncodingFailed.
    EXPECT_EQ((*encoder)->append(QByteArray(8 * 8 * 4 - 1, '\0'), 0),
        std::unexpected(CaptureError::imageEncodingFailed()));
    EXPECT_EQ((*encoder)->append(pixelsOf(solid(8, 8, 0xFF000000)), std::nan("")),
        std::unexpected(CaptureError::imageEncodingFailed()));
    // Both appends failed, so the encoder holds no frames, and finish fails without creating the
    // destination.
    auto finished = (*encoder)->finish(1, output.filePath("none.gif"));
    ASSERT_FALSE(finished);
    EXPECT_EQ(finished.error().message(), QStringLiteral("No screen frames arrived. Try recording again."));
    EXPECT_FALSE(QFile::exists(output.filePath("none.gif")));
    encoder->reset();
    EXPECT_EQ(scratch.files(), QStringList());
}

TEST(QuickGIFEncoder, MalformedSingleImageGifsAreRefused)
{
    // A well-formed one: 2-entry global table, a graphic control extension with index 1, one 1×1 image.
    const QByteArray valid = QByteArray::fromHex("474946383961"
                                                 "01000100"
                                                 "80"
                                                 "0000"
                                                 "000000"
                                                 "ffffff"
                                                 "21f904"
                                                 "01"
                                                 "0000"
                                                 "01"
                                                 "00"
                                                 "2c"
                                                 "00000000"
                                                 "01000100"
                                                 "00"
                                                 "02"
                                                 "024c01"
                                                 "00"
                                                 "3b");
    // parseTile splits a single-image GIF into the parts the encoder reuses as a tile: its
    // colours, table size bits, transparent index, interlace flag and compressed data.
    auto tile = QuickGIFEncoder::parseTile(valid);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->colors, QByteArray::fromHex("000000ffffff"));
    EXPECT_EQ(tile->sizeBits, 0);
    EXPECT_EQ(tile->transparentIndex, 1);
    EXPECT_EQ(tile->interlace, 0);
    EXPECT_EQ(tile->lzw, QByteArray::fromHex("02024c0100"));

    // A local table replaces the global one; the interlace bit is kept.
    QByteArray local = valid;
    // With a local table in place, the tile's colours come from that table, and interlace is
    // reported as the raw flag bit 0x40 rather than as a boolean.
    local.replace(36, 1, QByteArray::fromHex("c0ff0000ffff00"));
    tile = QuickGIFEncoder::parseTile(local);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->colors, QByteArray::fromHex("ff0000ffff00"));
    EXPECT_EQ(tile->interlace, 0x40);

    QByteArray noTable = valid;
    noTable[10] = 0;
    noTable.remove(13, 6);
    QByteArray noSeparator = valid;
    noSeparator[27] = 0x2B;
    QByteArray unterminated = valid;
    unterminated.chop(2);
    QByteArray longBlock = valid;
    longBlock[38] = char(0x40);
    // Each variant either cuts the valid stream short or alters one field of it, and every one
    // must fail with imageEncodingFailed.
    const std::vector<std::pair<const char*, QByteArray>> malformed {
        { "empty", QByteArray() },
        { "header only", valid.left(13) },
        { "truncated table", valid.left(16) },
        { "truncated extension", valid.left(22) },
        { "no image", valid.left(27) },
        { "truncated descriptor", valid.left(35) },
        { "no colour table", noTable },
        { "no image separator", noSeparator },
        { "unterminated data", unterminated },
        { "block past the end", longBlock },
    };
    for (const auto& [name, bytes] : malformed) {
        auto parsed = QuickGIFEncoder::parseTile(bytes);
        ASSERT_FALSE(parsed) << name;
        EXPECT_EQ(parsed.error(), CaptureError::imageEncodingFailed()) << name;
    }
}

// Runs once for each disk kind that FullDisk offers, with the scratch file on that disk.
class QuickGIFEncoderFullDiskTest : public test::FullDiskTest { };

TEST_P(QuickGIFEncoderFullDiskTest, AWriteFailureLeavesNoFileBehind)
{
    TemporaryFolderForScratch scratch(disk.path());
    QTemporaryDir output;
    auto encoder = QuickGIFEncoder::create(256, 256);
    ASSERT_TRUE(encoder);
    QImage noise(256, 256, QImage::Format_RGB32);
    QRandomGenerator random(9);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            noise.setPixel(x, y, random.generate() | 0xFF000000);

    QImage changed = noise;
    QPainter(&changed).fillRect(0, 0, 100, 100, Qt::white);
    ASSERT_TRUE((*encoder)->append(pixelsOf(noise), 0)); // the header only: the frame waits for its delay
    // The header is already on disk before the disk fills.
    ASSERT_GT(QFileInfo((*encoder)->scratchPath()).size(), 0);

    // The kernel refuses the write of the first frame.
    ASSERT_TRUE(disk.makeFull());
    // A changed frame forces the held first frame out to the file, and the full disk refuses that
    // write.
    auto appended = (*encoder)->append(pixelsOf(changed), 1);
    // Room is made again before any assertion, so a failed assertion still leaves the disk usable.
    disk.makeRoom();

    ASSERT_FALSE(appended);
    EXPECT_EQ(appended.error().kind(), CaptureError::Kind::failed);
    // After the write failure, resetting must leave neither a scratch file nor anything in the
    // output folder.
    encoder->reset();
    EXPECT_EQ(scratch.files(), QStringList());
    EXPECT_EQ(QDir(output.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Creates one instance for each kind, named by FullDisk::testName.
INSTANTIATE_TEST_SUITE_P(
    Disks, QuickGIFEncoderFullDiskTest, ::testing::ValuesIn(test::FullDisk::kinds()), test::FullDisk::testName);

// A crash leaves the recording's file in the temporary folder. At start only ours that nobody holds and
// that have not changed for a while go: never a live recording of another instance, never anyone else's.
TEST(QuickGIFEncoder, StartUpRemovesOnlyStaleScratchFilesOfOurs)
{
    TemporaryFolderForScratch scratch;
    // A valid scratch name is the prefix, an upper-case UUID without braces, and the .partial
    // extension.
    const auto scratchName = [] {
        return QStringLiteral("Glimplet-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
            + QStringLiteral(".partial");
    };
    // Writes a small file and backdates both its access and modification times by ageSeconds.
    const auto make = [&](const QString& name, qint64 ageSeconds) {
        const QString path = scratch.path() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("GIF89a");
        file.close();
        const timespec times[2] = { { ::time(nullptr) - ageSeconds, 0 }, { ::time(nullptr) - ageSeconds, 0 } };
        EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
        return path;
    };
    constexpr qint64 hours = 3600;

    auto live = QuickGIFEncoder::create(4, 4);
    ASSERT_TRUE(live);
    // After its first append the live encoder's scratch file has content on disk.
    ASSERT_TRUE((*live)->append(pixelsOf(solid(4, 4, qRgb(1, 2, 3))), 0));
    // Only its lock tells the live file from a crashed one: make it look old.
    const QString livePath = (*live)->scratchPath();
    const timespec old[2] = { { ::time(nullptr) - 2 * hours, 0 }, { ::time(nullptr) - 2 * hours, 0 } };
    // Backdates the live file by two hours, the same age as the crashed one.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(livePath).constData(), old, 0), 0);

    const QString crashed = make(scratchName(), 2 * hours);
    const QString justCreated = make(scratchName(), 0); // perhaps not locked yet by its writer
    // Each foreign name breaks the pattern in one way: not a UUID, a lower-case UUID, the .gif
    // extension, or another prefix.
    const QStringList foreign = {
        make(QStringLiteral("Glimplet-not-a-uuid.partial"), 2 * hours),
        make(scratchName().toLower().replace(QStringLiteral("glimplet-"), QStringLiteral("Glimplet-")), 2 * hours),
        make(scratchName().replace(QStringLiteral(".partial"), QStringLiteral(".gif")), 2 * hours),
        make(QStringLiteral("Other-") + scratchName(), 2 * hours),
    };
    // A file outside the pattern is reached through a symlink that has a valid scratch name, and
    // both the link and its target must survive.
    const QString target = make(QStringLiteral("someone's file"), 2 * hours);
    const QString link = scratch.path() + QLatin1Char('/') + scratchName();
    ASSERT_TRUE(QFile::link(target, link));
    QStringList kept = QStringList { livePath, justCreated, target, link } + foreign;
    if (::geteuid() == 0) {
        // As superuser, a stale file with a valid name but another owner must also survive.
        const QString othersFile = make(scratchName(), 2 * hours);
        ASSERT_EQ(::chown(QFile::encodeName(othersFile).constData(), 4242, 4242), 0);
        kept << othersFile;
    }

    // Only the crashed file is removed, and the return value counts the removals.
    EXPECT_EQ(QuickGIFEncoder::removeStaleScratchFiles(), 1);
    EXPECT_FALSE(QFileInfo::exists(crashed));
    // exists() follows links, so the symlink is also accepted when it is still present as a link.
    for (const QString& path : kept)
        EXPECT_TRUE(QFileInfo(path).exists() || QFileInfo(path).isSymLink()) << path.toStdString();

    // The live recording goes on undisturbed.
    QTemporaryDir output;
    // The live recording's file was left alone, so it still finishes into a decodable GIF.
    auto finished = (*live)->finish(1, output.filePath(QStringLiteral("live.gif")));
    ASSERT_TRUE(finished);
    EXPECT_TRUE(decodeGIF(finished->path));
}

TEST(QuickGIFEncoder, MovesTheFinishedFileAcrossFileSystemsAndNeverReplaces)
{
    TemporaryFolderForScratch scratch;
    // /dev/shm is memory-backed and usually another file system than the test folder.
    QTemporaryDir output(QDir::currentPath() + QStringLiteral("/gif-output-XXXXXX"));
    QTemporaryDir memoryFolder(QStringLiteral("/dev/shm/glimplet-test-XXXXXX"));
    struct stat a {
    }, b {};
    // The move crosses file systems only when the memory folder was made and its device id differs
    // from that of the output folder, which lies under the current directory. Only then is TMPDIR
    // pointed at the memory folder, overriding scratch.
    const bool crossDevice = memoryFolder.isValid()
        && ::stat(QFile::encodeName(memoryFolder.path()).constData(), &a) == 0
        && ::stat(QFile::encodeName(output.path()).constData(), &b) == 0 && a.st_dev != b.st_dev;
    if (crossDevice)
        qputenv("TMPDIR", memoryFolder.path().toLocal8Bit());

    // The destination name is already taken by a file that holds "older".
    const QString destination = output.filePath("Quick GIF 0000AAAA.gif");
    QFile taken(destination);
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("older");
    taken.close();

    auto encoder = QuickGIFEncoder::create(16, 16);
    ASSERT_TRUE(encoder);
    ASSERT_TRUE((*encoder)->append(pixelsOf(solid(16, 16, 0xFF336699)), 0));
    auto finished = (*encoder)->finish(1, destination);
    ASSERT_TRUE(finished) << finished.error().message().toStdString();
    // The finished file takes the next free name, with " 2", and the older file keeps its bytes.
    EXPECT_EQ(finished->path, output.filePath("Quick GIF 0000AAAA 2.gif"));
    encoder->reset();
    EXPECT_TRUE(decodeGIF(finished->path));
    QFile older(destination);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), "older");
    // No scratch file is left in the memory folder after the move, whether or not it crossed file
    // systems.
    EXPECT_EQ(QDir(memoryFolder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    if (!crossDevice)
        std::printf("no second file system here: the move stayed on one\n");
}
